#include "Main/Pages/LoadPage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Plot.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "Common/Pages/PageResults.h"
#include "Common/Text/Quantity.h"
#include "Platform/Gui/FailureReport.h"

namespace {

enum { Watts = 1 };

// The choice's entries, in the order of TExponentSource.
const char* const SourceNames[] = {"From discharge tests", "From a datasheet", "From discharge logs", "Typed"};

} // namespace

TLoadPage::TLoadPage(QWidget* Parent) : QWidget(Parent)
{
    auto* Intro = MakeIntro(this, QStringLiteral("Peukert's law at your load: n from the tests, the datasheet or the "
                                                 "logs page, or typed; one rating of the battery; and the load."));
    QGridLayout* Fields = CreateInputs();
    Problems = MakeNoteLine(this, "Problems", true, 1);
    QGridLayout* Results = CreateResults();
    QGroupBox* Monitor = CreateMonitor();
    Notes = MakeNoteLine(this, "Notes", false, 2);
    Plot = new TPlot(QStringLiteral("Plot of the runtime against the load"), QString(), QStringLiteral("runtime"),
                     QStringLiteral("your load"), this);
    Plot->setObjectName(QStringLiteral("Plot"));
    CopyButton = MakeCopyButton(this, QStringLiteral("Copy the runtime and the monitor settings"));

    auto* Left = new QVBoxLayout;
    Left->addWidget(Intro);
    Left->addLayout(Fields);
    Left->addWidget(Problems);
    Left->addLayout(Results);
    Left->addWidget(Monitor);
    Left->addWidget(Notes);
    Left->addWidget(CopyButton, 0, Qt::AlignLeft);
    Left->addStretch(1);
    auto* Layout = new QHBoxLayout(this);
    Layout->addLayout(Left, 0);
    Layout->addWidget(Plot, 1);

    ConnectInputs();
    // The page passes the focus it is given on to its first field.
    setFocusProxy(EditN);
    Recompute();
}

// n with its source, the rating, the load with its unit and voltage.
QGridLayout* TLoadPage::CreateInputs()
{
    EditN = MakeInputField(this, "EditN", QStringLiteral("n, Peukert's exponent"), 7);
    NSource = new QComboBox(this);
    NSource->setObjectName(QStringLiteral("NSource"));
    for (const char* Name : SourceNames)
        NSource->addItem(QString::fromLatin1(Name));
    NSource->setCurrentIndex(static_cast<int>(Voltmere::TExponentSource::Typed));
    NSource->setAccessibleName(QStringLiteral("Where n comes from"));
    EditHours = MakeInputField(this, "EditHours", QStringLiteral("H, hours of the rating"));
    EditCapacity = MakeInputField(this, "EditCapacity", QStringLiteral("C, capacity at the rating in ampere-hours"));
    EditLoad = MakeInputField(this, "EditLoad", QStringLiteral("Load, in amperes or watts"));
    LoadUnit = new QComboBox(this);
    LoadUnit->setObjectName(QStringLiteral("LoadUnit"));
    LoadUnit->addItems({QStringLiteral("A"), QStringLiteral("W")});
    LoadUnit->setAccessibleName(QStringLiteral("Unit of the load: amperes or watts"));
    EditVolts = MakeInputField(this, "EditVolts", QStringLiteral("Nominal voltage in volts, for a load in watts"), 6);

    auto* Fields = new QGridLayout;
    Fields->addWidget(MakeCaption(this, QStringLiteral("&n :"), EditN), 0, 0);
    Fields->addWidget(EditN, 0, 1);
    Fields->addWidget(NSource, 0, 2, 1, 3, Qt::AlignLeft);
    Fields->addWidget(MakeCaption(this, QStringLiteral("&Rating :"), EditHours), 1, 0);
    Fields->addWidget(EditHours, 1, 1);
    Fields->addWidget(MakeCaption(this, QStringLiteral("hrs give")), 1, 2);
    Fields->addWidget(EditCapacity, 1, 3);
    Fields->addWidget(MakeCaption(this, QStringLiteral("Ah")), 1, 4);
    Fields->addWidget(MakeCaption(this, QStringLiteral("Lo&ad :"), EditLoad), 2, 0);
    Fields->addWidget(EditLoad, 2, 1);
    Fields->addWidget(LoadUnit, 2, 2);
    Fields->addWidget(EditVolts, 2, 3);
    Fields->addWidget(MakeCaption(this, QStringLiteral("V")), 2, 4);
    Fields->setColumnStretch(5, 1);
    return Fields;
}

QGridLayout* TLoadPage::CreateResults()
{
    ResultCurrent = MakeResultField(this, "ResultCurrent", QStringLiteral("The load as a current"));
    ResultRuntime = MakeResultField(this, "ResultRuntime", QStringLiteral("Runtime at the load"));
    ResultDelivered = MakeResultField(this, "ResultDelivered", QStringLiteral("Capacity delivered at the load"));
    ResultC20 = MakeResultField(this, "ResultC20", QStringLiteral("Capacity at the 20-hour rate"));
    // Results read in full, "1.2e+376 h" included.
    for (QLineEdit* Edit : {ResultCurrent, ResultRuntime, ResultDelivered, ResultC20})
        Edit->setFixedWidth(FieldWidth(Edit, 11));
    auto* Results = new QGridLayout;
    Results->addWidget(MakeCaption(this, QStringLiteral("Current :"), ResultCurrent), 0, 0);
    Results->addWidget(ResultCurrent, 0, 1);
    Results->addWidget(MakeCaption(this, QStringLiteral("R&untime :"), ResultRuntime), 0, 2);
    Results->addWidget(ResultRuntime, 0, 3);
    Results->addWidget(MakeCaption(this, QStringLiteral("Delivered :"), ResultDelivered), 1, 0);
    Results->addWidget(ResultDelivered, 1, 1);
    Results->addWidget(MakeCaption(this, QStringLiteral("C20 :"), ResultC20), 1, 2);
    Results->addWidget(ResultC20, 1, 3);
    Results->setColumnStretch(4, 1);
    return Results;
}

// What to type into a battery monitor.
QGroupBox* TLoadPage::CreateMonitor()
{
    auto* Monitor = new QGroupBox(QStringLiteral("Battery monitor settings"), this);
    MonitorN = MakeResultField(Monitor, "MonitorN", QStringLiteral("Monitor setting: Peukert's exponent"));
    MonitorC20 = MakeResultField(Monitor, "MonitorC20", QStringLiteral("Monitor setting: battery capacity, C20"));
    auto* MonitorLayout = new QGridLayout(Monitor);
    MonitorLayout->addWidget(MakeCaption(Monitor, QStringLiteral("Peukert ex&ponent :"), MonitorN), 0, 0);
    MonitorLayout->addWidget(MonitorN, 0, 1);
    MonitorLayout->addWidget(MakeCaption(Monitor, QStringLiteral("Battery capacity :"), MonitorC20), 1, 0);
    MonitorLayout->addWidget(MonitorC20, 1, 1);
    MonitorLayout->setColumnStretch(2, 1);
    return Monitor;
}

void TLoadPage::ConnectInputs()
{
    for (QLineEdit* Edit : {EditN, EditHours, EditCapacity, EditLoad, EditVolts}) {
        connect(Edit, &QLineEdit::textChanged, this, &TLoadPage::Recompute);
        connect(Edit, &QLineEdit::textChanged, this, &TLoadPage::TextsChanged);
    }
    // Typing makes n the user's own: it stays until another source is chosen.
    connect(EditN, &QLineEdit::textEdited, this, [this](const QString& Text) {
        Offers.Typed = Text.toStdString();
        Choosing = true;
        NSource->setCurrentIndex(static_cast<int>(Voltmere::TExponentSource::Typed));
        Choosing = false;
        Recompute();
    });
    connect(NSource, &QComboBox::currentIndexChanged, this, &TLoadPage::SourceChosen);
    connect(LoadUnit, &QComboBox::currentIndexChanged, this, &TLoadPage::Recompute);
    for (QComboBox* Choice : {NSource, LoadUnit})
        connect(Choice, &QComboBox::currentIndexChanged, this, &TLoadPage::TextsChanged);
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
}

Voltmere::TExponentSource TLoadPage::ChosenSource() const
{
    return static_cast<Voltmere::TExponentSource>(std::clamp(NSource->currentIndex(), 0, static_cast<int>(Voltmere::TExponentSource::Typed)));
}

Voltmere::TLoadTexts TLoadPage::LoadTexts() const
{
    return {TextOf(EditHours), TextOf(EditCapacity), TextOf(EditLoad), LoadUnit->currentIndex() == Watts,
            TextOf(EditVolts)};
}

std::string TLoadPage::TypedN() const
{
    if (ChosenSource() == Voltmere::TExponentSource::Typed)
        return TextOf(EditN);
    return Offers.Typed;
}

void TLoadPage::SetTexts(const Voltmere::TLoadTexts& Load, const std::string& N)
{
    Offers = {};
    Offers.Typed = N;
    const std::array<std::pair<QLineEdit*, const std::string*>, 5> Writes = {{
        {EditN, &N},
        {EditHours, &Load.Hours},
        {EditCapacity, &Load.Capacity},
        {EditLoad, &Load.Load},
        {EditVolts, &Load.Volts},
    }};
    for (const auto& [Edit, Text] : Writes) {
        const QSignalBlocker Quiet(Edit);
        WriteField(Edit, *Text);
    }
    for (const auto& [Choice, Index] : {std::pair{NSource, static_cast<int>(Voltmere::TExponentSource::Typed)},
                                        std::pair{LoadUnit, Load.Watts ? int(Watts) : 0}}) {
        const QSignalBlocker Quiet(Choice);
        Choice->setCurrentIndex(Index);
    }
    Recompute();
    emit TextsChanged();
}

void TLoadPage::ChooseSource(Voltmere::TExponentSource Source)
{
    {
        const QSignalBlocker Quiet(NSource);
        NSource->setCurrentIndex(static_cast<int>(Source));
    }
    WriteField(EditN, Offers.Of(Source));
    Recompute();
    emit TextsChanged();
}

void TLoadPage::TakeExponent(const QString& N, Voltmere::TExponentSource Source)
{
    Voltmere::OfferExponent(Offers, Source, N.toStdString());
    const Voltmere::TExponentSource Chosen
        = Voltmere::LoadPageChoice(ChosenSource(), EditN->text().trimmed().isEmpty(), Source);
    if (Chosen != ChosenSource())
        NSource->setCurrentIndex(static_cast<int>(Chosen)); // writes the field, through SourceChosen
    else if (ChosenSource() == Source)
        WriteField(EditN, N.toStdString());
}

// A page chosen as the source gives its last n (none yet: the field waits
// for it); "Typed" brings back what was typed, or keeps the field to edit.
void TLoadPage::SourceChosen()
{
    if (Choosing)
        return;
    if (const std::optional<std::string> N = Voltmere::LoadPageN(Offers, ChosenSource()))
        WriteField(EditN, *N);
    Recompute();
}

void TLoadPage::ClearResults()
{
    for (QLineEdit* Edit : {ResultCurrent, ResultRuntime, ResultDelivered, ResultC20, MonitorN, MonitorC20})
        Edit->clear();
    Notes->clear();
    Plot->Clear();
    SummaryText.clear();
    CopyButton->setEnabled(false);
}

void TLoadPage::Recompute()
{
    const bool InWatts = LoadUnit->currentIndex() == Watts;
    EditVolts->setEnabled(InWatts);
    using Voltmere::TQuantityKind;
    const TInputField Fields[] = {
        {EditN, "n", TQuantityKind::Exponent},
        {EditHours, "H", TQuantityKind::Hours},
        {EditCapacity, "C", TQuantityKind::AmpereHours},
        {EditLoad, "the load", InWatts ? TQuantityKind::Watts : TQuantityKind::Amperes},
        {EditVolts, "the voltage", TQuantityKind::Volts, InWatts},
    };
    std::array<Voltmere::TFieldReading, 5> Read;
    QStringList Shown;
    const bool Complete = ReadInputFields(Fields, Read, Shown);

    Voltmere::TLoadResults Results;
    bool Solved = false;
    if (Complete) {
        const QString Failure = Voltmere::Quietly([&] {
            Results = Voltmere::SolveLoad(*Read[0].Value, {*Read[1].Value, *Read[2].Value}, *Read[3].Value, InWatts,
                                          InWatts ? *Read[4].Value : 0, ChosenSource());
        });
        Solved = Failure.isEmpty();
        if (!Solved)
            Shown << Failure;
    }
    Problems->setText(Shown.join(QLatin1Char('\n')));
    if (!Solved) {
        ClearResults();
        return;
    }
    const std::array<std::pair<QLineEdit*, const std::string*>, 6> Writes = {{
        {ResultCurrent, &Results.Current},
        {ResultRuntime, &Results.RuntimeText},
        {ResultDelivered, &Results.Delivered},
        {ResultC20, &Results.C20},
        {MonitorN, &Results.MonitorN},
        {MonitorC20, &Results.MonitorC20},
    }};
    for (const auto& [Edit, Text] : Writes)
        WriteField(Edit, *Text);
    Notes->setText(LinesText(Results.Notes));
    Plot->Show(Results.Plot, ToQString(Results.PlotDescription));
    SummaryText = ToQString(Results.Summary);
    CopyButton->setEnabled(true);
}
