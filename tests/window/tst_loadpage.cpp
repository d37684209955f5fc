// "At a load": the runtime, the capacity delivered, the 20-hour capacity and
// the monitor settings as the fields change; a load in watts; the plot's
// line and marked load read back as data; the marks on a bad field.

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QtTest>

#include <cmath>

#include "Common/Pages/PageResults.h"
#include "Main/Pages/LoadPage.h"
#include "Main/Pages/PageSupport.h"
#include "PageFixture.h"

// Drives a load page through its named controls, as a user would, and reads the answers back from
// the result fields, notes, summary and chart series. A fresh page is built and shown before each
// test row and destroyed after it, so the raw control pointers that the tests share are good for
// one row only. Most tests enter their inputs with Fill and check the outcome straight away,
// without waiting, which relies on the page recomputing as each field changes. Expected figures
// are worked by hand in the rows or solved again with Voltmere::SolveLoad.
class TstLoadPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TLoadPage> Page;
    // The page's controls, found by name once it is made.
    QLineEdit* EditN = nullptr;
    // Where n comes from. The tests pick an entry by casting a TExponentSource to int, so the
    // order of the entries must match the enum.
    QComboBox* NSource = nullptr;
    QLineEdit* EditHours = nullptr;
    QLineEdit* EditCapacity = nullptr;
    QLineEdit* EditLoad = nullptr;
    QComboBox* LoadUnit = nullptr;
    QLineEdit* EditVolts = nullptr;
    // Empty when all fields can be read, and also when one is merely not filled in yet; otherwise
    // it has the same message as the marked field's tooltip.
    QLabel* Problems = nullptr;
    QLineEdit* ResultCurrent = nullptr;
    QLineEdit* ResultRuntime = nullptr;
    QLineEdit* ResultDelivered = nullptr;
    QLineEdit* ResultC20 = nullptr;
    QLineEdit* MonitorNField = nullptr;
    QLabel* Notes = nullptr;
    QPushButton* CopyButton = nullptr;
    QLineSeries* PlotLine = nullptr;
    QScatterSeries* PlotMarked = nullptr;
    QScatterSeries* PlotPoints = nullptr;
    QChartView* PlotView = nullptr;

    // n, H, C, load, unit ("A" or "W"), volts
    void Fill(const QStringList& Fields)
    {
        // The unit goes first because it decides whether EditVolts is enabled, which is tested
        // below. Fields needs all six entries, "" for a voltage not given, since they are read by
        // index.
        LoadUnit->setCurrentIndex(Fields[4] == QLatin1String("W") ? 1 : 0);
        TypeInto(EditN, Fields[0]);
        TypeInto(EditHours, Fields[1]);
        TypeInto(EditCapacity, Fields[2]);
        TypeInto(EditLoad, Fields[3]);
        // A disabled field takes no typing, so its text is set directly. That is how
        // voltageIgnoredForAmperes gets "junk" in place before it switches to watts.
        if (EditVolts->isEnabled())
            TypeInto(EditVolts, Fields[5]);
        else
            EditVolts->setText(Fields[5]);
    }

private slots:
    void init()
    {
        // A new page for each row, so that no typed n, n kept from a source, or unit carries over
        // from the row before.
        Page = std::make_unique<TLoadPage>();
        EditN = Control<QLineEdit>(*Page, "EditN");
        NSource = Control<QComboBox>(*Page, "NSource");
        EditHours = Control<QLineEdit>(*Page, "EditHours");
        EditCapacity = Control<QLineEdit>(*Page, "EditCapacity");
        EditLoad = Control<QLineEdit>(*Page, "EditLoad");
        LoadUnit = Control<QComboBox>(*Page, "LoadUnit");
        EditVolts = Control<QLineEdit>(*Page, "EditVolts");
        Problems = Control<QLabel>(*Page, "Problems");
        ResultCurrent = Control<QLineEdit>(*Page, "ResultCurrent");
        ResultRuntime = Control<QLineEdit>(*Page, "ResultRuntime");
        ResultDelivered = Control<QLineEdit>(*Page, "ResultDelivered");
        ResultC20 = Control<QLineEdit>(*Page, "ResultC20");
        MonitorNField = Control<QLineEdit>(*Page, "MonitorN");
        Notes = Control<QLabel>(*Page, "Notes");
        CopyButton = Control<QPushButton>(*Page, "CopyButton");
        // Series are not widgets but parts of the chart, hence ChartPart rather than Control.
        PlotLine = ChartPart<QLineSeries>(*Page, "Line");
        PlotMarked = ChartPart<QScatterSeries>(*Page, "Marked");
        PlotPoints = ChartPart<QScatterSeries>(*Page, "Points");
        PlotView = Control<QChartView>(*Page, "PlotView");
        // If the page cannot be shown, init fails and QtTest does not run the test for this row.
        QVERIFY(ShowPage(*Page, QSize(760, 520)));
    }
    void cleanup()
    {
        // A message box left open would block input to the next page, so it fails the test that
        // opened it.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        Page.reset();
    }

    void everyFieldIsNamed()
    {
        QVERIFY(!LoadUnit->accessibleName().isEmpty());
        CheckEveryFieldNamed(*Page);
        CheckEveryControlNamed(*Page);
    }

    void runtimeAtTheLoad_data()
    {
        // Each row must keep 20 h and 100 Ah: the test solves the core's law with exactly those
        // two, not with the row's texts.
        QTest::addColumn<QStringList>("Fields");
        // The current the load amounts to: the load itself in amperes, or watts over volts.
        QTest::addColumn<double>("Amperes");
        QTest::addColumn<QString>("Runtime");
        QTest::addColumn<QString>("MonitorN");
        // Whether the notes must say what n a monitor takes; where false, that note must be
        // absent.
        QTest::addColumn<bool>("Clamped");
        // t = H (C / (I H))^n; 20 (100 / 160)^1.25 = 11.11 h
        QTest::newRow("8 A on 100 Ah in 20 h, n 1.25")
            << QStringList{"1.25", "20", "100", "8", "A", ""} << 8.0 << "11.11 h" << "1.25" << false;
        QTest::newRow("decimal commas") << QStringList{"1,25", "20", "100,0", "8,0", "A", ""} << 8.0 << "11.11 h"
                                        << "1.25" << false;
        // 100 / 12 = 8.333 A, and 20 (100 / 166.67)^1.25 = 10.56 h.
        QTest::newRow("100 W at 12 V") << QStringList{"1.25", "20", "100", "100", "W", "12"} << 100.0 / 12
                                       << "10.56 h" << "1.25" << false;
        // The runtime still uses the n typed: 20 (100 / 160)^1.62 = 9.34 h, where 1.50 would give
        // 9.88 h. Only the monitor's setting is held back.
        QTest::newRow("n 1.62: the monitor takes 1.50, noted")
            << QStringList{"1.62", "20", "100", "8", "A", ""} << 8.0 << "9.34 h" << "1.50" << true;
    }
    void runtimeAtTheLoad()
    {
        QFETCH(QStringList, Fields);
        QFETCH(double, Amperes);
        QFETCH(QString, Runtime);
        QFETCH(QString, MonitorN);
        QFETCH(bool, Clamped);
        Fill(Fields);
        // Checked first, so that a refused field fails with its own message rather than as an
        // empty runtime below.
        QVERIFY2(Problems->text().isEmpty(), qPrintable(Problems->text()));
        QCOMPARE(ResultRuntime->text(), Runtime);
        QCOMPARE(MonitorNField->text(), MonitorN);
        QCOMPARE(Notes->text().contains(QStringLiteral("A monitor takes")), Clamped);
        QVERIFY(!ResultDelivered->text().isEmpty());
        QVERIFY(ResultC20->text().endsWith(QLatin1String(" Ah")));
        // The chart's line is the core's law, the marked point the load on it.
        const Voltmere::TLoadResults Core = Voltmere::SolveLoad(
            Fields[0].replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), {20, 100}, Amperes, false, 0);
        // The replace above also changed the local Fields[0] ("1,25" is now "1.25"), so from here
        // on Fields is not quite what was typed.
        const QList<QPointF> Line = PlotLine->points();
        // Equal sizes must be settled before the loop, which indexes the core's points by the
        // chart's count.
        QCOMPARE(Line.size(), static_cast<qsizetype>(Core.Plot.Line.size()));
        for (qsizetype I = 0; I < Line.size(); ++I) {
            // A ratio rather than a difference, so that one tolerance fits large and small
            // coordinates alike; it needs the core's values to be nonzero.
            QVERIFY(std::fabs(Line[I].x() / Core.Plot.Line[std::size_t(I)].X - 1) < 1e-12);
            QVERIFY(std::fabs(Line[I].y() / Core.Plot.Line[std::size_t(I)].Y - 1) < 1e-12);
        }
        const QList<QPointF> Load = PlotMarked->points();
        QCOMPARE(Load.size(), 1);
        QVERIFY(std::fabs(Load[0].x() / Amperes - 1) < 1e-12);
        QVERIFY(std::fabs(Load[0].y() / double(Core.Runtime) - 1) < 1e-12);
        QVERIFY(PlotPoints->points().isEmpty());
        QVERIFY(PlotView->accessibleDescription().contains(QStringLiteral("the runtime is ") + Runtime));
        // Cleared so that a summary copied by an earlier row cannot pass for this one's.
        QApplication::clipboard()->clear();
        QTest::mouseClick(CopyButton, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), Page->Summary());
        QVERIFY(Page->Summary().contains(QStringLiteral("Runtime")));
    }

    void invalidFieldIsMarkedAndResultsStayEmpty_data()
    {
        QTest::addColumn<QStringList>("Fields");
        QTest::addColumn<QString>("Marked"); // object name, empty for none
        QTest::addColumn<QString>("Problem");
        QTest::newRow("n a word") << QStringList{"n", "20", "100", "8", "A", ""} << "EditN"
                                  << "n 'n' is not a number above zero.";
        // "0" does read as a number, yet gets the same message as a word: the value must be above
        // zero.
        QTest::newRow("a zero load") << QStringList{"1.25", "20", "100", "0", "A", ""} << "EditLoad"
                                     << "The load '0' is not a number above zero.";
        // A voltage still missing is not an error: nothing is marked and no message shown, but the
        // results stay empty all the same.
        QTest::newRow("watts without a voltage: nothing yet")
            << QStringList{"1.25", "20", "100", "100", "W", ""} << "" << "";
        QTest::newRow("watts at a bad voltage") << QStringList{"1.25", "20", "100", "100", "W", "12x"} << "EditVolts"
                                                << "The voltage '12x' is not a number above zero.";
        QTest::newRow("a voltage no battery has, with the range")
            << QStringList{"1.25", "20", "100", "100", "W", "5000"} << "EditVolts"
            << "The voltage '5000' is out of range: voltages from 0.1 to 2000 V.";
    }
    void invalidFieldIsMarkedAndResultsStayEmpty()
    {
        QFETCH(QStringList, Fields);
        QFETCH(QString, Marked);
        QFETCH(QString, Problem);
        Fill(Fields);
        // Checks both ways: the field named in the row has the mark and the message, and the other
        // four have neither. An empty Marked matches no field.
        for (QLineEdit* Edit : {EditN, EditHours, EditCapacity, EditLoad, EditVolts}) {
            QCOMPARE(IsMarked(Edit), Edit->objectName() == Marked);
            QCOMPARE(Edit->toolTip(), Edit->objectName() == Marked ? Problem : QString());
        }
        QCOMPARE(Problems->text(), Problem);
        QVERIFY(ResultRuntime->text().isEmpty());
        QVERIFY(MonitorNField->text().isEmpty());
        QVERIFY(PlotLine->points().isEmpty());
        QVERIFY(!CopyButton->isEnabled());
    }

    // A voltage is read only for a load in watts.
    void voltageIgnoredForAmperes()
    {
        Fill({"1.25", "20", "100", "8", "A", "junk"});
        QVERIFY(!EditVolts->isEnabled());
        QVERIFY(!IsMarked(EditVolts));
        QCOMPARE(ResultRuntime->text(), QStringLiteral("11.11 h"));
        // No field is edited here: choosing watts alone must make the page read the voltage, mark
        // "junk" and take the runtime away.
        LoadUnit->setCurrentIndex(1);
        QVERIFY(IsMarked(EditVolts));
        QVERIFY(ResultRuntime->text().isEmpty());
    }

    // n from another page while nothing is typed; typed, it stays the
    // user's until another source is chosen, and the summary says which.
    void exponentFromAnotherPageUntilTyped()
    {
        using Voltmere::TExponentSource;
        Fill({"", "20", "100", "8", "A", ""});
        QVERIFY(ResultRuntime->text().isEmpty());
        // With nothing typed, the n handed over is shown at once and its source becomes the chosen
        // one.
        Page->TakeExponent(QStringLiteral("1.25"), TExponentSource::Datasheet);
        QCOMPARE(EditN->text(), QStringLiteral("1.25"));
        QCOMPARE(NSource->currentText(), QStringLiteral("From a datasheet"));
        QCOMPARE(ResultRuntime->text(), QStringLiteral("11.11 h"));
        QVERIFY(Page->Summary().startsWith(QStringLiteral("n = 1.25, fitted to the datasheet\n")));
        // Another page's n is kept for when it is chosen.
        Page->TakeExponent(QStringLiteral("1.1452"), TExponentSource::Tests);
        // The datasheet is the chosen source by now, so the tests' 1.1452 is only stored; it turns
        // up below when that source is picked.
        QCOMPARE(EditN->text(), QStringLiteral("1.25"));
        // Typing moves the source to "Typed" by itself. The runtime becomes 20 (100 / 160)^1.3 =
        // 10.86 h.
        TypeInto(EditN, QStringLiteral("1.3"));
        QCOMPARE(NSource->currentText(), QStringLiteral("Typed"));
        QVERIFY(ResultRuntime->text() != QLatin1String("11.11 h"));
        QVERIFY(Page->Summary().startsWith(QStringLiteral("n = 1.3, typed\n")));
        // A new n from the chosen page no longer: the typed one stays.
        Page->TakeExponent(QStringLiteral("1.21"), TExponentSource::Datasheet);
        QCOMPARE(EditN->text(), QStringLiteral("1.3"));
        // The user picks the tests: their n; the datasheet: its latest.
        NSource->setCurrentIndex(int(TExponentSource::Tests));
        QCOMPARE(EditN->text(), QStringLiteral("1.1452"));
        QVERIFY(Page->Summary().startsWith(QStringLiteral("n = 1.1452, from the discharge tests\n")));
        NSource->setCurrentIndex(int(TExponentSource::Datasheet));
        // 1.21 arrived while the typed n was in use; the source gives its latest value, not the
        // 1.25 it first showed.
        QCOMPARE(EditN->text(), QStringLiteral("1.21"));
        // The datasheet is chosen again, so a new n from it shows immediately.
        Page->TakeExponent(QStringLiteral("1.19"), TExponentSource::Datasheet);
        QCOMPARE(EditN->text(), QStringLiteral("1.19"));
        // And back to what was typed.
        NSource->setCurrentIndex(int(TExponentSource::Typed));
        // The typed 1.3 has outlived three values from other sources.
        QCOMPARE(EditN->text(), QStringLiteral("1.3"));
    }

    // A source's n comes with the currents its material covers: a load
    // beyond them is noted, 0.5 A ten times below 5 A; the same n typed was
    // measured nowhere the page knows, and nothing is noted.
    void loadBeyondTheSourcesCurrentsIsNoted()
    {
        using Voltmere::TExponentSource;
        Fill({"", "20", "100", "0.5", "A", ""});
        Page->TakeExponent(QStringLiteral("1.25"), TExponentSource::Datasheet, Voltmere::TCurrentRange{5, 60});
        // 20 (100 / (0.5 * 20))^1.25 = 20 * 17.7828 = 355.656 h.
        QCOMPARE(ResultRuntime->text(), QStringLiteral("355.66 h"));
        const QString Note = QStringLiteral("the runtime is extrapolated: 0.5 A is 10 times below the lowest current "
                                            "measured, 5 A");
        QVERIFY2(Control<QLabel>(*Page, "Notes")->text().contains(Note), qPrintable(Control<QLabel>(*Page, "Notes")->text()));
        QVERIFY(Page->Summary().contains(QStringLiteral("The law was measured from 5 A to 60 A\n")));
        // The same digits as the datasheet's, but typing them changes the source, and the range of
        // currents no longer applies.
        TypeInto(EditN, QStringLiteral("1.25"));
        QCOMPARE(NSource->currentText(), QStringLiteral("Typed"));
        QVERIFY(!Control<QLabel>(*Page, "Notes")->text().contains(QLatin1String("extrapolated")));
        // The range was kept with the datasheet's n, so picking that source again brings the note
        // back.
        NSource->setCurrentIndex(int(TExponentSource::Datasheet));
        QVERIFY(Control<QLabel>(*Page, "Notes")->text().contains(Note));
    }

    // The summary writes the current as its field does.
    void summaryUsesTheFieldsTexts()
    {
        Fill({"1.2076", "20", "100", "100", "W", "12"});
        // 100 W / 12 V = 8.333 A, written as every computed current is.
        QCOMPARE(ResultCurrent->text(), QStringLiteral("8.33 A"));
        QVERIFY(Page->Summary().contains(QStringLiteral("Load: 100 W at 12 V = 8.33 A\n")));
        QVERIFY(Page->Summary().contains(QStringLiteral("= ") + ResultRuntime->text() + QLatin1Char('\n')));
        // n is written once in the whole summary.
        QCOMPARE(Page->Summary().count(QStringLiteral("1.2076")), 1);
    }

    // A value no battery has (once, a load of 1e-300 A hung the chart for
    // minutes): refused where it is typed, the field marked with the range,
    // no results and nothing plotted.
    void valuesBeyondABatteryAreRefused_data()
    {
        QTest::addColumn<QStringList>("Fields");
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Range");
        // A valid number above zero, so only the check of the range can refuse it.
        QTest::newRow("a load of 1e-300 A") << QStringList{"1.25", "20", "100", "1e-300", "A", ""} << "EditLoad"
                                            << "currents from 0.000001 to 100000 A";
        // 5 A is the rated current, 100 Ah / 20 h, so the law would give 20 h for any n; the
        // exponent is refused for its own value, not for its result.
        QTest::newRow("n of 50") << QStringList{"50", "20", "100", "5", "A", ""} << "EditN"
                                 << "exponents from 0.5 to 5";
        // 20 (100 / 80)^3466 is about 10^337, more than a double can hold.
        QTest::newRow("n of 3466") << QStringList{"3466", "20", "100", "4", "A", ""} << "EditN"
                                   << "exponents from 0.5 to 5";
    }
    void valuesBeyondABatteryAreRefused()
    {
        QFETCH(QStringList, Fields);
        QFETCH(QString, Field);
        QFETCH(QString, Range);
        Fill(Fields);
        auto* Edit = Page->findChild<QLineEdit*>(Field);
        // findChild gives null for a name the page does not have, so a mistyped row fails here
        // instead of crashing below.
        QVERIFY(Edit);
        QVERIFY(IsMarked(Edit));
        QVERIFY2(Edit->toolTip().contains(QStringLiteral("out of range: ") + Range), qPrintable(Edit->toolTip()));
        QVERIFY(ResultRuntime->text().isEmpty());
        QVERIFY(PlotLine->points().isEmpty());
        // The marked load must go along with the line, or a lone point would remain on the plot.
        QVERIFY(PlotMarked->points().isEmpty());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include must follow because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstLoadPage)
#include "tst_loadpage.moc"
