// "From a datasheet": tables pasted from a spreadsheet (a whole table
// replacing the rows, a chosen range written where chosen, prose refused,
// numbers with units kept, a header left out and said), each paste and each
// committed cell one undo step; cells typed, rows added and removed; the
// fit's texts, and the plot's series read back as data against the core.

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <vector>

#include "Common/Pages/PageResults.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Plot.h"
#include "Main/Pages/RatingsModel.h"
#include "FileSizeLimit.h"
#include "PageFixture.h"

namespace {

// Hours are tab-separated from Ah, under a header. The ratings draw 60, 17, 9.2 and 5 A, since
// each current is Ah over hours, and the tests expect n = 1.21 and R² = 0.9989 from them.
const QString FourRatings = QStringLiteral("Hours\tAh\n1\t60\n5\t85\n10\t92\n20\t100\n");

// The table as "h;Ah" rows joined by "|", blank rows included.
QString TableText(const TDatasheetPage& Page)
{
    // The residual column is left out, so the text depends on what was entered and not on the fit.
    // Four blank rows read ";|;|;|;".
    QStringList Rows;
    for (int Row = 0; Row < Control<TRatingsModel>(Page, "RatingsModel")->rowCount(); ++Row)
        Rows << Page.CellText(Row, TDatasheetPage::HoursColumn) + QLatin1Char(';')
                    + Page.CellText(Row, TDatasheetPage::CapacityColumn);
    return Rows.join(QLatin1Char('|'));
}

void ComparePoints(const QList<QPointF>& Shown, const std::vector<Voltmere::TPlotPoint>& Core)
{
    // The sizes come first: QCOMPARE returns from this helper on a mismatch, so the loop never
    // indexes Core past its end. That return leaves the helper alone, and the calling test runs on
    // with the failure recorded.
    QCOMPARE(Shown.size(), static_cast<qsizetype>(Core.size()));
    for (qsizetype I = 0; I < Shown.size(); ++I) {
        QCOMPARE(Shown[I].x(), Core[static_cast<std::size_t>(I)].X);
        QCOMPARE(Shown[I].y(), Core[static_cast<std::size_t>(I)].Y);
    }
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each data row,
// so no table, undo history or note carries over. The raw pointers below belong to the page's
// object tree and are valid from init() until Page is replaced or reset. The clipboard and the
// Config directory are shared by all tests.
class TstDatasheetPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TDatasheetPage> Page;
    // The page's controls, found by name once it is made.
    QTableView* TableView = nullptr;
    TRatingsModel* Model = nullptr;
    QUndoStack* Undo = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* UndoButton = nullptr;
    QLabel* PasteNote = nullptr;
    QLabel* Problems = nullptr;
    QLineEdit* ResultN = nullptr;
    QLineEdit* ResultR2 = nullptr;
    QLabel* Pairs = nullptr;
    QLabel* Warnings = nullptr;
    QComboBox* PlotChoice = nullptr;
    QPushButton* CopyButton = nullptr;
    QScatterSeries* PlotPoints = nullptr;
    QLineSeries* PlotLine = nullptr;
    QScatterSeries* PlotMarked = nullptr;
    QLogValueAxis* XAxis = nullptr;
    QLogValueAxis* YAxis = nullptr;
    QChartView* PlotView = nullptr;
    TPlot* Plot = nullptr;
    // A member, so the directory outlives the pages made during the run and is deleted with the
    // test object. exportDialogKeepsNoSettings() expects it to be still empty.
    QTemporaryDir Config;

    // Goes the user's way, through the clipboard and the paste key, so the page's own key handling
    // is tested too. The tests with very large texts call PasteText() instead.
    void Paste(const QString& Text)
    {
        QApplication::clipboard()->setText(Text);
        TableView->setFocus(Qt::TabFocusReason);
        QTest::keySequence(TableView, QKeySequence::Paste);
    }
    // A cell's editor committed, as Return or leaving the cell commits it.
    void Commit(int Row, int Column, const QString& Text)
    {
        // Writes through the model with no editor open, so it tests what a commit does and not how
        // the keys lead to one. aCellCountsWhenCommitted() covers the keys.
        Model->setData(Model->index(Row, Column), Text, Qt::EditRole);
    }
    // Selects a rectangle of cells, corners included, rows and columns counted from 0: 1, 1, 3, 1
    // is the Ah of rows 2 to 4 as the page numbers them.
    void Choose(int Top, int Left, int Bottom, int Right)
    {
        // The current cell is set first because setCurrentIndex() changes the selection as well;
        // done afterwards it would reduce the range to one cell.
        TableView->setCurrentIndex(Model->index(Top, Left));
        TableView->selectionModel()->select(
            QItemSelection(Model->index(Top, Left), Model->index(Bottom, Right)),
            QItemSelectionModel::ClearAndSelect);
    }

private slots:
    void initTestCase()
    {
        // Before anything reads settings: where Qt would keep the user's.
        QVERIFY(Config.isValid());
        // On Unix Qt looks up the user's settings directory through this variable. Setting it
        // affects this process alone, so the user's own settings are neither read nor written.
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    }
    void init()
    {
        // If an earlier cleanup() stopped at its check, the old page is still held here; the
        // assignment destroys it once the new one is made.
        Page = std::make_unique<TDatasheetPage>();
        TableView = Control<QTableView>(*Page, "Table");
        Model = Control<TRatingsModel>(*Page, "RatingsModel");
        Undo = Control<QUndoStack>(*Page, "UndoStack");
        AddButton = Control<QPushButton>(*Page, "AddButton");
        RemoveButton = Control<QPushButton>(*Page, "RemoveButton");
        UndoButton = Control<QPushButton>(*Page, "UndoButton");
        PasteNote = Control<QLabel>(*Page, "PasteNote");
        Problems = Control<QLabel>(*Page, "Problems");
        ResultN = Control<QLineEdit>(*Page, "ResultN");
        ResultR2 = Control<QLineEdit>(*Page, "ResultR2");
        Pairs = Control<QLabel>(*Page, "Pairs");
        Warnings = Control<QLabel>(*Page, "Warnings");
        PlotChoice = Control<QComboBox>(*Page, "PlotChoice");
        CopyButton = Control<QPushButton>(*Page, "CopyButton");
        // Series and axes are parts of the chart and not widgets, so they are looked up by
        // ChartPart and not by Control.
        PlotPoints = ChartPart<QScatterSeries>(*Page, "Points");
        PlotLine = ChartPart<QLineSeries>(*Page, "Line");
        PlotMarked = ChartPart<QScatterSeries>(*Page, "Marked");
        XAxis = ChartPart<QLogValueAxis>(*Page, "XAxis");
        YAxis = ChartPart<QLogValueAxis>(*Page, "YAxis");
        PlotView = Control<QChartView>(*Page, "PlotView");
        Plot = Control<TPlot>(*Page, "Plot");
        // The page has to be on screen: focus, key presses and cell editors need a shown window,
        // and the export tests compare picture sizes with the size the plot is laid out at.
        QVERIFY(ShowPage(*Page, QSize(760, 520)));
    }
    void cleanup()
    {
        // A dialog left open would take the input of the following tests, so it is reported
        // against the test that left it.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        Page.reset();
    }

    void startsEmpty()
    {
        // A new page has four blank rows, which is why pasting into it is later reported without
        // "replacing".
        QCOMPARE(TableText(*Page), QStringLiteral(";|;|;|;"));
        QVERIFY(ResultN->text().isEmpty());
        QVERIFY(PlotPoints->points().isEmpty());
        QVERIFY(!CopyButton->isEnabled());
        QVERIFY(!UndoButton->isEnabled());
        QVERIFY(!TableView->accessibleName().isEmpty());
        CheckEveryFieldNamed(*Page);
        CheckEveryControlNamed(*Page);
    }

    void pastedTableFillsIt_data()
    {
        // Table is in TableText() form; N and RSquared are the texts exactly as shown, with their
        // rounding.
        QTest::addColumn<QString>("Clipboard");
        QTest::addColumn<QString>("Table");
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("RSquared");
        QTest::newRow("tab-separated with a header") << FourRatings << "1;60|5;85|10;92|20;100" << "1.21" << "0.9989";
        // The cells keep the text as pasted, "60,0" with its comma, while the fit reads it as 60:
        // n and R² are those of the first row. The CR of each line end must not stay in the Ah
        // cells.
        QTest::newRow("tabs and decimal commas") << "1\t60,0\r\n5\t85,0\r\n10\t92\r\n20\t100\r\n"
                                                 << "1;60,0|5;85,0|10;92|20;100" << "1.21" << "0.9989";
        // Here the comma separates cells, and the quotes make the one in "5,0" a decimal comma.
        QTest::newRow("CSV, decimal commas quoted") << "h,Ah\n1,60\n\"5,0\",85\n10,92\n20,100\n"
                                                    << "1;60|5,0;85|10;92|20;100" << "1.21" << "0.9989";
        // Two ratings settle n directly: 17 A for 5 h and 5 A for 20 h give ln 4 / ln 3.4 = 1.13.
        // A line through two points misses neither, so R² is 1.0000.
        QTest::newRow("semicolons") << "5;85\n20;100\n" << "5;85|20;100" << "1.13" << "1.0000";
        // Six ratings for a table that starts with four rows, so the paste must add rows.
        QTest::newRow("more rows than the table has") << "1\t60\n2\t70\n5\t85\n10\t92\n20\t100\n100\t110\n"
                                                      << "1;60|2;70|5;85|10;92|20;100|100;110" << "1.15" << "0.9981";
        // The units are dropped and the order is kept, longest time first. 21 A for 10 h and 11.3
        // A for 20 h give ln 2 / ln (21 / 11.3) = 1.12.
        QTest::newRow("numbers with their units") << "20 h\t226 Ah\n10 h\t210 Ah\n" << "20;226|10;210" << "1.12" << "1.0000";
    }
    void pastedTableFillsIt()
    {
        QFETCH(QString, Clipboard);
        QFETCH(QString, Table);
        QFETCH(QString, N);
        QFETCH(QString, RSquared);
        // The spy is connected before the paste so that it counts the signals of this paste: one
        // in all, not one for each cell filled.
        QSignalSpy Found(Page.get(), &TDatasheetPage::ExponentFound);
        Paste(Clipboard);
        QCOMPARE(TableText(*Page), Table);
        QCOMPARE(ResultN->text(), N);
        QCOMPARE(ResultR2->text(), RSquared);
        // How far n is known, under it: no interval from two ratings; for the
        // four of the first rows, worked apart (python3), 1.2076 +- 0.1214.
        const QString Interval = Control<QLabel>(*Page, "Interval")->text();
        if (Model->rowCount() == 2 || TableText(*Page).count(QLatin1Char('|')) == 1)
            QVERIFY2(Interval.startsWith(QLatin1String("From two ratings no interval of n can be given; measured from")),
                     qPrintable(Interval));
        else
            QVERIFY2(Interval.startsWith(QLatin1String("95 % interval of n: ")), qPrintable(Interval));
        // Rounded, 1.2076 - 0.1214 = 1.0862 shows as 1.09 and 1.2076 + 0.1214 = 1.3290 as 1.33.
        // The range of currents comes from the ratings themselves: 100 Ah in 20 h is 5 A, 60 Ah in
        // 1 h is 60 A.
        if (Table == QLatin1String("1;60|5;85|10;92|20;100"))
            QCOMPARE(Interval, QStringLiteral("95 % interval of n: 1.09 to 1.33 (± 0.12, 4 ratings); measured from 5 A to 60 A"));
        QVERIFY2(Problems->text().isEmpty(), qPrintable(Problems->text()));
        QCOMPARE(Found.count(), 1);
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            QVERIFY(Page->CellText(Row, TDatasheetPage::ResidualColumn).endsWith(QLatin1String(" %")));
        // The chart is a picture to a screen reader, so its description has to carry the figures,
        // and they must agree with the result fields.
        QVERIFY(PlotView->accessibleDescription().contains(QStringLiteral("n = ") + N));
        QVERIFY(PlotView->accessibleDescription().contains(QStringLiteral("R² = ") + RSquared));
        // Still holding the pasted table, the clipboard is emptied so that what is compared next
        // can only come from the button.
        QApplication::clipboard()->clear();
        QTest::mouseClick(CopyButton, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), Page->Summary());
        QVERIFY(Page->Summary().contains(N));
    }

    // A paste, replacing or written into a range, says what it did; one
    // Ctrl+Z brings the table back as it was.
    void pasteSaysWhatItDidAndUndoes_data()
    {
        QTest::addColumn<QList<int>>("Selection"); // top, left, bottom, right; empty: the current cell only
        QTest::addColumn<QString>("Clipboard");
        QTest::addColumn<QString>("Table");
        QTest::addColumn<QString>("Note");
        // With no range chosen the paste replaces the whole table, even though the current cell is
        // in row 4: six rows become two.
        QTest::newRow("a whole table replaces the six rows")
            << QList<int>{} << "5\t85\n20\t100\n" << "5;85|20;100"
            << "Pasted 2 ratings, replacing 6 rows (Ctrl+Z undoes).";
        // One column of values goes into the chosen column and leaves the hours beside it alone.
        // Model rows 1 to 3 are rows 2 to 4 in the note.
        QTest::newRow("a column into chosen Ah cells")
            << QList<int>{1, 1, 3, 1} << "70\n80\n90\n" << "1;60|2;70|5;80|10;90|20;100|100;110"
            << "Pasted 3 values of Ah into rows 2 to 4 (Ctrl+Z undoes).";
        // The range gives the place and not the limit: two rows pasted over the last one fill
        // model rows 5 and 6, so the table grows to seven. One undo must take back both the values
        // and the added row.
        QTest::newRow("two columns into a range at the end, a row added")
            << QList<int>{5, 0, 5, 1} << "200\t115\n300\t118\n" << "1;60|2;70|5;85|10;92|20;100|200;115|300;118"
            << "Pasted 2 ratings into rows 6 to 7 (Ctrl+Z undoes).";
        QTest::newRow("a header is said") << QList<int>{} << "hours\tAh\n5\t85\n20\t100\n" << "5;85|20;100"
                                          << "Pasted 2 ratings, replacing 6 rows (Ctrl+Z undoes). The header "
                                             "'hours, Ah' was left out.";
    }
    void pasteSaysWhatItDidAndUndoes()
    {
        QFETCH(QList<int>, Selection);
        QFETCH(QString, Clipboard);
        QFETCH(QString, Table);
        QFETCH(QString, Note);
        // The starting table has six different ratings, so a value written into the wrong row
        // shows up in the comparison.
        const QString Six = QStringLiteral("1;60|2;70|5;85|10;92|20;100|100;110");
        Paste(QStringLiteral("1\t60\n2\t70\n5\t85\n10\t92\n20\t100\n100\t110\n"));
        QCOMPARE(TableText(*Page), Six);
        // Kept as shown, to prove that undo brings back the result as well as the cells.
        const QString SixN = ResultN->text();
        if (Selection.isEmpty())
            TableView->setCurrentIndex(Model->index(3, 1));
        else
            Choose(Selection[0], Selection[1], Selection[2], Selection[3]);
        Paste(Clipboard);
        QCOMPARE(TableText(*Page), Table);
        QCOMPARE(PasteNote->text(), Note);
        QVERIFY(UndoButton->isEnabled());
        TableView->setFocus();
        QTest::keySequence(TableView, QKeySequence::Undo);
        QCOMPARE(TableText(*Page), Six);
        QCOMPARE(ResultN->text(), SixN);
        // The note described the paste just undone, so it goes away with it.
        QVERIFY(PasteNote->text().isEmpty());
        // Redo has to write the same table again, including a row the paste had added.
        QTest::keySequence(TableView, QKeySequence::Redo);
        QCOMPARE(TableText(*Page), Table);
    }

    void badPasteChangesNothing_data()
    {
        QTest::addColumn<QString>("Clipboard");
        QTest::addColumn<QString>("Note");
        // The two lines fail for different reasons. The first splits at its spaces into five
        // cells; the second has the right two, so its content is checked and 'more' is refused as
        // hours.
        QTest::newRow("prose, its lines named")
            << "hello world this is junk\nmore junk"
            << "Nothing pasted: line 1, 'hello world this is junk', has 5 cells; a rating is two: hours and Ah; "
               "line 2: 'more' is not a number of hours.";
        // One cell alone is not refused for its count: the test has put the current cell in the Ah
        // column, and the message speaks of Ah.
        QTest::newRow("a word") << "hello" << "Nothing pasted: line 1: 'hello' is not a number of Ah.";
        // Without quotes each comma separates, so 5,85,5 is three cells. The good second line is
        // not pasted either: a paste is taken whole or not at all.
        QTest::newRow("an unquoted decimal comma in CSV")
            << "5,85,5\n20,100\n" << "Nothing pasted: line 1, '5,85,5', has 3 cells; a rating is two: hours and Ah.";
        // The message shows the line with spaces where the clipboard had tabs.
        QTest::newRow("three columns") << "5\t85\t17\n"
                                       << "Nothing pasted: line 1, '5 85 17', has 3 cells; a rating is two: hours "
                                          "and Ah.";
        QTest::newRow("no table at all") << "\n\n" << "Nothing pasted: the clipboard holds no table of hours and Ah.";
    }
    void badPasteChangesNothing()
    {
        QFETCH(QString, Clipboard);
        QFETCH(QString, Note);
        Paste(QStringLiteral("5\t85\n20\t100\n"));
        // Counted after the good paste, so the comparison below proves that a refused paste adds
        // no undo step, not even an empty one.
        const int Steps = Undo->count();
        TableView->setCurrentIndex(Model->index(1, 1));
        Paste(Clipboard);
        QCOMPARE(TableText(*Page), QStringLiteral("5;85|20;100"));
        QCOMPARE(PasteNote->text(), Note);
        // Notes of success and of refusal share this label, so the colour is what sets a refusal
        // apart at a glance.
        QCOMPARE(PasteNote->palette().color(QPalette::WindowText), ProblemRed(Page->palette()));
        QCOMPARE(Undo->count(), Steps);
        // The table still stands, and so do its results; the next edit clears the message.
        QCOMPARE(ResultN->text(), QStringLiteral("1.13"));
        Commit(1, 1, QStringLiteral("101"));
        QVERIFY(PasteNote->text().isEmpty());
    }

    // A megabyte of junk says a few of its problems and counts the rest.
    void hugeJunkPasteSaysLittle_data()
    {
        // Bytes and not text, because the binary row is not valid UTF-8; the test converts it when
        // pasting.
        QTest::addColumn<QByteArray>("Clipboard");
        QTest::addColumn<QString>("Ends");
        QByteArray Prose;
        while (Prose.size() < 840 * 1024)
            Prose += "The quick brown fox jumps over the lazy dog, again and again and again.\n";
        QByteArray Binary(1024 * 1024, '\0');
        // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
        // unsigned product wraps at 32 bits by rule, and the top byte is taken because the low
        // bits of such a generator repeat after short cycles.
        quint32 Seed = 12345;
        for (char& Byte : Binary) {
            Seed = Seed * 1103515245u + 12345u;
            Byte = static_cast<char>(Seed >> 24);
        }
        QTest::newRow("840 KB of prose") << Prose << " more.";
        QTest::newRow("1 MB of binary") << Binary << " more.";
    }
    void hugeJunkPasteSaysLittle()
    {
        QFETCH(QByteArray, Clipboard);
        QFETCH(QString, Ends);
        Paste(QStringLiteral("5\t85\n20\t100\n"));
        // Calls the page directly, so the text does not pass through the system clipboard.
        // fromUtf8() puts replacement characters where the bytes are not valid UTF-8.
        Page->PasteText(QString::fromUtf8(Clipboard));
        QCOMPARE(TableText(*Page), QStringLiteral("5;85|20;100"));
        const QString Note = PasteNote->text();
        QVERIFY2(Note.startsWith(QLatin1String("Nothing pasted: ")) && Note.endsWith(Ends), qPrintable(Note));
        // The bound is on the whole note: neither many bad lines nor a single very long one may
        // make it grow with the input.
        QVERIFY2(Note.size() < 600, qPrintable(Note));
    }

    // Ten thousand rows paste whole; the lists under the table stay short.
    void tenThousandRows()
    {
        // The ratings lie on an exact law, so the expected n is known beforehand. With hours H
        // from 0.01 to 100 and 100 · H^0.2 Ah, the current is 100 · H^-0.8, so H goes as the
        // current to the power -1.25 and n is 1.25.
        QString Text;
        for (int I = 1; I <= 10000; ++I)
            Text += QString::number(I / 100.0, 'f', 2) + QLatin1Char('\t')
                  + QString::number(100 * std::pow(I / 100.0, 0.2), 'f', 3) + QLatin1Char('\n');
        Page->PasteText(Text);
        QCOMPARE(Model->rowCount(), 10000);
        QCOMPARE(ResultN->text(), QStringLiteral("1.25"));
        QCOMPARE(PasteNote->text(), QStringLiteral("Pasted 10000 ratings (Ctrl+Z undoes)."));
        // Of the 10000 ratings four are listed and the other 9996 counted.
        QVERIFY(Pairs->text().endsWith(QStringLiteral("and 9996 more")));
        QVERIFY(Pairs->text().count(QLatin1Char('\n')) <= int(Voltmere::ShownLineCount));
        // The plot draws no more than its limit of points, while the table keeps all the rows.
        QCOMPARE(PlotPoints->count(), int(Voltmere::MaxPlottedPoints));
        // Model row 5000 holds 50.01 h and about 218.7 Ah. Raised to 500 Ah it lies far above the
        // line, so its residual must turn positive even this far down a long table.
        Commit(5000, 1, QStringLiteral("500"));
        QVERIFY(Model->Cell(5000, TDatasheetPage::ResidualColumn).startsWith(QLatin1Char('+')));
    }

    // The chart shows the core's fit: the same points, line and marked
    // rating, on the core's axes.
    void plotSeriesAreTheFit_data()
    {
        // The number serves as the index in PlotChoice and is cast to TDatasheetView for the core,
        // so the order of the choices and the values of the enum must stay in step.
        QTest::addColumn<int>("View");
        QTest::addColumn<QString>("XTitle");
        QTest::newRow("runtime against current") << 0 << "Current (A)";
        QTest::newRow("capacity against hour rate") << 1 << "Hour rate (h)";
    }
    void plotSeriesAreTheFit()
    {
        QFETCH(int, View);
        QFETCH(QString, XTitle);
        PlotChoice->setCurrentIndex(View);
        Paste(QStringLiteral("1\t60\n5\t85\n10\t120\n20\t100\n"));
        // The same ratings as pasted, given to the core directly: a difference below then comes
        // from the page, in reading the text or in drawing.
        const std::vector<Voltmere::TRating> Ratings = {{1, 60}, {5, 85}, {10, 120}, {20, 100}};
        const Voltmere::TDatasheetResults Core =
            Voltmere::SolveDatasheet(Ratings, static_cast<Voltmere::TDatasheetView>(View));
        ComparePoints(PlotPoints->points(), Core.Plot.Points);
        ComparePoints(PlotLine->points(), Core.Plot.Line);
        // Marked may hold no point, and it is dereferenced unchecked; the 120 Ah rating is far
        // enough off the line to have one marked.
        ComparePoints(PlotMarked->points(), {*Core.Plot.Marked});
        QCOMPARE(Core.Fit.Worst, std::size_t(2)); // the 10 h rating, far off the line
        QCOMPARE(XAxis->min(), Core.Plot.X.Low);
        QCOMPARE(XAxis->max(), Core.Plot.X.High);
        QCOMPARE(YAxis->min(), Core.Plot.Y.Low);
        QCOMPARE(YAxis->max(), Core.Plot.Y.High);
        QCOMPARE(XAxis->titleText(), XTitle);
        // n and R² in the plot itself, so an exported picture carries them.
        // The least-squares line of log H on log I through (60, 1), (17, 5),
        // (12, 10), (5, 20), worked apart: slope -1.2342, R² 0.98265.
        QCOMPARE(ChartIn(*Page)->title(), QStringLiteral("n = 1.23, R² = 0.9827"));
        QVERIFY(!Warnings->text().isEmpty());
        QVERIFY(Pairs->text().contains(QStringLiteral("far from the fit")));
    }

    // Beside Peukert's law the kinetic and ceiling models, in the table and
    // on the plot, with the figures peukert --fit --models prints for the
    // same ratings (tests/cli/golden/models.golden).
    void modelsBesideTheLaw()
    {
        auto* Table = Control<QTableWidget>(*Page, "ModelsTable");
        auto* Notes = Control<QLabel>(*Page, "ModelsNotes");
        // Both curves exist from the start and are only filled or emptied by a paste, so these
        // pointers still hold after the second paste below.
        auto* Kinetic = ChartPart<QLineSeries>(*Page, "Curve1");
        auto* Ceiling = ChartPart<QLineSeries>(*Page, "Curve2");
        Paste(QStringLiteral("20\t226\n10\t214\n5\t180\n1\t127.7\n"));
        QCOMPARE(Table->item(0, 0)->text(), QStringLiteral("Peukert's law"));
        QCOMPARE(Table->item(1, 1)->text(), QStringLiteral("qmax = 251.02 Ah, c = 0.429, k = 0.675 /h"));
        QCOMPARE(Table->item(1, 2)->text(), QStringLiteral("10 h, +2.0 %"));
        QCOMPARE(Table->item(2, 1)->text(), QStringLiteral("Cm = 297.47 Ah, I0 = 79.94 A, n = 0.619"));
        QVERIFY2(Notes->text().contains(QStringLiteral("extrapolated")), qPrintable(Notes->text()));
        // Every row in sight, none behind the sideways scroll bar, and each
        // figure whole in its tooltip.
        QVERIFY(!Table->verticalScrollBar()->isVisible());
        for (int Row = 0; Row < Table->rowCount(); ++Row) {
            // The rectangle is in the viewport's coordinates, so a row scrolled out above has a
            // negative top and one cut off below reaches the viewport's height.
            const QRect Cell = Table->visualItemRect(Table->item(Row, 1));
            QVERIFY2(Cell.top() >= 0 && Cell.bottom() < Table->viewport()->height(),
                     qPrintable(Table->item(Row, 1)->text()));
            QCOMPARE(Table->item(Row, 1)->toolTip(), Table->item(Row, 1)->text());
        }
        // The L keeps 127.7 from being rounded to double first; it has no exact binary value,
        // unlike the whole numbers beside it.
        const std::vector<Voltmere::TRating> Ratings = {{20, 226}, {10, 214}, {5, 180}, {1, 127.7L}};
        const Voltmere::TDatasheetResults Core = Voltmere::SolveDatasheet(Ratings);
        // Checked before Curves[0] and Curves[1] are read below.
        QCOMPARE(Core.Plot.Curves.size(), std::size_t(2));
        QCOMPARE(Kinetic->name(), QStringLiteral("Kinetic model"));
        QCOMPARE(Ceiling->name(), QStringLiteral("Ceiling model"));
        QVERIFY(Kinetic->count() > 10);
        ComparePoints(Kinetic->points(), Core.Plot.Curves[0].Points);
        ComparePoints(Ceiling->points(), Core.Plot.Curves[1].Points);
        QVERIFY(Page->Summary().contains(QStringLiteral("The kinetic model: qmax = 251.02 Ah")));
        QCOMPARE(Page->Summary(), QString::fromStdString(Core.Summary));

        // Two ratings give Peukert's law alone: each model says why, and
        // draws nothing.
        Paste(QStringLiteral("20\t100\n1\t60\n"));
        QCOMPARE(Table->item(1, 1)->text(), QStringLiteral("The kinetic model needs three ratings at least, not 2"));
        QVERIFY(Table->item(1, 2)->text().isEmpty());
        // The curves of the first paste must be gone; left in place they would show models of
        // ratings no longer in the table.
        QVERIFY(Kinetic->points().isEmpty());
        QVERIFY(Kinetic->name().isEmpty());
    }

    // A rating no battery has is refused where it enters, with the range;
    // nothing reaches the plot.
    void absurdRatingRefusedWithItsRange()
    {
        // Both numbers fit in a double, so they parse as finite and above zero; it takes the check
        // of the range to refuse them.
        Paste(QStringLiteral("1\t60\n1e308\t5e307\n"));
        QVERIFY(Page->IsCellMarked(1, TDatasheetPage::HoursColumn));
        QVERIFY(ResultN->text().isEmpty());
        QVERIFY(PlotPoints->points().isEmpty());
        QVERIFY(PlotLine->points().isEmpty());
        // The axis must not have stretched towards the refused rating: its end stays finite and no
        // higher than 10.
        QVERIFY(std::isfinite(XAxis->max()) && XAxis->max() <= 10);
    }

    void invalidCellIsMarkedAndResultsStayEmpty_data()
    {
        // Row and Column count from 0 and the messages from 1, so Row 1 is reported as row 2.
        QTest::addColumn<int>("Row");
        QTest::addColumn<int>("Column");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Problem");
        QTest::newRow("letters for Ah") << 1 << 1 << "8S" << "Ah in row 2 '8S' is not a number above zero.";
        QTest::newRow("zero hours") << 0 << 0 << "0" << "Hours in row 1 '0' is not a number above zero.";
        QTest::newRow("Ah emptied, hours left") << 3 << 1 << "" << "The Ah in row 4 are missing.";
        // A cell holding just a space counts as empty, so the problem is a missing value and not a
        // wrong number.
        QTest::newRow("hours emptied, Ah left") << 2 << 0 << " " << "The hours in row 3 are missing.";
    }
    void invalidCellIsMarkedAndResultsStayEmpty()
    {
        QFETCH(int, Row);
        QFETCH(int, Column);
        QFETCH(QString, Text);
        QFETCH(QString, Problem);
        Paste(FourRatings);
        QCOMPARE(ResultN->text(), QStringLiteral("1.21"));
        // Saved so that the cell can be put back by hand at the end, which shows that the mark and
        // the empty results follow the cells and not the history.
        const QString Before = Page->CellText(Row, Column);
        Commit(Row, Column, Text);
        QVERIFY(Page->IsCellMarked(Row, Column));
        QCOMPARE(Model->data(Model->index(Row, Column), Qt::ToolTipRole).toString(), Problem);
        QCOMPARE(Problems->text(), Problem);
        // Three good ratings remain, but no result is given from them: a fit that silently left
        // out a row would look like one of the whole table.
        QVERIFY(ResultN->text().isEmpty());
        QVERIFY(ResultR2->text().isEmpty());
        QVERIFY(Control<QLabel>(*Page, "Interval")->text().isEmpty());
        QVERIFY(PlotPoints->points().isEmpty());
        QVERIFY(PlotLine->points().isEmpty());
        QVERIFY(!CopyButton->isEnabled());
        for (int R = 0; R < Model->rowCount(); ++R)
            QVERIFY(Page->CellText(R, TDatasheetPage::ResidualColumn).isEmpty());
        Commit(Row, Column, Before);
        QVERIFY(!Page->IsCellMarked(Row, Column));
        QCOMPARE(ResultN->text(), QStringLiteral("1.21"));
    }

    void typingIntoCellsAndRows()
    {
        TableView->setFocus(Qt::TabFocusReason);
        TableView->setCurrentIndex(Model->index(0, 0));
        // Typing opens the cell's editor; Return commits it.
        for (const char* Text : {"5", "85", "20", "100"}) {
            const QString Typed = QString::fromLatin1(Text);
            // The first character goes to the table, which opens the editor with it; the rest go
            // to the editor, which has the focus by then. For "100" that is "1" and then "00".
            QTest::keyClick(TableView, Typed.at(0).toLatin1());
            QTest::keyClicks(QApplication::focusWidget(), Typed.mid(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            const QModelIndex At = TableView->currentIndex();
            // Steps through the cells in reading order: from hours to the Ah of the same row, from
            // Ah to the hours of the next. The four values go to (0,0), (0,1), (1,0) and (1,1).
            const int Next = At.column() == 0 ? 1 : 0;
            TableView->setCurrentIndex(Model->index(At.row() + (Next == 0), Next));
        }
        QCOMPARE(TableText(*Page), QStringLiteral("5;85|20;100|;|;"));
        QCOMPARE(ResultN->text(), QStringLiteral("1.13"));
        QTest::mouseClick(AddButton, Qt::LeftButton);
        QCOMPARE(Model->rowCount(), 5);
        // Remove works on the current row, so the first rating goes and the second moves up.
        TableView->setCurrentIndex(Model->index(0, 0));
        QTest::mouseClick(RemoveButton, Qt::LeftButton);
        QCOMPARE(TableText(*Page), QStringLiteral("20;100|;|;|;"));
        QVERIFY(ResultN->text().isEmpty());
        QCOMPARE(Problems->text(), QStringLiteral("Type two ratings at least: the hours and the Ah of each."));
        // Each step undoes on its own: the removal, then the added row.
        QTest::mouseClick(UndoButton, Qt::LeftButton);
        QCOMPARE(TableText(*Page), QStringLiteral("5;85|20;100|;|;|;"));
        QTest::mouseClick(UndoButton, Qt::LeftButton);
        QCOMPARE(TableText(*Page), QStringLiteral("5;85|20;100|;|;"));
        // The third undo reaches the typing and takes back the last cell alone: the 100 goes, the
        // 20 typed before it stays.
        QTest::mouseClick(UndoButton, Qt::LeftButton);
        QCOMPARE(TableText(*Page), QStringLiteral("5;85|20;|;|;"));
    }

    // A cell counts once committed. F2, 999, Esc leaves it as it was, and
    // nothing was recomputed meanwhile; Return commits, Ctrl+Z undoes.
    void aCellCountsWhenCommitted()
    {
        Paste(QStringLiteral("5\t85\n20\t100\n"));
        QCOMPARE(ResultN->text(), QStringLiteral("1.13"));
        const int Steps = Undo->count();
        TableView->setFocus(Qt::TabFocusReason);
        TableView->setCurrentIndex(Model->index(1, TDatasheetPage::CapacityColumn));
        QTest::keyClick(TableView, Qt::Key_F2);
        // While a cell is edited its editor has the focus; the cast fails if F2 opened none, and
        // the check after it stops the test before the pointer is used.
        auto* Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(Editor);
        Editor->selectAll();
        QTest::keyClicks(Editor, QStringLiteral("999"));
        // Between the typing and the Return the result must still be that of the committed 100.
        QCOMPARE(ResultN->text(), QStringLiteral("1.13"));
        QTest::keyClick(Editor, Qt::Key_Escape);
        QCOMPARE(Page->CellText(1, TDatasheetPage::CapacityColumn), QStringLiteral("100"));
        QCOMPARE(ResultN->text(), QStringLiteral("1.13"));
        QCOMPARE(Undo->count(), Steps);

        QTest::keyClick(TableView, Qt::Key_F2);
        // Escape closed the first editor, so the old pointer must not be used again.
        Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(Editor);
        Editor->selectAll();
        QTest::keyClicks(Editor, QStringLiteral("999"));
        QTest::keyClick(Editor, Qt::Key_Return);
        // The editor hands its text on once its key press is done.
        QTRY_COMPARE(Page->CellText(1, TDatasheetPage::CapacityColumn), QStringLiteral("999"));
        QVERIFY(ResultN->text() != QLatin1String("1.13"));
        // The three keys and the Return make one step, so a single undo brings back the 100.
        QCOMPARE(Undo->count(), Steps + 1);
        QTest::keySequence(TableView, QKeySequence::Undo);
        QCOMPARE(Page->CellText(1, TDatasheetPage::CapacityColumn), QStringLiteral("100"));
        QCOMPARE(ResultN->text(), QStringLiteral("1.13"));
    }

    void plotExportsAsPngAndSvg()
    {
        Paste(FourRatings);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        const QString Png = Dir.filePath(QStringLiteral("plot.png"));
        const QString Svg = Dir.filePath(QStringLiteral("plot.svg"));
        // Both save functions return an empty string on success and the reason otherwise. The
        // number given to SavePng() is the scale of the picture against the plot on screen.
        QCOMPARE(Plot->SavePng(Png, 2), QString());
        QCOMPARE(Plot->SaveSvg(Svg), QString());
        QImageReader Picture(Png);
        QCOMPARE(Picture.format(), QByteArray("png"));
        QCOMPARE(Picture.size(), PlotView->size() * 2);
        QFile SvgFile(Svg);
        QVERIFY(SvgFile.open(QIODevice::ReadOnly));
        const QByteArray SvgText = SvgFile.readAll();
        QVERIFY(SvgText.contains("<svg"));
        // The description travels with the picture, and the caption in it.
        QVERIFY(SvgText.contains("n = 1.21"));
        // A write that fails says why.
        const QString Why = Plot->SavePng(Dir.filePath(QStringLiteral("missing/plot.png")), 1);
        QVERIFY(!Why.isEmpty());
        QVERIFY2(Why.contains(QStringLiteral("No such file or directory")), qPrintable(Why));
        // A write that fails half way, as on a full disk, leaves the old
        // picture byte for byte.
        QFile Old(Png);
        QVERIFY(Old.open(QIODevice::ReadOnly));
        const QByteArray Before = Old.readAll();
        Old.close();
        QString TooLarge;
        {
            // The limit lasts as long as this object, so the block confines it to the one write.
            // At scale 4 the picture is far too large for it, and the write breaks off part way.
            const TFileSizeLimit Limit(1024);
            // Had the limit not taken effect, the write would succeed and the test would prove
            // nothing.
            QVERIFY(Limit.Set);
            TooLarge = Plot->SavePng(Png, 4);
        }
        QVERIFY2(TooLarge.contains(QStringLiteral("File too large")), qPrintable(TooLarge));
        QVERIFY(Old.open(QIODevice::ReadOnly));
        QCOMPARE(Old.readAll(), Before);
    }

    // The export's file dialog, opened and cancelled, leaves no settings behind.
    void exportDialogKeepsNoSettings()
    {
        Paste(FourRatings);
        bool Seen = false;
        // The dialog runs its own event loop and trigger() returns once it is closed, so the
        // closing has to be scheduled beforehand. If no dialog is up after 300 ms, Seen stays
        // false and the test fails.
        QTimer::singleShot(300, this, [&Seen] {
            if (QWidget* Dialog = QApplication::activeModalWidget()) {
                Seen = true;
                Dialog->close();
            }
        });
        Control<QPushButton>(*Page, "ExportButton")->menu()->actions().at(1)->trigger();
        QVERIFY(Seen);
        // Hidden entries are listed too, as settings may be kept under a name with a leading dot.
        // The directory is shared by the whole run, so a file left by an earlier test would show
        // up here as well.
        QVERIFY2(QDir(Config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty(),
                 qPrintable(QDir(Config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ')));
    }

    // A name typed without ".png" whose file with it exists: the file
    // dialog asked about another name, so the export asks before it is
    // replaced. No keeps it (and the file dialog comes back); Yes writes it at
    // the size chosen, twice the plot's by default.
    void exportAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("Replace");
        QTest::newRow("no: the file stays") << false;
        QTest::newRow("yes: replaced") << true;
    }
    void exportAsksBeforeReplacing()
    {
        QFETCH(bool, Replace);
        Paste(FourRatings);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        const QString Existing = Dir.filePath(QStringLiteral("plot.png"));
        {
            // The inner block closes the file, which writes "old" to disk before the export looks
            // at it.
            QFile Old(Existing);
            QVERIFY(Old.open(QIODevice::WriteOnly));
            Old.write("old");
        }
        QStringList Seen;
        // A repeating timer and not a single shot, because the Yes row meets two dialogs in turn:
        // the question and then the size. It fires inside their event loops while ExportTo()
        // waits.
        QTimer Poll;
        Poll.setInterval(30);
        connect(&Poll, &QTimer::timeout, this, [&] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Seen << Box->text();
                Box->button(Replace ? QMessageBox::Yes : QMessageBox::No)->click();
            } else if (auto* Size = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                Seen << Size->textValue();
                // Accepts the size offered, which is how the default of twice the plot's size is
                // tested.
                Size->accept();
            }
        });
        Poll.start();
        const bool Done = Plot->ExportTo(Dir.filePath(QStringLiteral("plot")), false);
        Poll.stop();
        QCOMPARE(Done, Replace);
        // value(0) gives an empty string if no dialog came up, so the comparison fails cleanly
        // where Seen[0] would be out of range.
        QCOMPARE(Seen.value(0), QStringLiteral("plot.png already exists. Replace it?"));
        QFile After(Existing);
        QVERIFY(After.open(QIODevice::ReadOnly));
        if (Replace) {
            const QSize Twice = PlotView->size() * 2;
            QCOMPARE(Seen.value(1), QStringLiteral("%1 × %2 pixels (2 ×)").arg(Twice.width()).arg(Twice.height()));
            // The eight bytes with which every PNG file begins, proof that "old" was replaced by a
            // picture and not just removed.
            QCOMPARE(After.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
        } else {
            // After No the question is the only dialog: the size is not asked for a file that will
            // not be written.
            QCOMPARE(Seen.size(), 1);
            QCOMPARE(After.readAll(), QByteArray("old"));
        }
    }

    // A write that fails says why, in a box.
    void exportFailureSaysWhy()
    {
        Paste(FourRatings);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        QString Said;
        QTimer Poll;
        Poll.setInterval(30);
        connect(&Poll, &QTimer::timeout, this, [&] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Said = Box->text();
                Box->close();
            }
        });
        Poll.start();
        // ExportTo() returns true although nothing was written: the failure has been told in the
        // box and the export is over. False, as in the test above, means that the name was turned
        // down.
        QVERIFY(Plot->ExportTo(Dir.filePath(QStringLiteral("missing/plot.svg")), true));
        Poll.stop();
        QCOMPARE(Said, QStringLiteral("Could not write ") + Dir.filePath(QStringLiteral("missing/plot.svg"))
                           + QStringLiteral(": No such file or directory."));
    }
};

// Makes the QApplication, then runs the private slots as tests. The .moc file is included because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstDatasheetPage)
#include "tst_datasheetpage.moc"
