#include "Main/Pages/LogsPage.h"
#include "Main/BatteryFileActions.h"
#include "Main/Pages/FileLoader.h"
#include "Main/Pages/LogsChart.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/QuietTable.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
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
#include <QUndoCommand>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "Common/Logs/LogsPlot.h"
#include "Common/Text/Quantity.h"

namespace {

// The logs page's chart is redrawn at most this often while logs come in
// or a field is typed into.
constexpr int RedrawMilliseconds = 50;

// The logs' table asks for the width its columns' contents take, so the
// window showing a battery's logs shows every column whole (up to a width a
// screen has). Measured once the logs are read (FitToContents): the header
// lays its columns out to their contents, and the whole is what it spans.
// The warnings, the last column, ask only for their title's width: they
// take the room that is left, each whole in its tooltip and wrapped in the
// page's warnings below, so a long one never widens the window.
class TLogsTable : public TQuietTable<QTableWidget> {
public:
    using TQuietTable::TQuietTable;

    void FitToContents()
    {
        QHeaderView* Header = horizontalHeader();
        Header->setStretchLastSection(false);
        Header->resizeSections(QHeaderView::ResizeToContents);
        const int Last = Header->logicalIndex(Header->count() - 1);
        // The frame, the row numbers, room for a vertical scroll bar.
        Wanted = Header->length() - Header->sectionSize(Last) + Header->sectionSizeHint(Last)
               + std::max(verticalHeader()->width(), verticalHeader()->sizeHint().width())
               + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        // Stretched from its title's width, never shrunk from its contents'.
        Header->resizeSection(Last, Header->sectionSizeHint(Last));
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

// One removal of the logs chosen: done again, it takes the same rows out;
// undone, it puts each back at its row, as it was (read or not, used or
// not, in its own colour).
class TRemoveLogs : public QUndoCommand {
public:
    TRemoveLogs(TLogsPage* ThePage, std::vector<int> TheRows)
        : QUndoCommand(QCoreApplication::translate("TLogsPage", "Remove logs")), Page(ThePage),
          Rows(std::move(TheRows))
    {
    }
    void redo() override { Removed = Page->TakeRows(Rows); }
    void undo() override
    {
        Page->PutRows(Removed);
        Removed.clear();
    }

private:
    TLogsPage* Page;
    std::vector<int> Rows; // in the table's order
    std::vector<TLogsPage::TRemoved> Removed;
};

// The page's controls, its own: the tests find them by their object names.
struct TLogsPage::TWidgets {
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    TLogsTable* Table = nullptr;
    QProgressBar* Progress = nullptr;
    QCheckBox* AutoEndVoltage = nullptr;
    QLineEdit* EditEndVoltage = nullptr;
    QLineEdit* EditColumns = nullptr;
    QLabel* Problems = nullptr;
    QLineEdit* ResultN = nullptr;
    QLineEdit* ResultR2 = nullptr;
    QLabel* Interval = nullptr; // n's 95 % interval and the currents the tests cover
    QLabel* Warnings = nullptr;
    QCheckBox* ByHours = nullptr;
    TLogsChart* Chart = nullptr;
    QPushButton* CopyButton = nullptr;
};

TLogsPage::TLogsPage(QWidget* Parent) : QWidget(Parent), W(std::make_unique<TWidgets>())
{
    auto* Intro = MakeIntro(this, tr("Discharge logs, the files a load, an analyser or a cycler wrote: add "
                                     "two or more, or drop them here. Each is cut at one end voltage and "
                                     "gives a test, its mean current and its hours to that voltage."));

    QLayout* Buttons = CreateTable();
    QLayout* Settings = CreateSettings();
    W->Problems = MakeNoteLine(this, "Problems", true);

    QLayout* Results = CreateResults();
    W->ByHours = new QCheckBox(tr("Plot against &hours"), this);
    W->ByHours->setObjectName(QStringLiteral("ByHours"));
    W->ByHours->setAccessibleName(tr("Plot against the hours under load instead of the charge delivered"));
    W->Chart = new TLogsChart(this);
    W->Chart->setObjectName(QStringLiteral("Chart"));

    W->CopyButton = MakeCopyButton(this, tr("Copy a summary of the logs and n"));

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Intro);
    Layout->addLayout(Buttons);
    Layout->addWidget(W->Table, 1);
    Layout->addWidget(W->Progress);
    Layout->addLayout(Settings);
    Layout->addWidget(W->Problems);
    Layout->addLayout(Results);
    Layout->addWidget(W->Interval);
    Layout->addWidget(W->Warnings);
    Layout->addWidget(W->ByHours, 0, Qt::AlignLeft);
    Layout->addWidget(W->Chart, 2);
    Layout->addWidget(W->CopyButton, 0, Qt::AlignLeft);

    Loader = new TFileLoader(this);
    CreateUndo();
    Connect();
    setAcceptDrops(true);
    setFocusProxy(W->AddButton);
    Recompute();
}

void TLogsPage::Connect()
{
    connect(Loader, &TFileLoader::Loaded, this, [this](int Id, std::shared_ptr<void> Result) {
        Loaded(Id, std::static_pointer_cast<Voltmere::TLogRead>(std::move(Result)));
    });
    connect(Loader, &TFileLoader::Progress, this, [this](int Id, int Permille) {
        const int Row = RowOf(Id);
        if (Row < 0)
            return;
        Entries[static_cast<std::size_t>(Row)].Percent = Permille / 10;
        ShowReading(Row);
        W->Progress->setValue(Permille / 10);
    });
    connect(W->AddButton, &QPushButton::clicked, this, &TLogsPage::ChooseFiles);
    connect(W->RemoveButton, &QPushButton::clicked, this, &TLogsPage::RemoveLog);
    auto* Delete = new QShortcut(QKeySequence::Delete, W->Table);
    Delete->setContext(Qt::WidgetShortcut);
    connect(Delete, &QShortcut::activated, this, &TLogsPage::RemoveLog);
    connect(W->Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (!Updating && Item->column() == UseColumn)
            Recompute();
    });
    connect(W->AutoEndVoltage, &QCheckBox::toggled, this, [this](bool Automatic) {
        W->EditEndVoltage->setReadOnly(Automatic);
        if (!Automatic) {
            W->EditEndVoltage->setFocus(Qt::OtherFocusReason);
            W->EditEndVoltage->selectAll();
        }
        Recompute();
    });
    connect(W->EditEndVoltage, &QLineEdit::textEdited, this, &TLogsPage::Recompute);
    connect(W->EditColumns, &QLineEdit::editingFinished, this, &TLogsPage::ColumnsChanged);
    connect(W->ByHours, &QCheckBox::toggled, this, &TLogsPage::Recompute);
    connect(W->CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
}

// Ctrl+Z and Ctrl+Shift+Z anywhere on the page but in a field, which
// undoes its own typing; the table's context menu holds the same.
void TLogsPage::CreateUndo()
{
    Undo = new QUndoStack(this);
    Undo->setObjectName(QStringLiteral("UndoStack"));
    QAction* UndoAction = Undo->createUndoAction(this, tr("&Undo"));
    UndoAction->setShortcut(QKeySequence::Undo);
    UndoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* RedoAction = Undo->createRedoAction(this, tr("&Redo"));
    RedoAction->setShortcut(QKeySequence::Redo);
    RedoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(UndoAction);
    addAction(RedoAction);
    W->Table->setContextMenuPolicy(Qt::ActionsContextMenu);
    W->Table->addActions({UndoAction, RedoAction});
}

// The buttons, the table of logs and the reading's progress.
QLayout* TLogsPage::CreateTable()
{
    W->AddButton = new QPushButton(tr("&Add logs…"), this);
    W->AddButton->setObjectName(QStringLiteral("AddButton"));
    W->AddButton->setAccessibleName(tr("Add discharge log files"));
    W->RemoveButton = new QPushButton(tr("&Remove log"), this);
    W->RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    W->RemoveButton->setAccessibleName(tr("Remove the logs chosen"));
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(W->AddButton);
    Buttons->addWidget(W->RemoveButton);
    Buttons->addStretch(1);

    QTableWidget* Table = W->Table = new TLogsTable(0, ColumnCount, this);
    Table->setObjectName(QStringLiteral("Table"));
    // Each figure's unit in its column's name, the cells bare.
    Table->setHorizontalHeaderLabels({tr("Use"), tr("Log"), tr("Layout read"), tr("Test"), tr("A"), tr("h"),
                                      tr("Ah"), tr("Wh"), tr("Own end V"), tr("Counter %"), tr("°C"),
                                      tr("Warnings")});
    Table->setAccessibleName(tr("Logs: each one's test to the end voltage, and its warnings"));
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The warnings take the room left, never more (see TLogsTable).
    Table->horizontalHeader()->setSectionResizeMode(WarningsColumn, QHeaderView::Stretch);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->verticalHeader()->setDefaultSectionSize(22);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setTabKeyNavigation(false);
    Table->setMinimumHeight(110);
    Table->setWordWrap(false);

    W->Progress = new QProgressBar(this);
    W->Progress->setObjectName(QStringLiteral("Progress"));
    W->Progress->setAccessibleName(tr("Reading the logs"));
    W->Progress->setRange(0, 100);
    W->Progress->hide();
    return Buttons;
}

// The end voltage the logs are cut at, and the columns map.
QLayout* TLogsPage::CreateSettings()
{
    W->AutoEndVoltage = new QCheckBox(tr("A&utomatic"), this);
    W->AutoEndVoltage->setObjectName(QStringLiteral("AutoEndVoltage"));
    W->AutoEndVoltage->setAccessibleName(tr("End voltage found from the logs: the highest of their own"));
    W->AutoEndVoltage->setChecked(true);
    W->EditEndVoltage = MakeInputField(this, "EditEndVoltage", tr("End voltage every log is cut at, in volts"));
    W->EditEndVoltage->setReadOnly(true);
    W->EditEndVoltage->setPlaceholderText(tr("from the logs"));
    W->EditColumns = MakeInputField(this, "EditColumns",
                                    tr("Columns of files without a header, in order, such as "
                                       "time=s,current=A,voltage=V,charge=Ah"));
    W->EditColumns->setPlaceholderText(tr("from each file's header"));
    // Room for a map of four columns; the row keeps its captions beside
    // their fields however wide the window, the room left at its end.
    W->EditColumns->setFixedWidth(std::max(220, FieldWidth(W->EditColumns, 36)));
    auto* Settings = new QHBoxLayout;
    Settings->addWidget(MakeCaption(this, tr("&End voltage :"), W->EditEndVoltage));
    Settings->addWidget(W->EditEndVoltage);
    Settings->addWidget(MakeCaption(this, tr("V")));
    Settings->addWidget(W->AutoEndVoltage);
    Settings->addSpacing(12);
    Settings->addWidget(MakeCaption(this, tr("Colu&mns :"), W->EditColumns));
    Settings->addWidget(W->EditColumns);
    Settings->addStretch(1);
    return Settings;
}

QLayout* TLogsPage::CreateResults()
{
    W->ResultN = MakeResultField(this, "ResultN", tr("Peukert's exponent from the logs"));
    W->ResultR2 = MakeResultField(this, "ResultR2", tr("R squared of the fit to the logs"));
    auto* Results = new QHBoxLayout;
    Results->addWidget(MakeCaption(this, tr("Peukert's &n :"), W->ResultN));
    Results->addWidget(W->ResultN);
    Results->addSpacing(12);
    Results->addWidget(MakeCaption(this, tr("R² :"), W->ResultR2));
    Results->addWidget(W->ResultR2);
    Results->addStretch(1);

    W->Interval = MakeNoteLine(this, "Interval", false, 1);
    W->Interval->setAccessibleName(tr("How far n from the logs is known"));
    W->Warnings = MakeNoteLine(this, "Warnings", true);
    W->Warnings->setAccessibleName(tr("Warnings about the logs"));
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
    const QStringList Paths = QFileDialog::getOpenFileNames(this, tr("Add discharge logs"), QString(),
                                                            tr("Logs (*.csv *.txt *.tsv *.log *.dat);;All files (*)"));
    AddFiles(Paths);
}

void TLogsPage::AddFiles(const QStringList& Paths)
{
    for (const QString& Path : Paths)
        AddEntry(Path, true, Voltmere::TLogTexts(), false);
    if (Reading()) {
        W->Progress->setValue(0);
        W->Progress->show();
    }
}

namespace {

// A log's name in the table before it is read: its file's, and which of
// the file's discharges it is when the file holds several.
std::string ShownLogName(const QString& Path, std::size_t Discharge)
{
    return Discharge > 0 ? Voltmere::DischargeName(ShownFileName(Path), Discharge) : ShownFileName(Path);
}

// What the loader runs for a log: the core's reader, with the map given.
TFileLoader::TReader LogReader(const std::vector<Voltmere::TColumn>& Columns)
{
    return [Columns](const std::string& Path, const Voltmere::TReadProgress& Progress) {
        return std::make_shared<Voltmere::TLogRead>(Voltmere::ReadLogFile(Path, Columns, Progress));
    };
}

} // namespace

void TLogsPage::AddEntry(const QString& Path, bool Used, const Voltmere::TLogTexts& Results, bool Missing, int At,
                         std::shared_ptr<const Voltmere::TLogRead> Read)
{
    TEntry Entry;
    Entry.Id = NextId++;
    Entry.Results = Results;
    Entry.Results.Path = Path.toStdString();
    Entry.Missing = Missing;
    Entry.Log = Read;
    Entry.Generation = Generation;
    std::vector<std::size_t> Taken;
    for (const TEntry& Other : Entries)
        Taken.push_back(Other.Colour);
    Entry.Colour = Voltmere::FreeColour(Taken);
    InsertRow(At < 0 ? W->Table->rowCount() : At, Entry, Used);
    if (!Missing && !Read)
        Loader->Read(Entry.Id, Path, LogReader(Columns));
}

// Entry at Row of the table and of the entries, its cells as far as they
// are known before it is compared.
void TLogsPage::InsertRow(int Row, const TEntry& Entry, bool Used)
{
    Entries.insert(Entries.begin() + Row, Entry);
    const QString Path = ToQString(Entry.Results.Path);
    Updating = true;
    W->Table->insertRow(Row);
    auto* Use = new QTableWidgetItem;
    Use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    Use->setCheckState(Used ? Qt::Checked : Qt::Unchecked);
    Use->setData(Qt::AccessibleTextRole, tr("use this log"));
    W->Table->setItem(Row, UseColumn, Use);
    SetCell(Row, LogColumn, Entry.Log ? ToQString(Entry.Log->Name) : ToQString(ShownLogName(Path, Entry.Results.Discharge)),
            Path);
    SetCell(Row, TestColumn, Entry.Missing ? tr("file not found") : tr("reading…"));
    Updating = false;
}

void TLogsPage::ShowReading(int Row)
{
    SetCell(Row, TestColumn, tr("reading… %1 %").arg(Entries[static_cast<std::size_t>(Row)].Percent));
}

Voltmere::TLogsTexts TLogsPage::Texts() const
{
    Voltmere::TLogsTexts Logs = Voltmere::LogsPageTexts(Input());
    Logs.Columns = TextOf(W->EditColumns);
    return Logs;
}

void TLogsPage::SetTexts(const Voltmere::TLogsTexts& Logs)
{
    // Another battery's logs: nothing of these to put back.
    Undo->clear();
    for (const TEntry& Entry : Entries)
        Loader->Forget(Entry.Id);
    Entries.clear();
    W->Table->setRowCount(0);
    {
        const QSignalBlocker Blocker(W->AutoEndVoltage);
        W->AutoEndVoltage->setChecked(Logs.EndVoltage.empty());
        W->EditEndVoltage->setReadOnly(Logs.EndVoltage.empty());
    }
    W->EditEndVoltage->setText(ToQString(Logs.EndVoltage));
    W->EditColumns->setText(ToQString(Logs.Columns));
    // The columns map first: the logs are read with it.
    std::vector<Voltmere::TColumn> Map;
    const std::string Problem = Voltmere::ReadColumnsText(Logs.Columns, Map);
    MarkField(W->EditColumns, Problem);
    ColumnsText = Logs.Columns;
    Columns = std::move(Map);
    for (const Voltmere::TLogTexts& Log : Logs.Logs) {
        const QString Path = ToQString(Log.Path);
        AddEntry(Path, Log.Used, Log, !QFileInfo(Path).isFile());
    }
    W->Progress->setValue(0);
    W->Progress->setVisible(Reading());
    Recompute();
}

void TLogsPage::Loaded(int Id, std::shared_ptr<Voltmere::TLogRead> Log)
{
    const int Row = RowOf(Id);
    if (Row < 0)
        return;
    TEntry& Entry = Entries[static_cast<std::size_t>(Row)];
    const QString Path = ToQString(Entry.Results.Path);
    Log->Name = ShownFileName(Path);
    const bool Picked = Entry.Results.Discharge > 0;
    if (Picked) {
        // One discharge of a file that holds several: that one again.
        Entry.Log = std::make_shared<Voltmere::TLogRead>(Voltmere::PickDischarge(std::move(*Log), Entry.Results.Discharge));
    } else {
        // A file of several discharges: a row each, in the file's order.
        std::vector<Voltmere::TLogRead> Pieces = Voltmere::SplitLog(std::move(*Log));
        const bool Several = Pieces.size() > 1;
        const bool Used = Included(Row);
        for (std::size_t I = Pieces.size(); I-- > 1;) {
            Voltmere::TLogTexts Results;
            Results.Discharge = I + 1;
            AddEntry(Path, Used, Results, false, Row + 1, std::make_shared<Voltmere::TLogRead>(std::move(Pieces[I])));
        }
        TEntry& First = Entries[static_cast<std::size_t>(Row)];
        First.Log = std::make_shared<Voltmere::TLogRead>(std::move(Pieces.front()));
        if (Several)
            First.Results.Discharge = 1;
    }
    if (Picked || Entries[static_cast<std::size_t>(Row)].Results.Discharge > 0)
        SetCell(Row, LogColumn, ToQString(Entries[static_cast<std::size_t>(Row)].Log->Name), Path);
    Recompute();
    if (!Reading()) {
        W->Progress->hide();
        // The table's columns now hold the results, wider than "reading…".
        W->Table->FitToContents();
        emit AllRead();
    }
}

// The rows chosen, or the current one when none is: one step to undo.
void TLogsPage::RemoveLog()
{
    std::vector<int> Rows;
    for (const QModelIndex& Index : W->Table->selectionModel()->selectedIndexes())
        Rows.push_back(Index.row());
    if (Rows.empty() && W->Table->currentRow() >= 0)
        Rows.push_back(W->Table->currentRow());
    std::sort(Rows.begin(), Rows.end());
    Rows.erase(std::unique(Rows.begin(), Rows.end()), Rows.end());
    std::erase_if(Rows, [this](int Row) { return Row < 0 || Row >= static_cast<int>(Entries.size()); });
    if (Rows.empty())
        return;
    Undo->push(new TRemoveLogs(this, std::move(Rows)));
}

// Rows (in the table's order) out of the table, the last first, so each
// row still names the log it named.
std::vector<TLogsPage::TRemoved> TLogsPage::TakeRows(const std::vector<int>& Rows)
{
    std::vector<TRemoved> Removed;
    for (auto Row = Rows.rbegin(); Row != Rows.rend(); ++Row) {
        const auto I = static_cast<std::size_t>(*Row);
        Removed.insert(Removed.begin(), TRemoved{*Row, Entries[I], Included(*Row)});
        Loader->Forget(Entries[I].Id);
        Entries.erase(Entries.begin() + *Row);
        W->Table->removeRow(*Row);
    }
    if (!Reading())
        W->Progress->hide();
    Recompute();
    return Removed;
}

// Each back at its row, the first first. A log still being read when it
// was removed, or read with another columns map since, is read again.
void TLogsPage::PutRows(const std::vector<TRemoved>& Removed)
{
    for (const TRemoved& Back : Removed) {
        TEntry Entry = Back.Entry;
        const bool Read = Entry.Missing || (Entry.Log != nullptr && Entry.Generation == Generation);
        if (!Read) {
            Entry.Log.reset();
            Entry.Id = NextId++;
            Entry.Generation = Generation;
        }
        InsertRow(Back.Row, Entry, Back.Used);
        if (!Read)
            Loader->Read(Entry.Id, ToQString(Entry.Results.Path), LogReader(Columns));
    }
    if (Reading()) {
        W->Progress->setValue(0);
        W->Progress->show();
    }
    Recompute();
}

void TLogsPage::ColumnsChanged()
{
    std::vector<Voltmere::TColumn> Map;
    const std::string Text = TextOf(W->EditColumns);
    const std::string Problem = Voltmere::ReadColumnsText(Text, Map);
    MarkField(W->EditColumns, Problem);
    ColumnsText = Text;
    if (!Problem.empty()) {
        Recompute();
        return;
    }
    if (Map.size() == Columns.size()
        && std::equal(Map.begin(), Map.end(), Columns.begin(), [](const auto& A, const auto& B) {
               return A.Quantity == B.Quantity && A.Scale == B.Scale;
           }))
        return;
    Columns = std::move(Map);
    ReadAgain();
}

// A new map reads every log again.
void TLogsPage::ReadAgain()
{
    ++Generation;
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        TEntry& Entry = Entries[I];
        Loader->Forget(Entry.Id);
        Entry.Log.reset();
        Entry.Id = NextId++;
        Entry.Generation = Generation;
        SetCell(static_cast<int>(I), TestColumn, tr("reading…"));
        Loader->Read(Entry.Id, ToQString(Entry.Results.Path), LogReader(Columns));
    }
    if (Reading()) {
        W->Progress->setValue(0);
        W->Progress->show();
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
    const QTableWidgetItem* Use = W->Table->item(Row, UseColumn);
    return Use != nullptr && Use->checkState() == Qt::Checked;
}

void TLogsPage::SetCell(int Row, int Column, const QString& Text, const QString& Tip)
{
    QTableWidgetItem* Item = W->Table->item(Row, Column);
    if (Item == nullptr) {
        Item = new QTableWidgetItem;
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        W->Table->setItem(Row, Column, Item);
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

void TLogsPage::Recompute()
{
    CompareLogs();
    emit TextsChanged();
}

Voltmere::TLogsPageInput TLogsPage::Input() const
{
    Voltmere::TLogsPageInput Input;
    Input.Automatic = W->AutoEndVoltage->isChecked();
    Input.EndVoltage = TextOf(W->EditEndVoltage);
    Input.Columns = ColumnsText;
    for (std::size_t I = 0; I < Entries.size(); ++I)
        Input.Entries.push_back({Entries[I].Log.get(), Entries[I].Missing, Included(static_cast<int>(I)),
                                 Entries[I].Results, Entries[I].Colour});
    Input.Reading = Reading();
    Input.ByHours = W->ByHours->isChecked();
    Input.PlotColumns = static_cast<std::size_t>(W->Chart->Columns());
    return Input;
}

void TLogsPage::CompareLogs()
{
    const Voltmere::TLogsResults Results = Voltmere::LogsResults(Input());
    MarkField(W->EditEndVoltage, Results.EndVoltageProblem);
    if (Results.EndVoltage)
        WriteField(W->EditEndVoltage, *Results.EndVoltage);
    ShowRows(Results);
    W->Problems->setText(LinesText(Results.Problems));
    ShowResults(Results);
}

void TLogsPage::ShowRows(const Voltmere::TLogsResults& Results)
{
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        const int Row = static_cast<int>(I);
        const Voltmere::TLogsRow& Shown = Results.Rows[I];
        Entries[I].Results = Shown.Kept;
        SetCell(Row, LayoutColumn, ToQString(Shown.Layout), ToQString(Shown.LayoutTip));
        if (Shown.Reading) {
            ShowReading(Row);
            for (int Column = CurrentColumn; Column < ColumnCount; ++Column)
                SetCell(Row, Column, QString());
            continue;
        }
        const std::array<const std::string*, ColumnCount - TestColumn> Cells = {
            &Shown.Test,      &Shown.Current, &Shown.Hours,   &Shown.AmpHours,
            &Shown.WattHours, &Shown.OwnEnd,  &Shown.Counter, &Shown.Temperature, &Shown.Warnings};
        for (int Column = TestColumn; Column < ColumnCount; ++Column)
            SetCell(Row, Column, ToQString(*Cells[static_cast<std::size_t>(Column - TestColumn)]));
    }
}

void TLogsPage::ShowResults(const Voltmere::TLogsResults& Results)
{
    if (Results.Plotted) {
        QStringList Names;
        for (const std::string& Name : Results.PlotNames)
            Names << ToQString(Name);
        const QList<std::size_t> Colours(Results.PlotColours.begin(), Results.PlotColours.end());
        W->Chart->Show(Results.Plot, Names, Colours, W->ByHours->isChecked(), ToQString(Results.PlotDescription));
    } else if (Entries.empty()) {
        W->Chart->Clear(tr("No logs yet: add them with “Add logs…”, or drop their files here."));
    } else if (Reading()) {
        W->Chart->Clear(tr("Reading the logs…"));
    } else {
        W->Chart->Clear(Results.EveryLogRefused ? tr("Nothing to plot: no log can be read.")
                                                : tr("Nothing to plot: no log is used."));
    }
    W->Warnings->setText(ToQString(Results.Warnings));
    WriteField(W->ResultN, Results.N);
    WriteField(W->ResultR2, Results.RSquared);
    W->Interval->setText(ToQString(Results.Interval));
    Covered = Results.Tests.Law ? Results.Tests.Law->Covers : std::nullopt;
    Fitted.clear();
    if (Results.Tests.Law)
        for (const Voltmere::TDischargeTest& Test : Results.Tests.Tests)
            Fitted.push_back(Voltmere::RatingOfTest(Test));
    SummaryText = ToQString(Results.Summary);
    W->CopyButton->setEnabled(!Results.Summary.empty());
    if (!Results.FoundN.empty())
        emit ExponentFound(ToQString(Results.FoundN));
}

void TLogsPage::dragEnterEvent(QDragEnterEvent* Event)
{
    // A battery is the window's to open.
    if (!TBatteryFileActions::DroppedBattery(*Event->mimeData()).isEmpty()) {
        Event->ignore();
        return;
    }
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
