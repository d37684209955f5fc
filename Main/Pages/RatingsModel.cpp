/*
 * Holds three vectors with one entry per row: the typed texts, the residuals and the problems.
 * After construction only SetCells changes the number of rows, so it resets the model and empties
 * the other two, while SetResiduals and SetProblems fit what they are given to the rows there are.
 * A view's edit enters at setData and goes to OnEdit when that is set, else straight to SetCell.
 * Changes of typed text end in CellsChanged; the page's residuals and marks send only dataChanged.
 */
#include "Main/Pages/RatingsModel.h"
#include "Main/Pages/PageSupport.h"

#include <QBrush>

#include "Common/Pages/FieldHelp.h"

TRatingsModel::TRatingsModel(int Rows, QObject* Parent) : QAbstractTableModel(Parent)
{
    Data.resize(static_cast<std::size_t>(Rows));
    Residuals.resize(Data.size());
    Problems.resize(Data.size());
}

int TRatingsModel::rowCount(const QModelIndex& Parent) const
{
    // A table's cells have no children, so a valid parent has no rows; the same holds for the
    // columns.
    return Parent.isValid() ? 0 : static_cast<int>(Data.size());
}

int TRatingsModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : 3;
}

QString TRatingsModel::Cell(int Row, int Column) const
{
    if (Row < 0 || Row >= rowCount())
        return {};
    const std::size_t R = static_cast<std::size_t>(Row);
    return Column == ResidualColumn ? Residuals[R] : Data[R][static_cast<std::size_t>(Column)];
}

QString TRatingsModel::Problem(int Row, int Column) const
{
    // Residuals are computed, not typed, so they have no problem; the test also keeps Column
    // inside the two-element array.
    if (Row < 0 || Row >= rowCount() || Column == ResidualColumn)
        return {};
    return Problems[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)];
}

QVariant TRatingsModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return {};
    const int Row = Index.row(), Column = Index.column();
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Cell(Row, Column);
    case Qt::TextAlignmentRole:
        // Numbers stand at the right, their digits under each other.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return Problem(Row, Column);
    case Qt::BackgroundRole:
        return Problem(Row, Column).isEmpty() ? QVariant() : QVariant(QBrush(ProblemTint()));
    case Qt::ForegroundRole:
        // Dark text on the pale red, whatever the theme's own colours.
        return Problem(Row, Column).isEmpty() ? QVariant() : QVariant(QBrush(Qt::black));
    case Qt::UserRole:
        return !Problem(Row, Column).isEmpty();
    default:
        return {};
    }
}

bool TRatingsModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (!Index.isValid() || Role != Qt::EditRole || Index.column() == ResidualColumn)
        return false;
    const QString Text = Value.toString();
    // Closing an editor without a change counts as accepted but goes no further, so it leaves no
    // undo step and sets off no recompute.
    if (Text == Cell(Index.row(), Index.column()))
        return true;
    // With OnEdit set the model writes nothing here: the handler has to call SetCell for the new
    // text to appear.
    if (OnEdit)
        OnEdit(Index.row(), Index.column(), Text);
    else
        SetCell(Index.row(), Index.column(), Text);
    return true;
}

Qt::ItemFlags TRatingsModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    if (Index.column() == ResidualColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TRatingsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    // What the columns hold, their units and ranges, as the fields' help says.
    if (Role == Qt::ToolTipRole && Orientation == Qt::Horizontal && Section != ResidualColumn) {
        const std::string Tip
            = Voltmere::WorkbenchFieldTip(Section == HoursColumn ? "DatasheetHours" : "DatasheetCapacity");
        return QString::fromStdString(Tip);
    }
    if (Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    if (Orientation == Qt::Vertical)
        return Section + 1;
    switch (Section) {
    case HoursColumn:
        return tr("Hours");
    case CapacityColumn:
        return tr("Ah");
    default:
        return tr("Residual");
    }
}

int TRatingsModel::FilledRows() const
{
    int Filled = 0;
    // A row counts once, with either text filled: "20" beside an empty Ah adds 1, while two texts
    // of spaces add 0.
    for (const std::array<QString, 2>& Row : Data)
        Filled += !Row[0].trimmed().isEmpty() || !Row[1].trimmed().isEmpty();
    return Filled;
}

void TRatingsModel::SetCell(int Row, int Column, const QString& Text)
{
    if (Row < 0 || Row >= rowCount() || Column == ResidualColumn)
        return;
    Data[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)] = Text;
    emit dataChanged(index(Row, Column), index(Row, Column), {Qt::DisplayRole, Qt::EditRole});
    emit CellsChanged();
}

void TRatingsModel::SetCells(TCells Cells)
{
    // A reset, since the new table may have another number of rows. The old residuals and problems
    // belonged to the old rows and go with them. CellsChanged waits until the reset has ended, so
    // a listener may write residuals and marks at once.
    beginResetModel();
    Data = std::move(Cells);
    Residuals.assign(Data.size(), QString());
    Problems.assign(Data.size(), {});
    endResetModel();
    emit CellsChanged();
}

void TRatingsModel::SetResiduals(std::vector<QString> Texts)
{
    // Too short a list is padded with empty texts and too long a one cut, which keeps one residual
    // to a row.
    Texts.resize(Data.size());
    if (Texts == Residuals)
        return;
    Residuals = std::move(Texts);
    // Without rows the last index would be row -1, which is no cell to report.
    if (!Data.empty())
        emit dataChanged(index(0, ResidualColumn), index(rowCount() - 1, ResidualColumn), {Qt::DisplayRole});
}

void TRatingsModel::SetProblems(std::vector<std::array<QString, 2>> Texts)
{
    Texts.resize(Data.size());
    if (Texts == Problems)
        return;
    Problems = std::move(Texts);
    // No roles are named, which tells views that all may have changed: a mark alters the tooltip,
    // the description, both colours and the user role together.
    if (!Data.empty())
        emit dataChanged(index(0, HoursColumn), index(rowCount() - 1, CapacityColumn));
}
