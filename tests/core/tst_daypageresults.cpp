// The day page's status, decided once for the window: what its load
// lacks first (a paste that was no table, an audit not yet complete, no
// logged profile), then its fields' problem; results only when both read.

#include <QtTest>

#include <algorithm>

#include "Common/Law/Kinetic.h"
#include "Common/Pages/DayPageResults.h"
#include "Common/Text/Figures.h"

using namespace Voltmere;

namespace {

TDayPageInput Law(const char* N)
{
    TDayPageInput Input;
    Input.Texts.N = N;
    Input.Texts.Hours = "20";
    Input.Texts.Capacity = "100";
    return Input;
}

TAuditRowTexts Pump()
{
    TAuditRowTexts Row;
    Row.Name = "pump";
    Row.Load = "8 A";
    Row.Hours = "24";
    return Row;
}

} // namespace

class TDayPageResultsTest : public QObject {
    Q_OBJECT

private slots:
    void TheLoadsProblemComesFirst_data()
    {
        QTest::addColumn<bool>("FromAudit");
        QTest::addColumn<QString>("PasteProblem");
        QTest::addColumn<QString>("LoggedProblem");
        QTest::addColumn<QString>("Status");
        QTest::newRow("no logged profile yet")
            << false << "" << "" << "Choose a logged profile, or drop its file on this page.\nType the law: n, and a rating of H hours giving C Ah.";
        QTest::newRow("the last file gave none")
            << false << "" << "empty.csv: the file is empty."
            << "empty.csv: the file is empty.\nType the law: n, and a rating of H hours giving C Ah.";
        QTest::newRow("a paste that was no table")
            << true << "Nothing pasted: the clipboard holds no text."
            << "" << "Nothing pasted: the clipboard holds no text.\nType the law: n, and a rating of H hours giving C Ah.";
    }
    void TheLoadsProblemComesFirst()
    {
        QFETCH(bool, FromAudit);
        QFETCH(QString, PasteProblem);
        QFETCH(QString, LoggedProblem);
        QFETCH(QString, Status);
        TDayPageInput Input = Law("");
        Input.FromAudit = FromAudit;
        Input.Audit = {Pump()};
        Input.PasteProblem = PasteProblem.toStdString();
        Input.LoggedProblem = LoggedProblem.toStdString();
        const TDayPageResults Page = SolveDayPage(Input);
        QCOMPARE(QString::fromStdString(Page.Status), Status);
        QVERIFY(!Page.Solved);
        // The audit's cells are marked only while it is the source.
        QCOMPARE(Page.AuditMarks.size(), std::size_t(FromAudit ? 1 : 0));
    }

    // 20 (100 / 160)^1.25 = 11.11 h for 8 A all day.
    void AnAuditThatReadsIsSolved()
    {
        TDayPageInput Input = Law("1.25");
        Input.Audit = {Pump()};
        const TDayPageResults Page = SolveDayPage(Input);
        QCOMPARE(QString::fromStdString(Page.Status), QString());
        QVERIFY(Page.Solved);
        QCOMPARE(QString::fromStdString(Page.Results.PerSample).left(7), QStringLiteral("11.11 h"));
    }

    // The day starts where the field says, the battery full: 2 A all day,
    // 50 A from 07:00 for an hour, 2.5 A more from 18:00 for 5 h on 100 Ah
    // at 20 h, n 1.25 (tests/profiles/figures.py: 7.95 h full at 00:00,
    // 23.53 h at 08:00, 14.68 h at 17:00).
    void TheDayStartsWhereTheFieldSays_data()
    {
        QTest::addColumn<QString>("Start");
        QTest::addColumn<QString>("Runtime"); // or the status
        QTest::addColumn<QString>("Said");
        QTest::newRow("an audit starts at midnight") << "" << "7.95 h" << "The day starts at 00:00 with the battery full.";
        QTest::newRow("full at 08:00") << "08:00" << "23.53 h"
                                       << "The day starts at 08:00 with the battery full, as given: the loads before "
                                          "08:00 come at the end of the day.";
        QTest::newRow("full at 17:00") << "17:00" << "14.68 h"
                                       << "The day starts at 17:00 with the battery full, as given: the loads before "
                                          "17:00 come at the end of the day.";
        QTest::newRow("no time of day") << "25:00"
                                        << "The start '25:00' is out of range: a day starts from 00:00 to 23:59." << "";
    }
    void TheDayStartsWhereTheFieldSays()
    {
        QFETCH(QString, Start);
        QFETCH(QString, Runtime);
        QFETCH(QString, Said);
        TDayPageInput Input = Law("1.25");
        const auto Row = [](const char* Name, const char* Load, const char* Hours, const char* From) {
            TAuditRowTexts Texts;
            Texts.Name = Name;
            Texts.Load = Load;
            Texts.Hours = Hours;
            Texts.Start = From;
            return Texts;
        };
        Input.Audit = {Row("base", "2 A", "24", "00:00"), Row("lights", "2.5 A", "5", "18:00"),
                       Row("pump", "50 A", "1", "07:00")};
        Input.Texts.Start = Start.toStdString();
        const TDayPageResults Page = SolveDayPage(Input);
        if (Said.isEmpty()) {
            QVERIFY(!Page.Solved);
            QCOMPARE(QString::fromStdString(Page.Status), Runtime);
            return;
        }
        QVERIFY2(Page.Solved, Page.Status.c_str());
        QCOMPARE(QString::fromStdString(Page.Results.PerSample), Runtime);
        QVERIFY(std::find(Page.Results.Notes.begin(), Page.Results.Notes.end(), Said.toStdString())
                != Page.Results.Notes.end());
    }

    // The direction is taken when the file is read: a page whose choice
    // differs from the reading's asks for the file to be read again.
    void TheDirectionIsTheReadingsOwn()
    {
        TDayPageInput Input = Law("1.25");
        const TProfileRead Read = ReadProfileText("time,current\n0,20\n1,0\n");
        Input.FromAudit = false;
        Input.Logged = &Read;
        QVERIFY(SolveDayPage(Input).Solved);
        Input.Texts.Discharge = "negative";
        const TDayPageResults Page = SolveDayPage(Input);
        QVERIFY(!Page.Solved);
        QCOMPARE(QString::fromStdString(Page.Status),
                 QStringLiteral("The file was read with another direction of the current: read it again."));
        const TProfileRead Negative = ReadProfileText("time,current\n0,20\n1,0\n", {}, TProfileBuilder::MaxSteps,
                                                      TDischargeSign::Negative);
        Input.Logged = &Negative;
        // Read the other way, its 20 A charges: nothing is drawn.
        const TDayPageResults Again = SolveDayPage(Input);
        QVERIFY2(Again.Solved, Again.Status.c_str());
        QCOMPARE(QString::fromStdString(Again.Results.PerSample), QStringLiteral("for ever"));
    }

    // A failure of the solution is the status, never an exception: watts
    // with no nominal voltage to turn them into amperes.
    void AFailureIsTheStatus()
    {
        TDayPageInput Input = Law("1.25");
        TAuditRowTexts Heater = Pump();
        Heater.Load = "100";
        Input.Audit = {Heater};
        const TDayPageResults Page = SolveDayPage(Input);
        QVERIFY(!Page.Solved);
        QCOMPARE(QString::fromStdString(Page.Status), QStringLiteral("A load in watts needs the bank's nominal voltage."));
    }

    // n taken from a fit brings its ratings: three or more give the kinetic
    // model, the fourth method; fewer give none and say nothing; ratings no
    // model fits say why. The fit's range says the pump's 8 A lies below
    // 93 / 10 = 9.3 A, the lowest current measured.
    void AFitBringsTheKineticModel_data()
    {
        QTest::addColumn<QList<double>>("Ratings"); // H, C, H, C, ...
        QTest::addColumn<bool>("Kinetic");
        QTest::addColumn<QString>("Why");
        QTest::newRow("three ratings") << QList<double>{20, 100, 10, 93, 1, 60} << true << QString();
        QTest::newRow("two ratings") << QList<double>{20, 100, 10, 93} << false << QString();
        QTest::newRow("capacities that grow with the current")
            << QList<double>{20, 60, 10, 93, 1, 100} << false << QStringLiteral("The kinetic model needs capacities that fall as the current rises");
    }
    void AFitBringsTheKineticModel()
    {
        QFETCH(QList<double>, Ratings);
        QFETCH(bool, Kinetic);
        QFETCH(QString, Why);
        TDayPageInput Input = Law("1.25");
        Input.Audit = {Pump()};
        for (qsizetype I = 0; I + 1 < Ratings.size(); I += 2)
            Input.FitRatings.push_back(TRating{Ratings[I], Ratings[I + 1]});
        Input.Covers = TCurrentRange{9.3L, 60};
        const TDayPageResults Page = SolveDayPage(Input);
        QVERIFY2(Page.Solved, Page.Status.c_str());
        QCOMPARE(!Page.Results.Kinetic.empty(), Kinetic);
        QCOMPARE(Page.Results.Series.Kinetic.empty(), !Kinetic);
        QCOMPARE(QString::fromStdString(Page.Results.Summary).contains("Runtime by the kinetic model"), Kinetic);
        if (Kinetic) {
            // A constant load replayed step by step lasts as the model's
            // runtime at that current, worked in closed form.
            const TKinetic Model = FitKinetic(std::vector<TRating>{{20, 100}, {10, 93}, {1, 60}}).Model;
            QCOMPARE(QString::fromStdString(Page.Results.Kinetic).section(',', 0, 0),
                     QString::fromStdString(FigureText(KineticRuntime(Model, 8)) + " h"));
        }
        bool Said = Why.isEmpty();
        for (const std::string& Note : Page.Results.Notes)
            Said = Said || QString::fromStdString(Note).startsWith(Why);
        QVERIFY(Said);
        QVERIFY(QString::fromStdString(Page.Results.Summary)
                    .contains("100.0 % of the Ah is drawn below 9.3 A, the lowest current measured (down to 8 A, 1.16 times "
                              "below): the per-sample runtime is extrapolated."));
    }

    // The bank's fields: one battery's voltage counts the batteries in
    // series, the inverter's efficiency draws the loads marked AC. 240 W at
    // 24 V all day is 10 A: C20 = (480 * 200^0.25)^0.8 = 402.9 Ah for a day
    // to 50 %, 5 of 100 Ah in parallel. 108 W AC at 12 V through 90 % is
    // 10 A, 20 * (100 / 200)^1.25 = 8.41 h; through 80 %, 11.25 A,
    // 20 * (100 / 225)^1.25 = 7.26 h and C20 = (540 * 225^0.25)^0.8 =
    // 453.26 Ah, 5 of 100 Ah. Half of each runtime to 50 %.
    void TheBankAndTheInverterFromTheFields_data()
    {
        QTest::addColumn<QString>("Load");
        QTest::addColumn<QString>("Kind");
        QTest::addColumn<QString>("Volts");
        QTest::addColumn<QString>("BatteryVolts");
        QTest::addColumn<QString>("Efficiency");
        QTest::addColumn<QString>("Status");
        QTest::addColumn<QString>("Runtime"); // caption: per sample
        QTest::addColumn<QString>("Batteries");
        QTest::newRow("batteries of 12 V in a 24 V bank")
            << "240" << "" << "24" << "12" << "" << "" << "Runtime to 50 % depth: 4.2 h" << "2 × 5 = 10 of 12 V 100 Ah";
        QTest::newRow("the battery at the bank's voltage")
            << "240" << "" << "24" << "" << "" << "" << "Runtime to 50 % depth: 4.2 h" << "5 of 100 Ah";
        QTest::newRow("a bank that is no whole number of batteries")
            << "240" << "" << "24" << "36" << "" << "The system's 24 V is not a whole multiple of the battery's 36 V: "
               "batteries of 36 V in series make 36 V, 72 V, 108 V and so on." << "" << "";
        QTest::newRow("an AC load through 90 %")
            << "108" << "AC" << "12" << "" << "" << "" << "Runtime to 50 % depth: 4.2 h" << "5 of 100 Ah";
        QTest::newRow("an AC load through 80 %")
            << "108" << "AC" << "12" << "" << "80" << "" << "Runtime to 50 % depth: 3.63 h" << "5 of 100 Ah";
        QTest::newRow("an inverter beyond any")
            << "108" << "AC" << "12" << "" << "40"
            << "The inverter's efficiency '40' is out of range: an inverter's efficiency is from 50 to 100 %." << "" << "";
    }
    void TheBankAndTheInverterFromTheFields()
    {
        QFETCH(QString, Load);
        QFETCH(QString, Kind);
        QFETCH(QString, Volts);
        QFETCH(QString, BatteryVolts);
        QFETCH(QString, Efficiency);
        QFETCH(QString, Status);
        QFETCH(QString, Runtime);
        QFETCH(QString, Batteries);
        TDayPageInput Input = Law("1.25");
        TAuditRowTexts Row = Pump();
        Row.Load = Load.toStdString();
        Row.Kind = Kind.toStdString();
        Input.Audit = {Row};
        Input.Texts.Volts = Volts.toStdString();
        Input.Texts.BatteryVolts = BatteryVolts.toStdString();
        Input.Texts.InverterEfficiency = Efficiency.toStdString();
        Input.Texts.Depth = "50";
        Input.Texts.Days = "1";
        Input.Texts.BatteryC20 = "100";
        const TDayPageResults Page = SolveDayPage(Input);
        QCOMPARE(QString::fromStdString(Page.Status), Status);
        if (!Status.isEmpty())
            return;
        QCOMPARE(QString::fromStdString(Page.Results.RuntimeCaption + ": " + Page.Results.PerSample), Runtime);
        QCOMPARE(QString::fromStdString(Page.Results.BatteriesPerSample), Batteries);
    }

    // A paste into the window's table, which has no column for a quantity
    // or an AC load: refused rather than read as one load on the battery.
    void APasteKeepsWhatTheTableShows_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Outcome"); // the rows' loads, or the refusal
        QTest::newRow("a quantity of one")
            << "name,qty,watts,hours\nlamp,1,10,5\n" << "lamp 10 5";
        QTest::newRow("a DC load") << "name,watts,hours,type\npump,60,1,DC\n" << "pump 60 1";
        QTest::newRow("four alike")
            << "name,qty,watts,hours\nfan,1,20,2\nlamp,4,10,5\n"
            << "line 3 gives a quantity, which this table has no column for: give each load's whole power (an AC "
               "load's divided by the inverter's efficiency), or read the file with peukert --audit";
        QTest::newRow("an AC load")
            << "name,watts,hours,ac\ntv,90,4,yes\n"
            << "line 2 gives an AC load, which this table has no column for: give each load's whole power (an AC "
               "load's divided by the inverter's efficiency), or read the file with peukert --audit";
    }
    void APasteKeepsWhatTheTableShows()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Outcome);
        const TAuditTable Table = ReadPastedAudit(Text.toStdString());
        QStringList Got;
        if (!Table.Refusal.empty())
            Got << QString::fromStdString(Table.Refusal);
        for (const TAuditRowTexts& Row : Table.Rows)
            Got << QString::fromStdString(Row.Name + " " + Row.Load + " " + Row.Hours);
        QCOMPARE(Got.join(QLatin1Char('\n')), Outcome);
    }
};

QTEST_GUILESS_MAIN(TDayPageResultsTest)
#include "tst_daypageresults.moc"
