// What the logs page shows, as data: which logs count toward n, the end
// voltage they are cut at, and how each log's figures are written, a log
// whose file has moved (shown from what a battery file kept) included.
// a.csv: 10 A switched on at 0.5 h, 10.5 V reached 0.375 of the way from
// 4 h (10.8 V) to 5 h (10 V): 3.875 h, 38.75 Ah, its own end 10 V. A kept
// b.csv of 20 A for 1.75 h gives n = log(1.75 / 3.875) / log(10 / 20) = 1.1468.

#include <QtTest>

#include "Common/Logs/LogRead.h"
#include "Common/Logs/LogsPlot.h"
#include "Common/Pages/LogsResults.h"

using namespace Voltmere;

namespace {

const char* const LogA = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n1,12.4,10\n2,12.2,10\n3,11.8,10\n4,10.8,10\n"
                         "5,10.0,10\n6,12.0,0\n6.5,12.1,0\n6.6,12.1,0\n";

TLogRead ReadA()
{
    TLogRead Log = ReadLogText(LogA);
    Log.Name = "a.csv";
    return Log;
}

// b.csv as a battery file keeps it once its file has moved.
TLogTexts KeptB()
{
    TLogTexts B;
    B.Path = "/logs/b.csv";
    B.Amperes = "20";
    B.Hours = "1.75";
    B.AmpereHours = "35";
    B.WattHours = "400.5";
    B.EndVolts = "10.5";
    B.Layout = "header, ','";
    return B;
}

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

} // namespace

class TLogsResultsTest : public QObject {
    Q_OBJECT

private slots:
    void AMissingLogCountsWhenUsed_data()
    {
        QTest::addColumn<bool>("Used");
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("FoundN");
        QTest::addColumn<QString>("LastProblem");
        QTest::addColumn<QString>("EndVoltage");
        QTest::addColumn<QString>("HoursOfA");
        // Used, the kept own end of 10.5 V is the highest: a.csv is cut there.
        QTest::newRow("used: its kept test and a.csv's give the two-test law")
            << true << "1.15" << "1.15" << "" << "10.5" << "3.88";
        // Left out, a.csv is cut at its own 10 V, reached at 5 h: 4.5 h.
        QTest::newRow("left out: one log is not enough")
            << false << "" << "" << "Add two logs at least, at different currents." << "10" << "4.5";
    }
    void AMissingLogCountsWhenUsed()
    {
        QFETCH(bool, Used);
        QFETCH(QString, N);
        QFETCH(QString, FoundN);
        QFETCH(QString, LastProblem);
        QFETCH(QString, EndVoltage);
        QFETCH(QString, HoursOfA);
        const TLogRead A = ReadA();
        TLogsPageInput Input;
        Input.Entries.push_back({&A, false, true, TLogTexts{}});
        Input.Entries.push_back({nullptr, true, Used, KeptB()});
        const TLogsResults Results = LogsResults(Input);
        QCOMPARE(Q(Results.N), N);
        QCOMPARE(Q(Results.FoundN), FoundN);
        QCOMPARE(Results.Problems.empty() ? QString() : Q(Results.Problems.back()), LastProblem);
        QCOMPARE(Q(Results.Rows[1].Test), QStringLiteral("file not found"));
        QCOMPARE(Q(Results.Rows[1].LayoutTip),
                 QStringLiteral("/logs/b.csv was not found; its results are those the battery file kept"));
        QCOMPARE(Q(Results.EndVoltage.value_or("none")), EndVoltage);
        QCOMPARE(Q(Results.Rows[0].Hours), HoursOfA);
    }

    // A kept log's own end above the read ones' sets the automatic cut:
    // a.csv at 10.8 V reaches it at 4 h, 3.5 h after it was switched on.
    void AMissingLogsOwnEndSetsTheCut()
    {
        const TLogRead A = ReadA();
        TLogTexts B = KeptB();
        B.EndVolts = "10.8";
        TLogsPageInput Input;
        Input.Entries.push_back({&A, false, true, TLogTexts{}});
        Input.Entries.push_back({nullptr, true, true, B});
        const TLogsResults Results = LogsResults(Input);
        QCOMPARE(Q(Results.EndVoltage.value_or("none")), QStringLiteral("10.8"));
        QCOMPARE(Q(Results.Rows[0].Hours), QStringLiteral("3.5"));
    }

    // A log whose file has moved is written as a read one is, bare, the
    // units in the columns' names: current, hours, Ah and Wh as every
    // computed figure (two decimals), volts to three.
    void KeptFiguresAreWrittenAsReadOnes_data()
    {
        QTest::addColumn<QString>("Amperes");
        QTest::addColumn<QString>("Hours");
        QTest::addColumn<QString>("AmpereHours");
        QTest::addColumn<QString>("WattHours");
        QTest::addColumn<QString>("EndVolts");
        QTest::addColumn<QStringList>("Shown");
        QTest::newRow("a double's last digits are not shown")
            << "10" << "3.8750000000000004" << "38.75000000000001" << "457.93750000000006" << "10"
            << QStringList{"10", "3.88", "38.75", "457.94", "10"};
        QTest::newRow("each to its decimals")
            << "12.34567" << "2.00049" << "1.006" << "0.26" << "10.5004"
            << QStringList{"12.35", "2", "1.01", "0.26", "10.5"};
        QTest::newRow("a kept text that is no figure is shown as kept")
            << "x" << "" << "-3" << "400.5" << "10.5"
            << QStringList{"x", "", "-3", "400.5", "10.5"};
    }
    void KeptFiguresAreWrittenAsReadOnes()
    {
        QFETCH(QString, Amperes);
        QFETCH(QString, Hours);
        QFETCH(QString, AmpereHours);
        QFETCH(QString, WattHours);
        QFETCH(QString, EndVolts);
        QFETCH(QStringList, Shown);
        TLogTexts Kept = KeptB();
        Kept.Amperes = Amperes.toStdString();
        Kept.Hours = Hours.toStdString();
        Kept.AmpereHours = AmpereHours.toStdString();
        Kept.WattHours = WattHours.toStdString();
        Kept.EndVolts = EndVolts.toStdString();
        TLogsPageInput Input;
        Input.Entries.push_back({nullptr, true, true, Kept});
        const TLogsRow Row = LogsResults(Input).Rows.at(0);
        QCOMPARE((QStringList{Q(Row.Current), Q(Row.Hours), Q(Row.AmpHours), Q(Row.WattHours), Q(Row.OwnEnd)}), Shown);
        // What the file keeps is left as it was.
        QCOMPARE(Q(Row.Kept.Hours), Hours);
    }

    // A log read keeps its results to twelve significant digits, in the
    // fewest that read back: 3.875 h, not the 3.8750000000000004 h the
    // trapezoids sum to in binary; the page's section keeps a typed end
    // voltage only, and each log's use.
    void TheBatteryFileKeepsWhatWasRead()
    {
        const TLogRead A = ReadA();
        TLogsPageInput Input;
        Input.Automatic = false;
        Input.EndVoltage = "10,5";
        Input.Columns = "";
        Input.Entries.push_back({&A, false, true, TLogTexts{}});
        Input.Entries.push_back({nullptr, true, false, KeptB()});
        const TLogsResults Results = LogsResults(Input);
        QVERIFY(!Results.EndVoltage);
        for (std::size_t I = 0; I < Input.Entries.size(); ++I)
            Input.Entries[I].Kept = Results.Rows[I].Kept;
        const TLogsTexts Texts = LogsPageTexts(Input);
        QCOMPARE(Texts.Logs.size(), std::size_t(2));
        QCOMPARE(Q(Texts.Logs[0].Hours), QStringLiteral("3.875"));
        QCOMPARE(Q(Texts.Logs[0].AmpereHours), QStringLiteral("38.75"));
        QCOMPARE(Q(Texts.Logs[0].WattHours), QStringLiteral("457.9375"));
        QCOMPARE(Q(Texts.Logs[0].EndVolts), QStringLiteral("10"));
        QCOMPARE(Q(Texts.Logs[0].Layout), QStringLiteral("header, ','"));
        QVERIFY(Texts.Logs[0].Used);
        QVERIFY(!Texts.Logs[1].Used);
        QCOMPARE(Q(Texts.Logs[1].Hours), QStringLiteral("1.75"));
        QCOMPARE(Q(Texts.EndVoltage), QStringLiteral("10,5"));
    }

    void ATypedEndVoltageThatDoesNotReadLeavesNoN_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Problem");
        QTest::newRow("not a number") << "x" << "End voltage 'x' is not a number above zero";
        QTest::newRow("nothing typed yet: no mark") << "" << "";
    }
    void ATypedEndVoltageThatDoesNotReadLeavesNoN()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Problem);
        const TLogRead A = ReadA();
        TLogsPageInput Input;
        Input.Automatic = false;
        Input.EndVoltage = Typed.toStdString();
        Input.Entries.push_back({&A, false, true, TLogTexts{}});
        Input.Entries.push_back({nullptr, true, true, KeptB()});
        const TLogsResults Results = LogsResults(Input);
        QCOMPARE(Q(Results.EndVoltageProblem), Problem);
        QVERIFY(Results.N.empty());
        QVERIFY(!Results.Counted);
        QVERIFY(!Results.EndVoltage);
        // The missing log is still shown from what was kept.
        QCOMPARE(Q(Results.Rows[1].Hours), QStringLiteral("1.75"));
    }

    // Logs refused while reading have no discharge: there is no end
    // voltage to cut at (none shown, not 0 V), nothing to plot, and the
    // problems give each log's reason and that nothing can be read, not a
    // count of logs reaching an end voltage. One log read, or one kept,
    // and the page is as before.
    void EveryLogRefusedLeavesNoEndVoltageNorPlot_data()
    {
        QTest::addColumn<QStringList>("Texts"); // "kept" for b.csv as a battery kept it
        QTest::addColumn<bool>("Refused");
        QTest::addColumn<QString>("EndVoltage");
        QTest::addColumn<QStringList>("Problems");
        QTest::newRow("one empty log") << QStringList{""} << true << ""
                                       << QStringList{"log1.csv: the file is empty.",
                                                      "The log cannot be read, so there is no end voltage and no n."};
        QTest::newRow("two empty logs") << QStringList{"", ""} << true << ""
                                        << QStringList{"log1.csv: the file is empty.", "log2.csv: the file is empty.",
                                                       "No log can be read, so there is no end voltage and no n."};
        // a.csv is cut at its own 10 V; one log gives no n.
        QTest::newRow("an empty log beside a.csv") << QStringList{"", LogA} << false << "10"
                                                   << QStringList{"log1.csv: the file is empty.",
                                                                  "n needs two tests at least that reach the end "
                                                                  "voltage (two logs, or a file holding several "
                                                                  "discharges); 1 does."};
        // The kept own end of 10.5 V is the cut; the kept test alone gives no n.
        QTest::newRow("an empty log beside a kept one")
            << QStringList{"", "kept"} << false << ""
            << QStringList{"log1.csv: the file is empty.",
                           "n needs two tests at least that reach the end voltage (two logs, or a file holding "
                           "several discharges); 1 does."};
    }
    void EveryLogRefusedLeavesNoEndVoltageNorPlot()
    {
        QFETCH(QStringList, Texts);
        QFETCH(bool, Refused);
        QFETCH(QString, EndVoltage);
        QFETCH(QStringList, Problems);
        std::vector<TLogRead> Logs;
        Logs.reserve(static_cast<std::size_t>(Texts.size()));
        TLogsPageInput Input;
        for (qsizetype I = 0; I < Texts.size(); ++I) {
            if (Texts[I] == QLatin1String("kept")) {
                Input.Entries.push_back({nullptr, true, true, KeptB()});
                continue;
            }
            Logs.push_back(ReadLogText(Texts[I].toStdString()));
            Logs.back().Name = "log" + std::to_string(I + 1) + ".csv";
            Input.Entries.push_back({&Logs.back(), false, true, TLogTexts{}});
        }
        const TLogsResults Results = LogsResults(Input);
        QCOMPARE(Results.EveryLogRefused, Refused);
        QVERIFY(Results.EndVoltage.has_value());
        if (Texts.contains(QLatin1String("kept")))
            QCOMPARE(Q(*Results.EndVoltage), QStringLiteral("10.5"));
        else
            QCOMPARE(Q(*Results.EndVoltage), EndVoltage);
        QStringList Said;
        for (const std::string& Problem : Results.Problems)
            Said << Q(Problem);
        QCOMPARE(Said, Problems);
        QCOMPARE(Results.Plotted, Texts.contains(QString::fromLatin1(LogA)));
        QVERIFY(Results.N.empty());
    }

    // A new log takes the lowest colour no listed log has.
    void ANewLogTakesTheLowestFreeColour_data()
    {
        QTest::addColumn<QList<int>>("Taken");
        QTest::addColumn<int>("Colour");
        QTest::newRow("the first log") << QList<int>{} << 0;
        QTest::newRow("after three") << QList<int>{0, 1, 2} << 3;
        QTest::newRow("the first removed") << QList<int>{1, 2} << 0;
        QTest::newRow("the second removed of four") << QList<int>{0, 2, 3} << 1;
        QTest::newRow("in no order") << QList<int>{5, 0, 2} << 1;
    }
    void ANewLogTakesTheLowestFreeColour()
    {
        QFETCH(QList<int>, Taken);
        QFETCH(int, Colour);
        std::vector<std::size_t> In;
        for (const int T : Taken)
            In.push_back(static_cast<std::size_t>(T));
        QCOMPARE(static_cast<int>(FreeColour(In)), Colour);
    }

    // The plot's curves wear their logs' colours, whatever the logs' order
    // among the compared: a log left out between them takes its colour away.
    void EachCurveWearsItsLogsColour()
    {
        const TLogRead A = ReadA();
        TLogRead C = ReadA();
        C.Name = "c.csv";
        TLogsPageInput Input;
        Input.Entries.push_back({&A, false, true, TLogTexts{}, 3});
        Input.Entries.push_back({&A, false, false, TLogTexts{}, 0});
        Input.Entries.push_back({&C, false, true, TLogTexts{}, 5});
        const TLogsResults Results = LogsResults(Input);
        QVERIFY(Results.Plotted);
        QCOMPARE(Results.PlotNames, (std::vector<std::string>{"a.csv", "c.csv"}));
        QCOMPARE(Results.PlotColours, (std::vector<std::size_t>{3, 5}));
    }
};

QTEST_GUILESS_MAIN(TLogsResultsTest)
#include "tst_logsresults.moc"
