#pragma once
// "From a datasheet": a table of ratings (hours, Ah), typed or pasted from a
// spreadsheet, fitted by the core: n, R², each rating's residual, each
// adjacent pair's exponent, the warnings, and a log-log plot of the ratings
// about the fitted law (runtime against current, or capacity against hour
// rate) with the worst-fitting rating marked; beside Peukert's law the
// kinetic battery model and the law with a capacity ceiling, in a small
// table (figures, worst residual), as curves on the plot, and a note where
// they part from it.
//
// A committed cell (Return, or leaving the cell) is one step on the page's
// undo stack, a paste another; Esc in a cell's editor leaves the cell as it
// was. Each step reads the whole table again, once. A table dropped on the
// page (a spreadsheet's cells, a CSV file) is pasted as the clipboard's is.

#include <QWidget>

#include <memory>
#include <vector>

#include "Common/Pages/PageResults.h"

namespace Voltmere {
struct TFit;
}

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTableView;
class QTableWidget;
class QUndoStack;
class TNoteLine;
class TPlot;
class TRatingsModel;

class TDatasheetPage : public QWidget {
    Q_OBJECT

public:
    explicit TDatasheetPage(QWidget* Parent = nullptr);
    ~TDatasheetPage() override;

    enum { HoursColumn, CapacityColumn, ResidualColumn };

    // What "Copy summary" copies, made when asked for.
    QString Summary() const;
    QString CellText(int Row, int Column) const;
    // Whether the cell carries a mark for a problem, as a test reads it.
    bool IsCellMarked(int Row, int Column) const;

    // Pastes Text as the core's paste plan says (Common/Tables/PastePlan.h):
    // a whole table replaces the rows, a column or a chosen range is written
    // where chosen; a text that is not numbers changes nothing. Either way
    // the page says what happened.
    void PasteText(const QString& Text);

    // The table's rows as a battery file holds them, and back. A battery's
    // rows are no step to undo: the undo stack starts again with them. The
    // table keeps the rows an empty page has at least.
    std::vector<Voltmere::TRatingTexts> Rows() const;
    void SetRows(const std::vector<Voltmere::TRatingTexts>& Rows);
    // The currents the ratings cover, with the n last fitted; none without one.
    std::optional<Voltmere::TCurrentRange> Covers() const
    {
        return Fitted ? Fitted->Law.Covers : std::nullopt;
    }

    // Whether a drop carries a table for the page: a spreadsheet's cells
    // (CSV, tab-separated or plain text) or one local file of those kinds.
    // Other files are left to the window, which opens battery files.
    static bool CarriesTable(const QMimeData& Data);
    // A dropped file is read up to this size; a larger one is no datasheet.
    static constexpr qint64 MaxDroppedTableBytes = qint64(16) << 20;

signals:
    // n unrounded as text, each time the table gives one.
    void ExponentFound(const QString& N);
    // The table's texts changed: an edit, a paste, an undo.
    void TextsChanged();

protected:
    void changeEvent(QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // Reads the inputs again and writes every result, note and plot anew.
    void Recompute();
    QLayout* CreateTable();
    QLayout* CreateResults();
    QLayout* CreatePlot();
    void Connect();
    void CreateEditActions();
    void AddRow();
    void RemoveRow();
    void DropTable(const QMimeData& Data);
    void ClearResults();
    void ShowModels(const Voltmere::TDatasheetResults& Results);
    void FitModelsTable();

    // The page's controls, each named (objectName) as its member is.
    struct TControls {
        QTableView* Table;
        TRatingsModel* Model; // "RatingsModel"
        QUndoStack* Undo;     // "UndoStack"
        QPushButton* AddButton;
        QPushButton* RemoveButton;
        QPushButton* PasteButton;
        QPushButton* UndoButton;
        TNoteLine* PasteNote; // what the last paste did, or why it did nothing
        QLabel* Problems;
        QLineEdit* ResultN;
        QLineEdit* ResultR2;
        QLabel* Interval; // n's 95 % interval and the currents the ratings cover
        QLabel* Pairs;
        QLabel* Warnings;
        QTableWidget* ModelsTable; // the three laws fitted: name, figures, worst residual
        QLabel* ModelsNotes;       // where Peukert's law and the models part
        QComboBox* PlotChoice; // runtime against current, or capacity against hour rate
        TPlot* Plot;
        QPushButton* CopyButton;
    } W{};
    // The last fit and the models beside it, for the summary; none while
    // the page has no results.
    std::shared_ptr<const Voltmere::TFit> Fitted;
    std::shared_ptr<const Voltmere::TModelFits> FittedModels;
    bool Pasting = false;
};
