#include "Main/Pages/ProfilePage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/ProfilePageAudit.h"
#include "Main/Pages/ProfilePageChart.h"
#include "Main/Pages/ProfilePageLoader.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>

#include "Common/Battery/BatteryFile.h"
#include "Common/Profiles/DayResults.h"
#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"
#include "Platform/Gui/FailureReport.h"

namespace {

enum { AuditPage, LoggedPage };

QLabel* Unit(QWidget* Parent, const QString& Text)
{
    return MakeCaption(Parent, Text);
}

} // namespace

TProfilePage::TProfilePage(QWidget* Parent) : QWidget(Parent)
{
    auto* Intro = MakeIntro(this, QStringLiteral("How long the battery lasts on a real day's load, and the bank it "
                                                 "takes: type an energy audit (or paste one), or open a profile a "
                                                 "monitor or logger wrote. Three methods side by side."));
    QLayout* SourceRow = CreateSources();
    QLayout* Fields = CreateFields();
    Problems = MakeNoteLine(this, "Problems", true);
    QWidget* Results = CreateResults();
    Notes = MakeNoteLine(this, "Notes", false);
    Chart = new TDayChart(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    CopyButton = MakeCopyButton(this, QStringLiteral("Copy the runtimes, the bank and the steps"));
    Loader = new TProfileLoader(this);

    // Two columns, so the page fits the screen the window stands on: what
    // the user gives (the load and the battery) and the figures it gives at
    // the left, the notes and the plot at the right.
    auto* Left = new QVBoxLayout;
    Left->addWidget(Intro);
    Left->addLayout(SourceRow);
    Left->addWidget(Sources, 1);
    Left->addLayout(Fields);
    Left->addWidget(Problems);
    Left->addWidget(Results);
    Left->addWidget(CopyButton, 0, Qt::AlignLeft);
    auto* Right = new QVBoxLayout;
    Right->addWidget(Notes);
    Right->addWidget(Chart, 1);
    auto* Layout = new QHBoxLayout(this);
    Layout->addLayout(Left, 0);
    Layout->addLayout(Right, 1);

    Connect();
    setAcceptDrops(true);
    setFocusProxy(Audit);
    Recompute();
}

// The choice of the load's source, and the two sources: the audit's table,
// and the logged file's row.
QLayout* TProfilePage::CreateSources()
{
    SourceAudit = new QRadioButton(QStringLiteral("Typed &audit"), this);
    SourceLogged = new QRadioButton(QStringLiteral("Logged &file"), this);
    SourceAudit->setObjectName(QStringLiteral("SourceAudit"));
    SourceLogged->setObjectName(QStringLiteral("SourceLogged"));
    SourceAudit->setChecked(true);
    SourceGroup = new QButtonGroup(this);
    SourceGroup->addButton(SourceAudit, AuditPage);
    SourceGroup->addButton(SourceLogged, LoggedPage);
    auto* SourceRow = new QHBoxLayout;
    SourceRow->addWidget(SourceAudit);
    SourceRow->addWidget(SourceLogged);
    SourceRow->addStretch(1);

    Audit = new TAuditEditor(this);
    auto* LoggedBox = new QWidget(this);
    OpenButton = new QPushButton(QStringLiteral("C&hoose file…"), LoggedBox);
    OpenButton->setObjectName(QStringLiteral("OpenButton"));
    OpenButton->setAccessibleName(QStringLiteral("Choose a logged load profile: times and currents or powers"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), LoggedBox);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAccessibleName(QStringLiteral("Stop reading the file"));
    CancelButton->setEnabled(false);
    FileLabel = MakeNoteLine(LoggedBox, "FileLabel", false);
    FileLabel->setText(QStringLiteral("No file yet: choose one, or drop it on this page."));
    Progress = new QProgressBar(LoggedBox);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 1000);
    Progress->setTextVisible(false);
    Progress->setAccessibleName(QStringLiteral("Reading the file"));
    Progress->hide();
    auto* LoggedLayout = new QGridLayout(LoggedBox);
    LoggedLayout->setContentsMargins(0, 0, 0, 0);
    LoggedLayout->addWidget(OpenButton, 0, 0);
    LoggedLayout->addWidget(CancelButton, 0, 1);
    LoggedLayout->addWidget(Progress, 0, 2);
    LoggedLayout->addWidget(FileLabel, 1, 0, 1, 3);
    LoggedLayout->setColumnStretch(2, 1);
    LoggedLayout->setRowStretch(2, 1);
    Sources = new QStackedWidget(this);
    Sources->addWidget(Audit);
    Sources->addWidget(LoggedBox);

    return SourceRow;
}

// The law, the bank and the temperature.
QLayout* TProfilePage::CreateFields()
{
    EditN = MakeInputField(this, "EditN", QStringLiteral("n, Peukert's exponent"));
    NSource = MakeNoteLine(this, "NSource", false);
    OfferedN = new QPushButton(this);
    OfferedN->setObjectName(QStringLiteral("OfferedN"));
    OfferedN->hide();
    EditHours = MakeInputField(this, "EditHours", QStringLiteral("H, hours of the rating"));
    EditCapacity = MakeInputField(this, "EditCapacity", QStringLiteral("C, capacity at the rating in ampere-hours"));
    EditVolts = MakeInputField(this, "EditVolts", QStringLiteral("Nominal voltage of the bank in volts, for loads in watts"));
    EditDepth = MakeInputField(this, "EditDepth", QStringLiteral("Depth of discharge in percent, 100 when empty"));
    EditDays = MakeInputField(this, "EditDays", QStringLiteral("Days the bank must last, for the C20 it needs"));
    EditBatteryC20 = MakeInputField(this, "EditBatteryC20", QStringLiteral("C20 of one battery in ampere-hours, to count them"));
    EditTemperature = MakeInputField(this, "EditTemperature", QStringLiteral("Battery temperature in degrees Celsius"));
    EditCoefficient = MakeInputField(this, "EditCoefficient",
                                     QStringLiteral("Temperature coefficient of the capacity in percent a degree, 0.5 when empty"));
    EditReference = MakeInputField(this, "EditReference",
                                   QStringLiteral("Reference temperature of the rating in degrees Celsius, 20 when empty"));
    EditDepth->setPlaceholderText(QStringLiteral("100"));
    EditCoefficient->setPlaceholderText(QStringLiteral("0.5"));
    EditReference->setPlaceholderText(QStringLiteral("20"));

    auto* Fields = new QGridLayout;
    Fields->addWidget(MakeCaption(this, QStringLiteral("&n :"), EditN), 0, 0);
    Fields->addWidget(EditN, 0, 1);
    Fields->addWidget(NSource, 0, 2, 1, 2);
    Fields->addWidget(OfferedN, 0, 4, 1, 3);
    Fields->addWidget(MakeCaption(this, QStringLiteral("&Rating :"), EditHours), 1, 0);
    Fields->addWidget(EditHours, 1, 1);
    Fields->addWidget(Unit(this, QStringLiteral("hrs give")), 1, 2);
    Fields->addWidget(EditCapacity, 1, 3);
    Fields->addWidget(Unit(this, QStringLiteral("Ah")), 1, 4);
    Fields->addWidget(MakeCaption(this, QStringLiteral("Nominal &voltage :"), EditVolts), 2, 0);
    Fields->addWidget(EditVolts, 2, 1);
    Fields->addWidget(Unit(this, QStringLiteral("V")), 2, 2);
    Fields->addWidget(MakeCaption(this, QStringLiteral("De&pth :"), EditDepth), 2, 3);
    Fields->addWidget(EditDepth, 2, 4);
    Fields->addWidget(Unit(this, QStringLiteral("%")), 2, 5);
    Fields->addWidget(MakeCaption(this, QStringLiteral("A&utonomy :"), EditDays), 3, 0);
    Fields->addWidget(EditDays, 3, 1);
    Fields->addWidget(Unit(this, QStringLiteral("days")), 3, 2);
    Fields->addWidget(MakeCaption(this, QStringLiteral("&Battery :"), EditBatteryC20), 3, 3);
    Fields->addWidget(EditBatteryC20, 3, 4);
    Fields->addWidget(Unit(this, QStringLiteral("Ah C20")), 3, 5);
    // The temperature on two lines, its coefficient and reference under it,
    // so the fields stand in the width of the audit beside the results.
    Fields->addWidget(MakeCaption(this, QStringLiteral("T&emperature :"), EditTemperature), 4, 0);
    Fields->addWidget(EditTemperature, 4, 1);
    Fields->addWidget(Unit(this, QStringLiteral("°C")), 4, 2);
    Fields->addWidget(MakeCaption(this, QStringLiteral("Capacity falls :"), EditCoefficient), 5, 0);
    Fields->addWidget(EditCoefficient, 5, 1);
    Fields->addWidget(Unit(this, QStringLiteral("%/°C below")), 5, 2);
    Fields->addWidget(EditReference, 5, 3);
    Fields->addWidget(Unit(this, QStringLiteral("°C")), 5, 4);
    Fields->setColumnStretch(6, 1);

    return Fields;
}

// The three methods side by side, a column each: the runtime, the C20 the
// days need and the batteries that makes; the mean current under them.
QWidget* TProfilePage::CreateResults()
{
    auto* Results = new QGroupBox(QStringLiteral("Runtime on the profile, and the bank to buy"), this);
    const auto Field = [Results](const char* Name, const char* Spoken, int Characters = 14) {
        return MakeResultField(Results, Name, QString::fromUtf8(Spoken), Characters);
    };
    ResultPerSample = Field("ResultPerSample", "Runtime per sample, as a monitor counts");
    ResultMeanCurrent = Field("ResultMeanCurrent", "Runtime through the mean current, and its distance from the per-sample one");
    ResultLinear = Field("ResultLinear", "Runtime linear, without the law, and its distance from the per-sample one");
    ResultC20 = Field("ResultC20", "C20 needed for the days, per sample");
    ResultC20MeanCurrent = Field("ResultC20MeanCurrent", "C20 needed through the mean current, and its distance");
    ResultC20Linear = Field("ResultC20Linear", "C20 needed linear, without the law, and its distance");
    ResultBatteries = Field("ResultBatteries", "Batteries in parallel, per sample");
    ResultBatteriesMeanCurrent = Field("ResultBatteriesMeanCurrent", "Batteries in parallel through the mean current");
    ResultBatteriesLinear = Field("ResultBatteriesLinear", "Batteries in parallel, linear");
    ResultMeanAmperes = Field("ResultMeanAmperes", "Mean current of the profile", 8);

    auto* Grid = new QGridLayout(Results);
    const std::array<const char*, 3> Methods = {"Per sample", "Mean current", "Linear"};
    for (std::size_t I = 0; I < Methods.size(); ++I)
        Grid->addWidget(MakeCaption(Results, QString::fromUtf8(Methods[I])), 0, static_cast<int>(I) + 1,
                        Qt::AlignCenter);
    const std::array<std::pair<const char*, std::array<QLineEdit*, 3>>, 3> Rows = {{
        {"Runtime :", {ResultPerSample, ResultMeanCurrent, ResultLinear}},
        {"C20 needed :", {ResultC20, ResultC20MeanCurrent, ResultC20Linear}},
        {"Batteries :", {ResultBatteries, ResultBatteriesMeanCurrent, ResultBatteriesLinear}},
    }};
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const int Row = static_cast<int>(I) + 1;
        Grid->addWidget(MakeCaption(Results, QString::fromUtf8(Rows[I].first), Rows[I].second[0]), Row, 0);
        for (std::size_t Method = 0; Method < Rows[I].second.size(); ++Method)
            Grid->addWidget(Rows[I].second[Method], Row, static_cast<int>(Method) + 1);
    }
    Grid->addWidget(MakeCaption(Results, QStringLiteral("Mean current :"), ResultMeanAmperes), 4, 0);
    Grid->addWidget(ResultMeanAmperes, 4, 1);
    Grid->setColumnStretch(4, 1);
    return Results;
}

void TProfilePage::Connect()
{
    connect(SourceGroup, &QButtonGroup::idToggled, this, [this](int Id, bool Checked) {
        if (!Checked)
            return;
        Sources->setCurrentIndex(Id);
        Recompute();
    });
    connect(Audit, &TAuditEditor::Changed, this, &TProfilePage::Recompute);
    for (QLineEdit* Edit : {EditN, EditHours, EditCapacity, EditVolts, EditDepth, EditDays, EditBatteryC20,
                            EditTemperature, EditCoefficient, EditReference})
        connect(Edit, &QLineEdit::textChanged, this, &TProfilePage::Recompute);
    connect(EditN, &QLineEdit::textEdited, this, [this] {
        NTyped = !EditN->text().trimmed().isEmpty();
        NSource->setText(NTyped ? QStringLiteral("typed") : QString());
    });
    connect(OfferedN, &QPushButton::clicked, this, &TProfilePage::UseOffered);
    connect(OpenButton, &QPushButton::clicked, this, &TProfilePage::ChooseFile);
    connect(CancelButton, &QPushButton::clicked, Loader, &TProfileLoader::Cancel);
    connect(Loader, &TProfileLoader::Progressed, Progress, &QProgressBar::setValue);
    connect(Loader, &TProfileLoader::Loaded, this, &TProfilePage::Loaded);
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
}

std::array<std::pair<QLineEdit*, std::string*>, 9> TProfilePage::FieldsOf(Voltmere::TDayPageTexts& Day) const
{
    return {{
        {EditHours, &Day.Hours},
        {EditCapacity, &Day.Capacity},
        {EditVolts, &Day.Volts},
        {EditDepth, &Day.Depth},
        {EditDays, &Day.Days},
        {EditBatteryC20, &Day.BatteryC20},
        {EditTemperature, &Day.Temperature},
        {EditCoefficient, &Day.Coefficient},
        {EditReference, &Day.Reference},
    }};
}

Voltmere::TDayPageTexts TProfilePage::Texts() const
{
    Voltmere::TDayPageTexts Day;
    Day.Logged = SourceLogged->isChecked();
    for (const Voltmere::TAuditRowTexts& Row : Audit->Rows())
        Day.Audit.push_back(Row);
    Day.File = LoggedPath.toStdString();
    if (NTyped)
        Day.TypedN = TextOf(EditN);
    for (const auto& [Edit, Text] : FieldsOf(Day))
        *Text = TextOf(Edit);
    return Day;
}

void TProfilePage::SetTexts(const Voltmere::TDayPageTexts& Day)
{
    Filling = true;
    Loader->Cancel();
    Progress->hide();
    CancelButton->setEnabled(false);
    HasLogged = false;
    Logged = {};
    LoggedProblem.clear();
    LoggedPath = ToQString(Day.File);
    Audit->SetRows(Day.Audit);
    Voltmere::TDayPageTexts Fields = Day;
    for (const auto& [Edit, Text] : FieldsOf(Fields))
        Edit->setText(ToQString(*Text));
    // A typed n is the file's; otherwise the n the other pages give.
    NTyped = !Voltmere::IsBlank(Day.TypedN, Voltmere::FieldSpaces);
    OfferedN->hide();
    if (NTyped) {
        EditN->setText(ToQString(Day.TypedN));
        NSource->setText(QStringLiteral("typed"));
    } else if (!OfferN.isEmpty()) {
        TakeExponent(OfferN, OfferSource);
    } else {
        EditN->clear();
        NSource->clear();
    }
    (Day.Logged ? SourceLogged : SourceAudit)->setChecked(true);
    Filling = false;
    if (LoggedPath.isEmpty())
        FileLabel->setText(QStringLiteral("No file yet: choose one, or drop it on this page."));
    else if (!QFileInfo(LoggedPath).isFile())
        FileLabel->setText(ToQString(ShownFileName(LoggedPath)) + QStringLiteral(": file not found at ")
                           + ToQString(Voltmere::EchoText(LoggedPath.toStdString())) + QLatin1Char('.'));
    else
        LoadFile(LoggedPath, Day.Logged);
    Recompute();
}

void TProfilePage::TakeExponent(const QString& N, const QString& Source)
{
    OfferN = N;
    OfferSource = Source;
    // A typed n is the user's: the new one waits beside it for a click.
    if (NTyped) {
        OfferedN->setText(QStringLiteral("Use n = ") + N.left(6) + QStringLiteral(" from ") + Source);
        OfferedN->setAccessibleName(OfferedN->text());
        OfferedN->show();
        return;
    }
    if (EditN->text() != N)
        EditN->setText(N);
    EditN->setCursorPosition(0);
    NSource->setText(QStringLiteral("from ") + Source);
}

void TProfilePage::UseOffered()
{
    NTyped = false;
    OfferedN->hide();
    TakeExponent(OfferN, OfferSource);
}

void TProfilePage::ChooseFile()
{
    // As the plots' export does: the dialog's memory goes where no file can be made.
    KeepFileDialogsFromWriting();
    const QString Path = QFileDialog::getOpenFileName(this, QStringLiteral("Load profile"), QString(),
                                                      QStringLiteral("Logged profiles (*.csv *.txt *.tsv *.log);;All files (*)"));
    if (!Path.isEmpty())
        LoadFile(Path);
}

void TProfilePage::LoadFile(const QString& Path, bool Show)
{
    if (Show)
        SourceLogged->setChecked(true);
    PendingPath = Path;
    FileLabel->setText(QStringLiteral("Reading ") + ToQString(ShownFileName(Path)) + QStringLiteral("…"));
    Progress->setValue(0);
    Progress->show();
    CancelButton->setEnabled(true);
    Loader->Load(Path);
}

void TProfilePage::Loaded()
{
    Progress->hide();
    CancelButton->setEnabled(false);
    const Voltmere::TProfileRead& Read = Loader->Result();
    if (!Read.Refusal.empty()) {
        // A file that gives no profile leaves the one read before, if any.
        LoggedProblem = ToQString(Read.Name) + QStringLiteral(": ") + ToQString(Read.Refusal) + QLatin1Char('.');
        FileLabel->setText(LoggedProblem
                           + (HasLogged ? QStringLiteral(" Still using ") + ToQString(Logged.Name) + QLatin1Char('.')
                                        : QString()));
    } else {
        Logged = Read;
        HasLogged = true;
        LoggedPath = PendingPath;
        LoggedProblem.clear();
        FileLabel->setText(ToQString(Read.Name) + QStringLiteral(": ") + ToQString(Read.LayoutDescription));
    }
    Recompute();
}

void TProfilePage::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->mimeData()->hasUrls() && !Event->mimeData()->urls().isEmpty()
        && Event->mimeData()->urls().front().isLocalFile())
        Event->acceptProposedAction();
}

void TProfilePage::dropEvent(QDropEvent* Event)
{
    LoadFile(Event->mimeData()->urls().front().toLocalFile());
    Event->acceptProposedAction();
}

void TProfilePage::ClearResults()
{
    for (QLineEdit* Edit : {ResultPerSample, ResultMeanCurrent, ResultLinear, ResultMeanAmperes, ResultC20,
                            ResultC20MeanCurrent, ResultC20Linear, ResultBatteries, ResultBatteriesMeanCurrent,
                            ResultBatteriesLinear})
        Edit->clear();
    Notes->clear();
    Chart->Clear();
    SummaryText.clear();
    CopyButton->setEnabled(false);
}

void TProfilePage::Recompute()
{
    if (Filling)
        return;
    Solve();
    emit TextsChanged();
}

void TProfilePage::Solve()
{
    const Voltmere::TDayTexts Texts{TextOf(EditN),         TextOf(EditHours),       TextOf(EditCapacity),
                                    TextOf(EditVolts),     TextOf(EditDepth),       TextOf(EditDays),
                                    TextOf(EditBatteryC20), TextOf(EditTemperature), TextOf(EditCoefficient),
                                    TextOf(EditReference)};
    const Voltmere::TDayReading Reading = Voltmere::ReadDayTexts(Texts);
    const std::array<std::pair<QLineEdit*, const Voltmere::TFieldReading*>, 10> Marks = {{
        {EditN, &Reading.N},
        {EditHours, &Reading.Hours},
        {EditCapacity, &Reading.Capacity},
        {EditVolts, &Reading.Volts},
        {EditDepth, &Reading.Depth},
        {EditDays, &Reading.Days},
        {EditBatteryC20, &Reading.BatteryC20},
        {EditTemperature, &Reading.Temperature},
        {EditCoefficient, &Reading.Coefficient},
        {EditReference, &Reading.Reference},
    }};
    for (const auto& [Edit, Field] : Marks)
        MarkField(Edit, Field->Problem);

    const bool FromAudit = SourceAudit->isChecked();
    const Voltmere::TAuditTableReading Table = Voltmere::ReadAuditTable(Audit->Rows());
    Audit->Mark(FromAudit ? Table.Rows : std::vector<Voltmere::TAuditRowReading>{});

    QStringList Shown;
    if (FromAudit && !Audit->PasteProblem().isEmpty())
        Shown << Audit->PasteProblem();
    else if (FromAudit && !Table.Complete)
        Shown << ToQString(Table.Status);
    else if (!FromAudit && !HasLogged)
        Shown << (LoggedProblem.isEmpty() ? QStringLiteral("Choose a logged profile, or drop its file on this page.")
                                          : LoggedProblem);
    if (!Reading.Status.empty())
        Shown << ToQString(Reading.Status);
    QString Status = Shown.join(QLatin1Char('\n'));

    Voltmere::TDayResults Results;
    bool Solved = false;
    if (Reading.Bank && Status.isEmpty()) {
        const QString Failure = Voltmere::Quietly([&] {
            if (FromAudit) {
                const Voltmere::TAuditProfile Day
                    = Voltmere::AuditProfile(Table.Loads, static_cast<double>(Reading.Bank->Volts), "the audit");
                Results = Voltmere::SolveDay(Day.Profile, Day.Source, *Reading.Bank, Reading.Ask);
            } else {
                Results = Voltmere::SolveDay(Logged.Profile, Voltmere::LoggedSource(Logged), *Reading.Bank, Reading.Ask);
            }
        });
        Solved = Failure.isEmpty();
        if (!Solved)
            Status = Failure;
    }
    Problems->setText(Status);
    if (!Solved) {
        ClearResults();
        return;
    }
    const std::array<std::pair<QLineEdit*, const std::string*>, 10> Writes = {{
        {ResultPerSample, &Results.PerSample},
        {ResultMeanCurrent, &Results.MeanCurrent},
        {ResultLinear, &Results.Linear},
        {ResultMeanAmperes, &Results.MeanAmperes},
        {ResultC20, &Results.C20PerSample},
        {ResultC20MeanCurrent, &Results.C20MeanCurrent},
        {ResultC20Linear, &Results.C20Linear},
        {ResultBatteries, &Results.BatteriesPerSample},
        {ResultBatteriesMeanCurrent, &Results.BatteriesMeanCurrent},
        {ResultBatteriesLinear, &Results.BatteriesLinear},
    }};
    for (const auto& [Edit, Text] : Writes)
        WriteField(Edit, *Text);
    Notes->setText(LinesText(Results.Notes));
    Chart->Show(Results.Series, ToQString(Results.PlotDescription));
    SummaryText = ToQString(Results.Summary);
    CopyButton->setEnabled(true);
}
