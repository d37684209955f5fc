/*
 * Solves Peukert's law from the texts on the page and writes back the results, notes, monitor
 * settings, plot and a summary to copy. An edited field, a changed unit or source, SetTexts and
 * ChooseSource all lead to Recompute, which either fills every output or clears them all. Offers
 * is the state they share: it keeps the n of the sources beside the typed one, and NSource picks
 * which of them the n field shows. Offers has to be up to date before the choice moves, because an
 * index change runs SourceChosen at once.
 */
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

namespace {

// The index of "W" in LoadUnit, where "A" is 0; it must follow the order in which CreateInputs
// adds the two items.
enum { Watts = 1 };

// The choice's entries, in the order of TExponentSource.
const char* const SourceNames[] = {QT_TR_NOOP("From discharge tests"), QT_TR_NOOP("From a datasheet"),
                                   QT_TR_NOOP("From discharge logs"), QT_TR_NOOP("Typed")};

} // namespace

TLoadPage::TLoadPage(QWidget* Parent) : QWidget(Parent)
{
    auto* Intro = MakeIntro(this, tr("Peukert's law at your load: n from the tests, the datasheet or the "
                                                 "logs page, or typed; one rating of the battery; and the load."));
    // Qt's default tab order is the order of creation, so the builders run in the order the parts
    // stand on the page.
    QGridLayout* Fields = CreateInputs();
    W.Problems = MakeNoteLine(this, "Problems", true, 1);
    QGridLayout* Results = CreateResults();
    QGroupBox* Monitor = CreateMonitor();
    W.Notes = MakeNoteLine(this, "Notes", false, 2);
    W.Plot = new TPlot(tr("Plot of the runtime against the load"), QString(), tr("runtime"),
                     tr("your load"), this);
    W.Plot->setObjectName(QStringLiteral("Plot"));
    W.CopyButton = MakeCopyButton(this, tr("Copy the runtime and the monitor settings"));

    auto* Left = new QVBoxLayout;
    Left->addWidget(Intro);
    Left->addLayout(Fields);
    Left->addWidget(W.Problems);
    Left->addLayout(Results);
    Left->addWidget(Monitor);
    Left->addWidget(W.Notes);
    Left->addWidget(W.CopyButton, 0, Qt::AlignLeft);
    // The stretch takes the spare height and keeps the column at the top; below, the plot alone
    // has a stretch factor and so takes the spare width.
    Left->addStretch(1);
    auto* Layout = new QHBoxLayout(this);
    Layout->addLayout(Left, 0);
    Layout->addWidget(W.Plot, 1);

    // Connected only once every widget exists, since Recompute touches them all. Setting the first
    // source in CreateInputs therefore runs no slot, and the Recompute at the end gives the page
    // its first state.
    ConnectInputs();
    // The page passes the focus it is given on to its first field.
    setFocusProxy(W.EditN);
    Recompute();
}

// n with its source, the rating, the load with its unit and voltage.
QGridLayout* TLoadPage::CreateInputs()
{
    W.EditN = MakeInputField(this, "EditN", tr("n, Peukert's exponent"), 7);
    W.NSource = new QComboBox(this);
    W.NSource->setObjectName(QStringLiteral("NSource"));
    for (const char* Name : SourceNames)
        W.NSource->addItem(tr(Name));
    W.NSource->setCurrentIndex(static_cast<int>(Voltmere::TExponentSource::Typed));
    W.NSource->setAccessibleName(tr("Where n comes from"));
    W.EditHours = MakeInputField(this, "EditHours", tr("H, hours of the rating"));
    W.EditCapacity = MakeInputField(this, "EditCapacity", tr("C, capacity at the rating in ampere-hours"));
    W.EditLoad = MakeInputField(this, "EditLoad", tr("Load, in amperes or watts"));
    W.LoadUnit = new QComboBox(this);
    W.LoadUnit->setObjectName(QStringLiteral("LoadUnit"));
    W.LoadUnit->addItems({tr("A"), tr("W")});
    W.LoadUnit->setAccessibleName(tr("Unit of the load: amperes or watts"));
    W.EditVolts = MakeInputField(this, "EditVolts", tr("Nominal voltage in volts, for a load in watts"), 6);

    // Built without a parent: the constructor's addLayout hands it to the page's layout, which
    // then owns it.
    auto* Fields = new QGridLayout;
    Fields->addWidget(MakeCaption(this, tr("&n :"), W.EditN), 0, 0);
    Fields->addWidget(W.EditN, 0, 1);
    Fields->addWidget(W.NSource, 0, 2, 1, 3, Qt::AlignLeft);
    Fields->addWidget(MakeCaption(this, tr("&Rating :"), W.EditHours), 1, 0);
    Fields->addWidget(W.EditHours, 1, 1);
    Fields->addWidget(MakeCaption(this, tr("h give")), 1, 2);
    Fields->addWidget(W.EditCapacity, 1, 3);
    Fields->addWidget(MakeCaption(this, tr("Ah")), 1, 4);
    Fields->addWidget(MakeCaption(this, tr("Lo&ad :"), W.EditLoad), 2, 0);
    Fields->addWidget(W.EditLoad, 2, 1);
    Fields->addWidget(W.LoadUnit, 2, 2);
    Fields->addWidget(W.EditVolts, 2, 3);
    Fields->addWidget(MakeCaption(this, tr("V")), 2, 4);
    // Column 5 holds nothing and takes the spare width, so the fields stay together at the left.
    Fields->setColumnStretch(5, 1);
    return Fields;
}

QGridLayout* TLoadPage::CreateResults()
{
    W.ResultCurrent = MakeResultField(this, "ResultCurrent", tr("The load as a current"));
    W.ResultRuntime = MakeResultField(this, "ResultRuntime", tr("Runtime at the load"));
    W.ResultDelivered = MakeResultField(this, "ResultDelivered", tr("Capacity delivered at the load"));
    W.ResultC20 = MakeResultField(this, "ResultC20", tr("Capacity at the 20-hour rate"));
    // Results read in full, "1.2e+376 h" included.
    for (QLineEdit* Edit : {W.ResultCurrent, W.ResultRuntime, W.ResultDelivered, W.ResultC20})
        Edit->setFixedWidth(FieldWidth(Edit, 11));
    auto* Results = new QGridLayout;
    Results->addWidget(MakeCaption(this, tr("Current :"), W.ResultCurrent), 0, 0);
    Results->addWidget(W.ResultCurrent, 0, 1);
    Results->addWidget(MakeCaption(this, tr("R&untime :"), W.ResultRuntime), 0, 2);
    Results->addWidget(W.ResultRuntime, 0, 3);
    Results->addWidget(MakeCaption(this, tr("Delivered :"), W.ResultDelivered), 1, 0);
    Results->addWidget(W.ResultDelivered, 1, 1);
    Results->addWidget(MakeCaption(this, tr("C20 :"), W.ResultC20), 1, 2);
    Results->addWidget(W.ResultC20, 1, 3);
    Results->setColumnStretch(4, 1);
    return Results;
}

// What to type into a battery monitor.
QGroupBox* TLoadPage::CreateMonitor()
{
    auto* Monitor = new QGroupBox(tr("Battery monitor settings"), this);
    W.MonitorN = MakeResultField(Monitor, "MonitorN", tr("Monitor setting: Peukert's exponent"));
    W.MonitorC20 = MakeResultField(Monitor, "MonitorC20", tr("Monitor setting: battery capacity, C20"));
    auto* MonitorLayout = new QGridLayout(Monitor);
    MonitorLayout->addWidget(MakeCaption(Monitor, tr("Peukert ex&ponent :"), W.MonitorN), 0, 0);
    MonitorLayout->addWidget(W.MonitorN, 0, 1);
    MonitorLayout->addWidget(MakeCaption(Monitor, tr("Battery capacity :"), W.MonitorC20), 1, 0);
    MonitorLayout->addWidget(W.MonitorC20, 1, 1);
    MonitorLayout->setColumnStretch(2, 1);
    return Monitor;
}

void TLoadPage::ConnectInputs()
{
    // Slots run in the order they were connected: whoever listens to TextsChanged finds the
    // results already computed from the new text. The two choices below keep the same order.
    for (QLineEdit* Edit : {W.EditN, W.EditHours, W.EditCapacity, W.EditLoad, W.EditVolts}) {
        connect(Edit, &QLineEdit::textChanged, this, &TLoadPage::Recompute);
        connect(Edit, &QLineEdit::textChanged, this, &TLoadPage::TextsChanged);
    }
    // Typing makes n the user's own: it stays until another source is chosen.
    connect(W.EditN, &QLineEdit::textEdited, this, [this](const QString& Text) {
        // textEdited comes from the user's typing and not from setText, so an n written by the
        // page never counts as typed.
        Offers.Typed = Text.toStdString();
        // Without the flag, moving the choice would run SourceChosen, which may write the field
        // the user is typing in. SourceChosen then returns before its own Recompute, so this
        // handler calls it, as the source is an input of the solve too.
        Choosing = true;
        W.NSource->setCurrentIndex(static_cast<int>(Voltmere::TExponentSource::Typed));
        Choosing = false;
        Recompute();
    });
    connect(W.NSource, &QComboBox::currentIndexChanged, this, &TLoadPage::SourceChosen);
    connect(W.LoadUnit, &QComboBox::currentIndexChanged, this, &TLoadPage::Recompute);
    for (QComboBox* Choice : {W.NSource, W.LoadUnit})
        connect(Choice, &QComboBox::currentIndexChanged, this, &TLoadPage::TextsChanged);
    connect(W.CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
}

Voltmere::TExponentSource TLoadPage::ChosenSource() const
{
    // A combo box with no current entry has index -1, which the clamp turns into 0, the first
    // source, so the cast always gets an index from 0 to Typed.
    return static_cast<Voltmere::TExponentSource>(std::clamp(W.NSource->currentIndex(), 0, static_cast<int>(Voltmere::TExponentSource::Typed)));
}

Voltmere::TLoadTexts TLoadPage::LoadTexts() const
{
    // The texts go out unparsed, so a half-typed entry is kept as well. The voltage is included
    // even for a load in amperes, when its field is disabled.
    return {TextOf(W.EditHours), TextOf(W.EditCapacity), TextOf(W.EditLoad), W.LoadUnit->currentIndex() == Watts,
            TextOf(W.EditVolts)};
}

std::string TLoadPage::TypedN() const
{
    // While Typed is chosen the field itself holds the typed n. Under another source the field
    // shows that source's n, and the user's own is found in Offers.Typed.
    if (ChosenSource() == Voltmere::TExponentSource::Typed)
        return TextOf(W.EditN);
    return Offers.Typed;
}

void TLoadPage::SetTexts(const Voltmere::TLoadTexts& Load, const std::string& N)
{
    // Drops the n of every other source along with the old typed one, so choosing a page
    // afterwards cannot bring back a value from before these texts.
    Offers = {};
    Offers.Typed = N;
    const TFieldWrite Writes[] = {
        {W.EditN, &N},
        {W.EditHours, &Load.Hours},
        {W.EditCapacity, &Load.Capacity},
        {W.EditLoad, &Load.Load},
        {W.EditVolts, &Load.Volts},
    };
    WriteFields(Writes, true);
    for (const auto& [Choice, Index] : {std::pair{W.NSource, static_cast<int>(Voltmere::TExponentSource::Typed)},
                                        std::pair{W.LoadUnit, Load.Watts ? int(Watts) : 0}}) {
        // Unblocked, the first index change would run SourceChosen and a solve with the old load
        // unit still set. The blocked signals are made up for by one Recompute and one
        // TextsChanged at the end.
        const QSignalBlocker Quiet(Choice);
        Choice->setCurrentIndex(Index);
    }
    Recompute();
    emit TextsChanged();
}

void TLoadPage::ChooseSource(Voltmere::TExponentSource Source)
{
    {
        // The inner block ends the silence before the field is written. SourceChosen is bypassed
        // here, so the field, the solve and TextsChanged are each handled below.
        const QSignalBlocker Quiet(W.NSource);
        W.NSource->setCurrentIndex(static_cast<int>(Source));
    }
    WriteField(W.EditN, Offers.Of(Source));
    Recompute();
    emit TextsChanged();
}

void TLoadPage::TakeExponent(const QString& N, Voltmere::TExponentSource Source,
                             std::optional<Voltmere::TCurrentRange> Covers)
{
    // Stored first because SourceChosen, run by the index change below, reads n from Offers. When
    // the choice stays on a different source, storing is all that happens: the field keeps its n
    // and the new one waits to be chosen.
    Voltmere::OfferExponent(Offers, Source, N.toStdString(), Covers);
    const Voltmere::TExponentSource Chosen
        = Voltmere::LoadPageChoice(ChosenSource(), W.EditN->text().trimmed().isEmpty(), Source);
    if (Chosen != ChosenSource())
        W.NSource->setCurrentIndex(static_cast<int>(Chosen)); // writes the field, through SourceChosen
    else if (ChosenSource() == Source)
        WriteField(W.EditN, N.toStdString());
}

// A page chosen as the source gives its last n (none yet: the field waits
// for it); "Typed" brings back what was typed, or keeps the field to edit.
void TLoadPage::SourceChosen()
{
    if (Choosing)
        return;
    if (const std::optional<std::string> N = Voltmere::LoadPageN(Offers, ChosenSource()))
        WriteField(W.EditN, *N);
    Recompute();
}

void TLoadPage::ClearResults()
{
    // Leaves no result of an earlier solve beside inputs that no longer give one. The copy button
    // goes off with the summary, as it would have only an empty text to copy.
    for (QLineEdit* Edit : {W.ResultCurrent, W.ResultRuntime, W.ResultDelivered, W.ResultC20, W.MonitorN, W.MonitorC20})
        Edit->clear();
    W.Notes->clear();
    W.Plot->Clear();
    SummaryText.clear();
    W.CopyButton->setEnabled(false);
}

void TLoadPage::Recompute()
{
    const bool InWatts = W.LoadUnit->currentIndex() == Watts;
    // Disabling keeps the text, so the voltage is still there when the unit goes back to watts.
    W.EditVolts->setEnabled(InWatts);
    using Voltmere::TQuantityKind;
    const TInputField Fields[] = {
        {W.EditN, "n", TQuantityKind::Exponent},
        {W.EditHours, "H", TQuantityKind::Hours},
        {W.EditCapacity, "C", TQuantityKind::AmpereHours},
        {W.EditLoad, "the load", InWatts ? TQuantityKind::Watts : TQuantityKind::Amperes},
        {W.EditVolts, "the voltage", TQuantityKind::Volts, InWatts},
    };
    // Read runs parallel to Fields: Read[0] is n, Read[1] the hours, up to Read[4] for the
    // voltage. A field added or moved there needs the same change in the indexes below.
    std::array<Voltmere::TFieldReading, 5> Read;
    Voltmere::TLoadResults Results;
    // The lambda dereferences the readings unchecked and relies on ReadAndSolve to call it only
    // once the needed fields hold values. The voltage is needed only in watts; in amperes its
    // reading is left alone and 0 is passed instead.
    const bool Solved = ReadAndSolve(Fields, Read, *W.Problems, [&] {
        Results = Voltmere::SolveLoad(*Read[0].Value, {*Read[1].Value, *Read[2].Value}, *Read[3].Value, InWatts,
                                      InWatts ? *Read[4].Value : 0, ChosenSource(),
                                      Voltmere::CoversOfField(Offers, ChosenSource(), TextOf(W.EditN)));
    });
    if (!Solved) {
        ClearResults();
        return;
    }
    // The table holds pointers into Results, so it must be written out while Results is alive and
    // unchanged.
    const TFieldWrite Writes[] = {
        {W.ResultCurrent, &Results.Current},
        {W.ResultRuntime, &Results.RuntimeText},
        {W.ResultDelivered, &Results.Delivered},
        {W.ResultC20, &Results.C20},
        {W.MonitorN, &Results.MonitorN},
        {W.MonitorC20, &Results.MonitorC20},
    };
    WriteFields(Writes);
    W.Notes->setText(LinesText(Results.Notes));
    W.Plot->Show(Results.Plot, ToQString(Results.PlotDescription));
    SummaryText = ToQString(Results.Summary);
    W.CopyButton->setEnabled(true);
}
