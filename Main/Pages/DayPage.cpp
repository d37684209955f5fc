/*
 * Takes a load (a typed audit or a logged file) and a battery's figures as raw texts, hands them
 * to the core's SolveDayPage and shows the marks, runtimes, notes and plot that come back. An edit
 * runs Recompute, which calls Solve and then emits TextsChanged; Solve ends in ShowResults or
 * ClearResults. LoadFile starts a file's reading and Loaded stores what it gave. n is the user's
 * or comes from other pages through TakeExponent and TakeFit; NTyped tells which. SetTexts raises
 * Filling while it writes the fields, so the page is not solved half filled.
 */
#include "Main/Pages/DayPage.h"
#include "Main/BatteryFileActions.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/AuditEditor.h"
#include "Main/Pages/DayChart.h"
#include "Main/Pages/FileLoader.h"

#include <QButtonGroup>
#include <QComboBox>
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

#include <algorithm>
#include <array>

#include "Common/Battery/BatteryFile.h"
#include "Common/Pages/DayPageResults.h"
#include "Common/Profiles/DayResults.h"
#include "Common/Profiles/Temperature.h"
#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"

namespace {

// Each value is both a button's id in the source group and the index of its page in the stacked
// widget, so the order here has to match the addWidget calls in CreateSources.
enum { AuditPage, LoggedPage };

// The direction choices' texts as the core reads them, in the list's order.
const char* const DischargeTexts[] = {"", "positive", "negative"};

} // namespace

// The page's controls, its own: the tests find them by their object names.
struct TDayPage::TWidgets {
    // These pointers own nothing: the controls belong to their Qt parents, and the pointers are
    // null until the constructor and the Create functions set them.
    QButtonGroup* SourceGroup = nullptr;
    QRadioButton* SourceAudit = nullptr;
    QRadioButton* SourceLogged = nullptr;
    QStackedWidget* Sources = nullptr;
    TAuditEditor* Audit = nullptr;
    QPushButton* OpenButton = nullptr;
    // Enabled while a file is being read: LoadFile turns it on, Loaded and SetTexts turn it off.
    QPushButton* CancelButton = nullptr;
    // The state of the logged file: none yet, being read, its layout, a refusal, or not found.
    QLabel* FileLabel = nullptr;
    QComboBox* Discharge = nullptr; // which sign of the logged current is discharge
    QProgressBar* Progress = nullptr;

    QLineEdit* EditN = nullptr;
    // Where the n in the field comes from: "typed", or the note DayExponent gives.
    QLabel* NSource = nullptr;
    QPushButton* OfferedN = nullptr; // "Use n = 1.21 from the datasheet", while a typed n is kept
    QLineEdit* EditHours = nullptr;
    QLineEdit* EditCapacity = nullptr;
    QLineEdit* EditVolts = nullptr;
    QLineEdit* EditDepth = nullptr;
    QLineEdit* EditDays = nullptr;
    QLineEdit* EditBatteryC20 = nullptr;
    QLineEdit* EditBatteryVolts = nullptr; // one battery's, for a bank of them in series
    QLineEdit* EditStart = nullptr;        // where the day starts, the battery full
    QLineEdit* EditTemperature = nullptr;
    QLineEdit* EditCoefficient = nullptr;
    QLineEdit* EditReference = nullptr;
    QLineEdit* EditTable = nullptr; // capacity against temperature, read instead of the coefficient
    QLineEdit* EditBand = nullptr;  // the temperatures a monitor's one coefficient is fitted to the table over
    QLabel* BandCoefficient = nullptr;
    // The status SolveDayPage returns, written whether the page could be solved or not.
    QLabel* Problems = nullptr;

    QLabel* RuntimeCaption = nullptr; // "Runtime to 50 % depth :", as the core says it
    QLineEdit* ResultPerSample = nullptr;
    QLineEdit* ResultMeanCurrent = nullptr;
    QLineEdit* ResultLinear = nullptr;
    QLineEdit* ResultMeanAmperes = nullptr;
    QLineEdit* ResultC20 = nullptr;
    QLineEdit* ResultC20MeanCurrent = nullptr;
    QLineEdit* ResultC20Linear = nullptr;
    QLineEdit* ResultBatteries = nullptr; // per sample
    QLineEdit* ResultBatteriesMeanCurrent = nullptr;
    QLineEdit* ResultBatteriesLinear = nullptr;
    QLineEdit* ResultKinetic = nullptr; // the kinetic model's column, empty without one
    QLineEdit* ResultC20Kinetic = nullptr;
    QLineEdit* ResultBatteriesKinetic = nullptr;
    QLabel* Notes = nullptr;
    TDayChart* Chart = nullptr;
    QPushButton* CopyButton = nullptr;
};

// Builds the controls first and connects them afterwards, so that setting them up starts no
// recomputation; the closing Recompute then brings the empty page into its proper state. Solve and
// ClearResults write to the chart, labels and fields without a null check, so these must exist by
// then.
TDayPage::TDayPage(QWidget* Parent) : QWidget(Parent), W(std::make_unique<TWidgets>())
{
    auto* Intro = MakeIntro(this, tr("How long the battery lasts on a real day's load, and the bank it "
                                                 "takes: type an energy audit (or paste one), or open a profile a "
                                                 "monitor or logger wrote. Three methods side by side."));
    QLayout* SourceRow = CreateSources();
    QLayout* Fields = CreateFields();
    W->Problems = MakeNoteLine(this, "Problems", true);
    QWidget* Results = CreateResults();
    W->Notes = MakeNoteLine(this, "Notes", false);
    W->Chart = new TDayChart(this);
    W->Chart->setObjectName(QStringLiteral("Chart"));
    W->CopyButton = MakeCopyButton(this, tr("Copy the runtimes, the bank and the steps"));
    // Connect wires the loader's signals, so the loader has to exist before that call.
    Loader = new TFileLoader(this);

    // Two columns, so the page fits the screen the window stands on: what
    // the user gives (the load and the battery) and the figures it gives at
    // the left, the notes and the plot at the right.
    auto* Left = new QVBoxLayout;
    Left->addWidget(Intro);
    Left->addLayout(SourceRow);
    Left->addWidget(W->Sources, 1);
    Left->addLayout(Fields);
    Left->addWidget(W->Problems);
    Left->addWidget(Results);
    Left->addWidget(W->CopyButton, 0, Qt::AlignLeft);
    auto* Right = new QVBoxLayout;
    Right->addWidget(W->Notes);
    Right->addWidget(W->Chart, 1);
    auto* Layout = new QHBoxLayout(this);
    Layout->addLayout(Left, 0);
    Layout->addLayout(Right, 1);

    Connect();
    // Without this Qt sends the page no drags, and dragEnterEvent would have nothing to decide.
    setAcceptDrops(true);
    setFocusProxy(W->Audit);
    Recompute();
}

// The choice of the load's source, and the two sources: the audit's table,
// and the logged file's row.
QLayout* TDayPage::CreateSources()
{
    W->SourceAudit = new QRadioButton(tr("Typ&ed audit"), this);
    W->SourceLogged = new QRadioButton(tr("Logged f&ile"), this);
    W->SourceAudit->setObjectName(QStringLiteral("SourceAudit"));
    W->SourceLogged->setObjectName(QStringLiteral("SourceLogged"));
    // Checked before Connect runs, so it triggers nothing; the stack shows its first page, the
    // audit, without being told to.
    W->SourceAudit->setChecked(true);
    W->SourceGroup = new QButtonGroup(this);
    W->SourceGroup->addButton(W->SourceAudit, AuditPage);
    W->SourceGroup->addButton(W->SourceLogged, LoggedPage);
    auto* SourceRow = new QHBoxLayout;
    SourceRow->addWidget(W->SourceAudit);
    SourceRow->addWidget(W->SourceLogged);
    SourceRow->addStretch(1);
    // Where the day starts, beside the load it starts: the audit's or the log's.
    W->EditStart = MakeInputField(this, "EditStart",
                                  tr("Where the day starts, the battery full, as hh:mm; when empty, midnight for "
                                     "an audit and the first sample for a logged file"));
    W->EditStart->setPlaceholderText(tr("hh:mm"));
    SourceRow->addWidget(MakeCaption(this, tr("Day starts :"), W->EditStart));
    SourceRow->addWidget(W->EditStart);

    W->Audit = new TAuditEditor(this);
    W->Audit->setObjectName(QStringLiteral("Audit"));
    auto* LoggedBox = new QWidget(this);
    W->OpenButton = new QPushButton(tr("Choo&se file…"), LoggedBox);
    W->OpenButton->setObjectName(QStringLiteral("OpenButton"));
    W->OpenButton->setAccessibleName(tr("Choose a logged load profile: times and currents or powers"));
    W->CancelButton = new QPushButton(tr("Cancel"), LoggedBox);
    W->CancelButton->setObjectName(QStringLiteral("CancelButton"));
    W->CancelButton->setAccessibleName(tr("Stop reading the file"));
    W->CancelButton->setEnabled(false);
    W->FileLabel = MakeNoteLine(LoggedBox, "FileLabel", false);
    W->FileLabel->setText(tr("No file yet: choose one, or drop it on this page."));
    W->Progress = new QProgressBar(LoggedBox);
    W->Progress->setObjectName(QStringLiteral("Progress"));
    // The loader reports in permille: 250 fills a quarter of the bar.
    W->Progress->setRange(0, 1000);
    W->Progress->setTextVisible(false);
    W->Progress->setAccessibleName(tr("Reading the file"));
    W->Progress->hide();
    auto* LoggedLayout = new QGridLayout(LoggedBox);
    LoggedLayout->setContentsMargins(0, 0, 0, 0);
    LoggedLayout->addWidget(W->OpenButton, 0, 0);
    LoggedLayout->addWidget(W->CancelButton, 0, 1);
    LoggedLayout->addWidget(W->Progress, 0, 2);
    LoggedLayout->addWidget(W->FileLabel, 1, 0, 1, 3);
    // The current's direction: the file's own (its column names, a known
    // monitor's sign, its balance over the whole log) unless the user knows
    // better; the file is read again with the choice.
    W->Discharge = new QComboBox(LoggedBox);
    W->Discharge->setObjectName(QStringLiteral("Discharge"));
    // The items stand in the order of DischargeTexts: item 1 goes with "positive", item 2 with
    // "negative". The index alone joins them, so an item added here needs its text at the same
    // place there.
    W->Discharge->addItems({tr("as the file says"), tr("positive"), tr("negative")});
    W->Discharge->setAccessibleName(tr("Which sign of the logged current is discharge: as the file says, "
                                       "positive or negative"));
    auto* DischargeRow = new QHBoxLayout;
    DischargeRow->addWidget(MakeCaption(LoggedBox, tr("Discharge is :"), W->Discharge));
    DischargeRow->addWidget(W->Discharge);
    DischargeRow->addStretch(1);
    LoggedLayout->addLayout(DischargeRow, 2, 0, 1, 3);
    LoggedLayout->setColumnStretch(2, 1);
    // The empty row below the controls takes the spare height, which keeps them together at the
    // top.
    LoggedLayout->setRowStretch(3, 1);
    W->Sources = new QStackedWidget(this);
    // The first page added gets index 0, AuditPage, and the second index 1, LoggedPage.
    W->Sources->addWidget(W->Audit);
    W->Sources->addWidget(LoggedBox);

    return SourceRow;
}

// The law, the bank and the temperature.
QLayout* TDayPage::CreateFields()
{
    W->EditN = MakeInputField(this, "EditN", tr("n, Peukert's exponent"));
    W->NSource = MakeNoteLine(this, "NSource", false);
    W->OfferedN = new QPushButton(this);
    W->OfferedN->setObjectName(QStringLiteral("OfferedN"));
    // Stays hidden until ShowExponent has an offer to put on it.
    W->OfferedN->hide();
    W->EditHours = MakeInputField(this, "EditHours", tr("H, hours of the rating"));
    W->EditCapacity = MakeInputField(this, "EditCapacity", tr("C, capacity at the rating in ampere-hours"));
    W->EditVolts = MakeInputField(this, "EditVolts", tr("Nominal voltage of the bank in volts, for loads in watts"));
    W->EditDepth = MakeInputField(this, "EditDepth", tr("Depth of discharge in percent, 100 when empty"));
    W->EditDays = MakeInputField(this, "EditDays", tr("Days the bank must last, for the C20 it needs"));
    W->EditBatteryC20 = MakeInputField(this, "EditBatteryC20", tr("C20 of one battery in ampere-hours, to count them"));
    W->EditBatteryVolts = MakeInputField(this, "EditBatteryVolts",
                                         tr("Voltage of one battery in volts, when the bank puts them in series; "
                                            "the bank's nominal voltage when empty"));
    W->EditTemperature = MakeInputField(this, "EditTemperature", tr("Battery temperature in degrees Celsius"));
    W->EditCoefficient = MakeInputField(this, "EditCoefficient",
                                     tr("Temperature coefficient of the capacity in percent a degree, 0.5 when empty"));
    W->EditReference = MakeInputField(this, "EditReference",
                                   tr("Reference temperature of the rating in degrees Celsius, 20 when empty"));
    // A placeholder is a hint only: text() still returns nothing for the field, so what a blank
    // means is settled where the texts are read, not here.
    W->EditDepth->setPlaceholderText(QStringLiteral("100"));
    W->EditCoefficient->setPlaceholderText(QStringLiteral("0.5"));
    W->EditReference->setPlaceholderText(QStringLiteral("20"));
    W->EditTable = MakeInputField(this, "EditTable",
                                  tr("Capacity against temperature, points of degrees Celsius and percent, as "
                                     "25:100, 0:85; used instead of the coefficient"),
                                  24);
    W->EditTable->setPlaceholderText(QStringLiteral("25:100, 0:85, -15:65"));
    W->EditBand = MakeInputField(this, "EditBand",
                                 tr("Band of degrees Celsius, as 0..25, over which the one temperature coefficient "
                                    "a monitor takes is fitted to the table"));
    W->EditBand->setPlaceholderText(QStringLiteral("0..25"));
    W->BandCoefficient = MakeNoteLine(this, "BandCoefficient", false);
    W->BandCoefficient->hide();

    auto* Fields = new QGridLayout;
    Fields->addWidget(MakeCaption(this, tr("&n :"), W->EditN), 0, 0);
    Fields->addWidget(W->EditN, 0, 1);
    Fields->addWidget(W->NSource, 0, 2, 1, 2);
    Fields->addWidget(W->OfferedN, 0, 4, 1, 3);
    Fields->addWidget(MakeCaption(this, tr("Rating :"), W->EditHours), 1, 0);
    Fields->addWidget(W->EditHours, 1, 1);
    Fields->addWidget(MakeCaption(this, tr("h give")), 1, 2);
    Fields->addWidget(W->EditCapacity, 1, 3);
    Fields->addWidget(MakeCaption(this, tr("Ah")), 1, 4);
    Fields->addWidget(MakeCaption(this, tr("Nominal &voltage :"), W->EditVolts), 2, 0);
    Fields->addWidget(W->EditVolts, 2, 1);
    Fields->addWidget(MakeCaption(this, tr("V")), 2, 2);
    Fields->addWidget(MakeCaption(this, tr("Dept&h :"), W->EditDepth), 2, 3);
    Fields->addWidget(W->EditDepth, 2, 4);
    Fields->addWidget(MakeCaption(this, tr("%")), 2, 5);
    Fields->addWidget(MakeCaption(this, tr("Autono&my :"), W->EditDays), 3, 0);
    Fields->addWidget(W->EditDays, 3, 1);
    Fields->addWidget(MakeCaption(this, tr("days")), 3, 2);
    Fields->addWidget(MakeCaption(this, tr("&Battery :"), W->EditBatteryC20), 3, 3);
    Fields->addWidget(W->EditBatteryC20, 3, 4);
    Fields->addWidget(MakeCaption(this, tr("Ah C20")), 3, 5);
    // One battery's voltage under the bank's, as wide a caption: the bank's
    // count as series times parallel.
    Fields->addWidget(MakeCaption(this, tr("Battery voltage :"), W->EditBatteryVolts), 4, 0);
    Fields->addWidget(W->EditBatteryVolts, 4, 1);
    Fields->addWidget(MakeCaption(this, tr("V")), 4, 2);
    // The temperature on two lines, its coefficient and reference under it,
    // so the fields stand in the width of the audit beside the results.
    Fields->addWidget(MakeCaption(this, tr("Temperature :"), W->EditTemperature), 5, 0);
    Fields->addWidget(W->EditTemperature, 5, 1);
    Fields->addWidget(MakeCaption(this, tr("°C")), 5, 2);
    Fields->addWidget(MakeCaption(this, tr("Monitor band :"), W->EditBand), 5, 3);
    Fields->addWidget(W->EditBand, 5, 4);
    Fields->addWidget(MakeCaption(this, tr("°C")), 5, 5);
    Fields->addWidget(MakeCaption(this, tr("Capacity falls :"), W->EditCoefficient), 6, 0);
    Fields->addWidget(W->EditCoefficient, 6, 1);
    Fields->addWidget(MakeCaption(this, tr("%/°C below")), 6, 2);
    Fields->addWidget(W->EditReference, 6, 3);
    Fields->addWidget(MakeCaption(this, tr("°C")), 6, 4);
    Fields->addWidget(MakeCaption(this, tr("Or a table :"), W->EditTable), 7, 0);
    Fields->addWidget(W->EditTable, 7, 1, 1, 4);
    Fields->addWidget(MakeCaption(this, tr("°C:%")), 7, 5);
    // The monitor's coefficient from the table, hidden (taking no room)
    // until a band is typed.
    Fields->addWidget(W->BandCoefficient, 8, 0, 1, 7);
    // The spare width goes to the last column, so the fields stay together at the left.
    Fields->setColumnStretch(6, 1);

    return Fields;
}

// The methods side by side, a column each (the kinetic model's empty when
// the law brings none): the runtime, the C20 the
// days need and the batteries that makes; the mean current under them.
QWidget* TDayPage::CreateResults()
{
    auto* Results = new QGroupBox(tr("Runtime on the profile, and the bank to buy"), this);
    const auto Field = [Results](const char* Name, const char* Spoken, int Characters = 14) {
        return MakeResultField(Results, Name, tr(Spoken), Characters);
    };
    W->ResultPerSample = Field("ResultPerSample", "Runtime per sample, as a monitor counts");
    W->ResultMeanCurrent = Field("ResultMeanCurrent", "Runtime through the mean current, and its distance from the per-sample one");
    W->ResultLinear = Field("ResultLinear", "Runtime linear, without the law, and its distance from the per-sample one");
    W->ResultC20 = Field("ResultC20", "C20 needed for the days, per sample");
    W->ResultC20MeanCurrent = Field("ResultC20MeanCurrent", "C20 needed through the mean current, and its distance");
    W->ResultC20Linear = Field("ResultC20Linear", "C20 needed linear, without the law, and its distance");
    W->ResultBatteries = Field("ResultBatteries", "Batteries in parallel, per sample");
    W->ResultBatteriesMeanCurrent = Field("ResultBatteriesMeanCurrent", "Batteries in parallel through the mean current");
    W->ResultBatteriesLinear = Field("ResultBatteriesLinear", "Batteries in parallel, linear");
    W->ResultKinetic = Field("ResultKinetic", "Runtime by the kinetic model, when n comes from a fit of three "
                                             "ratings or more, and its distance from the per-sample one");
    W->ResultC20Kinetic = Field("ResultC20Kinetic", "C20 needed by the kinetic model, and its distance");
    W->ResultBatteriesKinetic = Field("ResultBatteriesKinetic", "Batteries in parallel by the kinetic model");
    W->ResultMeanAmperes = Field("ResultMeanAmperes", "Mean current of the profile", 8);

    auto* Grid = new QGridLayout(Results);
    // The headings and the four fields of each row below must name the methods in the same order,
    // since position alone puts a field under its heading.
    const std::array<const char*, 4> Methods = {"Per sample", "Mean current", "Linear", "Kinetic model"};
    // Column 0 is left to the row captions, so the first method stands in column 1 and the fourth
    // in column 4.
    for (std::size_t I = 0; I < Methods.size(); ++I)
        Grid->addWidget(MakeCaption(Results, tr(Methods[I])), 0, static_cast<int>(I) + 1,
                        Qt::AlignCenter);
    const std::array<std::pair<const char*, std::array<QLineEdit*, 4>>, 3> Rows = {{
        {"Runtime :", {W->ResultPerSample, W->ResultMeanCurrent, W->ResultLinear, W->ResultKinetic}},
        {"C20 needed :", {W->ResultC20, W->ResultC20MeanCurrent, W->ResultC20Linear, W->ResultC20Kinetic}},
        {"Batteries :",
         {W->ResultBatteries, W->ResultBatteriesMeanCurrent, W->ResultBatteriesLinear, W->ResultBatteriesKinetic}},
    }};
    // Row 0 holds the headings, so the runtime, Rows[0], goes to grid row 1 and the batteries,
    // Rows[2], to row 3. The mean current is added apart in row 4, since it has one value and not
    // one for each method.
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const int Row = static_cast<int>(I) + 1;
        QLabel* Caption = MakeCaption(Results, tr(Rows[I].first), Rows[I].second[0]);
        // Only this caption is kept: ShowResults rewrites it with the core's words, and
        // ClearResults puts the plain one back.
        if (I == 0)
            W->RuntimeCaption = Caption;
        Grid->addWidget(Caption, Row, 0);
        for (std::size_t Method = 0; Method < Rows[I].second.size(); ++Method)
            Grid->addWidget(Rows[I].second[Method], Row, static_cast<int>(Method) + 1);
    }
    Grid->addWidget(MakeCaption(Results, tr("Mean current :"), W->ResultMeanAmperes), 4, 0);
    Grid->addWidget(W->ResultMeanAmperes, 4, 1);
    Grid->setColumnStretch(5, 1);
    return Results;
}

// Defaulted here because TWidgets is a complete type in this place, which deleting it through W
// needs.
TDayPage::~TDayPage() = default;

// Runs once, from the constructor; a second call would connect everything twice and solve twice
// for each edit.
void TDayPage::Connect()
{
    // A change of source toggles two buttons, the one let go and the one chosen. The first is
    // dropped here, so the page switches and recomputes once.
    connect(W->SourceGroup, &QButtonGroup::idToggled, this, [this](int Id, bool Checked) {
        if (!Checked)
            return;
        W->Sources->setCurrentIndex(Id);
        Recompute();
    });
    connect(W->Audit, &TAuditEditor::Changed, this, &TDayPage::Recompute);
    // textChanged also fires when code calls setText, so an n written by ShowExponent recomputes
    // as a typed one does. While SetTexts writes the fields, Recompute returns at once because
    // Filling is set.
    for (QLineEdit* Edit : {W->EditN, W->EditHours, W->EditCapacity, W->EditVolts, W->EditDepth, W->EditDays, W->EditBatteryC20,
                            W->EditBatteryVolts, W->EditStart, W->EditTemperature, W->EditCoefficient, W->EditReference, W->EditTable, W->EditBand})
        connect(Edit, &QLineEdit::textChanged, this, &TDayPage::Recompute);
    // textEdited fires for the user's edits and not for setText, so an n that ShowExponent writes
    // does not count as typed. A field emptied or left with blanks makes NTyped false again.
    connect(W->EditN, &QLineEdit::textEdited, this, [this] {
        NTyped = !W->EditN->text().trimmed().isEmpty();
        W->NSource->setText(NTyped ? tr("typed") : QString());
    });
    connect(W->OfferedN, &QPushButton::clicked, this, &TDayPage::UseOffered);
    // SetTexts changes this choice as well, and starts the reading itself once the choice is set;
    // without the guard the file would be read twice.
    connect(W->Discharge, &QComboBox::currentIndexChanged, this, [this] {
        if (Filling)
            return;
        // The direction is taken as the file is read: read it again.
        if (!LoggedPath.isEmpty() && QFileInfo(LoggedPath).isFile())
            LoadFile(LoggedPath, false);
        // Solves at once with the profile held so far; Loaded recomputes when the new reading
        // arrives.
        Recompute();
    });
    connect(W->OpenButton, &QPushButton::clicked, this, &TDayPage::ChooseFile);
    connect(W->CancelButton, &QPushButton::clicked, Loader, &TFileLoader::Cancel);
    // The bar is the connection's context, so the connection ends when the bar is destroyed.
    connect(Loader, &TFileLoader::Progress, W->Progress, [this](int, int Permille) { W->Progress->setValue(Permille); });
    connect(Loader, &TFileLoader::Loaded, this, [this](int, std::shared_ptr<void> Result) { Loaded(std::move(Result)); });
    // SummaryText is read at the click, not when connecting, so the latest result is copied.
    connect(W->CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
}

// Pairs each field with its text in Day, so Texts and SetTexts walk one list in opposite
// directions, and a field added here is both collected and restored. The pointers lead into Day,
// which must outlive the array. n is not in the list, because it is stored only when typed.
std::array<std::pair<QLineEdit*, std::string*>, 13> TDayPage::FieldsOf(Voltmere::TDayPageTexts& Day) const
{
    return {{
        {W->EditHours, &Day.Hours},
        {W->EditCapacity, &Day.Capacity},
        {W->EditVolts, &Day.Volts},
        {W->EditDepth, &Day.Depth},
        {W->EditDays, &Day.Days},
        {W->EditBatteryC20, &Day.BatteryC20},
        {W->EditBatteryVolts, &Day.BatteryVolts},
        {W->EditStart, &Day.Start},
        {W->EditTemperature, &Day.Temperature},
        {W->EditCoefficient, &Day.Coefficient},
        {W->EditReference, &Day.Reference},
        {W->EditTable, &Day.TemperatureTable},
        {W->EditBand, &Day.CoefficientBand},
    }};
}

// Collects the inputs as they stand in the fields, unparsed, so a text with a mistake in it comes
// back through SetTexts as it was.
Voltmere::TDayPageTexts TDayPage::Texts() const
{
    Voltmere::TDayPageTexts Day;
    Day.Logged = W->SourceLogged->isChecked();
    // currentIndex() is -1 when nothing is chosen; max turns that into 0 and keeps the lookup
    // inside the array.
    Day.Discharge = DischargeTexts[std::max(0, W->Discharge->currentIndex())];
    for (const Voltmere::TAuditRowTexts& Row : W->Audit->Rows())
        Day.Audit.push_back(Row);
    // LoggedPath changes when a read succeeds or SetTexts runs, so a file that was refused is not
    // stored in place of the one in use.
    Day.File = LoggedPath.toStdString();
    // An n taken from another page is left out, so SetTexts later fills the field from the offers
    // it then has and not from an old number.
    if (NTyped)
        Day.TypedN = TextOf(W->EditN);
    for (const auto& [Edit, Text] : FieldsOf(Day))
        *Text = TextOf(Edit);
    return Day;
}

// Replaces the page's inputs with Day. Filling is raised while the widgets are written, since
// their signals would otherwise solve a mix of old and new texts. It must be lowered before the
// closing Recompute, which would return at once.
void TDayPage::SetTexts(const Voltmere::TDayPageTexts& Day)
{
    Filling = true;
    // A reading still under way belongs to the texts being replaced. It is dropped, and the bar
    // and the button are reset here because Loaded will not do it for that file.
    Loader->ForgetAll();
    W->Progress->hide();
    W->CancelButton->setEnabled(false);
    // The profile held so far is forgotten before the new file is read; otherwise a refusal would
    // make Loaded go on with the log of the texts just replaced.
    HasLogged = false;
    Logged = {};
    LoggedProblem.clear();
    // Set before the file is read, so Texts still gives the path back when the file is not found
    // or is refused.
    LoggedPath = ToQString(Day.File);
    W->Audit->SetRows(Day.Audit);
    // Item 0 stands unless one of the texts matches, so an unknown word in Day falls back to what
    // the file says.
    W->Discharge->setCurrentIndex(0);
    for (int I = 0; I < W->Discharge->count(); ++I)
        if (Day.Discharge == DischargeTexts[I])
            W->Discharge->setCurrentIndex(I);
    // FieldsOf hands out pointers that can be written through, so it gets a copy of the const Day.
    Voltmere::TDayPageTexts Fields = Day;
    for (const auto& [Edit, Text] : FieldsOf(Fields))
        Edit->setText(ToQString(*Text));
    // A typed n is the file's; otherwise the n the other pages give.
    NTyped = !Voltmere::IsBlank(Day.TypedN, Voltmere::FieldSpaces);
    // An offer still on show was made beside the n just replaced.
    W->OfferedN->hide();
    if (NTyped) {
        W->EditN->setText(ToQString(Day.TypedN));
        W->NSource->setText(tr("typed"));
    } else if (Offers.Latest) {
        ShowExponent();
    } else {
        W->EditN->clear();
        W->NSource->clear();
    }
    (Day.Logged ? W->SourceLogged : W->SourceAudit)->setChecked(true);
    Filling = false;
    // Three cases: no path, a path with no file behind it, and a file to read. In the second the
    // label shows the path, so the user can see where the file was expected.
    if (LoggedPath.isEmpty())
        W->FileLabel->setText(tr("No file yet: choose one, or drop it on this page."));
    else if (!QFileInfo(LoggedPath).isFile())
        W->FileLabel->setText(ToQString(ShownFileName(LoggedPath)) + tr(": file not found at ")
                              + ToQString(Voltmere::EchoText(LoggedPath.toStdString())) + QLatin1Char('.'));
    else
        LoadFile(LoggedPath, Day.Logged);
    // Shows what can be said without waiting for the file; Loaded recomputes once it has been
    // read.
    Recompute();
}

// Keeps the last fit of each source. Solve uses one only while n is not typed and its source is
// the latest to offer, so a fit stored here may have no effect until UseOffered is clicked.
void TDayPage::TakeFit(Voltmere::TExponentSource Source, Voltmere::TDayFit Fit)
{
    Fits[Source] = std::move(Fit);
    if (!Filling)
        Solve(); // the page's texts are as they were
}

// The offers are kept, not just shown, because UseOffered, SetTexts and Solve read them later. If
// the n in the field changes, its textChanged signal recomputes the page.
void TDayPage::TakeExponent(const Voltmere::TExponentOffers& Given)
{
    Offers = Given;
    ShowExponent();
}

// A typed n is the user's: the current one waits beside it for a click.
void TDayPage::ShowExponent()
{
    // DayExponent decides and the lines below apply it: a text for the offer button, or else a
    // text for the field and a note. Where it gives no field text or no note, that widget stays as
    // it is.
    const Voltmere::TDayExponent Shown = Voltmere::DayExponent(Offers, NTyped);
    if (!Shown.Offer.empty()) {
        W->OfferedN->setText(ToQString(Shown.Offer));
        W->OfferedN->setAccessibleName(W->OfferedN->text());
        W->OfferedN->show();
        return;
    }
    if (Shown.Field) {
        // setText clears the selection and the field's own undo history, so an unchanged n is not
        // written again.
        if (W->EditN->text() != ToQString(*Shown.Field))
            W->EditN->setText(ToQString(*Shown.Field));
        // setText leaves the cursor at the end; at 0 an n longer than the field shows its leading
        // digits.
        W->EditN->setCursorPosition(0);
    }
    if (Shown.Note)
        W->NSource->setText(ToQString(*Shown.Note));
}

// NTyped is lowered before ShowExponent, which passes it to DayExponent. The recompute that
// follows a changed n reads it too, to put the offering page's fit behind that n.
void TDayPage::UseOffered()
{
    NTyped = false;
    W->OfferedN->hide();
    ShowExponent();
}

void TDayPage::ChooseFile()
{
    // As the plots' export does: the dialog's memory goes where no file can be made.
    KeepFileDialogsFromWriting();
    const QString Path = QFileDialog::getOpenFileName(this, tr("Load profile"), QString(),
                                                      tr("Logged profiles (*.csv *.txt *.tsv *.log);;All files (*)"));
    // The path is empty when the dialog was cancelled, and the page then stays as it is.
    if (!Path.isEmpty())
        LoadFile(Path);
}

bool TDayPage::Reading() const
{
    return Loader->Busy();
}

// Starts a reading; its result comes to Loaded through the loader's signal. With Show false the
// chosen source is left alone, as when a change of direction reads the file again.
void TDayPage::LoadFile(const QString& Path, bool Show)
{
    if (Show)
        W->SourceLogged->setChecked(true);
    // Becomes LoggedPath in Loaded only if the file gives a profile, so until then Texts names the
    // earlier file.
    PendingPath = Path;
    W->FileLabel->setText(tr("Reading ") + ToQString(ShownFileName(Path)) + QStringLiteral("…"));
    W->Progress->setValue(0);
    W->Progress->show();
    W->CancelButton->setEnabled(true);
    // One file at a time: a new one stops the one being read.
    Loader->ForgetAll();
    // FromFile is the starting value, kept unless ReadDischargeSign writes another for the chosen
    // text.
    Voltmere::TDischargeSign Sign = Voltmere::TDischargeSign::FromFile;
    Voltmere::ReadDischargeSign("the direction", DischargeTexts[std::max(0, W->Discharge->currentIndex())], Sign);
    // The reader holds copies of the name and the sign and does not touch the page, so changes
    // made here meanwhile do not reach it. It has to return a TProfileRead, the type Loaded casts
    // the result back to.
    Loader->Read(0, Path, [Name = ShownFileName(Path), Sign](const std::string& File,
                                                            const Voltmere::TReadProgress& Progress) {
        auto Read = std::make_shared<Voltmere::TProfileRead>(Voltmere::ReadProfileFile(File, {}, Progress, Sign));
        Read->Name = Name;
        return Read;
    });
}

// Takes a good reading and a refused one alike. Both end the progress display and recompute, since
// a refusal changes what the page has to say as well.
void TDayPage::Loaded(std::shared_ptr<void> Result)
{
    W->Progress->hide();
    W->CancelButton->setEnabled(false);
    // The cast is unchecked and relies on LoadFile's reader having made this type. The reference
    // stays valid because Result holds the object until the function returns.
    const auto& Read = *std::static_pointer_cast<Voltmere::TProfileRead>(Result);
    if (!Read.Refusal.empty()) {
        // A file that gives no profile leaves the one read before, if any.
        LoggedProblem = Voltmere::LoggedProblem(Read);
        // When an earlier profile is held, the label gives the refusal followed by "Still using"
        // and that profile's name; without one, the refusal alone.
        W->FileLabel->setText(ToQString(LoggedProblem)
                              + (HasLogged ? tr(" Still using ") + ToQString(Logged.Name) + QLatin1Char('.') : QString()));
    } else {
        // Copied into the page, since the loader's result is released after this call while Solve
        // needs the profile at each later edit.
        Logged = Read;
        HasLogged = true;
        LoggedPath = PendingPath;
        LoggedProblem.clear();
        W->FileLabel->setText(ToQString(Read.Name) + QStringLiteral(": ") + ToQString(Read.LayoutDescription));
    }
    Recompute();
}

void TDayPage::dragEnterEvent(QDragEnterEvent* Event)
{
    // A battery is the window's to open.
    if (!TBatteryFileActions::DroppedBattery(*Event->mimeData()).isEmpty()) {
        Event->ignore();
        return;
    }
    // The first URL decides, and it must be a local file. A drag that fails this is not accepted,
    // so no drop of it reaches dropEvent.
    if (Event->mimeData()->hasUrls() && !Event->mimeData()->urls().isEmpty()
        && Event->mimeData()->urls().front().isLocalFile())
        Event->acceptProposedAction();
}

void TDayPage::dropEvent(QDropEvent* Event)
{
    // Qt delivers a drop only where the drag was accepted, so a local file stands first in the
    // list. Further files in the same drop are ignored.
    LoadFile(Event->mimeData()->urls().front().toLocalFile());
    Event->acceptProposedAction();
}

// The counterpart of ShowResults: it empties what that writes, so no figure of an earlier load
// stays beside a problem. A result field added to one list belongs in the other too.
void TDayPage::ClearResults()
{
    for (QLineEdit* Edit : {W->ResultPerSample, W->ResultMeanCurrent, W->ResultLinear, W->ResultMeanAmperes,
                            W->ResultC20, W->ResultC20MeanCurrent, W->ResultC20Linear, W->ResultBatteries,
                            W->ResultBatteriesMeanCurrent, W->ResultBatteriesLinear, W->ResultKinetic,
                            W->ResultC20Kinetic, W->ResultBatteriesKinetic})
        Edit->clear();
    W->Notes->clear();
    W->RuntimeCaption->setText(tr("Runtime :"));
    W->Chart->Clear();
    SummaryText.clear();
    W->CopyButton->setEnabled(false);
}

// The way in for changed inputs. TextsChanged goes out after Solve, so whoever listens finds the
// results already up to date.
void TDayPage::Recompute()
{
    if (Filling)
        return;
    Solve();
    emit TextsChanged();
}

// Builds the input from the widgets, has the core solve it and writes the marks, status and
// results back. Nothing is carried over from the run before, so it can be called whenever an
// input, the profile or a fit has changed. It emits no TextsChanged of its own.
void TDayPage::Solve()
{
    // The monitor's coefficient stands on the table alone, load or none.
    const Voltmere::TBandCoefficient Band
        = Voltmere::BandCoefficient(TextOf(W->EditTable), TextOf(W->EditBand), TextOf(W->EditReference));
    // A problem takes the place of the coefficient's lines. Line ends at the back would add empty
    // lines to the label, so they are cut; those between lines stay.
    std::string BandText = Band.Problem.empty() ? Band.Lines : Band.Problem;
    while (!BandText.empty() && BandText.back() == '\n')
        BandText.pop_back();
    W->BandCoefficient->setText(QString::fromStdString(BandText));
    W->BandCoefficient->setVisible(!BandText.empty());
    Voltmere::TDayPageInput Input;
    // These eleven texts fill the struct by position, so their order must follow its members; the
    // three after them are set by name.
    Input.Texts = {TextOf(W->EditN),           TextOf(W->EditHours),       TextOf(W->EditCapacity),
                   TextOf(W->EditVolts),       TextOf(W->EditDepth),       TextOf(W->EditDays),
                   TextOf(W->EditBatteryC20),  TextOf(W->EditTemperature), TextOf(W->EditCoefficient),
                   TextOf(W->EditReference),   TextOf(W->EditTable)};
    Input.Texts.BatteryVolts = TextOf(W->EditBatteryVolts);
    Input.Texts.Discharge = DischargeTexts[std::max(0, W->Discharge->currentIndex())];
    Input.Texts.Start = TextOf(W->EditStart);
    Input.FromAudit = W->SourceAudit->isChecked();
    Input.Audit = W->Audit->Rows();
    Input.PasteProblem = W->Audit->PasteProblem().toStdString();
    // Points at the page's own profile, or is null while none has been read. It is set even when
    // the audit is the source, as FromAudit tells which load counts.
    Input.Logged = HasLogged ? &Logged : nullptr;
    Input.LoggedProblem = LoggedProblem;
    // The fit behind the n in the field, when it is one another page found.
    if (!NTyped && Offers.Latest) {
        // With a typed n, or no fit from the latest source, the ratings and the covered currents
        // keep the values they have in a new input.
        if (const auto Fit = Fits.find(*Offers.Latest); Fit != Fits.end()) {
            Input.FitRatings = Fit->second.Ratings;
            Input.Covers = Fit->second.Covers;
        }
    }
    const Voltmere::TDayPageResults Page = Voltmere::SolveDayPage(Input);

    const Voltmere::TDayReading& Reading = Page.Reading;
    // Joins each field to what the core read from it. The problem is handed to MarkField for every
    // pair, an empty one too, so the mark follows the present text and not an earlier one.
    const std::array<std::pair<QLineEdit*, const Voltmere::TFieldReading*>, 11> Marks = {{
        {W->EditN, &Reading.N},
        {W->EditHours, &Reading.Hours},
        {W->EditCapacity, &Reading.Capacity},
        {W->EditVolts, &Reading.Volts},
        {W->EditDepth, &Reading.Depth},
        {W->EditDays, &Reading.Days},
        {W->EditBatteryC20, &Reading.BatteryC20},
        {W->EditBatteryVolts, &Reading.BatteryVolts},
        {W->EditTemperature, &Reading.Temperature},
        {W->EditCoefficient, &Reading.Coefficient},
        {W->EditReference, &Reading.Reference},
    }};
    for (const auto& [Edit, Field] : Marks)
        MarkField(Edit, Field->Problem);
    MarkField(W->EditTable, Reading.Table.Problem);
    MarkField(W->EditStart, Reading.StartProblem);
    W->Audit->Mark(Page.AuditMarks);
    W->Problems->setText(ToQString(Page.Status));
    // If the core could not solve the page, the old figures are cleared while the status above
    // says why.
    if (Page.Solved)
        ShowResults(Page.Results);
    else
        ClearResults();
}

// Writes texts the core has already worded; no figure is computed or rounded here.
void TDayPage::ShowResults(const Voltmere::TDayResults& Results)
{
    const std::array<std::pair<QLineEdit*, const std::string*>, 13> Writes = {{
        {W->ResultPerSample, &Results.PerSample},
        {W->ResultMeanCurrent, &Results.MeanCurrent},
        {W->ResultLinear, &Results.Linear},
        {W->ResultMeanAmperes, &Results.MeanAmperes},
        {W->ResultC20, &Results.C20PerSample},
        {W->ResultC20MeanCurrent, &Results.C20MeanCurrent},
        {W->ResultC20Linear, &Results.C20Linear},
        {W->ResultBatteries, &Results.BatteriesPerSample},
        {W->ResultBatteriesMeanCurrent, &Results.BatteriesMeanCurrent},
        {W->ResultBatteriesLinear, &Results.BatteriesLinear},
        {W->ResultKinetic, &Results.Kinetic},
        {W->ResultC20Kinetic, &Results.C20Kinetic},
        {W->ResultBatteriesKinetic, &Results.BatteriesKinetic},
    }};
    for (const auto& [Edit, Text] : Writes)
        WriteField(Edit, *Text);
    W->Notes->setText(LinesText(Results.Notes));
    // The core's caption comes without the colon, which is added here: "Runtime to 50 % depth"
    // becomes "Runtime to 50 % depth :". An empty caption leaves the present one.
    if (!Results.RuntimeCaption.empty())
        W->RuntimeCaption->setText(ToQString(Results.RuntimeCaption) + QStringLiteral(" :"));
    W->Chart->Show(Results.Series, ToQString(Results.PlotDescription));
    // Stored before the copy button is enabled; ClearResults empties the text and disables the
    // button together.
    SummaryText = ToQString(Results.Summary);
    W->CopyButton->setEnabled(true);
}
