// What a workbench field's tooltip says: what the field is for, its unit and
// the range its reader refuses a value outside, in the reader's own words;
// and the guide's page for each page of the window.

#include <QtTest>

#include "Common/Pages/FieldHelp.h"
#include "Common/Profiles/DayResults.h"
#include "Common/Text/Quantity.h"

using namespace Voltmere;

class TFieldHelpTest : public QObject {
    Q_OBJECT

private slots:
    // The second line of each tip, written out by hand from the ranges a
    // battery can have.
    void ATipGivesTheUnitAndTheRange_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Range");
        QTest::newRow("a test's current") << "EditI1" << "In A: currents from 0.000001 to 100000 A.";
        QTest::newRow("a test's hours") << "EditT2" << "In h: times from 0.001 to 100000 h.";
        QTest::newRow("a rating's capacity") << "EditCapacity"
                                             << "In Ah: capacities from 0.000001 to 1000000 Ah.";
        QTest::newRow("n has no unit") << "EditN" << "No unit: exponents from 0.5 to 5.";
        QTest::newRow("a load in amperes or watts")
            << "EditLoad" << "In A or W: currents from 0.000001 to 100000 A; powers from 0.000001 to 10000000 W.";
        QTest::newRow("the nominal voltage") << "EditVolts" << "In V: voltages from 0.1 to 2000 V.";
        QTest::newRow("a range of its own: depth") << "EditDepth"
                                                   << "In %: a depth of discharge is from 1 to 100 %.";
        QTest::newRow("the days") << "EditDays" << "In days: the days to last is from 0.01 to 365 days.";
        QTest::newRow("the temperature") << "EditTemperature"
                                         << "In °C: a battery's temperature is from -40 to 60 °C.";
        QTest::newRow("the coefficient") << "EditCoefficient"
                                         << "In %/°C: a temperature coefficient is from 0 to 2 %/°C.";
        QTest::newRow("the reserve's minutes") << "EditRC"
                                               << "In minutes: a reserve capacity is from 1 to 60000 minutes.";
        QTest::newRow("a datasheet's hours") << "DatasheetHours" << "In h: times from 0.001 to 100000 h.";
        QTest::newRow("a table's form") << "EditTable"
                                        << "In °C and % of the rated capacity, as 25:100, 0:85, -15:65.";
    }
    void ATipGivesTheUnitAndTheRange()
    {
        QFETCH(QString, Field);
        QFETCH(QString, Range);
        const QStringList Lines = QString::fromStdString(WorkbenchFieldTip(Field.toStdString())).split('\n');
        QCOMPARE(Lines.size(), 2);
        QVERIFY2(Lines[0].endsWith('.') && Lines[0].size() > 10, qPrintable(Lines[0]));
        QCOMPARE(Lines[1], Range);
    }

    // The tip and the refusal of a value beyond the range say the same range:
    // the depth field refuses 150 % with the words its tip shows.
    void TheTipSaysWhatTheRefusalSays()
    {
        TDayTexts Texts;
        Texts.Depth = "150";
        const TDayReading Read = ReadDayTexts(Texts);
        const std::string Tip = WorkbenchFieldTip("EditDepth");
        const std::string Range = "a depth of discharge is from 1 to 100 %";
        QVERIFY2(Read.Depth.Problem.find(Range) != std::string::npos, Read.Depth.Problem.c_str());
        QVERIFY2(Tip.find(Range) != std::string::npos, Tip.c_str());
    }

    void AFieldNotKnownHasNoTip()
    {
        QCOMPARE(WorkbenchFieldTip("Edit1"), std::string());
        QCOMPARE(WorkbenchFieldTip(""), std::string());
    }

    void EachPageHasItsGuidePage_data()
    {
        QTest::addColumn<int>("Index");
        QTest::addColumn<QString>("Page");
        QTest::newRow("the first page") << 0 << "two-ratings.md";
        QTest::newRow("tests") << 1 << "tests.md";
        QTest::newRow("datasheet") << 2 << "datasheet.md";
        QTest::newRow("load") << 3 << "load.md";
        QTest::newRow("logs") << 4 << "logs.md";
        QTest::newRow("day") << 5 << "day.md";
        QTest::newRow("no such page: the contents") << 6 << "index.md";
        QTest::newRow("none chosen: the contents") << -1 << "index.md";
    }
    void EachPageHasItsGuidePage()
    {
        QFETCH(int, Index);
        QFETCH(QString, Page);
        QCOMPARE(QString::fromUtf8(GuidePageOf(Index).data(), static_cast<int>(GuidePageOf(Index).size())), Page);
    }
};

QTEST_GUILESS_MAIN(TFieldHelpTest)
#include "tst_fieldhelp.moc"
