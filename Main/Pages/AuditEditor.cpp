#include "Main/Pages/AuditEditor.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/QuietTable.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "Common/Profiles/DayResults.h"

namespace {

constexpr int StartRows = 4;

// A cell's editor hands each keystroke to the table at once, so the page
// recomputes as the user types, as the datasheet's table does.
class TLiveCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QWidget* Editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        if (auto* Line = qobject_cast<QLineEdit*>(Editor)) {
            auto* Self = const_cast<TLiveCells*>(this);
            connect(Line, &QLineEdit::textEdited, Self, [Self, Line] { emit Self->commitData(Line); });
        }
        return Editor;
    }
    // The table's own writes (a mark, the same text back) leave the editor and its cursor alone.
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        if (auto* Line = qobject_cast<QLineEdit*>(Editor); Line && Line->text() == Index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(Editor, Index);
    }
};

} // namespace

// A step of the table's history: the whole table before and after it (an
// audit is a page of loads, not a log), put back as it was.
class TAuditChange : public QUndoCommand {
public:
    TAuditChange(TAuditEditor* Editor, std::vector<Voltmere::TAuditCells> Before,
                 std::vector<Voltmere::TAuditCells> After, const QString& Text)
        : QUndoCommand(Text), Editor(Editor), Before(std::move(Before)), After(std::move(After))
    {
    }
    void undo() override { Editor->Restore(Before); }
    void redo() override
    {
        // Pushed once the table has changed: the first redo has nothing to do.
        if (Done)
            Editor->Restore(After);
        Done = true;
    }

private:
    TAuditEditor* Editor;
    std::vector<Voltmere::TAuditCells> Before, After;
    bool Done = false;
};

TAuditEditor::TAuditEditor(QWidget* Parent) : QWidget(Parent)
{
    Table = new TQuietTable<QTableWidget>(StartRows, ColumnCount, this);
    Table->setObjectName(QStringLiteral("AuditTable"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Load"), QStringLiteral("W or A"), QStringLiteral("Hours a day"),
                                      QStringLiteral("Start"), QStringLiteral("Min on"), QStringLiteral("Period min")});
    const QStringList Tips = {
        QStringLiteral("What the load is: fridge, lights, inverter"),
        QStringLiteral("Its power or current: 60 W, 5 A; a number alone is watts"),
        QStringLiteral("The hours a day it runs; for a cycling load the hours it cycles (all day when empty)"),
        QStringLiteral("When it starts, hh:mm; empty: after the load above"),
        QStringLiteral("For a cycling load: the minutes it is on in each period"),
        QStringLiteral("For a cycling load: its period in minutes"),
    };
    for (int Column = 0; Column < ColumnCount; ++Column)
        Table->horizontalHeaderItem(Column)->setToolTip(Tips[Column]);
    Table->setAccessibleName(QStringLiteral("Energy audit: each load's name, power in watts or current in amperes, "
                                            "hours a day, start, and for a cycling load its minutes on and period"));
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FitHeader();
    Table->verticalHeader()->setDefaultSectionSize(22);
    Table->setTabKeyNavigation(false);
    Table->setItemDelegate(new TLiveCells(Table));
    Table->setMinimumHeight(110);
    for (int Row = 0; Row < StartRows; ++Row)
        for (int Column = 0; Column < ColumnCount; ++Column)
            SetCell(Row, Column, QString());

    Undo = new QUndoStack(this);
    Undo->setUndoLimit(100);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Table, 1);
    Layout->addLayout(CreateButtons());
    Connect();
    setFocusProxy(Table);
    Kept = AllCells();
}

// The columns share the table's width, none narrower than the widest
// caption, so that no caption ("Hours a day") is cut in any style or font.
void TAuditEditor::FitHeader()
{
    QHeaderView* Header = Table->horizontalHeader();
    int Widest = 0;
    for (int Column = 0; Column < ColumnCount; ++Column)
        Widest = std::max(Widest, Header->sectionSizeHint(Column));
    Header->setMinimumSectionSize(Widest);
    Table->setMinimumWidth(Widest * ColumnCount + Table->verticalHeader()->sizeHint().width()
                           + 2 * Table->frameWidth() + 2);
}

void TAuditEditor::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)
        FitHeader();
}

// Add, remove, paste and undo, under the table.
QLayout* TAuditEditor::CreateButtons()
{
    AddButton = new QPushButton(QStringLiteral("Add ro&w"), this);
    RemoveButton = new QPushButton(QStringLiteral("Remo&ve row"), this);
    PasteButton = new QPushButton(QStringLiteral("&Paste loads"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    PasteButton->setObjectName(QStringLiteral("PasteButton"));
    RemoveButton->setAccessibleName(QStringLiteral("Remove the current load"));
    PasteButton->setAccessibleName(QStringLiteral("Paste a table of loads from the clipboard"));
    UndoButton = new QPushButton(QStringLiteral("Undo"), this);
    UndoButton->setObjectName(QStringLiteral("UndoButton"));
    UndoButton->setAccessibleName(QStringLiteral("Undo the last change to the loads (Ctrl+Z)"));
    UndoButton->setEnabled(false);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(AddButton);
    Buttons->addWidget(RemoveButton);
    Buttons->addWidget(PasteButton);
    Buttons->addWidget(UndoButton);
    Buttons->addStretch(1);
    return Buttons;
}

void TAuditEditor::Connect()
{
    connect(Table, &QTableWidget::itemChanged, this, [this] {
        if (!Updating) {
            Problem.clear();
            Record(QStringLiteral("Edit load"));
            emit Changed();
        }
    });
    connect(Undo, &QUndoStack::canUndoChanged, UndoButton, &QPushButton::setEnabled);
    connect(UndoButton, &QPushButton::clicked, Undo, &QUndoStack::undo);
    // Ctrl+Z and Ctrl+Shift+Z on the table, while no cell is being edited
    // (an open cell's editor undoes its own typing).
    for (const auto& [Keys, Step] : {std::pair{QKeySequence::Undo, &QUndoStack::undo},
                                     std::pair{QKeySequence::Redo, &QUndoStack::redo}}) {
        auto* Shortcut = new QShortcut(Keys, Table);
        Shortcut->setContext(Qt::WidgetShortcut);
        connect(Shortcut, &QShortcut::activated, Undo, Step);
    }
    connect(AddButton, &QPushButton::clicked, this, &TAuditEditor::AddRow);
    connect(RemoveButton, &QPushButton::clicked, this, &TAuditEditor::RemoveRow);
    connect(PasteButton, &QPushButton::clicked, this,
            [this] { PasteText(QApplication::clipboard()->text(QClipboard::Clipboard)); });
    // Ctrl+V on the table, while no cell is being edited.
    auto* Paste = new QShortcut(QKeySequence::Paste, Table);
    Paste->setContext(Qt::WidgetShortcut);
    connect(Paste, &QShortcut::activated, PasteButton, &QPushButton::click);
}

QString TAuditEditor::CellText(int Row, int Column) const
{
    const QTableWidgetItem* Item = Table->item(Row, Column);
    return Item ? Item->text() : QString();
}

void TAuditEditor::SetCell(int Row, int Column, const QString& Text)
{
    QTableWidgetItem* Item = Table->item(Row, Column);
    if (Item == nullptr) {
        Item = new QTableWidgetItem;
        Table->setItem(Row, Column, Item);
    }
    Item->setText(Text);
}

void TAuditEditor::SetRowCells(int Row, const Voltmere::TAuditCells& Cells)
{
    SetCell(Row, NameColumn, ToQString(Cells.Name));
    SetCell(Row, LoadColumn, ToQString(Cells.Load));
    SetCell(Row, HoursColumn, ToQString(Cells.Hours));
    SetCell(Row, StartColumn, ToQString(Cells.Start));
    SetCell(Row, OnColumn, ToQString(Cells.On));
    SetCell(Row, PeriodColumn, ToQString(Cells.Period));
}

std::vector<Voltmere::TAuditRowTexts> TAuditEditor::Rows() const
{
    std::vector<Voltmere::TAuditRowTexts> Rows;
    for (int Row = 0; Row < Table->rowCount(); ++Row) {
        Voltmere::TAuditRowTexts Texts;
        Texts.Name = CellText(Row, NameColumn).toStdString();
        Texts.Load = CellText(Row, LoadColumn).toStdString();
        Texts.Hours = CellText(Row, HoursColumn).toStdString();
        Texts.Start = CellText(Row, StartColumn).toStdString();
        Texts.On = CellText(Row, OnColumn).toStdString();
        Texts.Period = CellText(Row, PeriodColumn).toStdString();
        Rows.push_back(std::move(Texts));
    }
    return Rows;
}

void TAuditEditor::SetRows(const std::vector<Voltmere::TAuditCells>& Cells)
{
    Problem.clear();
    FillTable(Cells, std::max(static_cast<int>(Cells.size()), StartRows));
    // A table opened is no step to undo.
    Undo->clear();
    Kept = AllCells();
}

void TAuditEditor::FillTable(const std::vector<Voltmere::TAuditCells>& Cells, int Count)
{
    Updating = true;
    Table->setRowCount(0);
    Table->setRowCount(Count);
    for (int Row = 0; Row < Count; ++Row)
        SetRowCells(Row, static_cast<std::size_t>(Row) < Cells.size() ? Cells[Row] : Voltmere::TAuditCells());
    Updating = false;
}

std::vector<Voltmere::TAuditCells> TAuditEditor::AllCells() const
{
    std::vector<Voltmere::TAuditCells> Cells;
    for (const Voltmere::TAuditRowTexts& Row : Rows())
        Cells.push_back(Row);
    return Cells;
}

void TAuditEditor::Record(const QString& What)
{
    std::vector<Voltmere::TAuditCells> Now = AllCells();
    if (Now == Kept)
        return;
    Undo->push(new TAuditChange(this, Kept, Now, What));
    Kept = std::move(Now);
}

void TAuditEditor::Restore(const std::vector<Voltmere::TAuditCells>& Cells)
{
    Problem.clear();
    FillTable(Cells, static_cast<int>(Cells.size()));
    Kept = Cells;
    emit Changed();
}

void TAuditEditor::MarkCell(int Row, int Column, const std::string& Text)
{
    QTableWidgetItem* Item = Table->item(Row, Column);
    if (Item == nullptr)
        return;
    const bool Marked = !Text.empty();
    if (Item->data(Qt::UserRole).toBool() == Marked && Item->toolTip() == ToQString(Text))
        return;
    Item->setData(Qt::UserRole, Marked);
    Item->setToolTip(ToQString(Text));
    Item->setData(Qt::AccessibleDescriptionRole, ToQString(Text));
    Item->setBackground(Marked ? QBrush(ProblemTint()) : QBrush());
    Item->setForeground(Marked ? QBrush(Qt::black) : QBrush());
}

void TAuditEditor::Mark(const std::vector<Voltmere::TAuditRowReading>& Rows)
{
    Updating = true;
    for (int Row = 0; Row < Table->rowCount(); ++Row) {
        const Voltmere::TAuditRowReading* R = static_cast<std::size_t>(Row) < Rows.size() ? &Rows[Row] : nullptr;
        const auto Problem = [&](const std::string Voltmere::TAuditRowReading::*Cell) {
            return R ? R->*Cell : std::string();
        };
        MarkCell(Row, NameColumn, Problem(&Voltmere::TAuditRowReading::RowProblem));
        MarkCell(Row, LoadColumn, Problem(&Voltmere::TAuditRowReading::LoadProblem));
        MarkCell(Row, HoursColumn, Problem(&Voltmere::TAuditRowReading::HoursProblem));
        MarkCell(Row, StartColumn, Problem(&Voltmere::TAuditRowReading::StartProblem));
        MarkCell(Row, OnColumn, Problem(&Voltmere::TAuditRowReading::OnProblem));
        MarkCell(Row, PeriodColumn, Problem(&Voltmere::TAuditRowReading::PeriodProblem));
    }
    Updating = false;
}

bool TAuditEditor::IsCellMarked(int Row, int Column) const
{
    const QTableWidgetItem* Item = Table->item(Row, Column);
    return Item && Item->data(Qt::UserRole).toBool();
}

void TAuditEditor::AddRow()
{
    const int Row = Table->rowCount();
    Updating = true;
    Table->insertRow(Row);
    for (int Column = 0; Column < ColumnCount; ++Column)
        SetCell(Row, Column, QString());
    Updating = false;
    Table->setCurrentCell(Row, NameColumn);
    Table->setFocus(Qt::OtherFocusReason);
    Record(QStringLiteral("Add row"));
    emit Changed();
}

void TAuditEditor::RemoveRow()
{
    const int Row = Table->currentRow() >= 0 ? Table->currentRow() : Table->rowCount() - 1;
    if (Row < 0)
        return;
    Updating = true;
    Table->removeRow(Row);
    Updating = false;
    Record(QStringLiteral("Remove row"));
    emit Changed();
}

void TAuditEditor::PasteText(const QString& Text)
{
    const Voltmere::TAuditTable Pasted = Voltmere::ReadPastedAudit(Text.toStdString());
    Problem.clear();
    if (!Pasted.Refusal.empty()) {
        Problem = QStringLiteral("Nothing pasted: ") + ToQString(Pasted.Refusal) + QLatin1Char('.');
        emit Changed();
        return;
    }
    bool Empty = true;
    for (int Row = 0; Row < Table->rowCount(); ++Row)
        for (int Column = 0; Column < ColumnCount; ++Column)
            Empty = Empty && CellText(Row, Column).trimmed().isEmpty();
    const int First = Empty ? 0 : std::max(Table->currentRow(), 0);
    const int Needed = First + static_cast<int>(Pasted.Rows.size());
    Updating = true;
    if (Empty)
        Table->setRowCount(0);
    while (Table->rowCount() < Needed) {
        const int Row = Table->rowCount();
        Table->insertRow(Row);
        for (int Column = 0; Column < ColumnCount; ++Column)
            SetCell(Row, Column, QString());
    }
    for (std::size_t I = 0; I < Pasted.Rows.size(); ++I)
        SetRowCells(First + static_cast<int>(I), Pasted.Rows[I]);
    Updating = false;
    Record(QStringLiteral("Paste loads"));
    emit Changed();
}
