// Leaving an input field: the text is cleaned, rounded, clamped and written
// back in canonical form, and a time field names its rating.

#include <QtTest>

#include "Common/Calculator/Fields.h"
#include "Platform/Failure.h"
#include "SeparatorScope.h"

using namespace Voltmere;

namespace {

// Rows store the kind as int(Time) or int(Capacity) because the "Kind" column is declared as int,
// and QtTest aborts when a cell's type differs from its column's.
enum TFieldKind { Time, Capacity };

// Picks the routine by kind. Whatever is not Time goes to the capacity routine, so a third kind
// would need its own branch here.
std::string Normalise(int Kind, const QString& Text)
{
    const std::string Bytes = Text.toStdString();
    return Kind == Time ? NormaliseTime(Bytes) : NormaliseCapacity(Bytes);
}

} // namespace

// QtTest runs each test slot once per row of the slot with the same name plus "_data". The pairing
// goes by name alone, so both must be renamed together.
class TFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void Normalises_data();
    void Normalises();
    void CanonicalTextMapsOntoItself_data();
    void CanonicalTextMapsOntoItself();
    void RefusesWhatDoesNotFit_data();
    void RefusesWhatDoesNotFit();
    void CommaSeparatorSystem_data();
    void CommaSeparatorSystem();
    void FieldToFloatReadsOwnAndTypedTexts_data();
    void FieldToFloatReadsOwnAndTypedTexts();
};

void TFieldsTest::Normalises_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("After");
    QTest::addColumn<QString>("Caption");
    QTest::newRow("whole hours") << int(Time) << "5" << "5" << "C5 rating :";
    QTest::newRow("trailing .0 dropped") << int(Time) << "20.0" << "20" << "C20 rating :";
    QTest::newRow("zero hours clamps to the minimum") << int(Time) << "0" << "0.1" << "C0.1 rating :";
    QTest::newRow("too many hours clamp to the maximum") << int(Time) << "250" << "200" << "C200 rating :";
    // The comma is taken as a mark although the test sets '.' as separator. 7.25 is exact in
    // binary, so 7.3 shows that a half goes up; rounding halves to even would give 7.2.
    QTest::newRow("decimal comma, rounded away") << int(Time) << "7,25" << "7.3" << "C7.3 rating :";
    QTest::newRow("spaces removed") << int(Time) << " 1 0 " << "10" << "C10 rating :";
    QTest::newRow("letters read as zero, then the minimum") << int(Time) << "abc" << "0.1" << "C0.1 rating :";
    // Once the spaces are gone nothing is left, and nothing is not zero: the field stays empty and
    // the caption shows "?". Letters, in the row above, do count as zero and end at the minimum.
    QTest::newRow("only spaces empty the field") << int(Time) << "   " << "" << "C? rating :";
    QTest::newRow("empty stays empty") << int(Time) << "" << "" << "C? rating :";
    QTest::newRow("rounded before clamping, up to the minimum") << int(Time) << "0.04" << "0.1" << "C0.1 rating :";
    QTest::newRow("rounded before clamping, down to the maximum") << int(Time) << "200.04" << "200" << "C200 rating :";
    // 10^17 is still read and then clamped. Counted in tenths it is 10^18, which a signed 64-bit
    // integer holds; ten times more is refused in RefusesWhatDoesNotFit.
    QTest::newRow("seventeen zeros become the maximum time")
        << int(Time) << "100000000000000000" << "200" << "C200 rating :";
    QTest::newRow("capacity rounds to one decimal") << int(Capacity) << "100.04" << "100" << "";
    QTest::newRow("capacity clamps to its maximum") << int(Capacity) << "12345" << "9999.9" << "";
    // The minus is dropped before the value is judged, so -80 becomes 80 and not the lower bound
    // 0.
    QTest::newRow("capacity loses its sign") << int(Capacity) << "-80" << "80" << "";
    QTest::newRow("capacity of letters is zero") << int(Capacity) << "x" << "0" << "";
    QTest::newRow("capacity of zero stays") << int(Capacity) << "0" << "0" << "";
    QTest::newRow("seventeen zeros become the maximum capacity")
        << int(Capacity) << "100000000000000000" << "9999.9" << "";
    QTest::newRow("a mark at the end is a whole number") << int(Capacity) << "12." << "12" << "";
    QTest::newRow("a mark at the start is a fraction") << int(Capacity) << ".7" << "0.7" << "";
    QTest::newRow("a lone mark is zero") << int(Capacity) << "." << "0" << "";
    QTest::newRow("a mark twice leaves the second out") << int(Capacity) << "1.2.3" << "1.2" << "";
    QTest::newRow("fifteen digits and a decimal") << int(Capacity) << "00000000000012.3" << "12.3" << "";
    QTest::newRow("sixteen digits and a decimal") << int(Capacity) << "000000000000012.34" << "12.3" << "";
    QTest::newRow("a decimal comma and one digit") << int(Capacity) << "12,3" << "12.3" << "";
}

void TFieldsTest::Normalises()
{
    QFETCH(int, Kind);
    QFETCH(QString, Typed);
    QFETCH(QString, After);
    QFETCH(QString, Caption);
    // Fixes the separator before the call, so that the rows do not depend on the machine's locale.
    // It has to stay alive until the last comparison.
    TSeparatorScope Point('.');
    const std::string S = Normalise(Kind, Typed);
    QCOMPARE(QString::fromStdString(S), After);
    // The caption is built from the cleaned text, not from what was typed: "20.0" gives "C20".
    // Capacity rows leave the column empty and it is not compared.
    if (Kind == Time)
        QCOMPARE(QString::fromStdString(RatingCaption(S)), Caption);
}

void TFieldsTest::CanonicalTextMapsOntoItself_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Text");
    QTest::newRow("smallest time") << int(Time) << "0.1";
    QTest::newRow("fraction of an hour") << int(Time) << "0.5";
    QTest::newRow("largest time") << int(Time) << "200";
    QTest::newRow("largest capacity") << int(Capacity) << "9999.9";
    QTest::newRow("zero capacity") << int(Capacity) << "0";
}

// Leaving a field twice must not change it the second time. The rows take the ends of both ranges,
// where rounding or clamping would first disturb a finished text.
void TFieldsTest::CanonicalTextMapsOntoItself()
{
    QFETCH(int, Kind);
    QFETCH(QString, Text);
    TSeparatorScope Point('.');
    QCOMPARE(QString::fromStdString(Normalise(Kind, Text)), Text);
}

void TFieldsTest::RefusesWhatDoesNotFit_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Message");
    // 10^18 in tenths is 10^19, above the signed 64-bit limit of about 9.22 * 10^18. The result is
    // a failure, not a clamp to 200.
    QTest::newRow("eighteen zeros in a time field")
        << int(Time) << "1000000000000000000" << "Invalid floating point operation";
    QTest::newRow("eighteen zeros in a capacity field")
        << int(Capacity) << "1000000000000000000" << "Invalid floating point operation";
    // 6000 digits exceed even the extended range, so here the text conversion fails, with another
    // message than the rows above. That message quotes the text in full.
    QTest::newRow("thousands of digits")
        << int(Capacity) << QString(6000, '7') << QString("'%1' is not a valid floating point value").arg(QString(6000, '7'));
}

void TFieldsTest::RefusesWhatDoesNotFit()
{
    QFETCH(int, Kind);
    QFETCH(QString, Typed);
    QFETCH(QString, Message);
    TSeparatorScope Point('.');
    QCOMPARE(FailureOf([&] { Normalise(Kind, Typed); }), Message);
}

void TFieldsTest::CommaSeparatorSystem_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("After");
    QTest::newRow("typed with the system's comma") << int(Time) << "7,25" << "7.3";
    QTest::newRow("typed with a point") << int(Time) << "7.25" << "7.3";
    // A canonical text holds a point even on a comma system. Were the point dropped as foreign,
    // 33.3 would turn into 333 when the field is left again.
    QTest::newRow("own text read back") << int(Capacity) << "33.3" << "33.3";
}

void TFieldsTest::CommaSeparatorSystem()
{
    QFETCH(int, Kind);
    QFETCH(QString, Typed);
    QFETCH(QString, After);
    TSeparatorScope Comma(',');
    // The field always shows ".", whatever the system separator.
    QCOMPARE(QString::fromStdString(Normalise(Kind, Typed)), After);
}

// FieldToFloat is stricter than the normalising above: it takes a point, or the system's
// separator, but does not repair. "7,25" on a point system fails here, while Normalise turns it
// into 7.3. Rows that fail carry 0.0 as a value that is not compared.
void TFieldsTest::FieldToFloatReadsOwnAndTypedTexts_data()
{
    QTest::addColumn<char>("Separator");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<double>("Value");
    QTest::addColumn<QString>("Message");
    QTest::newRow("own text on a point system") << '.' << "7.3" << 7.3 << "";
    QTest::newRow("own text on a comma system") << ',' << "7.3" << 7.3 << "";
    QTest::newRow("typed comma on a comma system") << ',' << "7,25" << 7.25 << "";
    QTest::newRow("typed comma on a point system")
        << '.' << "7,25" << 0.0 << "'7,25' is not a valid floating point value";
    QTest::newRow("two marks on a comma system")
        << ',' << "1.000,5" << 0.0 << "'1.000,5' is not a valid floating point value";
}

void TFieldsTest::FieldToFloatReadsOwnAndTypedTexts()
{
    QFETCH(char, Separator);
    QFETCH(QString, Text);
    QFETCH(double, Value);
    QFETCH(QString, Message);
    TSeparatorScope Separators(Separator);
    // Declared outside the lambda because FailureOf hands back only the message, which is empty
    // when nothing failed. The value has to leave by reference.
    long double Read = 0;
    QCOMPARE(FailureOf([&] { Read = FieldToFloat(Text.toStdString()).Value; }), Message);
    // After a failure there is no value to check. Otherwise the extended result is narrowed to
    // double first, since 7.3 as a long double is not the same number as the double 7.3 in the
    // row.
    if (Message.isEmpty())
        QCOMPARE(double(Read), Value);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc file has to
// be included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TFieldsTest)
#include "tst_fields.moc"
