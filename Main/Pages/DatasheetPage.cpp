/*
 * Reads a table of hours and capacities, fits battery laws to it and shows the figures, warnings
 * and plot. The texts live in the model; edits, pastes and added or removed rows reach it as
 * commands on the undo stack, while SetRows writes to it directly and empties the history. Each
 * CellsChanged from the model runs Recompute, which marks faulty cells and then either fills all
 * the results or clears them. A dropped table is turned into text and takes the same path as a
 * paste. The controls must exist before Connect, and Recompute runs once at the end of
 * construction to set the first state.
 */
#include "Main/Pages/DatasheetPage.h"
#include "Main/BatteryFileActions.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/QuietTable.h"
#include "Main/Pages/Plot.h"
#include "Main/Pages/RatingsModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QScrollBar>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <vector>

#include "Common/Law/Report.h"
#include "Common/Pages/PageResults.h"
#include "Common/Tables/PastePlan.h"
#include "Common/Text/Quantity.h"
#include "Platform/Gui/FailureReport.h"

namespace {

// A cell's problem as its tooltip says it: a sentence, as the page's.
QString Said(const std::string& Problem)
{
    return Problem.empty() ? QString() : QString::fromStdString(Voltmere::MessageText(Problem));
}

// The blank rows a new page starts with, and the fewest that SetRows leaves.
constexpr int StartRows = 4;

// What a spreadsheet puts on a drag, the richest first.
const char* const TableFormats[] = {"text/csv", "text/tab-separated-values"};

// The local file a drop carries, when it carries exactly one.
QString DroppedFile(const QMimeData& Data)
{
    // Two files at once, or a web address, give an empty text, which callers take as no file.
    const QList<QUrl> Urls = Data.urls();
    return Urls.size() == 1 && Urls.front().isLocalFile() ? Urls.front().toLocalFile() : QString();
}

bool IsTableFile(const QString& Path)
{
    // Judged by the name alone: this runs on each move of a drag, and the file's content is not
    // opened for it.
    const QMimeType Type = QMimeDatabase().mimeTypeForFile(Path, QMimeDatabase::MatchExtension);
    // Plain text is compared by name, not by inheritance, because source code and many other text
    // types inherit from it and would be taken as tables.
    return Type.inherits(QStringLiteral("text/csv")) || Type.inherits(QStringLiteral("text/tab-separated-values"))
           || Type.name() == QLatin1String("text/plain");
}
// Undo steps kept; a step of a large paste shares its texts with the table.
constexpr int UndoSteps = 100;

// One cell's committed edit.
class TCellEdit : public QUndoCommand {
public:
    // Pushing a command runs its redo() at once, so the new text reaches the model through the
    // push and whoever pushes must not write it as well. Old has to be read before the push.
    TCellEdit(TRatingsModel* Model, int Row, int Column, QString Old, QString New)
        : QUndoCommand(QCoreApplication::translate("TDatasheetPage", "Edit cell")), Model(Model), Row(Row),
          Column(Column), Old(std::move(Old)), New(std::move(New))
    {
    }
    void redo() override { Model->SetCell(Row, Column, New); }
    void undo() override { Model->SetCell(Row, Column, Old); }

private:
    // Not owned. The model and the stack are both children of the page, and destroying a command
    // does not touch the model.
    TRatingsModel* Model;
    int Row, Column;
    QString Old, New;
};

// A change of the whole table: a paste, a row added or removed.
class TTableChange : public QUndoCommand {
public:
    // Keeps the table whole on both sides of the change, so undoing needs no inverse operation: a
    // paste that overwrote cells and added rows goes back in one SetCells.
    TTableChange(TRatingsModel* Model, TRatingsModel::TCells Before, TRatingsModel::TCells After, const QString& Text)
        : QUndoCommand(Text), Model(Model), Before(std::move(Before)), After(std::move(After))
    {
    }
    void redo() override { Model->SetCells(After); }
    void undo() override { Model->SetCells(Before); }

private:
    TRatingsModel* Model;
    TRatingsModel::TCells Before, After;
};

} // namespace

// The Create functions fill W and come first, since the layouts below place those controls.
// Connect follows them, so signals sent while the controls are being filled, such as the plot
// choice's first index, do not reach Recompute before everything it writes to exists.
TDatasheetPage::TDatasheetPage(QWidget* Parent) : QWidget(Parent)
{
    auto* Intro = MakeIntro(this, tr("The ratings of a datasheet: the hours of each and its capacity in "
                                                 "Ah. Type them, or paste a table from a spreadsheet."));

    QLayout* Buttons = CreateTable();
    W.PasteNote = static_cast<TNoteLine*>(MakeNoteLine(this, "PasteNote", false, 2));
    W.Problems = MakeNoteLine(this, "Problems", true);

    QLayout* Results = CreateResults();
    QLayout* ChoiceRow = CreatePlot();

    auto* Left = new QVBoxLayout;
    Left->addWidget(Intro);
    Left->addWidget(W.Table, 1);
    Left->addLayout(Buttons);
    Left->addWidget(W.PasteNote);
    Left->addWidget(W.Problems);
    Left->addLayout(Results);
    Left->addWidget(W.Interval);
    Left->addWidget(W.Pairs);
    Left->addWidget(W.Warnings);
    Left->addWidget(W.ModelsTable);
    Left->addWidget(W.ModelsNotes);
    Left->addWidget(W.CopyButton, 0, Qt::AlignLeft);
    auto* Right = new QVBoxLayout;
    Right->addLayout(ChoiceRow);
    Right->addWidget(W.Plot, 1);
    auto* Layout = new QHBoxLayout(this);
    Layout->addLayout(Left, 0);
    Layout->addLayout(Right, 1);

    Connect();
    CreateEditActions();
    setAcceptDrops(true);

    // The page passes the focus it is given on to its first field.
    setFocusProxy(W.Table);
    Recompute();
}

// The table of ratings with its history, and the buttons under it.
QLayout* TDatasheetPage::CreateTable()
{
    W.Undo = new QUndoStack(this);
    W.Undo->setObjectName(QStringLiteral("UndoStack"));
    W.Undo->setUndoLimit(UndoSteps);
    W.Model = new TRatingsModel(StartRows, this);
    W.Model->setObjectName(QStringLiteral("RatingsModel"));
    // The model reports a typed text here instead of storing it; the command's redo() stores it.
    // The old text is read from the model while the arguments are built, before the push replaces
    // it.
    W.Model->OnEdit = [this](int Row, int Column, const QString& Text) {
        W.Undo->push(new TCellEdit(W.Model, Row, Column, W.Model->Cell(Row, Column), Text));
    };

    W.Table = new TQuietTable<QTableView>(this);
    W.Table->setObjectName(QStringLiteral("Table"));
    W.Table->setModel(W.Model);
    W.Table->setAccessibleName(tr("Ratings: hours and capacity in Ah, with each rating's residual"));
    W.Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    W.Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font: 16 pixels of text make rows of 24.
    W.Table->verticalHeader()->setDefaultSectionSize(W.Table->fontMetrics().height() + 8);
    // Tab leaves the table for the next control; the arrows move between cells.
    W.Table->setTabKeyNavigation(false);
    W.Table->setMinimumSize(260, 120);

    W.AddButton = new QPushButton(tr("&Add row"), this);
    W.RemoveButton = new QPushButton(tr("&Remove row"), this);
    W.PasteButton = new QPushButton(tr("&Paste table"), this);
    W.UndoButton = new QPushButton(tr("&Undo"), this);
    W.AddButton->setObjectName(QStringLiteral("AddButton"));
    W.RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    W.PasteButton->setObjectName(QStringLiteral("PasteButton"));
    W.UndoButton->setObjectName(QStringLiteral("UndoButton"));
    W.RemoveButton->setAccessibleName(tr("Remove the current row"));
    W.PasteButton->setAccessibleName(tr("Paste a table of hours and Ah from the clipboard"));
    W.UndoButton->setAccessibleName(tr("Undo the last change to the table"));
    // Nothing can be undone yet; the indexChanged handler in Connect switches the button from then
    // on.
    W.UndoButton->setEnabled(false);
    auto* Buttons = new QHBoxLayout;
    for (QPushButton* Button : {W.AddButton, W.RemoveButton, W.PasteButton, W.UndoButton})
        Buttons->addWidget(Button);
    Buttons->addStretch(1);
    return Buttons;
}

// Fitted n and R², the pairs' exponents, the warnings and "Copy".
QLayout* TDatasheetPage::CreateResults()
{
    W.ResultN = MakeResultField(this, "ResultN", tr("Peukert's exponent fitted to the ratings"), 6);
    W.ResultR2 = MakeResultField(this, "ResultR2", tr("R squared of the fit"), 7);
    auto* Results = new QHBoxLayout;
    Results->addWidget(MakeCaption(this, tr("Fitted &n :"), W.ResultN));
    Results->addWidget(W.ResultN);
    Results->addSpacing(12);
    Results->addWidget(MakeCaption(this, tr("R² :"), W.ResultR2));
    Results->addWidget(W.ResultR2);
    Results->addStretch(1);

    W.Interval = MakeNoteLine(this, "Interval", false, 1);
    W.Interval->setAccessibleName(tr("How far the fitted n is known"));
    // The extra line is for the heading "Adjacent pairs:" that Recompute puts above the shown
    // pairs.
    W.Pairs = MakeNoteLine(this, "Pairs", false, int(Voltmere::ShownLineCount) + 1);
    W.Pairs->setAccessibleName(tr("Exponents of adjacent pairs of ratings"));
    W.Warnings = MakeNoteLine(this, "Warnings", true, 2);
    W.Warnings->setAccessibleName(tr("Warnings about the fit"));
    W.CopyButton = MakeCopyButton(this, tr("Copy a summary of the ratings and the fit"));

    // Three rows, one a law; read only, sized to its rows.
    W.ModelsTable = new TQuietTable<QTableWidget>(3, 3, this);
    W.ModelsTable->setObjectName(QStringLiteral("ModelsTable"));
    W.ModelsTable->setAccessibleName(tr("Peukert's law, the kinetic model and the ceiling model fitted to the ratings"));
    W.ModelsTable->setHorizontalHeaderLabels({tr("Law"), tr("Fitted"), tr("Worst rating")});
    W.ModelsTable->verticalHeader()->hide();
    W.ModelsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    W.ModelsTable->setTabKeyNavigation(false);
    // One line a law; a figure wider than its column scrolls sideways, the
    // scroll bar's room kept below the three rows so that none is hidden.
    W.ModelsTable->setWordWrap(false);
    W.ModelsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    W.ModelsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    W.ModelsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    W.ModelsTable->horizontalHeader()->setStretchLastSection(true);
    W.ModelsTable->verticalHeader()->setDefaultSectionSize(W.ModelsTable->fontMetrics().height() + 6);
    // Has to come after the row height and the scroll bar policies are set, as the fixed height is
    // worked out from the header, the rows and the scroll bar.
    FitModelsTable();
    W.ModelsNotes = MakeNoteLine(this, "ModelsNotes", false, 2);
    W.ModelsNotes->setAccessibleName(tr("Where Peukert's law and the models part"));
    return Results;
}

// What the plot shows, and the plot.
QLayout* TDatasheetPage::CreatePlot()
{
    W.PlotChoice = new QComboBox(this);
    W.PlotChoice->setObjectName(QStringLiteral("PlotChoice"));
    // The order matters: Recompute takes index 1 as capacity against hours and anything else as
    // runtime against current.
    W.PlotChoice->addItems({tr("Runtime against current"), tr("Capacity against hour rate")});
    W.PlotChoice->setAccessibleName(tr("What the plot shows"));
    W.Plot = new TPlot(tr("Plot of the ratings and the fitted law"), tr("ratings"),
                     tr("fitted law"), tr("worst fit"), this);
    W.Plot->setObjectName(QStringLiteral("Plot"));
    auto* ChoiceRow = new QHBoxLayout;
    ChoiceRow->addWidget(MakeCaption(this, tr("Sho&w :"), W.PlotChoice));
    ChoiceRow->addWidget(W.PlotChoice);
    ChoiceRow->addStretch(1);
    return ChoiceRow;
}

void TDatasheetPage::Connect()
{
    // Recompute writes problems and residuals back into the model, so those two calls must not
    // send CellsChanged, or it would call itself without end.
    connect(W.Model, &TRatingsModel::CellsChanged, this, &TDatasheetPage::Recompute);
    // Slots run in the order they were connected, so the results are up to date by the time
    // TextsChanged goes out. Keep this line below the one above.
    connect(W.Model, &TRatingsModel::CellsChanged, this, &TDatasheetPage::TextsChanged);
    // Sent on a push, an undo, a redo and when a filled history is cleared, which makes it the one
    // place that keeps the button's state.
    connect(W.Undo, &QUndoStack::indexChanged, this, [this] {
        W.UndoButton->setEnabled(W.Undo->canUndo());
        // The note says what the paste just made did; any later step, an
        // undo included, is news of its own.
        if (!Pasting)
            W.PasteNote->clear();
    });
    connect(W.AddButton, &QPushButton::clicked, this, &TDatasheetPage::AddRow);
    connect(W.RemoveButton, &QPushButton::clicked, this, &TDatasheetPage::RemoveRow);
    connect(W.PasteButton, &QPushButton::clicked, this,
            [this] { PasteText(QApplication::clipboard()->text(QClipboard::Clipboard)); });
    connect(W.UndoButton, &QPushButton::clicked, W.Undo, &QUndoStack::undo);
    // Another view needs another plot, and the plot comes out of the solving, so the whole
    // computation runs again.
    connect(W.PlotChoice, &QComboBox::currentIndexChanged, this, &TDatasheetPage::Recompute);
    connect(W.CopyButton, &QPushButton::clicked, this, [this] { CopyText(Summary()); });
}

void TDatasheetPage::CreateEditActions()
{
    // Ctrl+V on the table, while no cell is being edited (an open editor
    // pastes into itself); Ctrl+Z and Ctrl+Shift+Z anywhere on the page but
    // in an editor, which undoes its own typing. The table's context menu
    // holds the same, as an Edit menu would.
    auto* Paste = new QShortcut(QKeySequence::Paste, W.Table);
    Paste->setContext(Qt::WidgetShortcut);
    // The shortcut and the menu's action both click the button, so the clipboard is read in one
    // place.
    connect(Paste, &QShortcut::activated, W.PasteButton, &QPushButton::click);
    // The stack keeps the action's text and enabled state current: after a paste it reads "Undo
    // Paste".
    QAction* UndoAction = W.Undo->createUndoAction(this, tr("&Undo"));
    UndoAction->setShortcut(QKeySequence::Undo);
    UndoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* RedoAction = W.Undo->createRedoAction(this, tr("&Redo"));
    RedoAction->setShortcut(QKeySequence::Redo);
    RedoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the page so that the shortcuts work from any of its controls; the same two actions
    // go on the table below for its context menu.
    addAction(UndoAction);
    addAction(RedoAction);
    auto* PasteAction = new QAction(tr("&Paste table"), this);
    connect(PasteAction, &QAction::triggered, W.PasteButton, &QPushButton::click);
    auto* Separator = new QAction(this);
    Separator->setSeparator(true);
    W.Table->setContextMenuPolicy(Qt::ActionsContextMenu);
    W.Table->addActions({UndoAction, RedoAction, Separator, PasteAction});
}

// The undo stack outlives the page's own members as a child of the widget:
// its last signals, sent while it is cleared, must find nothing of the page.
TDatasheetPage::~TDatasheetPage()
{
    // Cuts the lambda on indexChanged too, because the page is its context object. The stack and
    // the model are deleted later, by the base class, when W is already gone.
    W.Undo->disconnect(this);
    W.Model->disconnect(this);
}

// One entry a table row, blank rows included, so that positions match the table.
std::vector<Voltmere::TRatingTexts> TDatasheetPage::Rows() const
{
    std::vector<Voltmere::TRatingTexts> Texts;
    Texts.reserve(W.Model->Cells().size());
    for (const std::array<QString, 2>& Row : W.Model->Cells())
        Texts.push_back({Row[0].toStdString(), Row[1].toStdString()});
    return Texts;
}

void TDatasheetPage::SetRows(const std::vector<Voltmere::TRatingTexts>& Rows)
{
    // Two ratings give four rows, the last two blank; six give six.
    TRatingsModel::TCells Cells(std::max<std::size_t>(Rows.size(), StartRows));
    for (std::size_t Row = 0; Row < Rows.size(); ++Row)
        Cells[Row] = {ToQString(Rows[Row].Hours), ToQString(Rows[Row].Capacity)};
    // Old steps hold row numbers and whole tables from before; left in place, an undo would bring
    // the former ratings back over the new ones.
    W.Undo->clear();
    W.Model->SetCells(std::move(Cells));
    // Clearing a history that is already empty sends no signal, so the note is cleared here as
    // well.
    W.PasteNote->clear();
}

bool TDatasheetPage::CarriesTable(const QMimeData& Data)
{
    // With addresses on the drag, the file alone decides: file managers often add the path as
    // text, which would otherwise be pasted as if it were a table.
    if (Data.hasUrls()) {
        const QString File = DroppedFile(Data);
        // A battery, whatever its name, is the window's to open.
        return !File.isEmpty() && IsTableFile(File) && TBatteryFileActions::DroppedBattery(Data).isEmpty();
    }
    for (const char* Format : TableFormats)
        if (Data.hasFormat(QLatin1String(Format)))
            return true;
    // Plain text is accepted unseen; whether it holds a table is decided when PasteText plans it.
    return Data.hasText();
}

void TDatasheetPage::dragEnterEvent(QDragEnterEvent* Event)
{
    if (CarriesTable(*Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TDatasheetPage::dragMoveEvent(QDragMoveEvent* Event)
{
    // Qt asks again as the pointer moves, so the answer has to be the same as on entering.
    if (CarriesTable(*Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TDatasheetPage::dropEvent(QDropEvent* Event)
{
    if (!CarriesTable(*Event->mimeData())) {
        Event->ignore();
        return;
    }
    Event->acceptProposedAction();
    DropTable(*Event->mimeData());
}

// A dropped table goes the way of a paste: one step to undo, and the page
// says what it did.
void TDatasheetPage::DropTable(const QMimeData& Data)
{
    if (!Data.hasUrls()) {
        // The first format present wins, in the order of TableFormats, and plain text is the last
        // resort. CarriesTable accepts by the same list, so a format added there is handled in
        // both.
        for (const char* Format : TableFormats)
            if (Data.hasFormat(QLatin1String(Format))) {
                PasteText(QString::fromUtf8(Data.data(QLatin1String(Format))));
                return;
            }
        PasteText(Data.text());
        return;
    }
    const QString Path = DroppedFile(Data);
    QFile File(Path);
    // Stays empty as long as nothing went wrong; the branches below fill it with the reason.
    QString Why;
    QByteArray Bytes;
    // Reads at most one byte past the limit: a file of exactly the limit passes, and a larger one
    // is recognised without loading the rest. The error is checked last because a read that fails
    // midway just returns fewer bytes. The shift by 20 turns bytes into MiB, 1048576 becoming 1.
    if (!File.open(QIODevice::ReadOnly))
        Why = File.errorString();
    else if (Bytes = File.read(MaxDroppedTableBytes + 1); Bytes.size() > MaxDroppedTableBytes)
        Why = tr("it is larger than %1 MiB").arg(MaxDroppedTableBytes >> 20);
    else if (File.error() != QFileDevice::NoError)
        Why = File.errorString();
    // The table and its history stay as they were; the note is all that changes.
    if (!Why.isEmpty()) {
        W.PasteNote->SetProblem(true);
        W.PasteNote->setText(tr("Could not read %1: %2.").arg(QFileInfo(Path).fileName(), Why));
        return;
    }
    PasteText(QString::fromUtf8(Bytes));
}

// The desktop may give table headers (and the corner between them) a font
// of their own; the page keeps
// the window's one font throughout.
void TDatasheetPage::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    // The direct children include the headers and the corner button. Each gets the font set
    // explicitly, which overrides what the desktop gave its class.
    if (Event->type() == QEvent::FontChange)
        for (QAbstractItemView* View : std::initializer_list<QAbstractItemView*>{W.Table, W.ModelsTable})
            for (QWidget* Part : View->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                Part->setFont(font());
}

QString TDatasheetPage::Summary() const
{
    // Empty unless the last Recompute succeeded: it sets both fits together, and ClearResults
    // drops both.
    return Fitted && FittedModels ? ToQString(Voltmere::DatasheetSummary(*Fitted, *FittedModels)) : QString();
}

QString TDatasheetPage::CellText(int Row, int Column) const
{
    return W.Model->Cell(Row, Column);
}

bool TDatasheetPage::IsCellMarked(int Row, int Column) const
{
    // A cell is marked exactly when the model holds a problem text for it, as Recompute left it.
    return !W.Model->Problem(Row, Column).isEmpty();
}

void TDatasheetPage::AddRow()
{
    // A copy is changed, not the model, so that the command gets the table from before and after.
    TRatingsModel::TCells After = W.Model->Cells();
    After.push_back({});
    W.Undo->push(new TTableChange(W.Model, W.Model->Cells(), std::move(After), tr("Add row")));
    // The new row exists once the push has run redo(); its index would be invalid any earlier.
    W.Table->setCurrentIndex(W.Model->index(W.Model->rowCount() - 1, HoursColumn));
    W.Table->setFocus(Qt::OtherFocusReason);
}

void TDatasheetPage::RemoveRow()
{
    // Without a current cell the last row goes: row 3 of four. An empty table gives -1 and nothing
    // happens.
    const int Row = W.Table->currentIndex().isValid() ? W.Table->currentIndex().row() : W.Model->rowCount() - 1;
    if (Row < 0)
        return;
    TRatingsModel::TCells After = W.Model->Cells();
    After.erase(After.begin() + Row);
    W.Undo->push(new TTableChange(W.Model, W.Model->Cells(), std::move(After), tr("Remove row")));
}

void TDatasheetPage::PasteText(const QString& Text)
{
    // The chosen cells, or the current one: their top-left and bottom-right.
    Voltmere::TTableSelection Chosen;
    const QModelIndexList Selected = W.Table->selectionModel()->selectedIndexes();
    const QModelIndex Current = W.Table->currentIndex();
    if (!Selected.isEmpty()) {
        // Starts at one selected cell and widens to the rectangle around all of them, since the
        // list comes in no promised order. Cells (2, 1) and (1, 0) give Top 1, Bottom 2, Left 0
        // and Right 1. Cells inside it that were not selected count as chosen too.
        Chosen = {static_cast<std::size_t>(Selected.front().row()), static_cast<std::size_t>(Selected.front().column()),
                  0, 0};
        Chosen.Bottom = Chosen.Top;
        Chosen.Right = Chosen.Left;
        for (const QModelIndex& Index : Selected) {
            Chosen.Top = std::min(Chosen.Top, static_cast<std::size_t>(Index.row()));
            Chosen.Bottom = std::max(Chosen.Bottom, static_cast<std::size_t>(Index.row()));
            Chosen.Left = std::min(Chosen.Left, static_cast<std::size_t>(Index.column()));
            Chosen.Right = std::max(Chosen.Right, static_cast<std::size_t>(Index.column()));
        }
    } else if (Current.isValid()) {
        Chosen = {static_cast<std::size_t>(Current.row()), static_cast<std::size_t>(Current.column()),
                  static_cast<std::size_t>(Current.row()), static_cast<std::size_t>(Current.column())};
    }
    // The plan decides everything about the paste from the table's size, its filled rows and the
    // chosen cells; the code below just carries it out. With no selection and no current cell,
    // Chosen goes in as it was made.
    const Voltmere::TPastePlan Plan = Voltmere::PlanPaste(Text.toStdString(), static_cast<std::size_t>(W.Model->rowCount()),
                                                          static_cast<std::size_t>(W.Model->FilledRows()), Chosen);
    // A refusal returns before the push, so it leaves no step in the history.
    if (Plan.Refused) {
        W.PasteNote->SetProblem(true);
        W.PasteNote->setText(ToQString(Plan.Message));
        return;
    }
    TRatingsModel::TCells After;
    if (!Plan.ReplaceAll)
        After = W.Model->Cells();
    // The loops below do no checks of their own and rely on the plan: with Top 2 and three pasted
    // rows they write rows 2 to 4, so RowsAfter must be at least 5, and Left plus the width of a
    // pasted row must stay within the two columns.
    After.resize(Plan.RowsAfter);
    const std::size_t Top = Plan.ReplaceAll ? 0 : Plan.Top;
    for (std::size_t Row = 0; Row < Plan.Cells.size(); ++Row)
        for (std::size_t Column = 0; Column < Plan.Cells[Row].size(); ++Column)
            After[Top + Row][Plan.Left + Column] = ToQString(Plan.Cells[Row][Column]);
    // The push sends indexChanged before it returns. The flag is up for that one call, so the
    // handler leaves the note alone now but clears it on a later undo or edit.
    Pasting = true;
    W.Undo->push(new TTableChange(W.Model, W.Model->Cells(), std::move(After), tr("Paste")));
    Pasting = false;
    W.PasteNote->SetProblem(false);
    W.PasteNote->setText(ToQString(Plan.Message));
}

// A row a law: its name, its figures (or why the ratings cannot give it),
// its worst residual.
void TDatasheetPage::ShowModels(const Voltmere::TDatasheetResults& Results)
{
    for (int Row = 0; Row < W.ModelsTable->rowCount(); ++Row) {
        // A law without a row in the results gets blank cells, so that no figures from an earlier
        // fit stay behind.
        const bool Known = static_cast<std::size_t>(Row) < Results.ModelRows.size();
        const Voltmere::TModelRow Law = Known ? Results.ModelRows[static_cast<std::size_t>(Row)] : Voltmere::TModelRow{};
        const QString Texts[] = {ToQString(Law.Name), ToQString(Law.Figures), ToQString(Law.Worst)};
        for (int Column = 0; Column < 3; ++Column) {
            // The table owns its items: setItem deletes the one it replaces. The tooltip repeats
            // the text for when the column cuts it off.
            auto* Item = new QTableWidgetItem(Texts[Column]);
            Item->setToolTip(Texts[Column]);
            W.ModelsTable->setItem(Row, Column, Item);
        }
    }
    W.ModelsNotes->setText(LinesText(Results.ModelNotes));
}

// The models' table as tall as its header, its three rows and the scroll
// bar beneath them.
void TDatasheetPage::FitModelsTable()
{
    QTableWidget* Table = W.ModelsTable;
    // With a header of 24 pixels, three rows of 22, a scroll bar of 14 and a frame of 1 this is 24
    // + 66 + 14 + 2 = 106.
    Table->setFixedHeight(Table->horizontalHeader()->sizeHint().height()
                          + Table->rowCount() * Table->verticalHeader()->defaultSectionSize()
                          + Table->horizontalScrollBar()->sizeHint().height() + 2 * Table->frameWidth());
}

// Takes back everything a successful Recompute shows. The cells' problem marks and the status line
// stay, as they tell the user why there is no result.
void TDatasheetPage::ClearResults()
{
    W.Model->SetResiduals({});
    W.ResultN->clear();
    W.ResultR2->clear();
    W.Interval->clear();
    W.Pairs->clear();
    W.Warnings->clear();
    W.ModelsTable->clearContents();
    W.ModelsNotes->clear();
    W.Plot->Clear();
    Fitted.reset();
    FittedModels.reset();
    W.CopyButton->setEnabled(false);
}

// Runs from start to end on every change: read the texts, mark the cells, solve if the reading is
// complete, then show the results or clear them. The marks and the status are set in either case,
// before the early return.
void TDatasheetPage::Recompute()
{
    const int RowCount = W.Model->rowCount();
    std::vector<Voltmere::TRatingTexts> Rows;
    Rows.reserve(static_cast<std::size_t>(RowCount));
    for (const std::array<QString, 2>& Row : W.Model->Cells())
        Rows.push_back({Row[0].toStdString(), Row[1].toStdString()});
    const Voltmere::TDatasheetReading Reading = Voltmere::ReadDatasheet(Rows);

    // One pair of texts a row, empty where the cell is fine, so marks from the last run are
    // replaced as well. This relies on the reading having an entry for each row it was given.
    std::vector<std::array<QString, 2>> Marks(static_cast<std::size_t>(RowCount));
    for (std::size_t Row = 0; Row < Marks.size(); ++Row)
        Marks[Row] = {Said(Reading.Hours[Row].Problem), Said(Reading.Capacity[Row].Problem)};
    W.Model->SetProblems(std::move(Marks));

    QString Status = ToQString(Reading.Status);
    bool Problem = Reading.StatusIsProblem;
    Voltmere::TDatasheetResults Results;
    bool Solved = false;
    // An incomplete reading is not solved; its own status, a hint or a problem, is then what the
    // page shows.
    if (Reading.Complete) {
        const auto View = W.PlotChoice->currentIndex() == 1 ? Voltmere::TDatasheetView::CapacityAgainstHours
                                                          : Voltmere::TDatasheetView::RuntimeAgainstCurrent;
        // A failure inside the solving comes back as a text, which replaces the reading's status.
        // Results is used below only when that text is empty.
        const QString Failure =
            Voltmere::Quietly([&] { Results = Voltmere::SolveDatasheet(Reading.Ratings, View, false); });
        Solved = Failure.isEmpty();
        if (!Solved) {
            Status = Failure;
            Problem = true;
        }
    }
    // What to type is a hint in the text's own colour; a problem is red.
    static_cast<TNoteLine*>(W.Problems)->SetProblem(Problem);
    W.Problems->setText(Status);
    if (!Solved) {
        ClearResults();
        return;
    }
    // Ratings are numbered without gaps, rows need not be: if they came from rows 0, 1 and 3,
    // RowOfRating[2] is 3 and the third residual lands in row 3. Row 2 keeps an empty text.
    std::vector<QString> Residuals(static_cast<std::size_t>(RowCount));
    for (std::size_t I = 0; I < Results.Residuals.size(); ++I)
        Residuals[Reading.RowOfRating[I]] = ToQString(Results.Residuals[I]);
    W.Model->SetResiduals(std::move(Residuals));
    WriteField(W.ResultN, Results.N);
    WriteField(W.ResultR2, Results.RSquared);
    W.Interval->setText(ToQString(Results.Interval));
    W.Pairs->setText(tr("Adjacent pairs:\n")
                   + LinesText(Voltmere::ShownLines(Results.Pairs, Voltmere::ShownLineCount)));
    W.Warnings->setText(LinesText(Voltmere::ShownLines(Results.Warnings, Voltmere::ShownLineCount)));
    ShowModels(Results);
    W.Plot->Show(Results.Plot, ToQString(Results.PlotDescription));
    // The fit and the models are moved out of Results, so this has to stay below ShowModels and
    // the plot, which read it whole.
    Fitted = std::make_shared<const Voltmere::TFit>(std::move(Results.Fit));
    FittedModels = std::make_shared<const Voltmere::TModelFits>(std::move(Results.Models));
    W.CopyButton->setEnabled(true);
    // Sent last, when the fields are filled and Summary() already gives the new text. A failed or
    // incomplete table returns earlier and sends nothing.
    emit ExponentFound(ToQString(Voltmere::ExponentTwoDecimals(Fitted->Law)));
}
