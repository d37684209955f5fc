#pragma once
// The energy-audit table of the "Over a day's load" page: a load a row
// (name, W or A, hours a day, start, minutes on, period), rows added,
// removed and pasted from a spreadsheet or an audit file's text; each
// change a step that Ctrl+Z (or "Undo") takes back and Ctrl+Shift+Z redoes. It reads
// nothing itself: the page hands its rows to the core and marks the cells
// the core names.

#include <QWidget>

#include <string>
#include <vector>

#include "Common/Profiles/Audit.h"

class QLayout;
class QPushButton;
class QTableWidget;
class QUndoStack;

class TAuditEditor : public QWidget {
    Q_OBJECT

public:
    explicit TAuditEditor(QWidget* Parent = nullptr);

    enum { NameColumn, LoadColumn, HoursColumn, StartColumn, OnColumn, PeriodColumn, ColumnCount };

    // The rows as texts, a bare number in the load column being watts.
    std::vector<Voltmere::TAuditRowTexts> Rows() const;
    // The table holds Cells, a row each (a few empty ones when none), with
    // no history to undo; no Changed() is sent.
    void SetRows(const std::vector<Voltmere::TAuditCells>& Cells);
    // The table as a step of its history left it, exactly; Changed() is sent.
    void Restore(const std::vector<Voltmere::TAuditCells>& Cells);
    // Marks each row's cells with the core's problems (an empty reading clears them).
    void Mark(const std::vector<Voltmere::TAuditRowReading>& Rows);
    bool IsCellMarked(int Row, int Column) const;

    void SetCell(int Row, int Column, const QString& Text);
    QString CellText(int Row, int Column) const;

    // Fills the table from a pasted text (with a header naming the columns,
    // or cells in the table's order): an empty table takes the rows whole,
    // otherwise they overwrite from the current row down. A text that is no
    // table of loads changes nothing; the problem is then PasteProblem().
    void PasteText(const QString& Text);
    const QString& PasteProblem() const { return Problem; }

signals:
    // A cell the user changed, a row added, removed or pasted.
    void Changed();

protected:
    void changeEvent(QEvent* Event) override;

private:
    void FitHeader();
    QLayout* CreateButtons();
    void Connect();
    void AddRow();
    void RemoveRow();
    void MarkCell(int Row, int Column, const std::string& Problem);
    void SetRowCells(int Row, const Voltmere::TAuditCells& Cells);
    void FillTable(const std::vector<Voltmere::TAuditCells>& Cells, int Count);
    std::vector<Voltmere::TAuditCells> AllCells() const;
    // A step of the history, when the table differs from the one kept.
    void Record(const QString& What);

    // Its controls, its own: tests find them by name ("AuditTable", "AddButton", ...).
    QTableWidget* Table = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* PasteButton = nullptr;
    QPushButton* UndoButton = nullptr;
    QUndoStack* Undo = nullptr;
    QString Problem;
    bool Updating = false;
    std::vector<Voltmere::TAuditCells> Kept; // the table as its history last left it
};
