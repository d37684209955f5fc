// A datasheet read from "hours,Ah" rows: every rating or a refusal naming
// each bad row by its line.

#include <QtTest>

#include "Common/Tables/RatingsTable.h"
#include "Common/Law/Law.h"
#include "Common/Text/Quantity.h"

using namespace Voltmere;

namespace {

// "20:226 10:214", the ratings as read.
QString RatingsText(const TRatingsTableReader& Reader)
{
    // The ratings are joined in the order the reader holds them, so comparing this one string
    // checks their order and count along with their values.
    QStringList Parts;
    for (const TRating& R : Reader.Ratings())
        Parts << QString::fromStdString(SignificantText(R.Hours) + ":" + SignificantText(R.Capacity));
    return Parts.join(QLatin1Char(' '));
}

// The text comes back whole, each problem ending in a line break, which is why the expected
// strings below end in one too.
QString ProblemsText(const TRatingsTableReader& Reader)
{
    return QString::fromStdString(Reader.ProblemLines());
}

} // namespace

class TRatingsTableTest : public QObject {
    Q_OBJECT

private slots:
    void Reads_data();
    void Reads();
    void TellsTheHeader_data();
    void TellsTheHeader();
    void ReadsInPiecesOfAnySize();
    void KeepsMemoryBounded();
    void StopsAtTheThousandthBadRow();
};

void TRatingsTableTest::Reads_data()
{
    // Each row gives the raw bytes, the ratings expected and the problems expected. Reads() leaves
    // the ratings uncompared where a row expects problems and gives no ratings.
    QTest::addColumn<QByteArray>("Table");
    QTest::addColumn<QString>("Ratings");
    QTest::addColumn<QString>("Problems");
    QTest::newRow("the AGM datasheet with a header")
        << QByteArray("hours,Ah\n20,226\n10,214\n5,180\n1,127.7\n") << "20:226 10:214 5:180 1:127.7" << "";
    QTest::newRow("no header, no last line break") << QByteArray("5,100\n20,120") << "5:100 20:120" << "";
    // The row holding a lone tab counts as blank, and the byte order mark must not become part of
    // the first cell.
    QTest::newRow("CRLF, blank rows, spaces and a byte order mark")
        << QByteArray("\xEF\xBB\xBFHours , Capacity (Ah)\r\n\r\n 5 , 100 \r\n\t\r\n20,120\r\n") << "5:100 20:120" << "";
    // A semicolon in the row makes it the separator and frees the comma to be the decimal sign:
    // "2,25;180" is 2.25 h and 180 Ah.
    QTest::newRow("semicolons with decimal commas") << QByteArray("h;Ah\n2,25;180\n20;226,5\n") << "2.25:180 20:226.5"
                                                     << "";
    QTest::newRow("quoted decimal commas") << QByteArray("\"2,25\",\"180\"\n20,\"226,5\"\n") << "2.25:180 20:226.5"
                                            << "";
    QTest::newRow("each bad row named by its line")
        << QByteArray("hours,Ah\n20,226\n10,0\nx,214\n5\n1,127.7,9\n-1,y\n2,50\n") << ""
        << "line 3: capacity '0' is not a number above zero\n"
           "line 4: hours 'x' is not a number above zero\n"
           "line 5: expected two fields, hours and Ah, but got 1\n"
           "line 6: expected two fields, hours and Ah, but got 3\n"
           "line 7: hours '-1' is negative: times from 0.001 to 100000 h; capacity 'y' is not a number above zero\n";
    QTest::newRow("a header only on the first row") << QByteArray("5,100\nhours,Ah\n20,120\n") << ""
                                                     << "line 2: hours 'hours' is not a number above zero; "
                                                        "capacity 'Ah' is not a number above zero\n";
    QTest::newRow("a first row half text is no header") << QByteArray("hours,100\n20,120\n") << ""
                                                         << "line 1: hours 'hours' is not a number above zero\n";
    // With no semicolon, tab or quotes the comma can only separate, so "2,25,180" is three fields,
    // not 2.25 and 180.
    QTest::newRow("a decimal comma without a semicolon splits the row") << QByteArray("2,25,180\n20,226\n") << ""
        << "line 1: expected two fields, hours and Ah, but got 3\n";
    QTest::newRow("a quote left open") << QByteArray("\"5,100\n20,120\n") << ""
                                        << "line 1: a quote that does not close\n";
    QTest::newRow("text after a closing quote") << QByteArray("\"5\"x,100\n20,120\n") << ""
                                                 << "line 1: text after a closing quote\n";
    // The length of 14 is needed because a QByteArray made from a bare literal ends at the first
    // NUL. The octal escape takes three digits at most, so the "0" after it is a character of its
    // own and the message shows it after \x00.
    QTest::newRow("a NUL byte in a value, named whole") << QByteArray("5,100\n20,12\0000\n", 14) << ""
        << "line 2: capacity '12\\x000' is not a number above zero\n";
    QTest::newRow("a terminal's escapes in a value, escaped")
        << QByteArray("5,100\n20,\x1b]0;pwned\x07\x1b[2J\n") << ""
        << "line 2: hours '20,\\x1b]0' is not a number above zero; capacity 'pwned\\x07\\x1b[2J' is not a number "
           "above zero\n";
    // Units are converted to the column's own: 30 min is 0.5 h and 500 mAh is 0.5 Ah.
    QTest::newRow("values with their column's unit") << QByteArray("20 h,226 Ah\n10h,214Ah\n30 min,500 mAh\n")
                                                     << "20:226 10:214 0.5:0.5" << "";
    QTest::newRow("a row with its units is no header")
        << QByteArray("20 h,226 Ah\n10,214\n5,180\n1,127.7\n") << "20:226 10:214 5:180 1:127.7" << "";
    QTest::newRow("tabs between the cells, as a spreadsheet copies them")
        << QByteArray("Hours\tAh\n2,25\t180\n\"20\"\t 226 \n") << "2.25:180 20:226" << "";
    QTest::newRow("a value out of range, with the range")
        << QByteArray("20,226\n200000,214\n") << ""
        << "line 2: hours '200000' is out of range: times from 0.001 to 100000 h\n";
    // Each value passes by itself, and only their quotient is refused: 0.000001 Ah over 100000 h
    // is 1e-11 A, far below the least current of 0.000001 A.
    QTest::newRow("a rating whose current no battery draws")
        << QByteArray("20,226\n100000,0.000001\n") << ""
        << "line 2: the current C / H is less than 0.001 µA, out of range: currents from 0.000001 to 100000 A\n";
    // Neither cell is a usable rating, yet the row must be reported, since skipping it as a header
    // would hide bad data.
    QTest::newRow("a first row of zeros with units is bad data, no header")
        << QByteArray("0 h,0 Ah\n20,226\n") << ""
        << "line 1: hours '0 h' is not a number above zero; capacity '0 Ah' is not a number above zero\n";
    // Both columns are filled here, so the one rating must still be held although the reader
    // reports failure.
    QTest::newRow("one rating is not enough") << QByteArray("hours,Ah\n20,226\n") << "20:226"
                                               << "the table holds 1 rating; a fit needs two at least\n";
    QTest::newRow("an empty table") << QByteArray("") << "" << "the table holds 0 ratings; a fit needs two at least\n";
    QTest::newRow("a row beyond the length kept")
        << QByteArray("5,100\n") + QByteArray(5000, '1') + QByteArray(",2\n20,120\n") << ""
        << "line 2: longer than 4096 characters\n";
}

void TRatingsTableTest::Reads()
{
    QFETCH(QByteArray, Table);
    QFETCH(QString, Ratings);
    QFETCH(QString, Problems);
    // The view is built with its size, so a NUL inside the table does not cut it short.
    const TRatingsTableReader Reader = ReadRatingsTable(std::string_view(Table.constData(), Table.size()));
    QCOMPARE(ProblemsText(Reader), Problems);
    if (Problems.isEmpty() || !Ratings.isEmpty())
        QCOMPARE(RatingsText(Reader), Ratings);
    // Failed() has to agree with the texts: true exactly when a problem is expected.
    QCOMPARE(Reader.Failed(), !Problems.isEmpty());
}

// A header row is skipped and told, with its line and its text.
void TRatingsTableTest::TellsTheHeader_data()
{
    QTest::addColumn<QByteArray>("Table");
    QTest::addColumn<int>("Line");
    QTest::addColumn<QString>("Header");
    QTest::newRow("words on the first row") << QByteArray("hours,Ah\n20,226\n10,214\n") << 1 << "hours,Ah";
    QTest::newRow("after blank rows, with a CR") << QByteArray("\n \nHours;Ah\r\n20;226\n10;214\n") << 3 << "Hours;Ah";
    QTest::newRow("none") << QByteArray("20,226\n10,214\n") << 0 << "";
}

void TRatingsTableTest::TellsTheHeader()
{
    QFETCH(QByteArray, Table);
    QFETCH(int, Line);
    QFETCH(QString, Header);
    const TRatingsTableReader Reader = ReadRatingsTable(std::string_view(Table.constData(), Table.size()));
    QVERIFY(!Reader.Failed());
    QCOMPARE(Reader.HeaderLine(), std::size_t(Line));
    QCOMPARE(QString::fromStdString(Reader.HeaderText()), Header);
}

void TRatingsTableTest::ReadsInPiecesOfAnySize()
{
    // The last row has no line break, so its rating can only be complete once Finish() is called.
    const std::string Table = "\xEF\xBB\xBFhours,Ah\r\n20,226\r\n10,214\r\n5,180\r\n1,127.7";
    // Sizes from one byte up to the whole table put cuts inside the byte order mark, between CR
    // and LF and within numbers.
    for (std::size_t Size = 1; Size <= Table.size(); ++Size) {
        TRatingsTableReader Reader;
        for (std::size_t At = 0; At < Table.size(); At += Size)
            Reader.Feed(std::string_view(Table).substr(At, Size));
        Reader.Finish();
        QVERIFY2(!Reader.Failed(), qPrintable(ProblemsText(Reader)));
        QCOMPARE(RatingsText(Reader), QStringLiteral("20:226 10:214 5:180 1:127.7"));
    }
}

void TRatingsTableTest::KeepsMemoryBounded()
{
    // Every row bad, short of where reading stops: all are counted, the
    // first ones kept as texts.
    TRatingsTableReader Bad;
    // One row fewer than the 1,000 bad rows that stop the reader, so the count is not cut short by
    // stopping.
    for (int I = 0; I < 999; ++I)
        Bad.Feed("x,1\n");
    Bad.Finish();
    QCOMPARE(Bad.ProblemCount(), std::size_t(999));
    QCOMPARE(Bad.Problems().size(), TRatingsTableReader::MaxProblems);
    // With 100 texts kept out of 999 problems, the closing line must tell of 899 more.
    QVERIFY(ProblemsText(Bad).endsWith(QStringLiteral("line 100: hours 'x' is not a number above zero\nand 899 more\n")));

    // Ratings beyond the most a table holds are refused, not kept.
    TRatingsTableReader Many;
    for (std::size_t I = 0; I <= TRatingsTableReader::MaxRatings + 5; ++I)
        Many.Feed("1,1\n");
    Many.Finish();
    QCOMPARE(Many.Ratings().size(), TRatingsTableReader::MaxRatings);
    QCOMPARE(ProblemsText(Many), QStringLiteral("line 100001: more than 100,000 ratings\n"));
    QVERIFY(Many.Stopped());

    // A row with no line break at all does not grow without end.
    TRatingsTableReader Endless;
    // 64 pieces of 65536 digits make a single row of 4 MiB, of which the reader may complain once.
    const std::string Piece(1 << 16, '7');
    for (int I = 0; I < 64; ++I)
        Endless.Feed(Piece);
    // The first line break ends the overlong row, and the two rows after it must read as usual.
    Endless.Feed(",1\n5,100\n20,120\n");
    Endless.Finish();
    QCOMPARE(ProblemsText(Endless), QStringLiteral("line 1: longer than 4096 characters\n"));
}

// A file of nothing but bad rows is not read to its end: at the 1,000th
// the reader stops and says where, and what it is fed after is not read.
void TRatingsTableTest::StopsAtTheThousandthBadRow()
{
    TRatingsTableReader Bad;
    Bad.Feed("20,226\n");
    std::size_t Fed = 0;
    // The limit of 5000 ends the loop should the reader never stop, so the test fails at the
    // comparison below rather than hanging.
    while (!Bad.Stopped() && Fed < 5000) {
        Bad.Feed("x,1\n");
        ++Fed;
    }
    QCOMPARE(Fed, std::size_t(1000));
    Bad.Feed("y,2\n");
    Bad.Finish();
    QCOMPARE(Bad.ProblemCount(), TRatingsTableReader::MaxBadRows);
    QVERIFY(ProblemsText(Bad).endsWith(
        QStringLiteral("and 900 more\nstopped reading after 1,000 bad rows, at line 1001\n")));
    // Stopping does not discard the rating read before the bad rows.
    QCOMPARE(Bad.Ratings().size(), std::size_t(1));

    // 999 bad rows are all read, and the good rows after them too.
    TRatingsTableReader Fewer;
    for (int I = 0; I < 999; ++I)
        Fewer.Feed("x,1\n");
    Fewer.Feed("20,226\n10,214\n");
    Fewer.Finish();
    QVERIFY(!Fewer.Stopped());
    QCOMPARE(Fewer.Ratings().size(), std::size_t(2));
    QVERIFY(ProblemsText(Fewer).endsWith(QStringLiteral("and 899 more\n")));
}

QTEST_GUILESS_MAIN(TRatingsTableTest)
#include "tst_ratingstable.moc"
