// The battery files' JSON: what is read is written back as it was (numbers
// digit for digit, members in their order), and a damaged text is refused
// with the place and the reason. Lines and columns below are counted by
// hand from the texts, columns in characters from 1.

#include <QtTest>

#include "Common/Battery/Json.h"
#include "Platform/Failure.h"

#include <string>

using namespace Voltmere;

namespace {

// The size is passed along because a text may hold NUL bytes. Built from the pointer alone, "[\0]"
// would end after its bracket.
std::string Bytes(const QByteArray& Text)
{
    return std::string(Text.constData(), static_cast<std::size_t>(Text.size()));
}

QByteArray Written(const TJson& Value)
{
    const std::string Text = WriteJson(Value);
    return QByteArray(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The failure's message, or "read" when the text was taken.
QString Outcome(const std::string& Text, const TJsonLimits& Limits = {})
{
    // Only TFailure becomes an outcome. Any other exception passes through and fails the test, so
    // a refusal has to come as a TFailure.
    try {
        ReadJson(Text, Limits);
        return QStringLiteral("read");
    } catch (const TFailure& Failure) {
        return QString::fromStdString(Failure.what());
    }
}

} // namespace

// The tests lean on one another: the written form is compared as bytes, then read again, and
// refusals are compared by their full message, place included. A change to the wording or the
// layout of the JSON code shows up here.
class TJsonTest : public QObject {
    Q_OBJECT

private slots:
    void WritesBackWhatItRead_data();
    void WritesBackWhatItRead();
    void Refuses_data();
    void Refuses();
    void KeepsToItsLimits();
    void KnowsWhereEachValueStood();
    void ChangesAnObjectInPlace();
    void WritesOnlyWhatReadsBack_data();
    void WritesOnlyWhatReadsBack();
    void TakesOnlyJsonNumbers_data();
    void TakesOnlyJsonNumbers();
};

void TJsonTest::WritesBackWhatItRead_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QByteArray>("Expected");
    // A trip through double would lose these forms: 0.10 would drop its zero, 1E+07 its spelling,
    // and the 23 digits of "g" exceed a double's precision. So a number has to be kept as its
    // text.
    QTest::newRow("numbers keep the digits they were written with")
        << QByteArray(R"({"a":127.7,"b":0.1,"c":1e-7,"d":1E+07,"e":-0,"f":0.10,"g":12345678901234567890123})")
        << QByteArray("{\n"
                      "  \"a\": 127.7,\n"
                      "  \"b\": 0.1,\n"
                      "  \"c\": 1e-7,\n"
                      "  \"d\": 1E+07,\n"
                      "  \"e\": -0,\n"
                      "  \"f\": 0.10,\n"
                      "  \"g\": 12345678901234567890123\n"
                      "}\n");
    QTest::newRow("members keep their order, unknown ones too")
        << QByteArray(R"({"zebra":1,"apple":2,"mid":{"y":true,"b":null,"a":false}})")
        << QByteArray("{\n"
                      "  \"zebra\": 1,\n"
                      "  \"apple\": 2,\n"
                      "  \"mid\": {\"y\": true, \"b\": null, \"a\": false}\n"
                      "}\n");
    // The outermost value is spread over lines, and so is an array that holds filled objects. A
    // row with only plain values stays on one line while it fits, and empty containers stay closed
    // up.
    QTest::newRow("rows of plain values on a line each")
        << QByteArray(R"({"datasheet":[{"hours":20,"capacity":226},{"hours":1,"capacity":127.7}],"logs":[],"p":{}})")
        << QByteArray("{\n"
                      "  \"datasheet\": [\n"
                      "    {\"hours\": 20, \"capacity\": 226},\n"
                      "    {\"hours\": 1, \"capacity\": 127.7}\n"
                      "  ],\n"
                      "  \"logs\": [],\n"
                      "  \"p\": {}\n"
                      "}\n");
    // 12 columns of '  "atLoad": ', 69 of the object and a comma: 82.
    QTest::newRow("a row too wide for 80 columns over lines")
        << QByteArray(R"({"atLoad":{"hours":20,"capacity":100,"load":100,"unit":"W","volts":12},"x":1})")
        << QByteArray("{\n"
                      "  \"atLoad\": {\n"
                      "    \"hours\": 20,\n"
                      "    \"capacity\": 100,\n"
                      "    \"load\": 100,\n"
                      "    \"unit\": \"W\",\n"
                      "    \"volts\": 12\n"
                      "  },\n"
                      "  \"x\": 1\n"
                      "}\n");
    QTest::newRow("escapes as JSON needs them, other characters as they are")
        << QByteArray(R"(["a\"b\\c\/d\b\f\n\r\t\u0001\u001f\u00e9\ud83d\ude00", "é"])")
        << QByteArray("[\n  \"a\\\"b\\\\c/d\\b\\f\\n\\r\\t\\u0001\\u001f\xC3\xA9\xF0\x9F\x98\x80\",\n  \"\xC3\xA9\"\n]\n");
    QTest::newRow("a plain value alone, white space around it") << QByteArray(" \r\n\t42 \n") << QByteArray("42\n");
    // The mark is skipped on reading and not written again, so this text does not come back byte
    // for byte.
    QTest::newRow("a byte order mark passed over") << QByteArray("\xEF\xBB\xBF[true]") << QByteArray("[\n  true\n]\n");
    // The first inner array is opened over lines because it holds a filled array itself, while [2]
    // and the empty one stay on a line.
    QTest::newRow("nested arrays") << QByteArray("[[1,[2]],[]]") << QByteArray("[\n  [\n    1,\n    [2]\n  ],\n  []\n]\n");
    QTest::newRow("an empty object") << QByteArray("{ }") << QByteArray("{}\n");
}

void TJsonTest::WritesBackWhatItRead()
{
    QFETCH(QByteArray, Text);
    QFETCH(QByteArray, Expected);
    const TJson Value = ReadJson(Bytes(Text));
    QCOMPARE(Written(Value), Expected);
    // And what is written reads as the same value, and writes the same again.
    const TJson Again = ReadJson(Bytes(Expected));
    // Equality ignores where values stood. It has to, since the two texts are laid out differently
    // and their lines and columns differ.
    QVERIFY(Again == Value);
    QCOMPARE(Written(Again), Expected);
}

void TJsonTest::Refuses_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QString>("Message");
    QTest::newRow("nothing") << QByteArray("") << "line 1, column 1: expected a value, found the end of the text";
    // The place is just past the last character: 27 characters were read, so column 28. The
    // message speaks of the innermost open container, the row, and not of the array around it.
    QTest::newRow("truncated inside a row")
        << QByteArray(R"({"datasheet": [{"hours": 20)")
        << "line 1, column 28: expected ',' or '}' after a member, found the end of the text";
    // An unclosed string is reported at its opening quote, column 10, not at the end of the text
    // where the lack is noticed.
    QTest::newRow("truncated inside a string") << QByteArray(R"({"name": "Bank)")
                                               << "line 1, column 10: a string that does not close";
    QTest::newRow("truncated after a backslash") << QByteArray(R"(["abc\)")
                                                 << "line 1, column 2: a string that does not close";
    QTest::newRow("not JSON: a CSV table") << QByteArray("hours,Ah\n20,226\n")
                                           << "line 1, column 1: expected a value, found 'hours'";
    QTest::newRow("not JSON: a PNG picture") << QByteArray("\x89PNG\r\n\x1a\n", 8)
                                             << "line 1, column 1: expected a value, found the byte 0x89";
    QTest::newRow("a member named twice")
        << QByteArray(R"({"name": "a", "name": "b"})")
        << "line 1, column 15: the member \"name\" appears twice in one object";
    QTest::newRow("a byte that is not UTF-8") << QByteArray("[\"\xff\"]")
                                               << "line 1, column 3: a byte that is not UTF-8 (0xff)";
    // Decoded without a check, C0 AF would give 0x2F, a slash. UTF-8 allows only the shortest
    // form, so the lead byte is refused.
    QTest::newRow("an overlong UTF-8 form of '/'") << QByteArray("[\"\xc0\xaf\"]")
                                                    << "line 1, column 3: a byte that is not UTF-8 (0xc0)";
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 may not carry. The
    // column is that of the lead byte, after the bracket, the quote and the "a".
    QTest::newRow("a surrogate written in UTF-8") << QByteArray("[\"a\xed\xa0\x80\"]")
                                                   << "line 1, column 4: a byte that is not UTF-8 (0xed)";
    QTest::newRow("a UTF-8 sequence cut short") << QByteArray("[\"\xe2\x82\"]")
                                                 << "line 1, column 3: a byte that is not UTF-8 (0xe2)";
    // F4 90 80 80 would decode to 0x110000, one past the last code point. The lead byte F4 alone
    // is not the fault, so its successor must be looked at too.
    QTest::newRow("beyond U+10FFFF") << QByteArray("[\"\xf4\x90\x80\x80\"]")
                                     << "line 1, column 3: a byte that is not UTF-8 (0xf4)";
    QTest::newRow("a high surrogate alone") << QByteArray(R"(["\ud800"])")
        << "line 1, column 3: half of a surrogate pair (\\ud800) without its other half";
    QTest::newRow("a high surrogate before another character") << QByteArray(R"(["\ud800\u0041"])")
        << "line 1, column 3: half of a surrogate pair (\\ud800) without its other half";
    QTest::newRow("a low surrogate alone") << QByteArray(R"(["x\udc00"])")
        << "line 1, column 4: half of a surrogate pair (\\udc00) without its other half";
    QTest::newRow("a line break inside a string") << QByteArray("[\"a\nb\"]")
        << "line 1, column 4: a control character, the byte 0x0a, inside a string";
    QTest::newRow("an unknown escape") << QByteArray(R"(["\q"])") << "line 1, column 3: an unknown escape '\\q'";
    // Here the column is that of the first wrong digit, the 'g' at 7, not of the backslash at 3.
    QTest::newRow("a short \\u escape") << QByteArray(R"(["\u12g4"])")
        << "line 1, column 7: '\\u' needs four hexadecimal digits, found 'g4'";
    QTest::newRow("NaN") << QByteArray("[NaN]") << "line 1, column 2: expected a value, found 'NaN'";
    QTest::newRow("a word cut short") << QByteArray("tru") << "line 1, column 1: expected a value, found 'tru'";
    QTest::newRow("a leading zero") << QByteArray("[01]") << "line 1, column 2: '01' is not a number as JSON writes it";
    QTest::newRow("a mark with no digits after it") << QByteArray("[1.]")
                                                    << "line 1, column 2: '1.' is not a number as JSON writes it";
    QTest::newRow("a minus alone") << QByteArray("[-]") << "line 1, column 2: '-' is not a number as JSON writes it";
    // The whole run of number-like characters is taken before it is judged. Stopping after 2025
    // would instead complain about a missing comma.
    QTest::newRow("a date") << QByteArray("[2025-01-01]")
                            << "line 1, column 2: '2025-01-01' is not a number as JSON writes it";
    // A point cannot begin a number, so this is no value at all. A minus can, which is why "-"
    // alone is reported as a malformed number.
    QTest::newRow("a mark with no digit before it") << QByteArray("[.5]")
                                                    << "line 1, column 2: expected a value, found '.'";
    QTest::newRow("a comma after the last member") << QByteArray(R"({"a":1,})")
        << "line 1, column 8: expected a member's name in double quotes, found '}'";
    QTest::newRow("a comma after the last item") << QByteArray("[1,]")
                                                 << "line 1, column 4: expected a value, found ']'";
    QTest::newRow("single quotes") << QByteArray("{'a':1}")
        << "line 1, column 2: expected a member's name in double quotes, found '''";
    QTest::newRow("no colon") << QByteArray(R"({"a" 1})")
        << "line 1, column 6: expected ':' after the member's name \"a\", found '1'";
    QTest::newRow("text after the value") << QByteArray("{} x")
                                          << "line 1, column 4: text after the end of the JSON value: 'x'";
    QTest::newRow("a comma missing between lines") << QByteArray("{\n  \"a\": 1\n  \"b\": 2\n}")
        << "line 3, column 3: expected ',' or '}' after a member, found '\"'";
    // The é takes two bytes but one column. Counted in bytes, the x would stand at column 8.
    QTest::newRow("columns count characters, not bytes") << QByteArray("[\"\xC3\xA9\", x]")
        << "line 1, column 7: expected a value, found 'x'";
    QTest::newRow("a carriage return is no line break") << QByteArray("{\r\n\"a\": x}")
        << "line 2, column 6: expected a value, found 'x'";
    QTest::newRow("a NUL byte") << QByteArray("[\0]", 3) << "line 1, column 2: expected a value, found the byte 0x00";
    QTest::newRow("nested 65 deep") << QByteArray(65, '[') + QByteArray(65, ']')
                                    << "line 1, column 65: nested deeper than 64 levels";
    // Each level adds the five characters {"a": and so the 65th brace stands at 64 * 5 + 1 = 321.
    QTest::newRow("objects nested 65 deep") << QByteArray(R"({"a":)").repeated(65) + "1" + QByteArray(65, '}')
                                            << "line 1, column 321: nested deeper than 64 levels";
}

void TJsonTest::Refuses()
{
    QFETCH(QByteArray, Text);
    QFETCH(QString, Message);
    QCOMPARE(Outcome(Bytes(Text)), Message);
}

void TJsonTest::KeepsToItsLimits()
{
    // 64 levels are allowed, the 65th is not (above).
    QCOMPARE(Outcome(Bytes(QByteArray(64, '[') + QByteArray(64, ']'))), QStringLiteral("read"));

    // A text of exactly 16 bytes passes the size limit and fails only for its content, at column
    // 17. The list of 18 bytes below is refused for its size, and that message names no place
    // because nothing was read.
    TJsonLimits Small;
    Small.MaxBytes = 16;
    QCOMPARE(Outcome(std::string(16, ' ') + "", Small),
             QStringLiteral("line 1, column 17: expected a value, found the end of the text"));
    QCOMPARE(Outcome("[1, 2, 3, 4, 5, 6]", Small), QStringLiteral("the text is larger than 16 bytes"));
    // The size is asked before anything is read: a text far beyond it that
    // would read well is refused all the same.
    const std::string Large = "[" + std::string((std::size_t(4) << 20), ' ') + "]";
    // Two brackets around 4 MiB of spaces make it 2 bytes too large for the default limits used
    // here.
    QCOMPARE(Outcome(Large), QStringLiteral("the text is larger than 4 MiB"));

    // Containers count as values and member names do not. [1, 2] makes three; in the nested object
    // the outer object, 1, the inner object and 2 make four, so the refusal falls on the 2 at
    // column 21.
    TJsonLimits Few;
    Few.MaxValues = 3;
    QCOMPARE(Outcome("[1, 2]", Few), QStringLiteral("read"));
    QCOMPARE(Outcome("[1, 2, 3]", Few), QStringLiteral("line 1, column 8: more than 3 values"));
    QCOMPARE(Outcome(R"({"a": 1, "b": {"c": 2}})", Few), QStringLiteral("line 1, column 21: more than 3 values"));

    // Only containers add depth. The object and its array are two levels, and the 1 inside is
    // free; a second array is the third level, refused at its bracket in column 8.
    TJsonLimits Shallow;
    Shallow.MaxDepth = 2;
    QCOMPARE(Outcome(R"({"a": [1]})", Shallow), QStringLiteral("read"));
    QCOMPARE(Outcome(R"({"a": [[1]]})", Shallow), QStringLiteral("line 1, column 8: nested deeper than 2 levels"));
}

// A value's place is its first character, for a string the opening quote. The array is found at
// its bracket in column 8, not at its member's name in column 3.
void TJsonTest::KnowsWhereEachValueStood()
{
    const TJson Value = ReadJson("{\n  \"a\": [true,\n    \"x\"]\n}");
    QCOMPARE(Value.Line, 1u);
    QCOMPARE(Value.Column, 1u);
    const TJson* Array = Value.Find("a");
    // Find gives a null pointer for a name that is not there. QVERIFY leaves the function on
    // failure, so the lines below do not follow such a pointer.
    QVERIFY(Array != nullptr);
    QCOMPARE(Array->Line, 2u);
    QCOMPARE(Array->Column, 8u);
    QCOMPARE(Array->Items().at(0).Line, 2u);
    QCOMPARE(Array->Items().at(0).Column, 9u);
    QCOMPARE(Array->Items().at(1).Line, 3u);
    QCOMPARE(Array->Items().at(1).Column, 5u);
    // Where a value stood does not make it another value.
    QVERIFY(*Array == ReadJson("[true, \"x\"]"));
    QVERIFY(!(*Array == ReadJson("[true, \"y\"]")));
    // Numbers are equal only if written alike, which follows from keeping their text. Code that
    // wants to compare amounts has to convert them first.
    QVERIFY(!(ReadJson("1.0") == ReadJson("1")));
}

// Set on a name that exists changes the value where it stands, so "b" stays ahead of "c". A new
// name goes to the end, and Remove closes the gap without disturbing the order of the rest.
void TJsonTest::ChangesAnObjectInPlace()
{
    TJson Value = ReadJson(R"({"a": 1, "b": 2, "c": 3})");
    Value.Set("b", TJson::String("two"));
    Value.Set("d", TJson::Boolean(false));
    Value.Remove("a");
    QCOMPARE(Written(Value), QByteArray("{\n  \"b\": \"two\",\n  \"c\": 3,\n  \"d\": false\n}\n"));
    QVERIFY(Value.Find("a") == nullptr);
    QCOMPARE(QString::fromStdString(Value.Find("b")->Text()), QStringLiteral("two"));
}

// TJson::String takes these bytes without complaint, and the repair shows in the written text.
// Otherwise a value built in the program could produce a file that ReadJson refuses.
void TJsonTest::WritesOnlyWhatReadsBack_data()
{
    QTest::addColumn<QByteArray>("Made");
    QTest::addColumn<QByteArray>("Expected");
    // The literals are split before the "b" because it is a hexadecimal digit: unsplit, the escape
    // would take it in as part of its number.
    QTest::newRow("a byte that is not UTF-8 becomes U+FFFD") << QByteArray("a\xff" "b")
                                                            << QByteArray("\"a\xEF\xBF\xBD" "b\"\n");
    // Since no part of ED A0 80 is valid, each of the three bytes is replaced on its own, giving
    // three U+FFFD and not one.
    QTest::newRow("a surrogate in UTF-8 becomes U+FFFD, byte by byte")
        << QByteArray("\xed\xa0\x80") << QByteArray("\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"\n");
    // JSON demands escapes only below 0x20, so DEL (0x7f) is written as it is.
    QTest::newRow("control characters and DEL") << QByteArray("\x01\x1f\x7f")
                                                << QByteArray("\"\\u0001\\u001f\x7f\"\n");
    QTest::newRow("a NUL inside") << QByteArray("a\0b", 3) << QByteArray("\"a\\u0000b\"\n");
}

void TJsonTest::WritesOnlyWhatReadsBack()
{
    QFETCH(QByteArray, Made);
    QFETCH(QByteArray, Expected);
    const QByteArray Text = Written(TJson::String(Bytes(Made)));
    QCOMPARE(Text, Expected);
    // Checks that the reader takes the result, not that it gives back the same string: a replaced
    // byte cannot be recovered.
    QCOMPARE(Outcome(Bytes(Text)), QStringLiteral("read"));
}

// The forms refused here include some that the field code accepts, such as "5.", ".5", "007" and a
// decimal comma. Text from a field must therefore be tested or converted before it becomes a JSON
// number.
void TJsonTest::TakesOnlyJsonNumbers_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Number");
    QTest::newRow("127.7") << "127.7" << true;
    QTest::newRow("-0") << "-0" << true;
    QTest::newRow("1e-7") << "1e-7" << true;
    QTest::newRow("2.5E+300") << "2.5E+300" << true;
    QTest::newRow("leading zero") << "007" << false;
    QTest::newRow("plus sign") << "+1" << false;
    QTest::newRow("decimal comma") << "2,25" << false;
    QTest::newRow("no digits after the mark") << "5." << false;
    QTest::newRow("no digits before it") << ".5" << false;
    QTest::newRow("an exponent without digits") << "1e" << false;
    QTest::newRow("spaces") << " 1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("infinity") << "Infinity" << false;
}

// Asks the same question in two ways: IsJsonNumber answers with a bool, TJson::Number by throwing
// a TFailure. Both must agree on each row, so that a caller who tests first is not met by an
// exception afterwards.
void TJsonTest::TakesOnlyJsonNumbers()
{
    QFETCH(QString, Text);
    QFETCH(bool, Number);
    QCOMPARE(IsJsonNumber(Text.toStdString()), Number);
    bool Made = true;
    try {
        TJson::Number(Text.toStdString());
    } catch (const TFailure&) {
        Made = false;
    }
    QCOMPARE(Made, Number);
}

QTEST_GUILESS_MAIN(TJsonTest)
#include "tst_json.moc"
