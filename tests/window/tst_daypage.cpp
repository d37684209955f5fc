// "Over a day's load": the three runtimes from a typed audit and from a
// logged file read off the window's thread, the bank to buy, a bad cell
// marked, a typed n kept while a computed one is offered, the plot's
// series and the pasted table. Figures from tests/profiles/figures.py.

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QValueAxis>
#include <QtTest>

#include "Common/Law/Kinetic.h"
#include "Common/Pages/DayPageResults.h"
#include "Common/Pages/ExponentOffer.h"
#include "Common/Text/Figures.h"
#include "Common/Profiles/DayResults.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/DayPage.h"
#include "Main/Pages/AuditEditor.h"
#include "Main/Pages/DayChart.h"
#include "PageFixture.h"

class TstDayPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TDayPage> Page;
    QTemporaryDir Files;

    void Law(const QString& N, const QString& Hours, const QString& Capacity)
    {
        TypeInto(Control<QLineEdit>(*Page, "EditN"), N);
        TypeInto(Control<QLineEdit>(*Page, "EditHours"), Hours);
        TypeInto(Control<QLineEdit>(*Page, "EditCapacity"), Capacity);
    }
    // One load a row: name, load, hours, start, minutes on, period.
    void Loads(const QList<QStringList>& Rows)
    {
        for (int Row = 0; Row < Rows.size(); ++Row)
            for (int Column = 0; Column < Rows[Row].size(); ++Column)
                Control<TAuditEditor>(*Page, "Audit")->SetCell(Row, Column, Rows[Row][Column]);
    }
    QString WriteFile(const QString& Name, const QByteArray& Text)
    {
        const QString Path = Files.filePath(Name);
        QFile File(Path);
        if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size())
            qFatal("cannot write %s", qPrintable(Path));
        return Path;
    }

private slots:
    void init()
    {
        Page = std::make_unique<TDayPage>();
        QVERIFY(ShowPage(*Page, QSize(640, 1100)));
    }
    void cleanup()
    {
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        Page.reset();
    }

    void everyFieldIsNamed()
    {
        CheckEveryFieldNamed(*Page);
        QVERIFY(!Control<QTableWidget>(*Page, "AuditTable")->accessibleName().isEmpty());
        QVERIFY(!Control<QChartView>(*Control<TDayChart>(*Page, "Chart"), "DayPlotView")->accessibleName().isEmpty());
    }

    void runtimesOfAnAudit_data()
    {
        QTest::addColumn<QStringList>("Load"); // name, load, hours, start, on, period
        QTest::addColumn<QString>("Volts");
        QTest::addColumn<QString>("PerSample");
        QTest::addColumn<QString>("Mean");
        QTest::addColumn<QString>("Linear");
        // 20 (100 / 160)^1.25 = 11.11 h by both methods that apply the law; 100 Ah / 8 A = 12.5 h.
        QTest::newRow("8 A all day lasts as the law at 8 A")
            << QStringList{"pump", "8 A", "24", "", "", ""} << "" << "11.11 h" << "11.11 h, 0.0 %" << "12.5 h, +12.5 %";
        // figures.py: 7.0355 h; 8.4090 h; 9.5 h, the tenth hour's 10 Ah drawn in its first half.
        QTest::newRow("a fridge of 20 A on 30 min in each hour")
            << QStringList{"fridge", "20A", "", "", "30", "60"} << "" << "7.04 h" << "8.41 h, +19.5 %"
            << "9.5 h, +35.0 %";
        // 100 W / 12 V = 8.33 A: 20 (100 / 166.67)^1.25 = 10.56 h.
        QTest::newRow("watts at the nominal voltage")
            << QStringList{"heater", "100", "24", "", "", ""} << "12" << "10.56 h" << "10.56 h, 0.0 %" << "12 h, +13.6 %";
    }
    void runtimesOfAnAudit()
    {
        QFETCH(QStringList, Load);
        QFETCH(QString, Volts);
        QFETCH(QString, PerSample);
        QFETCH(QString, Mean);
        QFETCH(QString, Linear);
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        TypeInto(Control<QLineEdit>(*Page, "EditVolts"), Volts);
        Loads({Load});
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text(), QString());
        QCOMPARE(Control<QLineEdit>(*Page, "ResultPerSample")->text(), PerSample);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultMeanCurrent")->text(), Mean);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultLinear")->text(), Linear);
        QVERIFY(Control<QPushButton>(*Page, "CopyButton")->isEnabled());
    }

    void sizesTheBankAtATemperature()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"fridge", "20 A", "", "", "30", "60"}});
        TypeInto(Control<QLineEdit>(*Page, "EditDays"), QStringLiteral("2"));
        TypeInto(Control<QLineEdit>(*Page, "EditDepth"), QStringLiteral("50"));
        TypeInto(Control<QLineEdit>(*Page, "EditBatteryC20"), QStringLiteral("100"));
        // figures.py: 805.80 Ah; through the mean current 200 (172800 / 36000)^0.8 = 701.486 Ah; 480 Ah / 0.5.
        QCOMPARE(Control<QLineEdit>(*Page, "ResultC20")->text(), QStringLiteral("805.8 Ah"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultC20MeanCurrent")->text(), QStringLiteral("701.49 Ah, -12.9 %"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultC20Linear")->text(), QStringLiteral("960 Ah, +19.1 %"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultBatteries")->text(), QStringLiteral("9 of 100 Ah"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultBatteriesMeanCurrent")->text(), QStringLiteral("8 of 100 Ah"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultBatteriesLinear")->text(), QStringLiteral("10 of 100 Ah"));
        // 10 degrees below the reference at the default 0.5 %/degree: 5 % less capacity. Linear, 1 / 0.95
        // more bank; per sample 0.95^(-1/n) more, 805.80 * 0.95^-0.8 = 839.56 Ah, as the count per
        // sample grows as C20^(1 - n).
        TypeInto(Control<QLineEdit>(*Page, "EditTemperature"), QStringLiteral("10"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultC20")->text(), QStringLiteral("839.56 Ah"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultC20Linear")->text(), QStringLiteral("1010.53 Ah, +20.4 %"));
    }

    // A table of capacity against temperature in place of the coefficient:
    // at 10 °C, between 85 % at 0 °C and 100 % at 25 °C, 91 %. 8 A all day on
    // 100 Ah at 20 h: 20 (100 / 160)^1.25 = 11.11 h, times 0.91 = 10.11 h;
    // linear 91 Ah / 8 A = 11.38 h.
    void readsATemperatureTable()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"pump", "8 A", "24", "", "", ""}});
        auto* Table = Control<QLineEdit>(*Page, "EditTable");
        TypeInto(Control<QLineEdit>(*Page, "EditTemperature"), QStringLiteral("10"));
        TypeInto(Table, QStringLiteral("40:102, 25:100, 0:85, -15:65"));
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text(), QString());
        QCOMPARE(Control<QLineEdit>(*Page, "ResultPerSample")->text(), QStringLiteral("10.11 h"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultLinear")->text(), QStringLiteral("11.38 h, +12.5 %"));
        QCOMPARE(QString::fromStdString(Page->Texts().TemperatureTable), QStringLiteral("40:102, 25:100, 0:85, -15:65"));
        // A point that does not read is marked and said.
        TypeInto(Table, QStringLiteral("25:100, 0-85"));
        QVERIFY(IsMarked(Table));
        QVERIFY(Control<QLabel>(*Page, "Problems")->text().startsWith(QStringLiteral("The temperature table, point 2")));
    }

    // The one coefficient a monitor takes, fitted to the table over a band,
    // as peukert --coefficient-band prints it; with no load at all. Against
    // 25 °C the line misses by |15 - 25k| at 0 °C and |35 - 40k| at -15 °C:
    // 0.6 %/°C exactly over 0 to 25 °C, 0.8 (5 points at 0 °C) down to -15.
    void fitsAMonitorCoefficientOverABand_data()
    {
        QTest::addColumn<QString>("Band");
        QTest::addColumn<QString>("Shown");
        QTest::newRow("a straight stretch")
            << "0..25" << "Monitor temperature coefficient over 0 to 25 °C = 0.6 %/°C, worst error 0 points at 0 °C";
        QTest::newRow("into the cold")
            << "-15..25" << "Monitor temperature coefficient over -15 to 25 °C = 0.8 %/°C, worst error 5 points at 0 °C";
        QTest::newRow("the wrong way round")
            << "25..0" << "the coefficient's band '25..0' must go from a lower to a higher temperature";
        QTest::newRow("none") << "" << "";
    }
    void fitsAMonitorCoefficientOverABand()
    {
        QFETCH(QString, Band);
        QFETCH(QString, Shown);
        TypeInto(Control<QLineEdit>(*Page, "EditTable"), QStringLiteral("40:102, 25:100, 0:85, -15:65"));
        TypeInto(Control<QLineEdit>(*Page, "EditReference"), QStringLiteral("25"));
        TypeInto(Control<QLineEdit>(*Page, "EditBand"), Band);
        QCOMPARE(Control<QLabel>(*Page, "BandCoefficient")->text(), Shown);
        QCOMPARE(QString::fromStdString(Page->Texts().CoefficientBand), Band);
    }

    void markedCellsSayWhy()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"pump", "5 A", "-2", "", "", ""}});
        QVERIFY(Control<TAuditEditor>(*Page, "Audit")->IsCellMarked(0, TAuditEditor::HoursColumn));
        QVERIFY(!Control<TAuditEditor>(*Page, "Audit")->IsCellMarked(0, TAuditEditor::LoadColumn));
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text(),
                 QStringLiteral("Row 1: hours '-2' is negative: a load runs from 0 to 24 hours a day."));
        QVERIFY(Control<QLineEdit>(*Page, "ResultPerSample")->text().isEmpty());
        Control<TAuditEditor>(*Page, "Audit")->SetCell(0, TAuditEditor::HoursColumn, QStringLiteral("2"));
        QVERIFY(!Control<TAuditEditor>(*Page, "Audit")->IsCellMarked(0, TAuditEditor::HoursColumn));
        QVERIFY(!Control<QLineEdit>(*Page, "ResultPerSample")->text().isEmpty());
        // A load in watts without the nominal voltage says what it needs.
        Control<TAuditEditor>(*Page, "Audit")->SetCell(0, TAuditEditor::LoadColumn, QStringLiteral("60"));
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text(), QStringLiteral("A load in watts needs the bank's nominal voltage."));
        TypeInto(Control<QLineEdit>(*Page, "EditDepth"), QStringLiteral("150"));
        QVERIFY(IsMarked(Control<QLineEdit>(*Page, "EditDepth")));
        QVERIFY(Control<QLabel>(*Page, "Problems")->text().contains(
            QStringLiteral("The depth of discharge '150' is out of range: a depth of discharge is from 1 to 100 %.")));
    }

    void readsALoggedFileOffTheWindowsThread()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Page->LoadFile(WriteFile(QStringLiteral("half.csv"), "time,current\n0,20\n1,0\n"));
        QVERIFY(Control<QRadioButton>(*Page, "SourceLogged")->isChecked());
        QTRY_COMPARE(Control<QLineEdit>(*Page, "ResultPerSample")->text(), QStringLiteral("7.07 h = 0.29 days"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultMeanCurrent")->text(), QStringLiteral("8.41 h, +18.9 %"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultLinear")->text(), QStringLiteral("10 h, +41.4 %"));
        QVERIFY(Control<QProgressBar>(*Page, "Progress")->isHidden());
        // A file that gives no profile says why and keeps the one read before.
        Page->LoadFile(WriteFile(QStringLiteral("empty.csv"), ""));
        QTRY_VERIFY(Control<QLabel>(*Page, "FileLabel")->text().startsWith(QStringLiteral("empty.csv: the file is empty.")));
        QVERIFY(Control<QLabel>(*Page, "FileLabel")->text().contains(QStringLiteral("Still using half.csv")));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultPerSample")->text(), QStringLiteral("7.07 h = 0.29 days"));
        // Back to the audit, and its own answers.
        Control<QRadioButton>(*Page, "SourceAudit")->setChecked(true);
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text(),
                 QStringLiteral("Type a load at least: its name, its power in W or current in A, and its hours a day."));
    }

    void readsAFileDroppedOnThePage()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(WriteFile(QStringLiteral("dropped.csv"), "time,current\n0,8\n60,8\n"))});
        const QPoint At = Page->rect().center();
        QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Page.get(), &Enter);
        QVERIFY(Enter.isAccepted());
        QDropEvent Drop(QPointF(At), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Page.get(), &Drop);
        QVERIFY(Control<QRadioButton>(*Page, "SourceLogged")->isChecked());
        QTRY_COMPARE(Control<QLineEdit>(*Page, "ResultPerSample")->text(), QStringLiteral("11.11 h = 0.46 days"));
        QVERIFY(Control<QLabel>(*Page, "FileLabel")->text().startsWith(QStringLiteral("dropped.csv: ")));
    }

    void aTypedExponentIsKeptAndTheComputedOneOffered()
    {
        Voltmere::TExponentOffers Offers;
        Voltmere::OfferExponent(Offers, Voltmere::TExponentSource::Datasheet, "1.2076");
        Page->TakeExponent(Offers);
        QCOMPARE(Control<QLineEdit>(*Page, "EditN")->text(), QStringLiteral("1.2076"));
        QCOMPARE(Control<QLabel>(*Page, "NSource")->text(), QStringLiteral("from the datasheet"));
        TypeInto(Control<QLineEdit>(*Page, "EditN"), QStringLiteral("1.3"));
        QCOMPARE(Control<QLabel>(*Page, "NSource")->text(), QStringLiteral("typed"));
        Voltmere::OfferExponent(Offers, Voltmere::TExponentSource::Tests, "1.1452");
        Page->TakeExponent(Offers);
        QCOMPARE(Control<QLineEdit>(*Page, "EditN")->text(), QStringLiteral("1.3"));
        QVERIFY(Control<QPushButton>(*Page, "OfferedN")->isVisible());
        QCOMPARE(Control<QPushButton>(*Page, "OfferedN")->text(), QStringLiteral("Use n = 1.1452 from the discharge tests"));
        QTest::mouseClick(Control<QPushButton>(*Page, "OfferedN"), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>(*Page, "EditN")->text(), QStringLiteral("1.1452"));
        QCOMPARE(Control<QLabel>(*Page, "NSource")->text(), QStringLiteral("from the discharge tests"));
        QVERIFY(!Control<QPushButton>(*Page, "OfferedN")->isVisible());
    }

    // n from a datasheet of three ratings brings the kinetic model: its
    // column and its line, and the pump's 2 A said to lie below 100 / 20 =
    // 5 A, the lowest current measured. A typed n is the user's alone:
    // no ratings, no fourth method.
    void aFitsNBringsTheKineticModel()
    {
        const std::vector<Voltmere::TRating> Ratings{{20, 100}, {10, 93}, {1, 60}};
        Page->TakeFit(Voltmere::TExponentSource::Datasheet, Voltmere::DayFitOf(Ratings));
        Voltmere::TExponentOffers Offers;
        Voltmere::OfferExponent(Offers, Voltmere::TExponentSource::Datasheet, "1.25");
        Page->TakeExponent(Offers);
        TypeInto(Control<QLineEdit>(*Page, "EditHours"), QStringLiteral("20"));
        TypeInto(Control<QLineEdit>(*Page, "EditCapacity"), QStringLiteral("100"));
        Loads({{"pump", "2 A", "24", "", "", ""}});
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text(), QString());
        // A constant load replayed step by step lasts as the model's closed-form runtime at 2 A.
        const Voltmere::TKinetic Model = Voltmere::FitKinetic(Ratings).Model;
        QCOMPARE(Control<QLineEdit>(*Page, "ResultKinetic")->text().section(QLatin1Char(','), 0, 0),
                 QString::fromStdString(Voltmere::FigureText(Voltmere::KineticRuntime(Model, 2)) + " h"));
        const TDayChart* Chart = Control<TDayChart>(*Page, "Chart");
        auto* Kinetic = ChartPart<QLineSeries>(*Chart, "Kinetic", "DayPlotView");
        QVERIFY(Kinetic->isVisible());
        QCOMPARE(Kinetic->count(), int(Voltmere::DayPlotPoints));
        QCOMPARE(Kinetic->at(0), QPointF(0, 100));
        QVERIFY(Control<QLabel>(*Page, "Notes")->text().contains(
            QStringLiteral("100.0 % of the Ah is drawn below 5 A, the lowest current measured")));
        QVERIFY(Page->Summary().contains(QStringLiteral("Runtime by the kinetic model")));

        TypeInto(Control<QLineEdit>(*Page, "EditN"), QStringLiteral("1.3"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultKinetic")->text(), QString());
        QVERIFY(!Kinetic->isVisible());
        QVERIFY(!Control<QLabel>(*Page, "Notes")->text().contains(QStringLiteral("extrapolated")));
    }

    void plotsTheStateOfChargeToTheDepthOfDischarge()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"fridge", "20 A", "", "", "30", "60"}});
        TypeInto(Control<QLineEdit>(*Page, "EditDepth"), QStringLiteral("50"));
        const TDayChart* Chart = Control<TDayChart>(*Page, "Chart");
        auto* PerSample = ChartPart<QLineSeries>(*Chart, "PerSample", "DayPlotView");
        auto* Floor = ChartPart<QLineSeries>(*Chart, "Floor", "DayPlotView");
        auto* Linear = ChartPart<QLineSeries>(*Chart, "Linear", "DayPlotView");
        QCOMPARE(PerSample->count(), int(Voltmere::DayPlotPoints));
        QCOMPARE(PerSample->at(0), QPointF(0, 100));
        QCOMPARE(Floor->at(0).y(), 50.0);
        // The plot runs to the longest runtime, the linear 4.5 h (the fifth hour's first half), where
        // that line meets the floor.
        QCOMPARE(Linear->at(Linear->count() - 1).y(), 50.0);
        QVERIFY(Control<QAbstractButton>(*Chart, "ExportButton")->isEnabled());
        QVERIFY(Control<QChartView>(*Chart, "DayPlotView")->accessibleDescription().contains(QStringLiteral("per sample the battery reaches it at")));
    }

    // The time axis fits the runtime, the longest (linear) 4.5 h: 0 to 5 h
    // in steps of an hour (0.5 h steps would take nine), with days asked
    // or not, in light colours and dark alike.
    void timeAxisFitsTheRuntimeInEveryScheme_data()
    {
        QTest::addColumn<bool>("Dark");
        QTest::addColumn<QString>("Days");
        QTest::newRow("light") << false << "";
        QTest::newRow("dark") << true << "";
        QTest::newRow("light, two days asked") << false << "2";
        QTest::newRow("dark, two days asked") << true << "2";
    }
    void timeAxisFitsTheRuntimeInEveryScheme()
    {
        QFETCH(bool, Dark);
        QFETCH(QString, Days);
        if (Dark) {
            QPalette Colours;
            for (const auto Group : {QPalette::Active, QPalette::Inactive}) {
                Colours.setColor(Group, QPalette::Window, QColor(0x2A, 0x2E, 0x32));
                Colours.setColor(Group, QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
                Colours.setColor(Group, QPalette::Base, QColor(0x1E, 0x21, 0x24));
                Colours.setColor(Group, QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
            }
            Page->setPalette(Colours);
        }
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"fridge", "20 A", "", "", "30", "60"}});
        TypeInto(Control<QLineEdit>(*Page, "EditDepth"), QStringLiteral("50"));
        TypeInto(Control<QLineEdit>(*Page, "EditDays"), Days);
        QApplication::processEvents();
        const TDayChart* Chart = Control<TDayChart>(*Page, "Chart");
        auto* Hours = ChartPart<QValueAxis>(*Chart, "HoursAxis", "DayPlotView");
        QCOMPARE(Hours->min(), 0.0);
        QCOMPARE(Hours->max(), 5.0);
        QCOMPARE(Hours->tickCount(), 6);
        auto* Linear = ChartPart<QLineSeries>(*Chart, "Linear", "DayPlotView");
        QVERIFY(Linear->at(Linear->count() - 1).x() <= 5.0);
        QVERIFY(Linear->at(Linear->count() - 1).x() > 4.4);
    }

    // One battery's voltage counts the batteries in series, and the runtime
    // row says the depth it runs to. 240 W at 24 V all day is 10 A: C20 =
    // (480 * 200^0.25)^0.8 = 402.9 Ah for a day to 50 %, 5 of 100 Ah in
    // parallel, twice for batteries of 12 V; 20 * (100 / 200)^1.25 / 2 =
    // 4.2 h to 50 %.
    void batteryVoltageCountsTheSeries_data()
    {
        QTest::addColumn<QString>("BatteryVolts");
        QTest::addColumn<QString>("Batteries");
        QTest::addColumn<QString>("Problem");
        QTest::newRow("batteries of 12 V in a 24 V bank") << "12" << "2 × 5 = 10 of 12 V 100 Ah" << "";
        QTest::newRow("the battery at the bank's voltage") << "" << "5 of 100 Ah" << "";
        QTest::newRow("no whole number in series")
            << "36" << ""
            << "The system's 24 V is not a whole multiple of the battery's 36 V: batteries of 36 V in series make "
               "36 V, 72 V, 108 V and so on.";
    }
    void batteryVoltageCountsTheSeries()
    {
        QFETCH(QString, BatteryVolts);
        QFETCH(QString, Batteries);
        QFETCH(QString, Problem);
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"pump", "240", "24"}});
        const std::pair<const char*, QString> Typed[] = {{"EditVolts", QStringLiteral("24")},
                                                         {"EditDepth", QStringLiteral("50")},
                                                         {"EditDays", QStringLiteral("1")},
                                                         {"EditBatteryC20", QStringLiteral("100")},
                                                         {"EditBatteryVolts", BatteryVolts}};
        for (const auto& [Name, Text] : Typed)
            TypeInto(Control<QLineEdit>(*Page, Name), Text);
        auto* Field = Control<QLineEdit>(*Page, "EditBatteryVolts");
        QCOMPARE(Control<QLineEdit>(*Page, "ResultBatteries")->text(), Batteries);
        QCOMPARE(IsMarked(Field), !Problem.isEmpty());
        if (!Problem.isEmpty()) {
            QVERIFY2(Control<QLabel>(*Page, "Problems")->text().contains(Problem),
                     qPrintable(Control<QLabel>(*Page, "Problems")->text()));
            return;
        }
        QCOMPARE(Control<QLineEdit>(*Page, "ResultPerSample")->text().left(5), QStringLiteral("4.2 h"));
        bool Said = false;
        for (QLabel* Label : Page->findChildren<QLabel*>())
            Said = Said || (Label->buddy() == Control<QLineEdit>(*Page, "ResultPerSample")
                            && Label->text() == QStringLiteral("Runtime to 50 % depth :"));
        QVERIFY(Said);
    }

    // The day starts where the field says, the battery full: 2 A all day,
    // 50 A from 07:00 for an hour, 2.5 A more from 18:00 for 5 h on 100 Ah
    // at 20 h, n 1.25 (tests/profiles/figures.py: 7.95 h full at 00:00,
    // 23.53 h at 08:00, 14.68 h at 17:00).
    void theDayStartsWhereTheFieldSays_data()
    {
        QTest::addColumn<QString>("Start");
        QTest::addColumn<QString>("Runtime"); // empty: the field is marked
        QTest::newRow("midnight when empty") << "" << "7.95 h";
        QTest::newRow("full at 08:00") << "08:00" << "23.53 h";
        QTest::newRow("full at 17:00") << "17:00" << "14.68 h";
        QTest::newRow("no time of day") << "25:00" << "";
    }
    void theDayStartsWhereTheFieldSays()
    {
        QFETCH(QString, Start);
        QFETCH(QString, Runtime);
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"base", "2 A", "24", "00:00"}, {"lights", "2.5 A", "5", "18:00"}, {"pump", "50 A", "1", "07:00"}});
        TypeInto(Control<QLineEdit>(*Page, "EditStart"), Start);
        QCOMPARE(IsMarked(Control<QLineEdit>(*Page, "EditStart")), Runtime.isEmpty());
        QCOMPARE(Control<QLineEdit>(*Page, "ResultPerSample")->text(), Runtime);
        if (Runtime.isEmpty())
            QVERIFY(Control<QLabel>(*Page, "Problems")->text().contains(
                QStringLiteral("The start '25:00' is out of range: a day starts from 00:00 to 23:59.")));
    }

    // The current's direction chosen on the page reads the file again that
    // way: 20 A for an hour taken as charge draws nothing, and the file's
    // own reading is back with its choice.
    void theDirectionChosenReadsTheFileAgain()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Page->LoadFile(WriteFile(QStringLiteral("half.csv"), "time,current\n0,20\n1,0\n"));
        auto* Result = Control<QLineEdit>(*Page, "ResultPerSample");
        QTRY_COMPARE(Result->text(), QStringLiteral("7.07 h = 0.29 days"));
        auto* Discharge = Control<QComboBox>(*Page, "Discharge");
        QVERIFY(Discharge->isVisible());
        Discharge->setCurrentIndex(2); // negative
        QTRY_COMPARE(Result->text(), QStringLiteral("for ever"));
        QCOMPARE(Page->Texts().Discharge, std::string("negative"));
        Discharge->setCurrentIndex(0); // as the file says
        QTRY_COMPARE(Result->text(), QStringLiteral("7.07 h = 0.29 days"));
        QCOMPARE(Page->Texts().Discharge, std::string());
    }

    void pastesAnAuditWithItsHeader()
    {
        Control<TAuditEditor>(*Page, "Audit")->PasteText(QStringLiteral("name,amps,hours\npump,5,2\nlights,\"1,5\",4\n"));
        QCOMPARE(Control<QTableWidget>(*Page, "AuditTable")->rowCount(), 2);
        QCOMPARE(Control<TAuditEditor>(*Page, "Audit")->CellText(0, TAuditEditor::LoadColumn), QStringLiteral("5 A"));
        QCOMPARE(Control<TAuditEditor>(*Page, "Audit")->CellText(1, TAuditEditor::LoadColumn), QStringLiteral("1,5 A"));
        QCOMPARE(Control<TAuditEditor>(*Page, "Audit")->CellText(1, TAuditEditor::HoursColumn), QStringLiteral("4"));
        // Cells in the table's order, without a header; a text that is no table changes nothing.
        Control<TAuditEditor>(*Page, "Audit")->PasteText(QStringLiteral("fridge\t60 W\t\t\t20\t60\n"));
        QCOMPARE(Control<TAuditEditor>(*Page, "Audit")->CellText(0, TAuditEditor::OnColumn), QStringLiteral("20"));
        Control<TAuditEditor>(*Page, "Audit")->PasteText(QString());
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text().left(15), QStringLiteral("Nothing pasted:"));
    }

    // A paste, an edit and a removed row are steps Ctrl+Z takes back one by
    // one, down to the empty table, and Ctrl+Shift+Z brings back.
    void undoesPastesAndEditsStepByStep()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        QTableWidget* Table = Control<QTableWidget>(*Page, "AuditTable");
        const auto Cell = [&](int Row, int Column) { return Control<TAuditEditor>(*Page, "Audit")->CellText(Row, Column); };
        Control<TAuditEditor>(*Page, "Audit")->PasteText(QStringLiteral("pump\t8 A\t24\nlights\t2 A\t4\n"));
        QCOMPARE(Table->rowCount(), 2);
        Control<TAuditEditor>(*Page, "Audit")->SetCell(1, TAuditEditor::HoursColumn, QStringLiteral("6"));
        Table->setCurrentCell(0, TAuditEditor::NameColumn);
        QTest::mouseClick(Control<QPushButton>(*Control<TAuditEditor>(*Page, "Audit"), "RemoveButton"), Qt::LeftButton);
        QCOMPARE(Table->rowCount(), 1);
        QCOMPARE(Cell(0, TAuditEditor::NameColumn), QStringLiteral("lights"));
        // 2 A for 6 h a day, spread over the day (15 min at the start of each
        // hour), 12 Ah a day: linear, eight days draw 96 Ah in 192 h and the
        // last 4 Ah take 7 hours' shares and the eighth's 15 minutes, 7.25 h more.
        QCOMPARE(Control<QLineEdit>(*Page, "ResultLinear")->text().left(8), QStringLiteral("199.25 h"));

        Table->setFocus();
        QTest::keySequence(Table, QKeySequence::Undo);
        QCOMPARE(Table->rowCount(), 2);
        QCOMPARE(Cell(0, TAuditEditor::NameColumn), QStringLiteral("pump"));
        QCOMPARE(Cell(1, TAuditEditor::HoursColumn), QStringLiteral("6"));
        QTest::keySequence(Table, QKeySequence::Undo);
        QCOMPARE(Cell(1, TAuditEditor::HoursColumn), QStringLiteral("4"));
        QTest::mouseClick(Control<QPushButton>(*Control<TAuditEditor>(*Page, "Audit"), "UndoButton"), Qt::LeftButton);
        // Back to the four empty rows the page opened with: no loads, no results.
        QCOMPARE(Table->rowCount(), 4);
        QVERIFY(Cell(0, TAuditEditor::NameColumn).isEmpty());
        QVERIFY(Control<QLineEdit>(*Page, "ResultPerSample")->text().isEmpty());
        QVERIFY(!Control<QPushButton>(*Control<TAuditEditor>(*Page, "Audit"), "UndoButton")->isEnabled());

        Table->setFocus();
        QTest::keySequence(Table, QKeySequence::Redo);
        QCOMPARE(Table->rowCount(), 2);
        QCOMPARE(Cell(1, TAuditEditor::NameColumn), QStringLiteral("lights"));
        QVERIFY(!Control<QLineEdit>(*Page, "ResultPerSample")->text().isEmpty());
    }

    // A battery file may name any text as its logged profile: the page says
    // it is missing on one line, escaped and cut, and keeps it to save.
    void aMissingFileFromABatteryIsNamedSafely()
    {
        Voltmere::TDayPageTexts Day;
        Day.Logged = true;
        Day.File = "/nowhere/\x1b[31mred\nline" + std::string(5000, 'x') + ".csv";
        Page->SetTexts(Day);
        const QString Shown = Control<QLabel>(*Page, "FileLabel")->text();
        QVERIFY2(Shown.contains(QStringLiteral(": file not found at /nowhere/\\x1b[31mred\\nline")), qPrintable(Shown));
        QVERIFY(!Shown.contains(QLatin1Char('\n')) && !Shown.contains(QChar(0x1b)));
        QVERIFY2(Shown.size() < 200, qPrintable(Shown));
        QCOMPARE(Page->Texts().File, Day.File);
    }

    void copiesTheStepsAsTheCommandLineExplainsThem()
    {
        Law(QStringLiteral("1.25"), QStringLiteral("20"), QStringLiteral("100"));
        Loads({{"pump", "8 A", "24", "", "", ""}});
        QTest::mouseClick(Control<QPushButton>(*Page, "CopyButton"), Qt::LeftButton);
        const QString Copied = QApplication::clipboard()->text();
        QVERIFY(Copied.startsWith(QStringLiteral("n = 1.25, as published\n")));
        QVERIFY(Copied.contains(QStringLiteral("\nRuntime = 11.11 h\n")));
        QVERIFY(Copied.contains(QStringLiteral("  pump: 8 A, 24 h spread over the day: 24 h on, 192 Ah a day\n")));
    }
};

QTEST_MAIN(TstDayPage)
#include "tst_daypage.moc"
