// A table pasted into the datasheet page: the cells a spreadsheet or a CSV
// text puts on the clipboard, the header left out, every other row kept.

#include <QtTest>

#include "Common/Tables/PastedTable.h"

using namespace Voltmere;

class TPastedTableTest : public QObject {
    Q_OBJECT

private slots:
    void Cells_data();
    void Cells();
    void RowProblems_data();
    void RowProblems();
};

void TPastedTableTest::Cells_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QString>("Separator");
    QTest::addColumn<bool>("Header");
    // Rows joined by "|", cells by ";".
    QTest::addColumn<QString>("Rows");
    QTest::newRow("tabs from a spreadsheet, decimal points")
        << QByteArray("1\t60.5\n5\t85\n") << "\t" << false << "1;60.5|5;85";
    QTest::newRow("tabs with decimal commas and a header")
        << QByteArray("Hours\tAh\r\n1\t60,5\r\n20\t100\r\n") << "\t" << true << "1;60,5|20;100";
    QTest::newRow("CSV with decimal commas quoted")
        << QByteArray("h,Ah\n\"7,25\",\"100,04\"\n20,120\n") << "," << true << "7,25;100,04|20;120";
    QTest::newRow("semicolons, where the comma is the decimal mark")
        << QByteArray("5;85,5\n20;100\n") << ";" << false << "5;85,5|20;100";
    QTest::newRow("spaces between cells") << QByteArray("5   85\n 20 100 \n") << " " << false << "5;85|20;100";
    QTest::newRow("blank lines and a lone carriage return end lines")
        << QByteArray("\n5\t85\r\r20\t100\n\n") << "\t" << false << "5;85|20;100";
    QTest::newRow("trailing empty cells of a wider selection dropped")
        << QByteArray("5\t85\t\t\n20\t100\t\n") << "\t" << false << "5;85|20;100";
    QTest::newRow("spaces round a cell trimmed") << QByteArray("5 , 85\n") << "," << false << "5;85";
    QTest::newRow("a row of words after the first is kept, to be reported")
        << QByteArray("5\t85\nsee\tnotes\n") << "\t" << false << "5;85|see;notes";
    QTest::newRow("a wider row kept whole") << QByteArray("5\t85\t17\n") << "\t" << false << "5;85;17";
    QTest::newRow("a doubled quote inside quotes is one") << QByteArray("\"5\"\"\",85\n") << "," << false
                                                          << "5\";85";
    QTest::newRow("a first row with units is data, not a header")
        << QByteArray("20 h\t226 Ah\n10 h\t214 Ah\n") << "\t" << false << "20 h;226 Ah|10 h;214 Ah";
    QTest::newRow("a first row of zeros is data, to be reported")
        << QByteArray("0\t0\n20\t100\n") << "\t" << false << "0;0|20;100";
}

void TPastedTableTest::Cells()
{
    QFETCH(QByteArray, Text);
    QFETCH(QString, Separator);
    QFETCH(bool, Header);
    QFETCH(QString, Rows);
    const TPastedTable Table = ParsePastedTable(Text.toStdString());
    QCOMPARE(QString(QChar::fromLatin1(Table.Separator)), Separator);
    QCOMPARE(Table.HeaderSkipped, Header);
    QStringList Got;
    for (const TPastedRow& Row : Table.Rows) {
        QStringList Cells;
        for (const std::string& Cell : Row.Cells)
            Cells << QString::fromStdString(Cell);
        Got << Cells.join(QLatin1Char(';'));
    }
    QCOMPARE(Got.join(QLatin1Char('|')), Rows);
}

void TPastedTableTest::RowProblems_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QString>("Problems"); // joined by "|", empty for none
    QTest::newRow("two cells each: none") << QByteArray("5\t85\n20\t100") << "";
    QTest::newRow("an unquoted decimal comma in CSV splits a cell")
        << QByteArray("5,85,5\n20,100\n") << "line 1 has 3 cells; a rating is two: hours and Ah";
    QTest::newRow("one cell, on the line it stands on")
        << QByteArray("Hours\tAh\n5\t85\n\n20\n") << "line 4 has 1 cell; a rating is two: hours and Ah";
}

void TPastedTableTest::RowProblems()
{
    QFETCH(QByteArray, Text);
    QFETCH(QString, Problems);
    QStringList Got;
    for (const TPastedRow& Row : ParsePastedTable(Text.toStdString()).Rows)
        if (const std::string Problem = PastedRowProblem(Row); !Problem.empty())
            Got << QString::fromStdString(Problem);
    QCOMPARE(Got.join(QLatin1Char('|')), Problems);
}

QTEST_GUILESS_MAIN(TPastedTableTest)
#include "tst_pastedtable.moc"
