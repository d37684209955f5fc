// The day page's status, decided once for the window: what its load
// lacks first (a paste that was no table, an audit not yet complete, no
// logged profile), then its fields' problem; results only when both read.

#include <QtTest>

#include "Common/Pages/DayPageResults.h"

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
        QCOMPARE(QString::fromStdString(Page.Status), QStringLiteral("a load in watts needs the bank's nominal voltage"));
    }
};

QTEST_GUILESS_MAIN(TDayPageResultsTest)
#include "tst_daypageresults.moc"
