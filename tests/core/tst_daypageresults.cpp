// The day page's status, decided once for the window: what its load
// lacks first (a paste that was no table, an audit not yet complete, no
// logged profile), then its fields' problem; results only when both read.

#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TDayPageResultsTest)
#include "tst_daypageresults.moc"
