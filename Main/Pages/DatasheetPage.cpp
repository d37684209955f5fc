#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Plot.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

#include "Common/Tables/PastedTable.h"
#include "Common/Pages/PageResults.h"
#include "Common/Text/Quantity.h"
#include "Platform/Gui/FailureReport.h"

namespace {

constexpr int StartRows = 4;

// A cell's editor hands each keystroke to the table at once, so the page
// recomputes as the user types, as the other pages do, not only when the
// cell is left.
class TLiveDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override
    {
        QWidget* Editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        if (auto* Line = qobject_cast<QLineEdit*>(Editor)) {
            auto* Self = const_cast<TLiveDelegate*>(this);
            connect(Line, &QLineEdit::textEdited, Self, [Self, Line] { emit Self->commitData(Line); });
        }
        return Editor;
    }
    // The table's own writes (a mark, the same text back) leave the editor
    // and its cursor alone.
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        if (auto* Line = qobject_cast<QLineEdit*>(Editor); Line && Line->text() == Index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(Editor, Index);
    }
};

} // namespace

TDatasheetPage::TDatasheetPage(QWidget* Parent) : QWidget(Parent)
{
    auto* Intro = MakeIntro(this, QStringLiteral("The ratings of a datasheet: the hours of each and the capacity in "
                                                 "Ah. Type them, or copy a table in a spreadsheet and paste it "
                                                 "here."));

    Table = new QTableWidget(StartRows, 3, this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Hours"), QStringLiteral("Ah"), QStringLiteral("Residual")});
    Table->setAccessibleName(QStringLiteral("Ratings: hours and capacity in Ah, with each rating's residual"));
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Table->verticalHeader()->setDefaultSectionSize(22);
    // Tab leaves the table for the next control; the arrows move between cells.
    Table->setTabKeyNavigation(false);
    Table->setItemDelegate(new TLiveDelegate(Table));
    Table->setMinimumHeight(130);
    for (int Row = 0; Row < StartRows; ++Row)
        for (int Column : {HoursColumn, CapacityColumn, ResidualColumn})
            SetCell(Row, Column, QString());

    AddButton = new QPushButton(QStringLiteral("&Add row"), this);
    RemoveButton = new QPushButton(QStringLiteral("&Remove row"), this);
    PasteButton = new QPushButton(QStringLiteral("&Paste table"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    PasteButton->setObjectName(QStringLiteral("PasteButton"));
    RemoveButton->setAccessibleName(QStringLiteral("Remove the current row"));
    PasteButton->setAccessibleName(QStringLiteral("Paste a table of hours and Ah from the clipboard"));
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(AddButton);
    Buttons->addWidget(RemoveButton);
    Buttons->addWidget(PasteButton);
    Buttons->addStretch(1);

    Problems = MakeNoteLine(this, "Problems", true);

    ResultN = MakeResultField(this, "ResultN", QStringLiteral("Peukert's exponent fitted to the ratings"));
    ResultR2 = MakeResultField(this, "ResultR2", QStringLiteral("R squared of the fit"));
    auto* Results = new QHBoxLayout;
    Results->addWidget(MakeCaption(this, QStringLiteral("Fitted &n :"), ResultN));
    Results->addWidget(ResultN);
    Results->addSpacing(12);
    Results->addWidget(MakeCaption(this, QStringLiteral("R² :"), ResultR2));
    Results->addWidget(ResultR2);
    Results->addStretch(1);

    Pairs = MakeNoteLine(this, "Pairs", false);
    Pairs->setAccessibleName(QStringLiteral("Exponents of adjacent pairs of ratings"));
    Warnings = MakeNoteLine(this, "Warnings", true);
    Warnings->setAccessibleName(QStringLiteral("Warnings about the fit"));

    Plot = new TPlot(QStringLiteral("Plot of the ratings and the fitted law"), QStringLiteral("ratings"),
                     QStringLiteral("fitted law"), QStringLiteral("worst fit"), this);
    Plot->setObjectName(QStringLiteral("Plot"));

    CopyButton = MakeCopyButton(this, QStringLiteral("Copy a summary of the ratings and the fit"));

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Intro);
    Layout->addWidget(Table, 1);
    Layout->addLayout(Buttons);
    Layout->addWidget(Problems);
    Layout->addLayout(Results);
    Layout->addWidget(Pairs);
    Layout->addWidget(Warnings);
    Layout->addWidget(Plot, 2);
    Layout->addWidget(CopyButton, 0, Qt::AlignLeft);

    connect(Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (!Updating && Item->column() != ResidualColumn) {
            PasteProblem.clear();
            Recompute();
        }
    });
    connect(AddButton, &QPushButton::clicked, this, &TDatasheetPage::AddRow);
    connect(RemoveButton, &QPushButton::clicked, this, &TDatasheetPage::RemoveRow);
    connect(PasteButton, &QPushButton::clicked, this,
            [this] { PasteText(QApplication::clipboard()->text(QClipboard::Clipboard)); });
    // Ctrl+V on the table, while no cell is being edited (an open editor pastes into itself).
    auto* Paste = new QShortcut(QKeySequence::Paste, Table);
    Paste->setContext(Qt::WidgetShortcut);
    connect(Paste, &QShortcut::activated, PasteButton, &QPushButton::click);
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
    // The page passes the focus it is given on to its first field.
    setFocusProxy(Table);
    Recompute();
}

QString TDatasheetPage::CellText(int Row, int Column) const
{
    const QTableWidgetItem* Item = Table->item(Row, Column);
    return Item ? Item->text() : QString();
}

void TDatasheetPage::SetCell(int Row, int Column, const QString& Text)
{
    QTableWidgetItem* Item = Table->item(Row, Column);
    if (Item == nullptr) {
        Item = new QTableWidgetItem;
        if (Column == ResidualColumn)
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Table->setItem(Row, Column, Item);
    }
    Item->setText(Text);
}

void TDatasheetPage::MarkCell(int Row, int Column, const std::string& Problem)
{
    QTableWidgetItem* Item = Table->item(Row, Column);
    const bool Marked = !Problem.empty();
    if (Item->data(Qt::UserRole).toBool() == Marked && Item->toolTip() == ToQString(Problem))
        return;
    Item->setData(Qt::UserRole, Marked);
    Item->setToolTip(ToQString(Problem));
    Item->setData(Qt::AccessibleDescriptionRole, ToQString(Problem));
    Item->setBackground(Marked ? QBrush(ProblemTint()) : QBrush());
    Item->setForeground(Marked ? QBrush(Qt::black) : QBrush());
}

bool TDatasheetPage::IsCellMarked(int Row, int Column) const
{
    const QTableWidgetItem* Item = Table->item(Row, Column);
    return Item && Item->data(Qt::UserRole).toBool();
}

void TDatasheetPage::AddRow()
{
    const int Row = Table->rowCount();
    Updating = true;
    Table->insertRow(Row);
    for (int Column : {HoursColumn, CapacityColumn, ResidualColumn})
        SetCell(Row, Column, QString());
    Updating = false;
    Table->setCurrentCell(Row, HoursColumn);
    Table->setFocus(Qt::OtherFocusReason);
    Recompute();
}

void TDatasheetPage::RemoveRow()
{
    const int Row = Table->currentRow() >= 0 ? Table->currentRow() : Table->rowCount() - 1;
    if (Row < 0)
        return;
    Table->removeRow(Row);
    Recompute();
}

void TDatasheetPage::PasteText(const QString& Text)
{
    const Voltmere::TPastedTable Pasted = Voltmere::ParsePastedTable(Text.toStdString());
    PasteProblem.clear();
    // One value goes into the current cell, as a spreadsheet pastes it.
    if (Pasted.Rows.size() == 1 && Pasted.Rows[0].Cells.size() == 1) {
        const int Row = std::max(Table->currentRow(), 0);
        const int Column = Table->currentColumn() == CapacityColumn ? CapacityColumn : HoursColumn;
        if (Table->rowCount() == 0)
            AddRow();
        SetCell(Row, Column, ToQString(Pasted.Rows[0].Cells[0]));
        return;
    }
    QStringList Refused;
    for (const Voltmere::TPastedRow& Row : Pasted.Rows)
        if (const std::string Problem = Voltmere::PastedRowProblem(Row); !Problem.empty())
            Refused << ToQString(Problem);
    if (Pasted.Rows.empty())
        Refused << QStringLiteral("The clipboard holds no table of hours and Ah.");
    if (!Refused.isEmpty()) {
        PasteProblem = QStringLiteral("Nothing pasted: ") + Refused.join(QStringLiteral("; "));
        Recompute();
        return;
    }

    bool Empty = true;
    for (int Row = 0; Row < Table->rowCount(); ++Row)
        Empty = Empty && CellText(Row, HoursColumn).trimmed().isEmpty()
             && CellText(Row, CapacityColumn).trimmed().isEmpty();
    const int First = Empty ? 0 : std::max(Table->currentRow(), 0);
    const int Needed = First + static_cast<int>(Pasted.Rows.size());
    Updating = true;
    if (Empty)
        Table->setRowCount(0);
    while (Table->rowCount() < Needed) {
        const int Row = Table->rowCount();
        Table->insertRow(Row);
        for (int Column : {HoursColumn, CapacityColumn, ResidualColumn})
            SetCell(Row, Column, QString());
    }
    for (std::size_t I = 0; I < Pasted.Rows.size(); ++I) {
        SetCell(First + static_cast<int>(I), HoursColumn, ToQString(Pasted.Rows[I].Cells[0]));
        SetCell(First + static_cast<int>(I), CapacityColumn, ToQString(Pasted.Rows[I].Cells[1]));
    }
    Updating = false;
    Recompute();
}

void TDatasheetPage::ClearResults()
{
    for (int Row = 0; Row < Table->rowCount(); ++Row)
        SetCell(Row, ResidualColumn, QString());
    ResultN->clear();
    ResultR2->clear();
    Pairs->clear();
    Warnings->clear();
    Plot->Clear();
    SummaryText.clear();
    CopyButton->setEnabled(false);
}

void TDatasheetPage::Recompute()
{
    std::vector<Voltmere::TRatingTexts> Rows;
    Rows.reserve(static_cast<std::size_t>(Table->rowCount()));
    for (int Row = 0; Row < Table->rowCount(); ++Row)
        Rows.push_back({CellText(Row, HoursColumn).toStdString(), CellText(Row, CapacityColumn).toStdString()});
    const Voltmere::TDatasheetReading Reading = Voltmere::ReadDatasheet(Rows);

    // Marks, residuals and results are the program's own writes, not the user's.
    Updating = true;
    for (int Row = 0; Row < Table->rowCount(); ++Row) {
        MarkCell(Row, HoursColumn, Reading.Hours[static_cast<std::size_t>(Row)].Problem);
        MarkCell(Row, CapacityColumn, Reading.Capacity[static_cast<std::size_t>(Row)].Problem);
    }
    QString Status = PasteProblem.isEmpty() ? ToQString(Reading.Status) : PasteProblem;
    Voltmere::TDatasheetResults Results;
    bool Solved = false;
    if (Reading.Complete) {
        const QString Failure = Voltmere::Quietly([&] { Results = Voltmere::SolveDatasheet(Reading.Ratings); });
        Solved = Failure.isEmpty();
        if (!Solved)
            Status = Failure;
    }
    Problems->setText(Status);
    if (!Solved)
        ClearResults();
    if (Solved) {
        for (int Row = 0; Row < Table->rowCount(); ++Row)
            SetCell(Row, ResidualColumn, QString());
        for (std::size_t I = 0; I < Results.Residuals.size(); ++I)
            SetCell(static_cast<int>(Reading.RowOfRating[I]), ResidualColumn, ToQString(Results.Residuals[I]));
        ResultN->setText(ToQString(Results.N));
        ResultR2->setText(ToQString(Results.RSquared));
        Pairs->setText(QStringLiteral("Adjacent pairs:\n") + LinesText(Results.Pairs));
        Warnings->setText(LinesText(Results.Warnings));
        Plot->Show(Results.Plot.Ratings, Results.Plot.Law, Results.Plot.Ratings[Results.Plot.Worst],
                   Results.Plot.Amperes, Results.Plot.Hours, ToQString(Results.PlotDescription));
        SummaryText = ToQString(Results.Summary);
        CopyButton->setEnabled(true);
    }
    Updating = false;
    if (Solved)
        emit ExponentFound(ToQString(Voltmere::QuantityText(Results.Fit.Law.N, 4)), QStringLiteral("the datasheet"));
}
