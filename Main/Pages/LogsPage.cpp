#include "Main/Pages/LogsPage.h"
#include "Main/Pages/LogLoader.h"
#include "Main/Pages/LogsChart.h"
#include "Main/Pages/PageSupport.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

#include "Common/Law/Law.h"
#include "Common/Logs/LogsPlot.h"
#include "Common/Logs/LogsReport.h"
#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

namespace {

// The logs page's chart is redrawn at most this often while logs come in
// or a field is typed into.
constexpr int RedrawMilliseconds = 50;

QString Joined(const std::vector<std::string>& Lines, const char* Between)
{
    QStringList Shown;
    for (const std::string& Line : Lines)
        Shown << ToQString(Line);
    return Shown.join(QLatin1String(Between));
}

// A result as the battery file keeps it: the fewest digits that read back
// as the same double, so a log read again gives the same texts.
std::string Kept(double Value)
{
    char Buffer[32];
    const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value).ptr;
    return std::string(Buffer, End);
}

// The logs' table asks for the width its columns' contents take, so the
// window showing a battery's logs shows every column whole (up to a width a
// screen has). Measured once the logs are read (FitToContents): the header
// lays its columns out to their contents, and the whole is what it spans.
class TLogsTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    void FitToContents()
    {
        QHeaderView* Header = horizontalHeader();
        Header->setStretchLastSection(false);
        Header->resizeSections(QHeaderView::ResizeToContents);
        // The frame, the row numbers, room for a vertical scroll bar.
        Wanted = Header->length() + std::max(verticalHeader()->width(), verticalHeader()->sizeHint().width())
               + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        Header->setStretchLastSection(true);
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const QSize Own = QTableWidget::sizeHint();
        return {std::min(std::max(Wanted, Own.width()), 1100), Own.height()};
    }

private:
    int Wanted = 0;
};

} // namespace

TLogsPage::TLogsPage(QWidget* Parent) : QWidget(Parent)
{
    auto* Intro = MakeIntro(this, QStringLiteral("Discharge logs, the files a load, an analyser or a cycler wrote: add "
                                                 "two or more, or drop them here. Each is cut at one end voltage and "
                                                 "gives a test, its mean current and its hours to that voltage."));

    QLayout* Buttons = CreateTable();
    QLayout* Settings = CreateSettings();
    Problems = MakeNoteLine(this, "Problems", true);

    QLayout* Results = CreateResults();
    ByHours = new QCheckBox(QStringLiteral("Plot against &hours"), this);
    ByHours->setObjectName(QStringLiteral("ByHours"));
    ByHours->setAccessibleName(QStringLiteral("Plot against the hours under load instead of the charge delivered"));
    Chart = new TLogsChart(this);
    Chart->setObjectName(QStringLiteral("Chart"));

    CopyButton = MakeCopyButton(this, QStringLiteral("Copy a summary of the logs and n"));

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Intro);
    Layout->addLayout(Buttons);
    Layout->addWidget(Table, 1);
    Layout->addWidget(Progress);
    Layout->addLayout(Settings);
    Layout->addWidget(Problems);
    Layout->addLayout(Results);
    Layout->addWidget(Warnings);
    Layout->addWidget(ByHours, 0, Qt::AlignLeft);
    Layout->addWidget(Chart, 2);
    Layout->addWidget(CopyButton, 0, Qt::AlignLeft);

    Loader = new TLogLoader(this);
    connect(Loader, &TLogLoader::Loaded, this, &TLogsPage::Loaded);
    connect(Loader, &TLogLoader::Progress, this, [this](int Id, int Percent) {
        const int Row = RowOf(Id);
        if (Row < 0)
            return;
        Entries[static_cast<std::size_t>(Row)].Percent = Percent;
        SetCell(Row, TestColumn, QStringLiteral("reading… %1 %").arg(Percent));
        Progress->setValue(Percent);
    });
    connect(AddButton, &QPushButton::clicked, this, &TLogsPage::ChooseFiles);
    connect(RemoveButton, &QPushButton::clicked, this, &TLogsPage::RemoveLog);
    auto* Delete = new QShortcut(QKeySequence::Delete, Table);
    Delete->setContext(Qt::WidgetShortcut);
    connect(Delete, &QShortcut::activated, this, &TLogsPage::RemoveLog);
    connect(Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (!Updating && Item->column() == UseColumn)
            Recompute();
    });
    connect(AutoEndVoltage, &QCheckBox::toggled, this, [this](bool Automatic) {
        EditEndVoltage->setReadOnly(Automatic);
        if (!Automatic) {
            EditEndVoltage->setFocus(Qt::OtherFocusReason);
            EditEndVoltage->selectAll();
        }
        Recompute();
    });
    connect(EditEndVoltage, &QLineEdit::textEdited, this, &TLogsPage::Recompute);
    connect(EditColumns, &QLineEdit::editingFinished, this, &TLogsPage::ColumnsChanged);
    connect(ByHours, &QCheckBox::toggled, this, &TLogsPage::Recompute);
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
    setAcceptDrops(true);
    setFocusProxy(AddButton);
    Recompute();
}

// The buttons, the table of logs and the reading's progress.
QLayout* TLogsPage::CreateTable()
{
    AddButton = new QPushButton(QStringLiteral("&Add logs…"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    AddButton->setAccessibleName(QStringLiteral("Add discharge log files"));
    RemoveButton = new QPushButton(QStringLiteral("&Remove log"), this);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    RemoveButton->setAccessibleName(QStringLiteral("Remove the current log"));
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(AddButton);
    Buttons->addWidget(RemoveButton);
    Buttons->addStretch(1);

    Table = new TLogsTable(0, ColumnCount, this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Use"), QStringLiteral("Log"), QStringLiteral("Layout read"),
                                      QStringLiteral("Test"), QStringLiteral("Current"), QStringLiteral("Hours"),
                                      QStringLiteral("Ah"), QStringLiteral("Wh"), QStringLiteral("Own end"),
                                      QStringLiteral("Counter"), QStringLiteral("Warnings")});
    Table->setAccessibleName(QStringLiteral("Logs: each one's test to the end voltage, and its warnings"));
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->verticalHeader()->setDefaultSectionSize(22);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setTabKeyNavigation(false);
    Table->setMinimumHeight(110);
    Table->setWordWrap(false);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("Reading the logs"));
    Progress->setRange(0, 100);
    Progress->hide();
    return Buttons;
}

// The end voltage the logs are cut at, and the columns map.
QLayout* TLogsPage::CreateSettings()
{
    AutoEndVoltage = new QCheckBox(QStringLiteral("A&utomatic"), this);
    AutoEndVoltage->setObjectName(QStringLiteral("AutoEndVoltage"));
    AutoEndVoltage->setAccessibleName(QStringLiteral("End voltage found from the logs: the highest of their own"));
    AutoEndVoltage->setChecked(true);
    EditEndVoltage = MakeInputField(this, "EditEndVoltage", QStringLiteral("End voltage every log is cut at, in volts"));
    EditEndVoltage->setReadOnly(true);
    EditColumns = MakeInputField(this, "EditColumns",
                                 QStringLiteral("Columns of files without a header, in order, such as "
                                                "time=s,current=A,voltage=V,charge=Ah"));
    EditColumns->setPlaceholderText(QStringLiteral("from each file's header"));
    EditColumns->setMinimumWidth(220);
    auto* Settings = new QHBoxLayout;
    Settings->addWidget(MakeCaption(this, QStringLiteral("&End voltage :"), EditEndVoltage));
    Settings->addWidget(EditEndVoltage);
    Settings->addWidget(MakeCaption(this, QStringLiteral("V")));
    Settings->addWidget(AutoEndVoltage);
    Settings->addSpacing(12);
    Settings->addWidget(MakeCaption(this, QStringLiteral("Colu&mns :"), EditColumns));
    Settings->addWidget(EditColumns, 1);
    return Settings;
}

QLayout* TLogsPage::CreateResults()
{
    ResultN = MakeResultField(this, "ResultN", QStringLiteral("Peukert's exponent from the logs"));
    ResultR2 = MakeResultField(this, "ResultR2", QStringLiteral("R squared of the fit to the logs"));
    auto* Results = new QHBoxLayout;
    Results->addWidget(MakeCaption(this, QStringLiteral("Peukert's &n :"), ResultN));
    Results->addWidget(ResultN);
    Results->addSpacing(12);
    Results->addWidget(MakeCaption(this, QStringLiteral("R² :"), ResultR2));
    Results->addWidget(ResultR2);
    Results->addStretch(1);

    Warnings = MakeNoteLine(this, "Warnings", true);
    Warnings->setAccessibleName(QStringLiteral("Warnings about the logs"));
    return Results;
}

TLogsPage::~TLogsPage() = default;

bool TLogsPage::Reading() const
{
    return Loader->Busy();
}

void TLogsPage::ChooseFiles()
{
    // Qt's file dialog keeps its history in the user's settings; the program
    // keeps none (see KeepFileDialogsFromWriting).
    KeepFileDialogsFromWriting();
    const QStringList Paths = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Add discharge logs"), QString(),
        QStringLiteral("Logs (*.csv *.txt *.tsv *.log *.dat);;All files (*)"));
    AddFiles(Paths);
}

void TLogsPage::AddFiles(const QStringList& Paths)
{
    for (const QString& Path : Paths)
        AddEntry(Path, true, Voltmere::TLogTexts(), false);
    if (Reading()) {
        Progress->setValue(0);
        Progress->show();
    }
}

void TLogsPage::AddEntry(const QString& Path, bool Used, const Voltmere::TLogTexts& Results, bool Missing)
{
    TEntry Entry;
    Entry.Id = NextId++;
    Entry.Path = Path;
    Entry.Results = Results;
    Entry.Missing = Missing;
    Entries.push_back(Entry);
    const int Row = Table->rowCount();
    Updating = true;
    Table->insertRow(Row);
    auto* Use = new QTableWidgetItem;
    Use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    Use->setCheckState(Used ? Qt::Checked : Qt::Unchecked);
    Use->setData(Qt::AccessibleTextRole, QStringLiteral("use this log"));
    Table->setItem(Row, UseColumn, Use);
    SetCell(Row, LogColumn, ToQString(ShownFileName(Path)), Path);
    SetCell(Row, TestColumn, Missing ? QStringLiteral("file not found") : QStringLiteral("reading…"));
    Updating = false;
    if (!Missing)
        Loader->Read(Entry.Id, Path, Columns);
}

Voltmere::TLogsTexts TLogsPage::Texts() const
{
    Voltmere::TLogsTexts Logs;
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        Voltmere::TLogTexts Log = Entries[I].Results;
        Log.Path = Entries[I].Path.toStdString();
        Log.Used = Included(static_cast<int>(I));
        Logs.Logs.push_back(std::move(Log));
    }
    if (!AutoEndVoltage->isChecked())
        Logs.EndVoltage = TextOf(EditEndVoltage);
    Logs.Columns = TextOf(EditColumns);
    return Logs;
}

void TLogsPage::SetTexts(const Voltmere::TLogsTexts& Logs)
{
    for (const TEntry& Entry : Entries)
        Loader->Forget(Entry.Id);
    Entries.clear();
    Table->setRowCount(0);
    {
        const QSignalBlocker Blocker(AutoEndVoltage);
        AutoEndVoltage->setChecked(Logs.EndVoltage.empty());
        EditEndVoltage->setReadOnly(Logs.EndVoltage.empty());
    }
    EditEndVoltage->setText(ToQString(Logs.EndVoltage));
    EditColumns->setText(ToQString(Logs.Columns));
    // The columns map first: the logs are read with it.
    Columns.clear();
    std::vector<Voltmere::TColumn> Map;
    std::string Problem;
    if (!Voltmere::IsBlank(Logs.Columns, Voltmere::CellSpaces))
        Problem = Voltmere::ReadColumnsMap(Logs.Columns, Map);
    MarkField(EditColumns, Problem);
    if (Problem.empty())
        Columns = std::move(Map);
    for (const Voltmere::TLogTexts& Log : Logs.Logs) {
        const QString Path = ToQString(Log.Path);
        AddEntry(Path, Log.Used, Log, !QFileInfo(Path).isFile());
    }
    if (Reading()) {
        Progress->setValue(0);
        Progress->show();
    } else {
        Progress->hide();
    }
    Recompute();
}

void TLogsPage::Loaded(int Id, std::shared_ptr<Voltmere::TLogRead> Log)
{
    const int Row = RowOf(Id);
    if (Row < 0)
        return;
    Log->Name = ShownFileName(Entries[static_cast<std::size_t>(Row)].Path);
    Entries[static_cast<std::size_t>(Row)].Log = std::move(Log);
    Recompute();
    if (!Reading()) {
        Progress->hide();
        // The table's columns now hold the results, wider than "reading…".
        static_cast<TLogsTable*>(Table)->FitToContents();
        emit AllRead();
    }
}

void TLogsPage::RemoveLog()
{
    const int Row = Table->currentRow();
    if (Row < 0 || Row >= static_cast<int>(Entries.size()))
        return;
    Loader->Forget(Entries[static_cast<std::size_t>(Row)].Id);
    Entries.erase(Entries.begin() + Row);
    Table->removeRow(Row);
    if (!Reading())
        Progress->hide();
    Recompute();
}

void TLogsPage::ColumnsChanged()
{
    std::vector<Voltmere::TColumn> Map;
    const std::string Text = TextOf(EditColumns);
    std::string Problem;
    if (!Voltmere::IsBlank(Text, Voltmere::CellSpaces))
        Problem = Voltmere::ReadColumnsMap(Text, Map);
    MarkField(EditColumns, Problem);
    if (!Problem.empty()) {
        Recompute();
        return;
    }
    if (Map.size() == Columns.size()
        && std::equal(Map.begin(), Map.end(), Columns.begin(), [](const auto& A, const auto& B) {
               return A.Quantity == B.Quantity && A.Scale == B.Scale;
           }))
        return;
    // A new map reads every log again.
    Columns = std::move(Map);
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        TEntry& Entry = Entries[I];
        Loader->Forget(Entry.Id);
        Entry.Log.reset();
        Entry.Id = NextId++;
        SetCell(static_cast<int>(I), TestColumn, QStringLiteral("reading…"));
        Loader->Read(Entry.Id, Entry.Path, Columns);
    }
    if (Reading()) {
        Progress->setValue(0);
        Progress->show();
    }
    Recompute();
}

int TLogsPage::RowOf(int Id) const
{
    for (std::size_t I = 0; I < Entries.size(); ++I)
        if (Entries[I].Id == Id)
            return static_cast<int>(I);
    return -1;
}

bool TLogsPage::Included(int Row) const
{
    const QTableWidgetItem* Use = Table->item(Row, UseColumn);
    return Use != nullptr && Use->checkState() == Qt::Checked;
}

void TLogsPage::SetCell(int Row, int Column, const QString& Text, const QString& Tip)
{
    QTableWidgetItem* Item = Table->item(Row, Column);
    if (Item == nullptr) {
        Item = new QTableWidgetItem;
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Table->setItem(Row, Column, Item);
    }
    const bool Before = Updating;
    Updating = true;
    if (Item->text() != Text)
        Item->setText(Text);
    const QString Shown = Tip.isEmpty() ? Text : Tip;
    if (Item->toolTip() != Shown)
        Item->setToolTip(Shown);
    Updating = Before;
}

void TLogsPage::ClearResults()
{
    WriteField(ResultN, std::string());
    WriteField(ResultR2, std::string());
    Warnings->clear();
    Chart->Clear();
    SummaryText.clear();
    CopyButton->setEnabled(false);
}

void TLogsPage::Recompute()
{
    Compare();
    emit TextsChanged();
}

void TLogsPage::Compare()
{
    // The logs that are read and used, and which test each entry became;
    // the used logs whose files were not found count with their results.
    Voltmere::TLogsSettings Settings;
    std::vector<const Voltmere::TLogRead*> Used;
    std::vector<int> TestOfEntry(Entries.size(), -1);
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        if (!Included(static_cast<int>(I)))
            continue;
        if (Entries[I].Log) {
            TestOfEntry[I] = static_cast<int>(Used.size());
            Used.push_back(Entries[I].Log.get());
        } else if (Entries[I].Missing) {
            const Voltmere::TLogTexts& Results = Entries[I].Results;
            const std::optional<long double> Amperes = Voltmere::ReadQuantity(Results.Amperes);
            const std::optional<long double> Hours = Voltmere::ReadQuantity(Results.Hours);
            if (Amperes && Hours)
                Settings.Kept.push_back({*Amperes, *Hours});
        }
    }
    const std::size_t Counted = Used.size() + Settings.Kept.size();

    QStringList Shown;
    if (!AutoEndVoltage->isChecked()) {
        const std::string Text = TextOf(EditEndVoltage);
        const Voltmere::TQuantityReading Reading =
            Voltmere::ReadQuantity("End voltage", Text, Voltmere::TQuantityKind::Volts);
        const std::optional<long double> Volts = Reading.Value;
        const std::string Problem = Text.empty() ? std::string() : Reading.Problem;
        MarkField(EditEndVoltage, Problem);
        if (!Problem.empty())
            Shown << ToQString(Problem);
        if (!Volts) {
            ShowEntries(nullptr, TestOfEntry);
            Problems->setText(Shown.join(QLatin1Char('\n')));
            ClearResults();
            return;
        }
        Settings.EndVolts = static_cast<double>(*Volts);
    } else {
        MarkField(EditEndVoltage, std::string());
        // The logs not found were cut at the highest own end voltage with
        // the others: theirs still counts toward it.
        std::optional<double> Highest = Voltmere::DefaultEndVolts(Used);
        bool Kept = false;
        for (std::size_t I = 0; I < Entries.size(); ++I)
            if (Entries[I].Missing && Included(static_cast<int>(I)))
                if (const std::optional<long double> Own = Voltmere::ReadQuantity(Entries[I].Results.EndVolts)) {
                    Kept = true;
                    if (!Highest || static_cast<double>(*Own) > *Highest)
                        Highest = static_cast<double>(*Own);
                }
        if (Kept)
            Settings.EndVolts = Highest;
    }
    if (!EditColumns->toolTip().isEmpty())
        Shown << EditColumns->toolTip();

    const Voltmere::TLogTests Tests = Voltmere::CompareLogs(Used, Settings);
    if (AutoEndVoltage->isChecked())
        WriteField(EditEndVoltage, Used.empty() || Tests.Logs.empty() ? std::string()
                                                                       : Voltmere::QuantityText(Tests.EndVolts, 3));
    ShowEntries(&Tests, TestOfEntry);
    for (const std::string& Refusal : Tests.Refusals)
        Shown << ToQString(Refusal);
    const bool Solved = Tests.Law.has_value();
    if (!Solved && Counted >= 2 && !Tests.Failure.empty())
        Shown << ToQString(Voltmere::ReportText(Tests.Failure));
    if (!Entries.empty() && Counted < 2 && !Reading())
        Shown << QStringLiteral("Add two logs at least, at different currents.");
    Problems->setText(Shown.join(QLatin1Char('\n')));

    if (Counted == 0) {
        ClearResults();
        return;
    }
    const bool Hours = ByHours->isChecked();
    QStringList Names;
    for (const Voltmere::TLogTest& Test : Tests.Logs)
        Names << ToQString(Test.Log->Name);
    if (Used.empty())
        Chart->Clear();
    else
        Chart->Show(Voltmere::LogsPlot(Tests, Hours, static_cast<std::size_t>(Chart->Columns())), Names, Hours,
                    ToQString(Voltmere::LogsPlotDescription(Tests, Hours)));
    Warnings->setText(Solved ? ToQString(Voltmere::LogsWarnings(Tests)).trimmed() : QString());
    if (!Solved) {
        WriteField(ResultN, std::string());
        WriteField(ResultR2, std::string());
        SummaryText.clear();
        CopyButton->setEnabled(false);
        return;
    }
    WriteField(ResultN, Voltmere::ExponentTwoDecimals(Tests.Law->N));
    WriteField(ResultR2, Tests.Fit ? Voltmere::QuantityText(Tests.Fit->RSquared, 4) : std::string());
    SummaryText = ToQString(Voltmere::LogsReport(Tests, Voltmere::TLawUses{}, true));
    CopyButton->setEnabled(true);
    emit ExponentFound(ToQString(Voltmere::QuantityText(Tests.Law->N, 4)));
}

void TLogsPage::ShowEntries(const Voltmere::TLogTests* Tests, const std::vector<int>& TestOfEntry)
{
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        const int Row = static_cast<int>(I);
        TEntry& Entry = Entries[I];
        QStringList Cells(ColumnCount - TestColumn);
        QString Layout, Tip;
        if (Entry.Missing) {
            // As the battery file kept it, the figures as it holds them.
            const Voltmere::TLogTexts& R = Entry.Results;
            Layout = ToQString(R.Layout);
            Tip = QStringLiteral("%1 was not found; its results are those the battery file kept").arg(Entry.Path);
            Cells = QStringList{QStringLiteral("file not found"), ToQString(R.Amperes.empty() ? R.Amperes : R.Amperes + " A"),
                                ToQString(R.Hours), ToQString(R.AmpereHours), ToQString(R.WattHours),
                                ToQString(R.EndVolts.empty() ? R.EndVolts : R.EndVolts + " V"), QString(),
                                Joined(R.Warnings, "; ")};
        } else if (!Entry.Log) {
            Cells[0] = QStringLiteral("reading… %1 %").arg(Entry.Percent);
        } else {
            Layout = ToQString(Entry.Log->Layout);
            Tip = ToQString(Entry.Log->LayoutDescription);
            if (TestOfEntry[I] < 0) {
                Cells[0] = Entry.Log->Refusal.empty() ? QStringLiteral("left out") : QStringLiteral("refused");
                Cells[WarningsColumn - TestColumn] = ToQString(Entry.Log->Refusal);
            } else if (Tests != nullptr) {
                const Voltmere::TLogTest& Test = Tests->Logs[static_cast<std::size_t>(TestOfEntry[I])];
                const Voltmere::TLogRowTexts Texts = Voltmere::LogRowTexts(Test);
                if (Texts.Refused) {
                    Cells[0] = QStringLiteral("refused");
                    Cells[WarningsColumn - TestColumn] = ToQString(Test.Refusal);
                } else {
                    const Voltmere::TCutDischarge& Cut = Test.Cut;
                    Entry.Results.Amperes = Kept(Cut.Amperes);
                    Entry.Results.Hours = Kept(Cut.Hours);
                    Entry.Results.AmpereHours = Kept(Cut.AmpHours);
                    Entry.Results.WattHours = Kept(Cut.WattHours);
                    Entry.Results.EndVolts = Kept(Entry.Log->Discharge.EndVolts);
                    Entry.Results.Layout = Entry.Log->Layout;
                    Entry.Results.Warnings = Test.Warnings;
                    Cells = QStringList{ToQString(Texts.Kind),      ToQString(Texts.Current),  ToQString(Texts.Hours),
                                        ToQString(Texts.AmpHours),  ToQString(Texts.WattHours), ToQString(Texts.OwnEnd),
                                        ToQString(Texts.Counter),   Joined(Test.Warnings, "; ")};
                }
            }
        }
        SetCell(Row, LayoutColumn, Layout, Tip);
        for (int Column = TestColumn; Column < ColumnCount; ++Column)
            SetCell(Row, Column, Cells[Column - TestColumn]);
    }
}

void TLogsPage::dragEnterEvent(QDragEnterEvent* Event)
{
    for (const QUrl& Url : Event->mimeData()->urls())
        if (Url.isLocalFile()) {
            Event->acceptProposedAction();
            return;
        }
}

void TLogsPage::dropEvent(QDropEvent* Event)
{
    QStringList Paths;
    for (const QUrl& Url : Event->mimeData()->urls())
        if (Url.isLocalFile())
            Paths << Url.toLocalFile();
    AddFiles(Paths);
    Event->acceptProposedAction();
}
