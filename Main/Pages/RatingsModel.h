#pragma once
// The datasheet page's table as a model: each row's hours and Ah as typed,
// its residual, and the problem of a cell that does not read. The user's
// edits pass through OnEdit (the page's undo stack) before they are
// written; the page's own writes (residuals, marks) change no user data and
// are signalled once for a whole column, so a table of thousands of rows
// stays quick to recompute.

#include <QAbstractTableModel>

#include <array>
#include <functional>
#include <vector>

class TRatingsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum { HoursColumn, CapacityColumn, ResidualColumn };
    // The hours and Ah of every row, as a paste or an undo step keeps them.
    using TCells = std::vector<std::array<QString, 2>>;

    explicit TRatingsModel(int Rows, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

    // An edit the user committed: the row, the column and the new text.
    std::function<void(int Row, int Column, const QString& Text)> OnEdit;

    QString Cell(int Row, int Column) const;
    QString Problem(int Row, int Column) const;
    // Rows with hours or Ah in them.
    int FilledRows() const;
    const TCells& Cells() const { return Data; }

    // Changes of user data; each signals CellsChanged once.
    void SetCell(int Row, int Column, const QString& Text);
    void SetCells(TCells Cells);

    // The page's own writes, one per row (an empty text for none).
    void SetResiduals(std::vector<QString> Residuals);
    void SetProblems(std::vector<std::array<QString, 2>> Problems);

signals:
    void CellsChanged();

private:
    TCells Data;
    std::vector<QString> Residuals;
    std::vector<std::array<QString, 2>> Problems;
};
