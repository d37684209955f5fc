// A battery kept in a file: every page's texts come back from a saved file,
// numbers with the digits typed, a newer file's members survive a save, a
// damaged file is refused with its place and reason, and the law the file
// names is the law its page gives. Lines and columns below are counted by
// hand from the texts; exponents are the published figures the tool's
// README and golden cases show.

#include <QtTest>

#include "Common/Battery/BatteryFile.h"
#include "Common/Battery/BatteryLaw.h"
#include "Common/Pages/PageResults.h"
#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"

#include <cmath>
#include <string>

using namespace Voltmere;

Q_DECLARE_METATYPE(Voltmere::TBatteryPages)
Q_DECLARE_METATYPE(Voltmere::TLogsTexts)

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

std::string Bytes(const QByteArray& Text)
{
    return std::string(Text.constData(), static_cast<std::size_t>(Text.size()));
}

// The pages in one line, so a difference shows where it lies.
QString Describe(const TBatteryPages& P)
{
    QStringList Rows;
    for (const TRatingTexts& Row : P.Datasheet)
        Rows << Q(Row.Hours + ":" + Row.Capacity);
    QStringList Audit;
    for (const TAuditCells& Row : P.Day.Audit)
        Audit << Q(Row.Name + "," + Row.Load + "," + Row.Hours + "," + Row.Start + "," + Row.On + "," + Row.Period);
    const TDayPageTexts& D = P.Day;
    const QString Day = Q((D.Logged ? "logged " : "audit ") + D.File + "|n=" + D.TypedN + " " + D.Hours + " h "
                          + D.Capacity + " Ah " + D.Volts + " V depth " + D.Depth + " days " + D.Days + " C20 "
                          + D.BatteryC20 + " T " + D.Temperature + " " + D.Coefficient + " " + D.Reference
                          + (D.TemperatureTable.empty() ? "" : " table " + D.TemperatureTable)
                          + (D.CoefficientBand.empty() ? "" : " band " + D.CoefficientBand) + "|")
                        + Audit.join(QLatin1Char(';'));
    static const char* const Laws[] = {"none", "tests", "datasheet", "exponent", "logs", "reserve", "other"};
    return Q("name=" + P.Name + "|notes=" + P.Notes + "|volts=" + P.NominalVolts + "|chemistry=" + P.Chemistry
             + "|tests=" + P.Tests[0].Amperes + " " + P.Tests[0].Hours + "/" + P.Tests[1].Amperes + " "
             + P.Tests[1].Hours
             + (P.Reserve == TReserveTexts() ? "" : "|reserve=" + P.Reserve.Minutes + " min " + P.Reserve.C20 + " Ah")
             + "|n=" + P.TypedN + "|load=" + P.Load.Hours + " h " + P.Load.Capacity + " Ah "
             + P.Load.Load + (P.Load.Watts ? " W " : " A ") + P.Load.Volts + " V|law="
             + Laws[static_cast<int>(P.Law)])
         + "|rows=" + Rows.join(QLatin1Char(' ')) + "|day=" + Day;
}

// The failure's message, or "read".
QString Outcome(const std::string& Text)
{
    try {
        ReadBatteryDocument(Text);
        return QStringLiteral("read");
    } catch (const TFailure& Failure) {
        return Q(Failure.what());
    }
}

TBatteryPages Worked()
{
    TBatteryPages P;
    P.Name = "House bank";
    P.Notes = "Four 6 V blocks, bought 2024.";
    P.NominalVolts = "12";
    P.Chemistry = "AGM";
    P.Tests = {{{"10", "9.5"}, {"2", "60"}}};
    P.Datasheet = {{"20", "226"}, {"10", "214"}, {"5", "180"}, {"1", "127.7"}};
    P.TypedN = "1.25";
    P.Load = {"20", "100", "100", true, "12"};
    P.Law = TLawChoice::Datasheet;
    return P;
}

// The document of Pages, as a new file holds it.
std::string Saved(const TBatteryPages& Pages)
{
    TBatteryDocument Document;
    TakePages(Document, Pages);
    return WriteBatteryDocument(Document);
}

// A battery file's first members, 45 columns: the next begins at column 46.
const std::string Head = R"({"format": "voltmere-battery", "version": 1, )";

} // namespace

class TBatteryFileTest : public QObject {
    Q_OBJECT

private slots:
    void WritesTheWorkedBattery();
    void RoundTripsEveryPage_data();
    void RoundTripsEveryPage();
    void KeepsTheDigitsTyped_data();
    void KeepsTheDigitsTyped();
    void KeepsANewerFilesMembersWhereTheyStood();
    void KeepsALawItDoesNotKnow();
    void Refuses_data();
    void Refuses();
    void RefusesAHundredMegabytesBeforeReading();
    void WritesOnlyWhatReadsBack();
    void NamesTheLawsValues_data();
    void NamesTheLawsValues();
    void ThePagesGiveTheFilesN_data();
    void ThePagesGiveTheFilesN();
    void WritesTableValuesWithTheirDigits_data();
    void WritesTableValuesWithTheirDigits();
    void SamePagesAreWhatAFileHolds_data();
    void SamePagesAreWhatAFileHolds();
    void ReadResultsAreNoChange_data();
    void BatteryKnownByItsContent_data();
    void BatteryKnownByItsContent();
    void ReadResultsAreNoChange();
    void InputIsWhatClosingWouldLose_data();
    void InputIsWhatClosingWouldLose();
    void RoundTripsTheLogsPage();
    void KeepsALogsMembersItDoesNotKnow();
    void KeepsLogPathsFromTheFilesFolder_data();
    void KeepsLogPathsFromTheFilesFolder();
    void KeepsTheModelsFitted_data();
    void KeepsTheModelsFitted();
    void AnOlderFileHasItsModelsRefitted();
};

void TBatteryFileTest::WritesTheWorkedBattery()
{
    const std::string Expected = "{\n"
                                 "  \"format\": \"voltmere-battery\",\n"
                                 "  \"version\": 1,\n"
                                 "  \"name\": \"House bank\",\n"
                                 "  \"notes\": \"Four 6 V blocks, bought 2024.\",\n"
                                 "  \"nominalVolts\": 12,\n"
                                 "  \"chemistry\": \"AGM\",\n"
                                 "  \"law\": \"datasheet\",\n"
                                 "  \"tests\": [\n"
                                 "    {\"amperes\": 10, \"hours\": 9.5},\n"
                                 "    {\"amperes\": 2, \"hours\": 60}\n"
                                 "  ],\n"
                                 "  \"datasheet\": [\n"
                                 "    {\"hours\": 20, \"capacity\": 226},\n"
                                 "    {\"hours\": 10, \"capacity\": 214},\n"
                                 "    {\"hours\": 5, \"capacity\": 180},\n"
                                 "    {\"hours\": 1, \"capacity\": 127.7}\n"
                                 "  ],\n"
                                 "  \"exponent\": 1.25,\n"
                                 "  \"atLoad\": {\n"
                                 "    \"hours\": 20,\n"
                                 "    \"capacity\": 100,\n"
                                 "    \"load\": 100,\n"
                                 "    \"unit\": \"W\",\n"
                                 "    \"volts\": 12\n"
                                 "  }\n"
                                 "}\n";
    QCOMPARE(Q(Saved(Worked())), Q(Expected));
}

void TBatteryFileTest::RoundTripsEveryPage_data()
{
    QTest::addColumn<TBatteryPages>("Pages");
    QTest::addColumn<TBatteryPages>("Expected");

    QTest::newRow("every page of the worked battery") << Worked() << Worked();

    TBatteryPages Tests;
    Tests.Tests = {{{"10", "9.5"}, {"2", "60"}}};
    Tests.Law = TLawChoice::Tests;
    QTest::newRow("the discharge tests page") << Tests << Tests;

    TBatteryPages OneTest;
    OneTest.Tests = {{{"", ""}, {"2", ""}}};
    QTest::newRow("a test half typed, the first left empty") << OneTest << OneTest;

    TBatteryPages Reserve;
    Reserve.Reserve = {"447", "225"};
    Reserve.Law = TLawChoice::Reserve;
    QTest::newRow("a reserve capacity and its C20, the law") << Reserve << Reserve;

    TBatteryPages Table;
    Table.Day.Temperature = "-5";
    Table.Day.TemperatureTable = "40:102, 25:100, 0:85, -15:65";
    QTest::newRow("the day page's temperature table, as typed") << Table << Table;
    Table.Day.CoefficientBand = "0..25";
    QTest::newRow("the table with the band its coefficient is fitted over") << Table << Table;

    TBatteryPages Sheet;
    Sheet.Datasheet = {{"20", "226"}, {"", ""}, {"10", "214"}, {"", " "}, {"", ""}};
    Sheet.Law = TLawChoice::Datasheet;
    TBatteryPages SheetBack = Sheet;
    SheetBack.Datasheet = {{"20", "226"}, {"", ""}, {"10", "214"}};
    QTest::newRow("a datasheet keeps an empty row inside, not those at the end") << Sheet << SheetBack;

    TBatteryPages Typed;
    Typed.Datasheet = {{"2,25", " 180 "}, {"1E+1", "007.50"}};
    Typed.Tests = {{{".5", "5."}, {"+3", "1,5e3"}}};
    Typed.TypedN = "1,26";
    Typed.Load = {"20", "100", "2,5", false, ""};
    Typed.NominalVolts = " 24";
    TBatteryPages TypedBack = Typed;
    TypedBack.Datasheet = {{"2.25", "180"}, {"1E+1", "7.50"}};
    TypedBack.Tests = {{{"0.5", "5"}, {"3", "1.5e3"}}};
    TypedBack.TypedN = "1.26";
    TypedBack.Load.Load = "2.5";
    TypedBack.NominalVolts = "24";
    QTest::newRow("a number typed with a comma, spaces or a bare mark comes back as its decimal")
        << Typed << TypedBack;

    TBatteryPages Unread;
    Unread.Datasheet = {{"12x", "0"}, {"-5", "abc"}};
    Unread.Tests = {{{"1 000", "∞"}, {"0,0", "5,5,5"}}};
    Unread.TypedN = "1.2.3";
    Unread.Load = {"", "", "lots", true, "twelve"};
    QTest::newRow("texts that are not numbers yet come back as typed") << Unread << Unread;

    TBatteryPages Load;
    Load.TypedN = "1.2";
    Load.Load = {"20", "100", "20", false, "12"};
    Load.Law = TLawChoice::Exponent;
    QTest::newRow("the load page in amperes, a typed n and its rating") << Load << Load;

    TBatteryPages Own;
    Own.Name = "Bank 2 \"Süd\"\t\\";
    Own.Notes = "Line one\nline two, 20 °C\r\n\x01";
    Own.NominalVolts = "48";
    Own.Chemistry = "LiFePO4";
    QTest::newRow("the battery's own fields, quotes and breaks in them") << Own << Own;

    TBatteryPages Audit;
    Audit.Day.Audit = {{"Fridge", "60", "24", "", "20", "60"},
                       {"Lights", "2 A", "4", "18:00", "", ""},
                       {"", "", "", "", "", ""},
                       {"Pump", "0,5 kW", "0.25", "07:00", "", ""},
                       {"", " ", "", "", "", ""}};
    Audit.Day.Hours = "20";
    Audit.Day.Capacity = "100";
    Audit.Day.Volts = "12";
    Audit.Day.Depth = "50";
    Audit.Day.Days = "3";
    Audit.Day.BatteryC20 = "100";
    Audit.Day.Temperature = "-5";
    Audit.Day.Coefficient = "0,6";
    Audit.Day.Reference = "25";
    TBatteryPages AuditBack = Audit;
    AuditBack.Day.Audit.pop_back();
    AuditBack.Day.Coefficient = "0.6";
    QTest::newRow("the day page's audit keeps an empty row inside, not those at the end") << Audit << AuditBack;

    TBatteryPages Logged;
    Logged.Day.Logged = true;
    Logged.Day.File = "/data/boat/day.csv";
    Logged.Day.TypedN = "1.2";
    Logged.Day.Hours = "20";
    Logged.Day.Capacity = "0";
    QTest::newRow("the day page from a logged file, a typed n, a capacity not yet a number") << Logged << Logged;

    QTest::newRow("nothing at all") << TBatteryPages() << TBatteryPages();
}

void TBatteryFileTest::RoundTripsEveryPage()
{
    QFETCH(TBatteryPages, Pages);
    QFETCH(TBatteryPages, Expected);
    const std::string Text = Saved(Pages);
    const TBatteryDocument Read = ReadBatteryDocument(Text);
    QCOMPARE(Describe(PagesOf(Read)), Describe(Expected));
    // Saved again, unchanged, it is the same file.
    QCOMPARE(Q(WriteBatteryDocument(Read)), Q(Text));
}

void TBatteryFileTest::KeepsTheDigitsTyped_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("InFile"); // what "exponent" holds, or nothing
    QTest::addColumn<QString>("Back");
    QTest::newRow("127.7") << "127.7" << "127.7" << "127.7";
    QTest::newRow("0.1") << "0.1" << "0.1" << "0.1";
    QTest::newRow("1e-7") << "1e-7" << "1e-7" << "1e-7";
    QTest::newRow("a decimal comma") << "2,25" << "2.25" << "2.25";
    QTest::newRow("a mark first") << ".5" << "0.5" << "0.5";
    QTest::newRow("a mark last") << "5." << "5" << "5";
    QTest::newRow("zeros before, a zero after") << "007.50" << "7.50" << "7.50";
    QTest::newRow("zeros alone before the mark") << "00.25" << "0.25" << "0.25";
    QTest::newRow("a plus sign") << "+3" << "3" << "3";
    QTest::newRow("spaces around") << " 12 " << "12" << "12";
    QTest::newRow("an exponent as typed") << "1E+07" << "1E+07" << "1E+07";
    QTest::newRow("twenty decimals") << "0.00000000000000000001" << "0.00000000000000000001"
                                     << "0.00000000000000000001";
    QTest::newRow("more digits than 64 bits hold") << "12345678901234567890.5" << "12345678901234567890.5"
                                                   << "12345678901234567890.5";
    QTest::newRow("a text that is not a number") << "12x" << "\"12x\"" << "12x";
    QTest::newRow("zero") << "0" << "\"0\"" << "0";
    QTest::newRow("below zero") << "-5" << "\"-5\"" << "-5";
    QTest::newRow("beyond the range") << "1e99999" << "\"1e99999\"" << "1e99999";
    QTest::newRow("blank") << "  " << "" << "";
}

void TBatteryFileTest::KeepsTheDigitsTyped()
{
    QFETCH(QString, Typed);
    QFETCH(QString, InFile);
    QFETCH(QString, Back);
    TBatteryPages Pages;
    Pages.TypedN = Typed.toStdString();
    const QString Text = Q(Saved(Pages));
    const QString Member = QStringLiteral("\n  \"exponent\": ") + InFile + QLatin1Char('\n');
    QVERIFY2(InFile.isEmpty() ? !Text.contains(QStringLiteral("exponent")) : Text.contains(Member), qPrintable(Text));
    const TBatteryDocument Read = ReadBatteryDocument(Text.toStdString());
    QCOMPARE(Q(Read.Exponent), Back);
    // The value read back is the value typed, to the last bit.
    const std::optional<long double> Was = ReadQuantity(Typed.toStdString());
    const std::optional<long double> Is = ReadQuantity(Read.Exponent);
    QCOMPARE(Is.has_value(), Was.has_value());
    if (Was)
        QVERIFY(*Is == *Was);
}

void TBatteryFileTest::KeepsANewerFilesMembersWhereTheyStood()
{
    const std::string Newer = "{\n"
                              "  \"format\": \"voltmere-battery\",\n"
                              "  \"version\": 3,\n"
                              "  \"colour\": \"red\",\n"
                              "  \"name\": \"Old bank\",\n"
                              "  \"datasheet\": [\n"
                              "    {\"hours\": 20, \"capacity\": 226, \"temperature\": 25},\n"
                              "    {\"hours\": 10, \"capacity\": 214}\n"
                              "  ],\n"
                              "  \"atLoad\": {\"hours\": 20, \"phase\": \"night\", \"capacity\": 100},\n"
                              "  \"logs\": [{\"path\": \"logs/one.csv\", \"n\": 1.23, \"future\": {\"deep\": [1, 2]}}],\n"
                              "  \"profile\": {\"items\": [{\"name\": \"fridge\", \"watts\": 60, \"hours\": 24}],\n"
                              "    \"audit\": [{\"name\": \"fridge\", \"duty\": 0.3, \"hours\": 24}], \"depth\": 50},\n"
                              "  \"law\": \"datasheet\",\n"
                              "  \"history\": [{\"saved\": \"2031-04-01\"}]\n"
                              "}\n";
    TBatteryDocument Document = ReadBatteryDocument(Newer);
    TBatteryPages Pages = PagesOf(Document);
    QCOMPARE(Describe(Pages), QStringLiteral("name=Old bank|notes=|volts=|chemistry=|tests= / |n=|load=20 h 100 Ah  A  "
                                             "V|law=datasheet|rows=20:226 10:214|day=audit |n=  h  Ah  V depth 50 days  C20  T   "
                                             "|fridge,,24,,,"));
    Pages.Datasheet[1].Capacity = "215";
    Pages.Day.Audit[0].Hours = "12";
    Pages.Notes = "checked";
    TakePages(Document, Pages);
    const std::string Expected = "{\n"
                                 "  \"format\": \"voltmere-battery\",\n"
                                 "  \"version\": 3,\n"
                                 "  \"colour\": \"red\",\n"
                                 "  \"name\": \"Old bank\",\n"
                                 "  \"datasheet\": [\n"
                                 "    {\"hours\": 20, \"capacity\": 226, \"temperature\": 25},\n"
                                 "    {\"hours\": 10, \"capacity\": 215}\n"
                                 "  ],\n"
                                 "  \"atLoad\": {\"hours\": 20, \"phase\": \"night\", \"capacity\": 100},\n"
                                 "  \"logs\": [\n"
                                 "    {\n"
                                 "      \"path\": \"logs/one.csv\",\n"
                                 "      \"n\": 1.23,\n"
                                 "      \"future\": {\n"
                                 "        \"deep\": [1, 2]\n"
                                 "      }\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"profile\": {\n"
                                 "    \"items\": [\n"
                                 "      {\"name\": \"fridge\", \"watts\": 60, \"hours\": 24}\n"
                                 "    ],\n"
                                 "    \"audit\": [\n"
                                 "      {\"name\": \"fridge\", \"duty\": 0.3, \"hours\": 12}\n"
                                 "    ],\n"
                                 "    \"depth\": 50\n"
                                 "  },\n"
                                 "  \"law\": \"datasheet\",\n"
                                 "  \"history\": [\n"
                                 "    {\"saved\": \"2031-04-01\"}\n"
                                 "  ],\n"
                                 "  \"notes\": \"checked\"\n"
                                 "}\n";
    QCOMPARE(Q(WriteBatteryDocument(Document)), Q(Expected));
}

void TBatteryFileTest::KeepsALawItDoesNotKnow()
{
    TBatteryDocument Document = ReadBatteryDocument(Head + R"("law": "cells"})");
    TBatteryPages Pages = PagesOf(Document);
    QCOMPARE(Pages.Law, TLawChoice::Other);
    TakePages(Document, Pages);
    QVERIFY(Q(WriteBatteryDocument(Document)).contains(QStringLiteral("\"law\": \"cells\"")));
    // Until the user chooses another.
    Pages.Law = TLawChoice::Tests;
    TakePages(Document, Pages);
    QVERIFY(Q(WriteBatteryDocument(Document)).contains(QStringLiteral("\"law\": \"tests\"")));
}

void TBatteryFileTest::Refuses_data()
{
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QString>("Message");
    const QByteArray H = QByteArray::fromStdString(Head);
    // Not a battery file at all.
    QTest::newRow("empty") << QByteArray() << "line 1, column 1: expected a value, found the end of the text";
    QTest::newRow("a CSV table") << QByteArray("hours,Ah\n20,226\n")
                                 << "line 1, column 1: expected a value, found 'hours'";
    QTest::newRow("an array") << QByteArray("[]") << "line 1, column 1: not a battery file: it holds an array, not an object";
    QTest::newRow("another program's JSON") << QByteArray(R"({"name": "x", "version": "2.0"})")
                                            << "line 1, column 1: not a battery file: it has no \"format\"";
    QTest::newRow("another format") << QByteArray(R"({"format": "other"})")
        << "line 1, column 12: not a battery file: \"format\" is \"other\", not \"voltmere-battery\"";
    QTest::newRow("a format that is no string") << QByteArray(R"({"format": 1})")
        << "line 1, column 12: not a battery file: \"format\" is 1, not \"voltmere-battery\"";
    // Truncated and damaged.
    QTest::newRow("truncated inside a row") << H + R"("datasheet": [{"hours": 20, "capa)"
                                            << "line 1, column 74: a string that does not close";
    QTest::newRow("truncated after a row") << H + R"("datasheet": [{"hours": 20, "capacity": 226})"
        << "line 1, column 90: expected ',' or ']' after an item, found the end of the text";
    QTest::newRow("a byte that is not UTF-8 in the notes") << H + "\"notes\": \"bad \xff\"}"
                                                           << "line 1, column 60: a byte that is not UTF-8 (0xff)";
    QTest::newRow("a member named twice") << H + R"("name": "a", "name": "b"})"
        << "line 1, column 59: the member \"name\" appears twice in one object";
    QTest::newRow("nested too deep in a member it does not know")
        << H + "\"future\": " + QByteArray(64, '[') + QByteArray(64, ']') + "}"
        << "line 1, column 119: nested deeper than 64 levels";
    // Wrong kinds where a known member stands.
    QTest::newRow("no version") << QByteArray(R"({"format": "voltmere-battery"})")
                                << "line 1, column 1: the battery file has no \"version\"";
    const QByteArray V = R"({"format": "voltmere-battery", "version": )";
    QTest::newRow("a version in quotes") << V + "\"1\"}"
                                         << "line 1, column 43: \"version\" must be a whole number from 1 up, not \"1\"";
    QTest::newRow("a version with decimals") << V + "1.0}"
                                             << "line 1, column 43: \"version\" must be a whole number from 1 up, not 1.0";
    QTest::newRow("version 0") << V + "0}" << "line 1, column 43: \"version\" must be a whole number from 1 up, not 0";
    QTest::newRow("a version below zero") << V + "-1}"
                                          << "line 1, column 43: \"version\" must be a whole number from 1 up, not -1";
    QTest::newRow("a version in exponent form") << V + "1e3}"
                                                << "line 1, column 43: \"version\" must be a whole number from 1 up, not 1e3";
    QTest::newRow("a datasheet that is an object") << H + R"("datasheet": {}})"
        << "line 1, column 59: \"datasheet\" must be an array, not an object";
    QTest::newRow("a row that is a number") << H + R"("datasheet": [{"hours": 20, "capacity": 226}, 5]})"
        << "line 1, column 92: row 2 of \"datasheet\" must be an object, not a number";
    QTest::newRow("hours that are true") << H + R"("datasheet": [{"hours": true}]})"
        << "line 1, column 70: \"hours\" in row 1 of \"datasheet\" must be a number above zero, not true";
    QTest::newRow("a capacity of 0") << H + R"("datasheet": [{"capacity": 0}]})"
        << "line 1, column 73: \"capacity\" in row 1 of \"datasheet\" must be a number above zero, not 0";
    QTest::newRow("a capacity beyond the range") << H + R"("datasheet": [{"capacity": 1e99999}]})"
        << "line 1, column 73: \"capacity\" in row 1 of \"datasheet\" must be a number above zero, not 1e99999";
    QTest::newRow("tests that are a string") << H + R"("tests": "x"})"
                                             << "line 1, column 55: \"tests\" must be an array, not a string";
    QTest::newRow("a current below zero") << H + R"("tests": [{"amperes": -2}]})"
        << "line 1, column 68: \"amperes\" in test 1 of \"tests\" must be a number above zero, not -2";
    QTest::newRow("a name that is a number") << H + R"("name": 5})"
                                             << "line 1, column 54: \"name\" must be a string, not a number";
    QTest::newRow("a law that is an array") << H + R"("law": ["tests"]})"
                                            << "line 1, column 53: \"law\" must be a string, not an array";
    QTest::newRow("a load page that is an array") << H + R"("atLoad": []})"
                                                  << "line 1, column 56: \"atLoad\" must be an object, not an array";
    QTest::newRow("a unit it does not know") << H + R"("atLoad": {"unit": "kW"}})"
        << "line 1, column 65: \"unit\" in \"atLoad\" must be \"A\" or \"W\", not \"kW\"";
    QTest::newRow("a day page that is an array") << H + R"("profile": []})"
        << "line 1, column 57: \"profile\" must be an object, not an array";
    QTest::newRow("a day's source it does not know") << H + R"("profile": {"source": "monitor"}})"
        << "line 1, column 68: \"source\" in \"profile\" must be \"audit\" or \"logged\", not \"monitor\"";
    QTest::newRow("a load's name that is a number") << H + R"("profile": {"audit": [{"name": 5}]}})"
        << "line 1, column 77: \"name\" in load 1 of \"audit\" in \"profile\" must be a string, not a number";
    QTest::newRow("a load's hours that are true") << H + R"("profile": {"audit": [{"hours": true}]}})"
        << "line 1, column 78: \"hours\" in load 1 of \"audit\" in \"profile\" must be a number or a string, "
           "not true";
    QTest::newRow("volts that are an object") << H + R"("atLoad": {"volts": {}}})"
        << "line 1, column 66: \"volts\" in \"atLoad\" must be a number above zero, not an object";
    // The models kept with the law.
    QTest::newRow("models that are an array") << H + R"("models": []})"
        << "line 1, column 56: \"models\" must be an object, not an array";
    QTest::newRow("a capacity ratio of 1") << H + R"("models": {"kinetic": {"qmax": 108, "c": 1, "k": 0.68}}})"
        << "line 1, column 87: \"c\" in \"kinetic\" in \"models\" must be a number between 0 and 1, not 1";
    QTest::newRow("a kinetic model without its rate constant")
        << H + R"("models": {"kinetic": {"qmax": 108, "c": 0.48}}})"
        << "line 1, column 68: \"kinetic\" in \"models\" has no \"k\"";
    QTest::newRow("a knee current in quotes") << H + R"("models": {"ceiling": {"cm": 300, "i0": "80", "n": 0.6}}})"
        << "line 1, column 86: \"i0\" in \"ceiling\" in \"models\" must be a number above zero, not \"80\"";
    QTest::newRow("a nominal voltage that is false, after an n in quotes")
        << H + R"("exponent": "1.2", "nominalVolts": false})"
        << "line 1, column 81: \"nominalVolts\" must be a number above zero, not false";
}

void TBatteryFileTest::Refuses()
{
    QFETCH(QByteArray, Text);
    QFETCH(QString, Message);
    QCOMPARE(Outcome(Bytes(Text)), Message);
}

void TBatteryFileTest::RefusesAHundredMegabytesBeforeReading()
{
    // A well-formed battery whose notes run to 100 MB: refused for its size
    // alone, before any of it is read.
    std::string Huge = Head + "\"notes\": \"";
    Huge.append(std::size_t(100) << 20, 'x');
    Huge += "\"}";
    QCOMPARE(Outcome(Huge), QStringLiteral("larger than 4 MiB, more than a battery file holds"));
    // One byte within the size is read.
    std::string Within = Head + "\"notes\": \"";
    Within.append(MaxBatteryFileBytes - Within.size() - 2, 'x');
    Within += "\"}";
    QCOMPARE(Within.size(), MaxBatteryFileBytes);
    QCOMPARE(Outcome(Within), QStringLiteral("read"));
}

void TBatteryFileTest::WritesOnlyWhatReadsBack()
{
    TBatteryDocument Document;
    Document.Notes.assign(std::size_t(5) << 20, 'x');
    QString Message;
    try {
        WriteBatteryDocument(Document);
    } catch (const TFailure& Failure) {
        Message = Q(Failure.what());
    }
    QCOMPARE(Message, QStringLiteral("the battery file would be larger than 4 MiB, more than a battery file holds"));

    // A member a newer version wrote, too deep to read back.
    Document = TBatteryDocument();
    TJson Deep = TJson::Array();
    for (int I = 0; I < 70; ++I) {
        TJson Outer = TJson::Array();
        Outer.Items().push_back(std::move(Deep));
        Deep = std::move(Outer);
    }
    Document.Source = TJson::Object();
    Document.Source.Members().push_back({"future", std::move(Deep)});
    Message.clear();
    try {
        WriteBatteryDocument(Document);
    } catch (const TFailure& Failure) {
        Message = Q(Failure.what());
    }
    QVERIFY2(Message.startsWith(QStringLiteral("the battery file would not read back: line "))
                 && Message.endsWith(QStringLiteral(": nested deeper than 64 levels")),
             qPrintable(Message));
}

void TBatteryFileTest::NamesTheLawsValues_data()
{
    QTest::addColumn<QByteArray>("Members");
    QTest::addColumn<QString>("Expected"); // the report, or the failure's message
    QTest::newRow("two tests: 10 A for 9.5 h and 2 A for 60 h")
        << QByteArray(R"("law": "tests", "tests": [{"amperes": 10, "hours": 9.5}, {"amperes": 2, "hours": 60}])")
        << "1.15\n";
    // ln(20 / 7.45) / ln(25 / 11.25) = 1.2367.
    QTest::newRow("a reserve capacity: 447 min at 25 A, 225 Ah in 20 h")
        << QByteArray(R"("law": "reserve", "reserve": {"minutes": 447, "c20": 225})") << "1.24\n";
    QTest::newRow("a reserve without its minutes")
        << QByteArray(R"("law": "reserve", "reserve": {"c20": 225})") << "the reserve capacity: RC is missing";
    QTest::newRow("the tests after the first two are not the law's")
        << QByteArray(R"("law": "tests", "tests": [{"amperes": 10, "hours": 9.5}, {"amperes": 2, "hours": 60},)"
                      R"( {"amperes": 10, "hours": 1}])")
        << "1.15\n";
    QTest::newRow("the AGM datasheet")
        << QByteArray(R"("law": "datasheet", "datasheet": [{"hours": 20, "capacity": 226}, {"hours": 10, "capacity": 214},)"
                      R"( {"hours": 5, "capacity": 180}, {}, {"hours": 1, "capacity": 127.7}])")
        << "1.25\n95 % interval of n: 1.12 to 1.38 (± 0.13, 4 ratings); measured from 11.3 A to 127.7 A\n"
           "R^2 = 0.9988\nWorst rating: 10 h, 214 Ah, +4.6 % from the fitted 204.62 Ah\n"
           "Warning: The law fits these ratings poorly between 10 h and 20 h.\n";
    QTest::newRow("a typed exponent with the load page's rating")
        << QByteArray(R"("law": "exponent", "exponent": 1.2, "atLoad": {"hours": 20, "capacity": 100}, "tests": [{}])")
        << "1.20\n";
    QTest::newRow("no law") << QByteArray(R"("tests": [{"amperes": 10, "hours": 9.5}])") << "no law is chosen in it";
    QTest::newRow("a law of a newer version") << QByteArray(R"("law": "cells")")
                                              << "its law 'cells' is not one this version knows";
    QTest::newRow("a test's hours missing")
        << QByteArray(R"("law": "tests", "tests": [{"amperes": 10, "hours": 9.5}, {"amperes": 2}])")
        << "the discharge tests: t2 is missing";
    QTest::newRow("no tests at all") << QByteArray(R"("law": "tests")") << "the discharge tests: I1 is missing";
    QTest::newRow("a test's current that is not a number")
        << QByteArray(R"("law": "tests", "tests": [{"amperes": "10 x", "hours": 9.5}, {"amperes": 2, "hours": 60}])")
        << "the discharge tests: I1 '10 x' is not a number above zero";
    QTest::newRow("a row that is not a number")
        << QByteArray(R"("law": "datasheet", "datasheet": [{"hours": 20, "capacity": 226}, {"hours": "12x", "capacity": 9}])")
        << "the datasheet: hours in row 2 '12x' is not a number above zero";
    QTest::newRow("a row without its capacity")
        << QByteArray(R"("law": "datasheet", "datasheet": [{"hours": 20, "capacity": 226}, {"hours": 10}])")
        << "the datasheet: the Ah in row 2 are missing";
    QTest::newRow("one rating") << QByteArray(R"("law": "datasheet", "datasheet": [{"hours": 20, "capacity": 226}])")
                                << "the datasheet holds 1 rating; a fit needs two at least";
    QTest::newRow("the typed exponent without a capacity")
        << QByteArray(R"("law": "exponent", "exponent": 1.2, "atLoad": {"hours": 20})")
        << "the exponent: C is missing";
    // The logs' law from their saved results: the two tests above as logs,
    // with a log left out between them that would change n if it counted.
    QTest::newRow("two used logs are the two tests")
        << QByteArray(R"("law": "logs", "logs": [{"path": "a.csv", "amperes": 10, "hours": 9.5},)"
                      R"( {"path": "b.csv", "used": false, "amperes": 5, "hours": 30},)"
                      R"( {"path": "/far/c.csv", "used": true, "amperes": 2, "hours": 60}])")
        << "1.15\n";
    // The AGM datasheet as four constant-current logs (I = Ah / h): the fit
    // of the datasheet's ratings.
    QTest::newRow("four logs are the fit of their ratings")
        << QByteArray(R"("law": "logs", "logs": [{"amperes": 11.3, "hours": 20}, {"amperes": 21.4, "hours": 10},)"
                      R"( {"amperes": 36, "hours": 5}, {"amperes": 127.7, "hours": 1}])")
        << "1.25\n95 % interval of n: 1.12 to 1.38 (± 0.13, 4 ratings); measured from 11.3 A to 127.7 A\n"
           "R^2 = 0.9988\nWorst rating: 10 h, 214 Ah, +4.6 % from the fitted 204.62 Ah\n"
           "Warning: The law fits these ratings poorly between 10 h and 20 h.\n";
    QTest::newRow("one log used")
        << QByteArray(R"("law": "logs", "logs": [{"amperes": 10, "hours": 9.5}, {"used": false, "amperes": 2, "hours": 60}])")
        << "the discharge logs: 1 log is used; n needs two at least";
    QTest::newRow("a used log without its hours")
        << QByteArray(R"("law": "logs", "logs": [{"amperes": 10, "hours": 9.5}, {"path": "b.csv", "amperes": 2}])")
        << "the discharge logs: t of log 2 is missing";
    QTest::newRow("no logs") << QByteArray(R"("law": "logs")") << "the discharge logs: 0 logs are used; n needs two at least";
}

void TBatteryFileTest::NamesTheLawsValues()
{
    QFETCH(QByteArray, Members);
    QFETCH(QString, Expected);
    const TBatteryDocument Document = ReadBatteryDocument(Head + Bytes(Members) + "}");
    QString Got;
    try {
        Got = Q(BatteryLawReport(BatteryLaw(Document), TLawUses(), false));
    } catch (const TFailure& Failure) {
        Got = Q(Failure.what());
    }
    QCOMPARE(Got, Expected);
}

void TBatteryFileTest::ThePagesGiveTheFilesN_data()
{
    // Files as peukert --save writes them (tests/cli/golden/battery.golden),
    // and the n published for their values.
    QTest::addColumn<QByteArray>("File");
    QTest::addColumn<QString>("N");
    QTest::newRow("peukert --fit 20 226 10 214 5 180 1 127.7 --save")
        << QByteArray("{\n  \"format\": \"voltmere-battery\",\n  \"version\": 1,\n  \"law\": \"datasheet\",\n"
                      "  \"datasheet\": [\n    {\"hours\": 20, \"capacity\": 226},\n    {\"hours\": 10, \"capacity\": 214},\n"
                      "    {\"hours\": 5, \"capacity\": 180},\n    {\"hours\": 1, \"capacity\": 127.7}\n  ]\n}\n")
        << "1.25";
    QTest::newRow("peukert --tests 10 9.5 2 60 --save")
        << QByteArray("{\n  \"format\": \"voltmere-battery\",\n  \"version\": 1,\n  \"law\": \"tests\",\n  \"tests\": [\n"
                      "    {\"amperes\": 10, \"hours\": 9.5},\n    {\"amperes\": 2, \"hours\": 60}\n  ]\n}\n")
        << "1.15";
    QTest::newRow("peukert --exponent 1,2 20 100 --load 240W --volts 12 --save")
        << QByteArray("{\n  \"format\": \"voltmere-battery\",\n  \"version\": 1,\n  \"law\": \"exponent\",\n"
                      "  \"exponent\": 1.2,\n  \"atLoad\": {\n    \"hours\": 20,\n    \"capacity\": 100,\n    \"load\": 240,\n"
                      "    \"unit\": \"W\",\n    \"volts\": 12\n  }\n}\n")
        << "1.20";
}

void TBatteryFileTest::ThePagesGiveTheFilesN()
{
    // The window fills its pages from the file and each page works n out
    // from its own texts with the core's page rules: the n it shows is the
    // one the tool reports for the file.
    QFETCH(QByteArray, File);
    QFETCH(QString, N);
    const TBatteryDocument Document = ReadBatteryDocument(Bytes(File));
    const TBatteryPages Pages = PagesOf(Document);
    QString Shown;
    switch (Pages.Law) {
    case TLawChoice::Tests: {
        const auto Value = [](const std::string& Text, TQuantityKind Kind) { return *ReadField("field", Text, Kind).Value; };
        constexpr TQuantityKind A = TQuantityKind::Amperes, H = TQuantityKind::Hours;
        Shown = Q(SolveTests({Value(Pages.Tests[0].Amperes, A), Value(Pages.Tests[0].Hours, H)},
                             {Value(Pages.Tests[1].Amperes, A), Value(Pages.Tests[1].Hours, H)})
                      .N);
        break;
    }
    case TLawChoice::Datasheet: {
        const TDatasheetReading Reading = ReadDatasheet(Pages.Datasheet);
        QVERIFY(Reading.Complete);
        Shown = Q(SolveDatasheet(Reading.Ratings).N);
        break;
    }
    case TLawChoice::Exponent: {
        const long double Typed = *ReadField("n", Pages.TypedN, TQuantityKind::Exponent).Value;
        const TLoadResults Load = SolveLoad(Typed, {*ReadField("H", Pages.Load.Hours, TQuantityKind::Hours).Value,
                                                    *ReadField("C", Pages.Load.Capacity, TQuantityKind::AmpereHours).Value},
                                            *ReadField("the load", Pages.Load.Load, Pages.Load.Watts ? TQuantityKind::Watts : TQuantityKind::Amperes).Value, Pages.Load.Watts,
                                            *ReadField("the voltage", Pages.Load.Volts, TQuantityKind::Volts).Value);
        QCOMPARE(Q(Load.Current), QStringLiteral("20 A"));
        Shown = Q(ExponentTwoDecimals(Load.Law.N));
        break;
    }
    default:
        QFAIL("the file names no law");
    }
    QCOMPARE(Shown, N);
    const QString Report = Q(BatteryLawReport(BatteryLaw(Document), TLawUses(), false));
    QCOMPARE(Report.section(QLatin1Char('\n'), 0, 0), N);
}

void TBatteryFileTest::WritesTableValuesWithTheirDigits_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Written");
    QTest::newRow("127.7") << "127.7" << "127.7";
    QTest::newRow("226") << "226" << "226";
    QTest::newRow("0.1") << "0.1" << "0.1";
    QTest::newRow("2,25") << "2,25" << "2.25";
    QTest::newRow("0.000125") << "0.000125" << "0.000125";
    QTest::newRow("100000") << "100000" << "100000";
    QTest::newRow("18 digits") << "123456789012.345678" << "123456789012.345678";
    QTest::newRow("1e-7 in exponent form") << "0.0000001" << "1e-07";
    QTest::newRow("1e15 in exponent form") << "1000000000000000" << "1e+15";
    QTest::newRow("1.5e30") << "1.5e30" << "1.5e+30";
}

void TBatteryFileTest::WritesTableValuesWithTheirDigits()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Written);
    const std::optional<long double> Value = ReadQuantity(Typed.toStdString());
    QVERIFY(Value);
    QCOMPARE(Q(ShortestText(*Value)), Written);
    QVERIFY(*ReadQuantity(ShortestText(*Value)) == *Value);
}

void TBatteryFileTest::SamePagesAreWhatAFileHolds_data()
{
    QTest::addColumn<TBatteryPages>("Changed");
    QTest::addColumn<bool>("Same");
    TBatteryPages P = Worked();
    QTest::newRow("nothing changed") << P << true;
    P.Datasheet.push_back({});
    QTest::newRow("an empty row added at the end") << P << true;
    P.Datasheet.push_back({" ", "\t"});
    QTest::newRow("and a row of blanks after it") << P << true;
    P = Worked();
    P.Datasheet.insert(P.Datasheet.begin() + 1, TRatingTexts{});
    QTest::newRow("an empty row between two ratings") << P << false;
    P = Worked();
    P.Datasheet.back() = {};
    QTest::newRow("the last rating emptied") << P << false;
    P = Worked();
    P.Datasheet[2].Capacity = "180.0";
    QTest::newRow("a capacity retyped with another digit") << P << false;
    P = Worked();
    P.Tests[1].Hours = "";
    QTest::newRow("a test's hours cleared") << P << false;
    P = Worked();
    P.TypedN = "";
    QTest::newRow("the typed n cleared") << P << false;
    P = Worked();
    P.Load.Watts = false;
    QTest::newRow("the load in amperes instead of watts") << P << false;
    P = Worked();
    P.Load.Volts = "24";
    QTest::newRow("another voltage") << P << false;
    P = Worked();
    P.Law = TLawChoice::Tests;
    QTest::newRow("another law") << P << false;
    P = Worked();
    P.Notes = "Replaced 2025.";
    QTest::newRow("other notes") << P << false;
}

void TBatteryFileTest::SamePagesAreWhatAFileHolds()
{
    QFETCH(TBatteryPages, Changed);
    QFETCH(bool, Same);
    QCOMPARE(SamePages(Worked(), Changed), Same);
    QCOMPARE(SamePages(Changed, Worked()), Same);
    // Where the pages are the same, so are the files made from them.
    if (Same)
        QCOMPARE(Q(Saved(Changed)), Q(Saved(Worked())));
}

// A window with no battery file open: the pages as a new window leaves
// them (blank fields, the datasheet's empty rows, an empty audit row) hold
// nothing to lose; one text typed, one row, one log does.
void TBatteryFileTest::InputIsWhatClosingWouldLose_data()
{
    QTest::addColumn<TBatteryPages>("Pages");
    QTest::addColumn<bool>("Input");
    TBatteryPages P;
    QTest::newRow("every page as new") << P << false;
    P.Datasheet.assign(4, TRatingTexts{});
    P.Day.Audit.assign(1, TAuditCells{});
    QTest::newRow("the datasheet's and the audit's empty rows") << P << false;
    P.Tests[0].Amperes = " \t";
    P.Datasheet[3] = {" ", ""};
    QTest::newRow("blanks typed") << P << false;
    P = {};
    P.Law = TLawChoice::Datasheet;
    P.Load.Watts = true;
    P.Day.Logged = true;
    QTest::newRow("choices alone: a law, watts, a logged day") << P << false;
    P = {};
    P.Tests[1].Hours = "60";
    QTest::newRow("a test's hours") << P << true;
    P = {};
    P.Datasheet.assign(4, TRatingTexts{});
    P.Datasheet[2].Capacity = "85";
    QTest::newRow("a capacity in the datasheet's third row") << P << true;
    P = {};
    P.Load.Load = "5";
    QTest::newRow("a load") << P << true;
    P = {};
    P.TypedN = "1.3";
    QTest::newRow("an n typed on the load page") << P << true;
    P = {};
    P.Logs.Logs.push_back(TLogTexts{});
    P.Logs.Logs.back().Path = "/logs/a.csv";
    QTest::newRow("a log added, not read yet") << P << true;
    P = {};
    P.Logs.Columns = "time=s,current=A,voltage=V";
    QTest::newRow("a columns map") << P << true;
    P = {};
    P.Day.Audit.assign(2, TAuditCells{});
    P.Day.Audit[1].Name = "Fridge";
    QTest::newRow("an audit row's name") << P << true;
    P = {};
    P.Day.File = "/logs/day.csv";
    QTest::newRow("a logged day's file") << P << true;
    P = {};
    P.Day.Temperature = "-5";
    QTest::newRow("the day's temperature") << P << true;
}

void TBatteryFileTest::InputIsWhatClosingWouldLose()
{
    QFETCH(TBatteryPages, Pages);
    QFETCH(bool, Input);
    QCOMPARE(PagesHoldInput(Pages), Input);
    QCOMPARE(PagesUnsaved(Pages, nullptr), Input);
    // With a file open, what counts is the file's pages, input or not.
    QVERIFY(!PagesUnsaved(Pages, &Pages));
    const TBatteryPages Worked = ::Worked();
    QVERIFY(PagesUnsaved(Pages, &Worked));
}

namespace {

TLogsTexts TwoLogs()
{
    TLogsTexts Logs;
    TLogTexts First;
    First.Path = "logs/10A.csv";
    First.Amperes = "10.02";
    First.Hours = "9,5";
    First.AmpereHours = "95.19";
    First.WattHours = "1142.3";
    First.EndVolts = "10.50";
    First.Layout = "time, volts, amperes";
    First.Warnings = {"it ends in a constant-voltage tail", "2 rows could not be read"};
    TLogTexts Second;
    Second.Path = "/data/old/2A.csv";
    Second.Used = false;
    Second.Amperes = "2";
    Second.Hours = "60";
    Logs.Logs = {First, Second};
    Logs.EndVoltage = "10.5";
    Logs.Columns = "time=1,volts=3";
    return Logs;
}

} // namespace

void TBatteryFileTest::BatteryKnownByItsContent_data()
{
    QTest::addColumn<QByteArray>("Head");
    QTest::addColumn<bool>("Battery");
    QTest::newRow("as written") << QByteArray("{\n  \"format\": \"voltmere-battery\",\n  \"version\": 1\n}\n") << true;
    QTest::newRow("a byte-order mark, blanks, format later")
        << QByteArray("\xEF\xBB\xBF \r\n{\"version\": 1, \"format\" :\t\"voltmere-battery\"}") << true;
    QTest::newRow("cut short after the format") << QByteArray("{\"format\": \"voltmere-battery\", \"tes") << true;
    QTest::newRow("another format") << QByteArray("{\"format\": \"plot\", \"version\": 1}") << false;
    QTest::newRow("the name as a value only") << QByteArray("{\"name\": \"format\", \"x\": \"voltmere-battery\"}")
                                              << false;
    QTest::newRow("a log naming it in a cell")
        << QByteArray("Time,\"format\": \"voltmere-battery\"\n0,12.8\n") << false;
    QTest::newRow("an array") << QByteArray("[{\"format\": \"voltmere-battery\"}]") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QByteArray Far = "{\"notes\": \"" + QByteArray(int(BatteryHeadBytes), 'x') + "\", \"format\": \"voltmere-battery\"}";
    QTest::newRow("the format beyond the head") << Far << false;
}

void TBatteryFileTest::BatteryKnownByItsContent()
{
    QFETCH(QByteArray, Head);
    QFETCH(bool, Battery);
    QCOMPARE(LooksLikeBattery(std::string_view(Head.constData(), std::size_t(Head.size()))), Battery);
}

void TBatteryFileTest::ReadResultsAreNoChange_data()
{
    // A battery file that kept its logs by their paths alone, as opened,
    // against the pages once the logs are read (or changed by the user).
    QTest::addColumn<TLogsTexts>("Now");
    QTest::addColumn<bool>("Same");
    TLogsTexts Read = TwoLogs();
    QTest::newRow("the logs read give their results") << Read << true;
    Read.Logs[1].Used = true;
    QTest::newRow("a log counted that was not") << Read << false;
    Read = TwoLogs();
    Read.Logs[0].Path = "logs/12A.csv";
    QTest::newRow("another file in its place") << Read << false;
    Read = TwoLogs();
    Read.Logs[0].Discharge = 2;
    QTest::newRow("another discharge of its file") << Read << false;
    Read = TwoLogs();
    Read.EndVoltage = "10.8";
    QTest::newRow("another end voltage") << Read << false;
    Read = TwoLogs();
    Read.Columns = "time=1,volts=2";
    QTest::newRow("another columns map") << Read << false;
    Read = TwoLogs();
    Read.Logs.pop_back();
    QTest::newRow("a log removed") << Read << false;
}

void TBatteryFileTest::ReadResultsAreNoChange()
{
    QFETCH(TLogsTexts, Now);
    QFETCH(bool, Same);
    TBatteryPages Opened;
    Opened.Logs = TwoLogs();
    for (TLogTexts& Log : Opened.Logs.Logs) {
        TLogTexts PathOnly;
        PathOnly.Path = Log.Path;
        PathOnly.Discharge = Log.Discharge;
        PathOnly.Used = Log.Used;
        Log = PathOnly;
    }
    TBatteryPages Pages = Opened;
    Pages.Logs = Now;
    QVERIFY(!SamePages(Opened, Pages));
    TBatteryPages Kept = Opened;
    TakeReadResults(Kept, Pages);
    QCOMPARE(SamePages(Kept, Pages), Same);
    // Where they are the same, a save writes the results read.
    if (Same)
        QCOMPARE(Q(Saved(Kept)), Q(Saved(Pages)));
}

void TBatteryFileTest::RoundTripsTheLogsPage()
{
    TBatteryPages Pages;
    Pages.Logs = TwoLogs();
    Pages.Law = TLawChoice::Logs;
    const std::string Text = Saved(Pages);
    const std::string Expected = "{\n"
                                 "  \"format\": \"voltmere-battery\",\n"
                                 "  \"version\": 1,\n"
                                 "  \"law\": \"logs\",\n"
                                 "  \"logs\": [\n"
                                 "    {\n"
                                 "      \"path\": \"logs/10A.csv\",\n"
                                 "      \"amperes\": 10.02,\n"
                                 "      \"hours\": 9.5,\n"
                                 "      \"ampereHours\": 95.19,\n"
                                 "      \"wattHours\": 1142.3,\n"
                                 "      \"endVolts\": 10.50,\n"
                                 "      \"layout\": \"time, volts, amperes\",\n"
                                 "      \"warnings\": [\n"
                                 "        \"it ends in a constant-voltage tail\",\n"
                                 "        \"2 rows could not be read\"\n"
                                 "      ]\n"
                                 "    },\n"
                                 "    {\"path\": \"/data/old/2A.csv\", \"used\": false, \"amperes\": 2, \"hours\": 60}\n"
                                 "  ],\n"
                                 "  \"logsEndVoltage\": 10.5,\n"
                                 "  \"logsColumns\": \"time=1,volts=3\"\n"
                                 "}\n";
    QCOMPARE(Q(Text), Q(Expected));
    const TBatteryPages Back = PagesOf(ReadBatteryDocument(Text));
    QCOMPARE(Back.Law, TLawChoice::Logs);
    // "9,5" is kept as the number it is.
    TLogsTexts Want = TwoLogs();
    Want.Logs[0].Hours = "9.5";
    QVERIFY(Back.Logs == Want);
    // A log's texts and whether it is used are what the file holds.
    QVERIFY(!SamePages(Back, Pages));
    Pages.Logs = Want;
    QVERIFY(SamePages(Back, Pages));
    Pages.Logs.Logs[1].Used = true;
    QVERIFY(!SamePages(Back, Pages));
}

void TBatteryFileTest::KeepsALogsMembersItDoesNotKnow()
{
    TBatteryDocument Document = ReadBatteryDocument(
        Head + R"("logs": [{"path": "a.csv", "sha256": "ab12", "amperes": 10, "hours": 9.5, "used": true},)"
               R"( {"path": "b.csv", "cells": [1, 2], "amperes": 2, "hours": 60}]})");
    TBatteryPages Pages = PagesOf(Document);
    QCOMPARE(Pages.Logs.Logs.size(), std::size_t(2));
    QCOMPARE(Q(Pages.Logs.Logs[1].Path), QStringLiteral("b.csv"));
    Pages.Logs.Logs[0].Used = false;
    Pages.Logs.Logs[1].Hours = "61";
    TakePages(Document, Pages);
    const std::string Expected = "{\n"
                                 "  \"format\": \"voltmere-battery\",\n"
                                 "  \"version\": 1,\n"
                                 "  \"logs\": [\n"
                                 "    {\n"
                                 "      \"path\": \"a.csv\",\n"
                                 "      \"sha256\": \"ab12\",\n"
                                 "      \"amperes\": 10,\n"
                                 "      \"hours\": 9.5,\n"
                                 "      \"used\": false\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"path\": \"b.csv\",\n"
                                 "      \"cells\": [1, 2],\n"
                                 "      \"amperes\": 2,\n"
                                 "      \"hours\": 61\n"
                                 "    }\n"
                                 "  ]\n"
                                 "}\n";
    QCOMPARE(Q(WriteBatteryDocument(Document)), Q(Expected));
    // A log's member of the wrong kind is refused where it stands.
    QCOMPARE(Outcome(Head + R"("logs": [{"path": "a.csv", "used": "yes"}]})"),
             QStringLiteral("line 1, column 81: \"used\" in log 1 of \"logs\" must be true or false, not \"yes\""));
}

void TBatteryFileTest::KeepsLogPathsFromTheFilesFolder_data()
{
    QTest::addColumn<QString>("Folder");
    QTest::addColumn<QString>("Log");
    QTest::addColumn<QString>("Kept");
    QTest::newRow("beside the file") << "/home/ann/bank" << "/home/ann/bank/a.csv" << "a.csv";
    QTest::newRow("below the file") << "/home/ann/bank" << "/home/ann/bank/logs/2024/a.csv" << "logs/2024/a.csv";
    QTest::newRow("a folder ending in a slash") << "/home/ann/bank/" << "/home/ann/bank/logs/a.csv" << "logs/a.csv";
    QTest::newRow("beside the folder") << "/home/ann/bank" << "/home/ann/other/a.csv" << "/home/ann/other/a.csv";
    QTest::newRow("a folder whose name starts alike")
        << "/home/ann/bank" << "/home/ann/bank2/a.csv" << "/home/ann/bank2/a.csv";
    QTest::newRow("above the folder") << "/home/ann/bank" << "/home/a.csv" << "/home/a.csv";
}

void TBatteryFileTest::KeepsLogPathsFromTheFilesFolder()
{
    QFETCH(QString, Folder);
    QFETCH(QString, Log);
    QFETCH(QString, Kept);
    QCOMPARE(Q(KeptLogPath(Folder.toStdString(), Log.toStdString())), Kept);
    QCOMPARE(Q(LogPathOf(Folder.toStdString(), Kept.toStdString())), Log);
}

// A save keeps each model its law's ratings give, with figures that read
// back to the very values fitted; a law of fewer ratings keeps none, and a
// member kept from before that the law no longer gives goes. The three
// ratings are the kinetic model's published example (100 Ah at 20 h, 93 at
// 10, 60 at 1), which gives no ceiling (that needs four); the four the AGM
// datasheet of the README, which give both.
void TBatteryFileTest::KeepsTheModelsFitted_data()
{
    QTest::addColumn<QString>("Law");
    QTest::addColumn<QString>("Material");
    QTest::addColumn<bool>("Kinetic");
    QTest::addColumn<bool>("Ceiling");
    QTest::newRow("three ratings: the kinetic model")
        << "datasheet" << R"("datasheet": [{"hours": 20, "capacity": 100}, {"hours": 10, "capacity": 93},
                            {"hours": 1, "capacity": 60}])" << true << false;
    QTest::newRow("four ratings, one at 20 h: both")
        << "datasheet" << R"("datasheet": [{"hours": 20, "capacity": 226}, {"hours": 10, "capacity": 214},
                            {"hours": 5, "capacity": 180}, {"hours": 1, "capacity": 127.7}])" << true << true;
    QTest::newRow("two ratings: none, and the kept member goes")
        << "datasheet" << R"("datasheet": [{"hours": 20, "capacity": 226}, {"hours": 1, "capacity": 127.7}],
                            "models": {"kinetic": {"qmax": 108, "c": 0.48, "k": 0.68}})" << false << false;
    QTest::newRow("two tests: none")
        << "tests" << R"("tests": [{"amperes": 10, "hours": 9.5}, {"amperes": 2, "hours": 60}])" << false << false;
}

void TBatteryFileTest::KeepsTheModelsFitted()
{
    QFETCH(QString, Law);
    QFETCH(QString, Material);
    QFETCH(bool, Kinetic);
    QFETCH(bool, Ceiling);
    TBatteryDocument Document
        = ReadBatteryDocument(Head + "\"law\": \"" + Law.toStdString() + "\", " + Material.toStdString() + "}");
    KeepModels(Document);
    const std::string Text = WriteBatteryDocument(Document);
    QCOMPARE(Text.find("\"kinetic\"") != std::string::npos, Kinetic);
    QCOMPARE(Text.find("\"ceiling\"") != std::string::npos, Ceiling);
    QCOMPARE(Text.find("\"models\"") != std::string::npos, Kinetic || Ceiling);

    const TBatteryDocument Back = ReadBatteryDocument(Text);
    const TModelFits Fits = FitModels(BatteryLaw(Document).Ratings);
    QCOMPARE(Back.Models.Kinetic.has_value(), Kinetic);
    QCOMPARE(Back.Models.Ceiling.has_value(), Ceiling);
    // Each figure as fitted to eight significant digits: within half a unit
    // of the eighth digit.
    const auto Eight = [](long double Kept, long double Fitted) {
        return std::fabs(Kept - Fitted) <= 5e-8L * std::fabs(Fitted);
    };
    if (Kinetic) {
        QVERIFY(Eight(Back.Models.Kinetic->MaxAh, Fits.Kinetic->Model.MaxAh));
        QVERIFY(Eight(Back.Models.Kinetic->C, Fits.Kinetic->Model.C));
        QVERIFY(Eight(Back.Models.Kinetic->K, Fits.Kinetic->Model.K));
    }
    if (Ceiling) {
        QVERIFY(Eight(Back.Models.Ceiling->MaxAh, Fits.Ceiling->Model.MaxAh));
        QVERIFY(Eight(Back.Models.Ceiling->KneeAmperes, Fits.Ceiling->Model.KneeAmperes));
        QVERIFY(Eight(Back.Models.Ceiling->N, Fits.Ceiling->Model.N));
    }
    // No figure is written with more than eight digits.
    const TJson Written = ReadJson(Text);
    for (const char* Model : {"kinetic", "ceiling"})
        if (const TJson* Figures = Written.Find("models") ? Written.Find("models")->Find(Model) : nullptr)
            for (const TJsonMember& Figure : Figures->Members()) {
                std::string Digits;
                for (const char C : Figure.Value.Text())
                    if (C >= '0' && C <= '9')
                        Digits += C;
                const std::size_t First = Digits.find_first_not_of('0');
                QVERIFY2(First == std::string::npos || Digits.size() - First <= 8, Figure.Value.Text().c_str());
            }
    // As kept, they are reported as they are, and a refit agrees.
    const TBatteryModels Reported = BatteryModels(Back, BatteryLaw(Back).Ratings);
    QCOMPARE(Reported.Kept, Kinetic || Ceiling);
    QVERIFY(Reported.Notes.empty());
}

// A file saved before the models were kept has none: they are refitted to
// its ratings, as before, and nothing is said of a difference. Its members
// stay as they stood; once its ratings are edited by hand after a save, the
// kept figures are reported with a note that a refit differs.
void TBatteryFileTest::AnOlderFileHasItsModelsRefitted()
{
    const std::string Old = Head + R"("law": "datasheet", "datasheet": [{"hours": 20, "capacity": 100},
        {"hours": 10, "capacity": 93}, {"hours": 1, "capacity": 60}], "future": {"kept": true}})";
    TBatteryDocument Document = ReadBatteryDocument(Old);
    QVERIFY(!Document.Models.Kinetic && !Document.Models.Ceiling);
    const TBatteryModels Refitted = BatteryModels(Document, BatteryLaw(Document).Ratings);
    QVERIFY(!Refitted.Kept);
    QVERIFY(Refitted.Fits.Kinetic.has_value());
    QVERIFY(Refitted.Notes.empty());

    KeepModels(Document);
    TBatteryDocument Saved = ReadBatteryDocument(WriteBatteryDocument(Document));
    QVERIFY(Saved.Source.Find("future") != nullptr);
    Saved.Datasheet[1].Texts.Capacity = "90";
    const TBatteryModels Edited = BatteryModels(Saved, BatteryLaw(Saved).Ratings);
    QVERIFY(Edited.Kept);
    QVERIFY(Edited.Fits.Kinetic->Model.MaxAh == Document.Models.Kinetic->MaxAh);
    QCOMPARE(Edited.Notes.size(), std::size_t(1));
    QVERIFY(Q(Edited.Notes[0]).startsWith("A refit of the battery file's ratings gives the kinetic model qmax = "));
}

QTEST_GUILESS_MAIN(TBatteryFileTest)
#include "tst_batteryfile.moc"
