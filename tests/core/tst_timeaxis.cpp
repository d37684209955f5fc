// The time axis of the day page's plot: its end and ticks from the time it
// shows alone. Each row worked by hand: the smallest round step (hundredths
// of an hour up to 12 h within two days, then 1, 2, 5, 10 … days) that
// reaches the time in eight intervals or fewer, the end the first multiple
// of it at or past the time.

#include <QtTest>

#include <limits>

#include "Common/Plots/TimeAxis.h"

using namespace Voltmere;

class TTimeAxisTest : public QObject {
    Q_OBJECT

private slots:
    void Axis_data()
    {
        QTest::addColumn<double>("End");
        QTest::addColumn<double>("Max");
        QTest::addColumn<double>("Step");
        QTest::addColumn<int>("Ticks");
        // 1.4 h: 0.1 h takes 14 intervals, 0.2 h 7.
        QTest::newRow("1.4 h: hours, not a line at the left of two days") << 1.4 << 1.4 << 0.2 << 8;
        // 4.5 h: 0.5 h takes 9, 1 h 5 (4.5 rounded up).
        QTest::newRow("4.5 h") << 4.5 << 5.0 << 1.0 << 6;
        // 19.78 h: 2 h takes 10, 3 h 7 (6.59 up).
        QTest::newRow("19.78 h") << 19.78 << 21.0 << 3.0 << 8;
        // 48 h exactly: still hours, 6 h steps, 8 of them.
        QTest::newRow("two days exactly: hours") << 48.0 << 48.0 << 6.0 << 9;
        // 50 h: past two days, a day a step, 3 of them (2.08 up).
        QTest::newRow("50 h: days") << 50.0 << 72.0 << 24.0 << 4;
        // 300 h: a day takes 13, two days 7 (6.25 up).
        QTest::newRow("300 h: two days a step") << 300.0 << 336.0 << 48.0 << 8;
        // 48,000 h: 100 days take 20, 200 days 10, 500 days 4.
        QTest::newRow("2000 days") << 48000.0 << 48000.0 << 12000.0 << 5;
        // 3 minutes: a hundredth of an hour a step, 5 of them.
        QTest::newRow("three minutes") << 0.05 << 0.05 << 0.01 << 6;
        // 1 h: 0.1 h takes 10, 0.2 h 5.
        QTest::newRow("one hour") << 1.0 << 1.0 << 0.2 << 6;
        QTest::newRow("nothing to show: a day") << 0.0 << 24.0 << 3.0 << 9;
        QTest::newRow("not a number: a day") << std::numeric_limits<double>::quiet_NaN() << 24.0 << 3.0 << 9;
        QTest::newRow("for ever: a day") << std::numeric_limits<double>::infinity() << 24.0 << 3.0 << 9;
    }
    void Axis()
    {
        QFETCH(double, End);
        QFETCH(double, Max);
        QFETCH(double, Step);
        QFETCH(int, Ticks);
        const TTimeAxis Axis = TimeAxisFor(End);
        QCOMPARE(Axis.Max, Max);
        QCOMPARE(Axis.Step, Step);
        QCOMPARE(Axis.TickCount, Ticks);
        // The ticks fall on the steps: the end is a whole number of them.
        QCOMPARE(Axis.Step * (Axis.TickCount - 1), Axis.Max);
    }
};

QTEST_GUILESS_MAIN(TTimeAxisTest)
#include "tst_timeaxis.moc"
