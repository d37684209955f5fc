// The pieces of the --csv mode on their own: one row's conversion, the
// strict record reader however its input is cut, and the header guess.

#include <QtTest>

#include "CsvRecords.h"
#include "CsvRow.h"
#include "Platform/Locale.h"

#include <string>
#include <vector>

using namespace Voltmere;

namespace {

// Hands the input over in pieces of a fixed size, as a pipe might.
struct TPieces {
    QByteArray Data;
    int Size = 1;
    int At = 0;
};

// Returns 0 once At has reached the end of Data, and that tells the reader its input is over. Six
// bytes in pieces of three arrive as 3, 3, 0.
long ReadPieces(void* Context, char* Buffer, std::size_t Size)
{
    auto* Pieces = static_cast<TPieces*>(Context);
    const int Left = Pieces->Data.size() - Pieces->At;
    // The smallest of the three keeps the copy inside both Data and the caller's buffer. A piece
    // size of 1 << 20 therefore means as much as the buffer takes.
    const int Count = std::min<int>({Left, Pieces->Size, static_cast<int>(Size)});
    std::memcpy(Buffer, Pieces->Data.constData() + Pieces->At, static_cast<std::size_t>(Count));
    Pieces->At += Count;
    return Count;
}

// Each record as "line:field|field|...", with "!fault field" for a fault.
QStringList Records(const QByteArray& Input, int PieceSize)
{
    // The reader is given a pointer to Pieces, so Pieces is declared first and outlives it.
    TPieces Pieces{Input, PieceSize, 0};
    TCsvReader Reader(ReadPieces, &Pieces);
    TCsvRecord Record;
    QStringList Out;
    while (Reader.Next(Record)) {
        QStringList Fields;
        // Fields are views, so their text is copied here and does not depend on what the next call
        // of Next does to the characters behind them.
        for (const std::string_view Field : Record.Fields)
            Fields << QString::fromUtf8(Field.data(), static_cast<int>(Field.size()));
        QString Text = QString::number(Record.Line) + ":" + Fields.join('|');
        // FaultField counts from 1. The fields before the faulty one are still listed, so a fault
        // in the second field of 1,"2"x,3 gives "1:1", the fault's number and 2.
        if (Record.Fault != TCsvFault::None)
            Text += "!" + QString::number(static_cast<int>(Record.Fault)) + " " + QString::number(Record.FaultField);
        if (Record.BlankLine)
            Text += "(blank)";
        Out << Text;
    }
    return Out;
}

// The record's fields are views into Storage, so the caller must keep Storage alive and unchanged
// while it uses the record. All strings are stored before the first view is taken, because a
// growing vector moves its strings and would leave earlier views dangling.
TCsvRecord MakeRecord(const QStringList& Fields, std::vector<std::string>& Storage)
{
    Storage.clear();
    for (const QString& Field : Fields)
        Storage.push_back(Field.toStdString());
    TCsvRecord Record;
    for (const std::string& Field : Storage)
        Record.Fields.emplace_back(Field);
    Record.Line = 7;
    // One empty field is a blank line, four empty fields are not: the first converts to a bare
    // line break, the second to six commas.
    Record.BlankLine = Storage.size() == 1 && Storage[0].empty();
    return Record;
}

} // namespace

class TCsvRowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test. The expected lines are written with a decimal
    // point, while a comma in the input is still understood.
    void initTestCase() { SetDecimalSeparator('.'); }
    void ConvertsOneRow_data();
    void ConvertsOneRow();
    void ReadsRecordsInAnyPieces_data();
    void ReadsRecordsInAnyPieces();
    void GuessesTheHeader_data();
    void GuessesTheHeader();
};

void TCsvRowTest::ConvertsOneRow_data()
{
    QTest::addColumn<QStringList>("Fields");
    QTest::addColumn<bool>("Header");
    QTest::addColumn<QByteArray>("Line");
    QTest::addColumn<bool>("Failed");

    // I1 = 100 / 5 = 20 and I2 = 120 / 20 = 6, so n = (log 20 - log 5) / (log 20 - log 6) = 1.151.
    QTest::newRow("the worked example") << QStringList{"5", "100", "20", "120"} << false
                                        << QByteArray("5,100,20,120,20,6,1.15\n") << false;
    // A time of 0 is raised to 0.1, a sign is dropped, 250 is lowered to 200 and 12345 to 9999.9.
    // I2 is then 9999.9 / 200 = 49.9995, shown as 50.
    QTest::newRow("values normalised as the fields are") << QStringList{"0", "-80", "250", " 1 2 3 4 5 "} << false
                                                         << QByteArray("0.1,80,200,9999.9,800,50,2.74\n") << false;
    QTest::newRow("decimal commas, two decimals rounded away") << QStringList{"7,25", "100,04", "20", "120,0"} << false
                                                               << QByteArray("7.3,100,20,120,13.7,6,1.22\n") << false;
    QTest::newRow("columns after the fourth stay, quoted as needed")
        << QStringList{"5", "100", "20", "120", "note, with comma", ""} << false
        << QByteArray("5,100,20,120,20,6,1.15,\"note, with comma\",\n") << false;
    QTest::newRow("a header gets the three names after the fourth column")
        << QStringList{"t1", "C1", "t2", "C2", "note"} << true << QByteArray("t1,C1,t2,C2,I1,I2,n,note\n") << false;
    QTest::newRow("a short header is padded") << QStringList{"Hours", "Ah"} << true << QByteArray("Hours,Ah,,,I1,I2,n\n")
                                             << false;
    QTest::newRow("an empty line stays empty") << QStringList{""} << false << QByteArray("\n") << false;
    QTest::newRow("a spreadsheet's empty row") << QStringList{"", "", "", ""} << false << QByteArray(",,,,,,\n") << false;
    // A trailing empty field is not counted as a value, yet its column stays, so the message still
    // lands in the n column.
    QTest::newRow("too few values name their line") << QStringList{"5", "100", "20", ""} << false
                                                    << QByteArray("5,100,20,,,,Expected 4 values but found 3 (line 7)\n")
                                                    << true;
    QTest::newRow("an empty value") << QStringList{"5", "", "20", "120", "x"} << false
                                    << QByteArray("5,,20,120,,,C1 is empty,x\n") << true;
    // C1 = 0 gives I1 = 0, which has no logarithm. The currents were already known, so the message
    // replaces n alone.
    QTest::newRow("a failing exponent keeps the currents") << QStringList{"5", "0", "20", "120"} << false
                                                           << QByteArray("5,0,20,120,0,6,Floating point division by zero.\n")
                                                           << true;
    QTest::newRow("equal currents over equal times") << QStringList{"10", "100", "10", "100"} << false
                                                     << QByteArray("10,100,10,100,10,10,Invalid floating point operation.\n")
                                                     << true;
    // The last field keeps its comma because it was not normalised, and so it has to be quoted on
    // the way out.
    QTest::newRow("a failed normalisation leaves the rest as read")
        << QStringList{"5", "1000000000000000000", "20", "1,5"} << false
        << QByteArray("5,1000000000000000000,20,\"1,5\",,,Invalid floating point operation.\n") << true;
    // The numerator is log 1 = 0 and the denominator log 10 - log 12 is negative. Plain floating
    // point division would give -0.00.
    QTest::newRow("equal times give zero, never minus zero") << QStringList{"10", "100", "10", "120"} << false
                                                            << QByteArray("10,100,10,120,10,12,0.00\n") << false;
}

void TCsvRowTest::ConvertsOneRow()
{
    QFETCH(QStringList, Fields);
    QFETCH(bool, Header);
    QFETCH(QByteArray, Line);
    QFETCH(bool, Failed);
    std::vector<std::string> Storage;
    const TCsvRecord Record = MakeRecord(Fields, Storage);
    // Text already in Out shows that ConvertRecord appends and leaves what earlier rows wrote.
    std::string Out = "before\n";
    QCOMPARE(ConvertRecord(Record, Header ? TRowRole::Header : TRowRole::Data, Out), Failed);
    QCOMPARE(QByteArray::fromStdString(Out), "before\n" + Line);
}

void TCsvRowTest::ReadsRecordsInAnyPieces_data()
{
    QTest::addColumn<QByteArray>("Input");
    QTest::addColumn<QStringList>("Expected");

    // Taken from the enumeration, so that renumbering the faults does not break the expected
    // strings.
    const QString After = QString::number(static_cast<int>(TCsvFault::TextAfterQuote));
    const QString Inside = QString::number(static_cast<int>(TCsvFault::QuoteInField));
    const QString Open = QString::number(static_cast<int>(TCsvFault::QuoteOpenAtEnd));
    QTest::newRow("plain lines, CRLF, no final break")
        << QByteArray("a,b\r\n1,2\n3") << QStringList{"1:a|b", "2:1|2", "3:3"};
    QTest::newRow("blank lines are records") << QByteArray("1\n\n\n2\n")
                                             << QStringList{"1:1", "2:(blank)", "3:(blank)", "4:2"};
    QTest::newRow("quotes, doubled quotes, spaces around them")
        << QByteArray("\"a,b\", \"c\"\"d\" ,e\n") << QStringList{"1:a,b|c\"d|e"};
    QTest::newRow("a line break inside quotes counts as a line")
        << QByteArray("\"x\ny\",1\n2\n") << QStringList{"1:x\ny|1", "3:2"};
    QTest::newRow("text after a closing quote costs its line only")
        << QByteArray("1,\"2\"x,3\n4\n") << QStringList{"1:1!" + After + " 2", "2:4"};
    QTest::newRow("a quote inside a plain field") << QByteArray("1,a\"b\n2\n")
                                                  << QStringList{"1:1!" + Inside + " 2", "2:2"};
    QTest::newRow("an open quote at the end gives the lines after it back")
        << QByteArray("1,\"2\n3\n4") << QStringList{"1:1!" + Open + " 2", "2:3", "3:4"};
    QTest::newRow("an empty quoted field is no blank line") << QByteArray("\"\"\n") << QStringList{"1:"};
    QTest::newRow("an empty input has no record") << QByteArray() << QStringList{};
}

void TCsvRowTest::ReadsRecordsInAnyPieces()
{
    QFETCH(QByteArray, Input);
    QFETCH(QStringList, Expected);
    // Pieces of one byte cut between CR and LF and between the two halves of a doubled quote,
    // where a reader has to carry its state over to the next read.
    for (const int Size : {1, 2, 3, 7, 1 << 20})
        QCOMPARE(Records(Input, Size), Expected);
}

void TCsvRowTest::GuessesTheHeader_data()
{
    QTest::addColumn<QString>("Field");
    QTest::addColumn<bool>("Plain");
    QTest::newRow("digits") << "120" << true;
    // Spaces are allowed after the sign too, and a comma counts as a decimal mark.
    QTest::newRow("a sign and spaces around") << " - 5,5 " << true;
    QTest::newRow("a lone decimal mark has no digit") << "." << false;
    QTest::newRow("an exponent letter") << "1e1" << false;
    QTest::newRow("a unit") << "5 h" << false;
    QTest::newRow("two marks") << "1.2.3" << false;
    QTest::newRow("a column name") << "t1" << false;
    QTest::newRow("empty") << "" << false;
}

void TCsvRowTest::GuessesTheHeader()
{
    QFETCH(QString, Field);
    QFETCH(bool, Plain);
    QCOMPARE(IsPlainNumber(Field.toStdString()), Plain);
}

QTEST_GUILESS_MAIN(TCsvRowTest)
#include "tst_csvrow.moc"
