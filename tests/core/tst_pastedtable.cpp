// A table pasted into the datasheet page: the cells a spreadsheet or a CSV
// text puts on the clipboard, the header left out, every other row kept;
// and what the paste then does to the table: the cells it writes and
// where, or why it writes nothing, and what the page says.

#include <QtTest>

#include "Common/Tables/PastePlan.h"
#include "Common/Tables/PastedTable.h"

using namespace Voltmere;

// Puts clipboard text through the three stages of a paste: ParsePastedTable splits it into rows of
// cells, PastedNumber takes the number and its unit out of one cell, and PlanPaste turns the text,
// the table's size and the selection into cells to write or a reason to write nothing. Each test
// slot runs once for every row its _data slot adds and fetches the row's columns by name. Cells
// are joined into one string before the comparison, so a failure prints the whole table at once.
// The tests share no state and can run alone or in any order.
class TPastedTableTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a test's rows by name: the slot called as the test plus _data runs first, so
    // the two names of a pair must change together.
    void Cells_data();
    void Cells();
    void Numbers_data();
    void Numbers();
    void Plan_data();
    void Plan();
};

void TPastedTableTest::Cells_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QString>("Separator");
    // This column does double duty: a text here also means that HeaderSkipped must be true, and an
    // empty one that it must be false.
    QTest::addColumn<QString>("Header"); // empty for none
    // Rows joined by "|", cells by ";".
    QTest::addColumn<QString>("Rows");
    QTest::newRow("tabs from a spreadsheet, decimal points")
        << QByteArray("1\t60.5\n5\t85\n") << "\t" << "" << "1;60.5|5;85";
    // With the tab as separator the comma in 60,5 stays inside its cell. Cells are compared as
    // typed, so no decimal comma is turned into a point here. The header's cells come back joined
    // by a comma and a space.
    QTest::newRow("tabs with decimal commas and a header")
        << QByteArray("Hours\tAh\r\n1\t60,5\r\n20\t100\r\n") << "\t" << "Hours, Ah" << "1;60,5|20;100";
    // The quotes keep the comma of 7,25 from splitting the cell, and are themselves gone from the
    // result.
    QTest::newRow("CSV with decimal commas quoted")
        << QByteArray("h,Ah\n\"7,25\",\"100,04\"\n20,120\n") << "," << "h, Ah" << "7,25;100,04|20;120";
    QTest::newRow("semicolons, where the comma is the decimal mark")
        << QByteArray("5;85,5\n20;100\n") << ";" << "" << "5;85,5|20;100";
    // A run of spaces is one separator, and spaces at either end of a line make no empty cell.
    QTest::newRow("spaces between cells") << QByteArray("5   85\n 20 100 \n") << " " << "" << "5;85|20;100";
    QTest::newRow("blank lines and a lone carriage return end lines")
        << QByteArray("\n5\t85\r\r20\t100\n\n") << "\t" << "" << "5;85|20;100";
    QTest::newRow("trailing empty cells of a wider selection dropped")
        << QByteArray("5\t85\t\t\n20\t100\t\n") << "\t" << "" << "5;85|20;100";
    // The comma wins over the spaces round it: split at spaces, this line would give three cells.
    QTest::newRow("spaces round a cell trimmed") << QByteArray("5 , 85\n") << "," << "" << "5;85";
    QTest::newRow("a row of words after the first is kept, to be reported")
        << QByteArray("5\t85\nsee\tnotes\n") << "\t" << "" << "5;85|see;notes";
    QTest::newRow("a wider row kept whole") << QByteArray("5\t85\t17\n") << "\t" << "" << "5;85;17";
    // The raw text is "5""",85: the first quote opens the cell, the doubled one stands for a
    // single quote, and the last one closes it, which leaves 5" and 85.
    QTest::newRow("a doubled quote inside quotes is one") << QByteArray("\"5\"\"\",85\n") << "," << ""
                                                          << "5\";85";
    QTest::newRow("numbers with units are data, not a header")
        << QByteArray("20 h\t226 Ah\n10 h\t210 Ah\n") << "\t" << "" << "20 h;226 Ah|10 h;210 Ah";
    // Split at every space, 20 h 226 Ah would be four cells; a unit is joined to the number before
    // it, so the row has the two cells a rating needs.
    QTest::newRow("units between spaces stay with their numbers")
        << QByteArray("20 h 226 Ah\n10 hrs 210 ah\n") << " " << "" << "20 h;226 Ah|10 hrs;210 ah";
    // The five words stay as a row of five cells instead of vanishing as a header, so that
    // PlanPaste can quote the line when it refuses it.
    QTest::newRow("a sentence is no header") << QByteArray("hello world this is junk\n") << " " << ""
                                             << "hello;world;this;is;junk";
    QTest::newRow("a first row of zeros is data, to be reported")
        << QByteArray("0\t0\n20\t100\n") << "\t" << "" << "0;0|20;100";
}

// Flattens the parsed rows with the same two marks the expected text uses, so a missing, extra or
// wrongly split cell changes the string.
void TPastedTableTest::Cells()
{
    QFETCH(QByteArray, Text);
    QFETCH(QString, Separator);
    QFETCH(QString, Header);
    QFETCH(QString, Rows);
    const TPastedTable Table = ParsePastedTable(Text.toStdString());
    QCOMPARE(QString(QChar::fromLatin1(Table.Separator)), Separator);
    QCOMPARE(Table.HeaderSkipped, !Header.isEmpty());
    QCOMPARE(QString::fromStdString(Table.Header), Header);
    QStringList Got;
    for (const TPastedRow& Row : Table.Rows) {
        QStringList Cells;
        for (const std::string& Cell : Row.Cells)
            Cells << QString::fromStdString(Cell);
        Got << Cells.join(QLatin1Char(';'));
    }
    QCOMPARE(Got.join(QLatin1Char('|')), Rows);
}

void TPastedTableTest::Numbers_data()
{
    QTest::addColumn<QString>("Cell");
    // 0 is the hours column and 1 the Ah column; the column decides which units a cell may carry.
    QTest::addColumn<int>("Column");
    QTest::addColumn<QString>("Number"); // "-" for none
    QTest::newRow("a bare number") << "20" << 0 << "20";
    QTest::newRow("a decimal comma kept as typed") << "2,25" << 1 << "2,25";
    QTest::newRow("hours with h") << "20 h" << 0 << "20";
    QTest::newRow("hours with hrs, no space") << "20hrs" << 0 << "20";
    QTest::newRow("hours spelt out") << "5 Hours" << 0 << "5";
    QTest::newRow("ampere-hours") << "226 Ah" << 1 << "226";
    QTest::newRow("AH in capitals") << "226AH" << 1 << "226";
    // The number itself is good, but the unit belongs to the other column: the cell is refused
    // rather than stripped, so swapped columns don't pass as ratings.
    QTest::newRow("Ah in the hours column") << "226 Ah" << 0 << "-";
    QTest::newRow("h in the Ah column") << "20 h" << 1 << "-";
    QTest::newRow("a unit alone") << "h" << 0 << "-";
    QTest::newRow("a word") << "junk" << 1 << "-";
    // Zero gives no number even with the right unit, which is how a row of zeros kept by the
    // parser comes to be reported.
    QTest::newRow("zero") << "0 h" << 0 << "-";
}

void TPastedTableTest::Numbers()
{
    QFETCH(QString, Cell);
    QFETCH(int, Column);
    QFETCH(QString, Number);
    const std::optional<std::string> Read = PastedNumber(Cell.toStdString(), std::size_t(Column));
    // An empty optional is shown as "-", the mark the rows use for a cell that holds no usable
    // number.
    QCOMPARE(Read ? QString::fromStdString(*Read) : QStringLiteral("-"), Number);
}

void TPastedTableTest::Plan_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<int>("Rows");
    QTest::addColumn<int>("Filled");
    // Counted from 0, while the messages count rows from 1: a top of 1 is read back as row 2.
    QTest::addColumn<QList<int>>("Selection"); // top, left, bottom, right
    QTest::addColumn<QString>("Written");      // "*" for all the rows, else "row,column"; "-" when refused
    QTest::addColumn<QString>("Cells");        // rows by "|", cells by ";"
    QTest::addColumn<int>("RowsAfter");
    QTest::addColumn<QString>("Message");
    // A single chosen cell. Two columns pasted on it replace the whole table instead of being
    // written from that cell on.
    const QList<int> First = {0, 0, 0, 0};
    QTest::newRow("a whole table replaces the rows")
        << QByteArray("1\t60\n5\t85\n10\t92\n20\t100\n") << 6 << 6 << First << "*" << "1;60|5;85|10;92|20;100" << 4
        << "Pasted 4 ratings, replacing 6 rows (Ctrl+Z undoes).";
    // Nothing is filled, so the message has no "replacing" part, and the chosen Ah cell does not
    // matter. The table shrinks from 4 rows to the 2 pasted.
    QTest::newRow("into an empty table") << QByteArray("5\t85\n20\t100\n") << 4 << 0 << QList<int>{2, 1, 2, 1} << "*"
                                         << "5;85|20;100" << 2 << "Pasted 2 ratings (Ctrl+Z undoes).";
    QTest::newRow("numbers with their units are data")
        << QByteArray("20 h\t226 Ah\n10 h\t210 Ah\n") << 4 << 1 << First << "*" << "20;226|10;210" << 2
        << "Pasted 2 ratings, replacing 1 row (Ctrl+Z undoes).";
    QTest::newRow("units between spaces") << QByteArray("20 h 226 Ah\n10 hrs 210 Ah\n") << 4 << 0 << First << "*"
                                          << "20;226|10;210" << 2 << "Pasted 2 ratings (Ctrl+Z undoes).";
    QTest::newRow("a header of words is left out, and said")
        << QByteArray("hours\tAh\n20\t226\n10\t210\n") << 4 << 0 << First << "*" << "20;226|10;210" << 2
        << "Pasted 2 ratings (Ctrl+Z undoes). The header 'hours, Ah' was left out.";
    // Each line is judged by itself: the first fails on its count of cells, the second has two
    // cells and fails on the hours. The problems are joined with semicolons.
    QTest::newRow("prose refused, its lines named")
        << QByteArray("hello world this is junk\nmore junk") << 4 << 4 << First << "-" << "" << 0
        << "Nothing pasted: line 1, 'hello world this is junk', has 5 cells; a rating is two: hours and Ah; "
           "line 2: 'more' is not a number of hours.";
    QTest::newRow("a column into a chosen range of Ah cells")
        << QByteArray("7\n8\n9\n") << 4 << 4 << QList<int>{1, 1, 3, 1} << "1,1" << "7|8|9" << 4
        << "Pasted 3 values of Ah into rows 2 to 4 (Ctrl+Z undoes).";
    // The range starts at index 3, the last of 4 rows, and two rows are written at 3 and 4, so the
    // table grows to 5.
    QTest::newRow("two columns into a range, rows added") << QByteArray("5\t85\n20\t100\n") << 4 << 4
                                                          << QList<int>{3, 0, 4, 1} << "3,0" << "5;85|20;100" << 5
                                                          << "Pasted 2 ratings into rows 4 to 5 (Ctrl+Z undoes).";
    QTest::newRow("one value into the chosen cell") << QByteArray("42") << 4 << 4 << QList<int>{2, 1, 2, 1} << "2,1"
                                                    << "42" << 4 << "Pasted 1 value of Ah into row 3 (Ctrl+Z undoes).";
    QTest::newRow("one word into a cell refused") << QByteArray("hello") << 4 << 4 << QList<int>{2, 1, 2, 1} << "-"
                                                  << "" << 0 << "Nothing pasted: line 1: 'hello' is not a number of Ah.";
    QTest::newRow("two columns from the Ah column") << QByteArray("5\t85\n") << 4 << 4 << QList<int>{0, 1, 1, 1} << "-"
                                                    << "" << 0
                                                    << "Nothing pasted: a table of hours and Ah needs both columns: "
                                                       "choose an hours cell.";
    QTest::newRow("the residual column") << QByteArray("5\n") << 4 << 4 << QList<int>{0, 2, 0, 2} << "-" << "" << 0
                                         << "Nothing pasted: the residuals take no paste: choose an hours or an Ah "
                                            "cell.";
    // 5,85,5 splits into three cells. The good second line is not pasted either: one bad line
    // refuses the whole paste.
    QTest::newRow("an unquoted decimal comma in CSV") << QByteArray("5,85,5\n20,100\n") << 4 << 0 << First << "-" << ""
                                                      << 0
                                                      << "Nothing pasted: line 1, '5,85,5', has 3 cells; a rating is "
                                                         "two: hours and Ah.";
    QTest::newRow("a short row, on the line it stands on")
        << QByteArray("Hours\tAh\n5\t85\n\n20\n") << 4 << 0 << First << "-" << "" << 0
        << "Nothing pasted: line 4, '20', has 1 cell where line 2 has 2.";
    // Ten bad lines: three are quoted and the message ends with the other 7 as a count, which
    // keeps it short.
    QTest::newRow("many bad lines: three named, the rest counted")
        << QByteArray("1\tx\n2\tx\n3\tx\n4\tx\n5\tx\n6\tx\n7\tx\n8\tx\n9\tx\n10\tx\n") << 4 << 4 << First << "-" << ""
        << 0
        << "Nothing pasted: line 1: 'x' is not a number of Ah; line 2: 'x' is not a number of Ah; line 3: 'x' is "
           "not a number of Ah; and 7 more.";
    QTest::newRow("a negative capacity is called negative, with its range")
        << QByteArray("20\t-200\n") << 4 << 4 << First << "-" << "" << 0
        << "Nothing pasted: line 1: '-200' is negative: capacities from 0.000001 to 1000000 Ah.";
    QTest::newRow("a line too long to read") << QByteArray(5000, 'x') << 4 << 4 << First << "-" << "" << 0
                                             << "Nothing pasted: line 1 is longer than 4096 characters.";
    // With no row of data under it, the first line is not taken as a header but judged as data.
    QTest::newRow("a header and nothing else: a row of words")
        << QByteArray("hours\tAh\n") << 4 << 4 << First << "-" << "" << 0
        << "Nothing pasted: line 1: 'hours' is not a number of hours.";
    QTest::newRow("an empty clipboard") << QByteArray("\n \n") << 4 << 4 << First << "-" << "" << 0
                                        << "Nothing pasted: the clipboard holds no table of hours and Ah.";
    // Both cells carry the wrong unit, yet only the first bad cell of the line is named.
    QTest::newRow("the units of the other column") << QByteArray("20 Ah\t100 h\n") << 4 << 4 << First << "-" << ""
                                                   << 0 << "Nothing pasted: line 1: '20 Ah' is not a number of hours.";
}

void TPastedTableTest::Plan()
{
    QFETCH(QByteArray, Text);
    QFETCH(int, Rows);
    QFETCH(int, Filled);
    QFETCH(QList<int>, Selection);
    QFETCH(QString, Written);
    QFETCH(QString, Cells);
    QFETCH(int, RowsAfter);
    QFETCH(QString, Message);
    const TTableSelection Chosen{std::size_t(Selection[0]), std::size_t(Selection[1]), std::size_t(Selection[2]),
                                 std::size_t(Selection[3])};
    const TPastePlan P = PlanPaste(Text.toStdString(), std::size_t(Rows), std::size_t(Filled), Chosen);
    QCOMPARE(QString::fromStdString(P.Message), Message);
    QCOMPARE(P.Refused, Written == QLatin1String("-"));
    // A refused plan is checked for its message alone, so the empty cells and the 0 rows given in
    // the refused rows above are fillers.
    if (P.Refused)
        return;
    QCOMPARE(P.ReplaceAll, Written == QLatin1String("*"));
    // Top and Left mean something only when the plan writes into a range; a plan that replaces the
    // table is marked "*" instead.
    if (!P.ReplaceAll)
        QCOMPARE(QString::number(P.Top) + QLatin1Char(',') + QString::number(P.Left), Written);
    QStringList Got;
    for (const std::vector<std::string>& Row : P.Cells) {
        QStringList Each;
        for (const std::string& Cell : Row)
            Each << QString::fromStdString(Cell);
        Got << Each.join(QLatin1Char(';'));
    }
    QCOMPARE(Got.join(QLatin1Char('|')), Cells);
    QCOMPARE(P.RowsAfter, std::size_t(RowsAfter));
}

// Runs the tests under a core application, with no window system needed.
QTEST_GUILESS_MAIN(TPastedTableTest)
#include "tst_pastedtable.moc"
