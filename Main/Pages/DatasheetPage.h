#pragma once
// "From a datasheet": a table of ratings (hours, Ah), typed or pasted from a
// spreadsheet, fitted by the core: n, R², each rating's residual, each
// adjacent pair's exponent, the warnings, and a log-log plot of the ratings
// about the fitted law with the worst-fitting rating marked. Every change to
// a cell reads the whole table again.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TPlot;

class TDatasheetPage : public QWidget {
    Q_OBJECT

public:
    explicit TDatasheetPage(QWidget* Parent = nullptr);

    enum { HoursColumn, CapacityColumn, ResidualColumn };

    QTableWidget* Table = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* PasteButton = nullptr;
    QLabel* Problems = nullptr;
    QLineEdit* ResultN = nullptr;
    QLineEdit* ResultR2 = nullptr;
    QLabel* Pairs = nullptr;
    QLabel* Warnings = nullptr;
    TPlot* Plot = nullptr;
    QPushButton* CopyButton = nullptr;

    QString Summary() const { return SummaryText; }
    // Whether the cell carries a mark for a problem, as a test reads it.
    bool IsCellMarked(int Row, int Column) const;

    // Fills the table from a pasted text: an empty table takes the pasted
    // rows whole, otherwise they overwrite from the current row down, rows
    // added as needed. A text with a row that is not two cells changes
    // nothing and says which line is at fault.
    void PasteText(const QString& Text);
    void Recompute();

signals:
    void ExponentFound(const QString& N, const QString& Source);

private:
    void AddRow();
    void RemoveRow();
    QString CellText(int Row, int Column) const;
    void SetCell(int Row, int Column, const QString& Text);
    void MarkCell(int Row, int Column, const std::string& Problem);
    void ClearResults();

    QString SummaryText;
    QString PasteProblem;
    bool Updating = false;
};
