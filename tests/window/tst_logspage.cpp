// "From discharge logs": log files read off the window's thread and compared
// as they come in; a log left out or removed (several at once, and put back
// with Ctrl+Z), an end voltage typed, the columns of files without a
// header, files dropped on the page, the plot's series read back as data,
// each log in a colour of its own, what an empty page or a page of refused
// logs says, and n handed to the load page; the same files give peukert
// --logs the same n, or the same refusals. The logs are the
// command line's hand-worked ones (tests/cli/golden/logs.golden): a.csv at
// 10 A lasts 3.875 h to 10.5 V, b.csv at 20 A 1.75 h, so n = 1.15.

#include <QComboBox>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>
#include <QValueAxis>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

#include "Main/Pages/LoadPage.h"
#include "Main/Pages/LogsChart.h"
#include "Main/Pages/LogsPage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Workbench.h"
#include "PageFixture.h"

namespace {

const char* const LogA = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n1,12.4,10\n2,12.2,10\n3,11.8,10\n4,10.8,10\n"
                         "5,10.0,10\n6,12.0,0\n6.5,12.1,0\n6.6,12.1,0\n";
const char* const LogB = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n0.5,12.0,20\n1,11.8,20\n1.5,11.0,20\n"
                         "2,10.5,20\n2.5,12.2,0\n2.6,12.2,0\n2.7,12.2,0\n";
const char* const LogC = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n0.25,11.6,40\n0.5,11.2,40\n0.75,10.4,40\n"
                         "1,10.1,40\n1.25,12.1,0\n1.5,12.1,0\n1.75,12.1,0\n";
// b.csv, its first voltage under load 12.7 V rather than 12 V: a.csv's
// 12.4 V at half its current lies more than 1.5 % below it, and a.csv is
// warned of as maybe not started from full. The cut and n are b.csv's.
const char* const LogBHigh = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n0.5,12.7,20\n1,11.8,20\n1.5,11.0,20\n"
                             "2,10.5,20\n2.5,12.2,0\n2.6,12.2,0\n2.7,12.2,0\n";
// b.csv without a header, tab-separated with decimal commas: hours, A, V.
const char* const LogBare = "0\t0\t12,8\n0,5\t20\t12\n1\t20\t11,8\n1,5\t20\t11\n2\t20\t10,5\n2,5\t0\t12,2\n"
                            "2,6\t0\t12,2\n2,7\t0\t12,2\n";

// A cycler's rate test in one file, its steps numbered: 10 A for 4 h to
// 10.5 V, a full charge, 20 A for 1.5 h, then 40 A with no charge before it.
const char* const RateTest = "Time (h),Voltage (V),Current (A),Step\n0,12.8,0,1\n1,12.4,10,2\n2,12.3,10,2\n"
                             "3,12.2,10,2\n4,12.1,10,2\n4.5,10.5,10,2\n5,12.6,0,3\n5.1,12.6,0,3\n5.2,12.6,0,3\n"
                             "6,14.4,-25,4\n7,14.4,-25,4\n8,12.9,0,5\n8.5,12.8,0,5\n9,12.0,20,6\n9.5,11.9,20,6\n"
                             "10,11.8,20,6\n10.25,10.5,20,6\n10.5,12.5,0,7\n10.6,12.5,0,7\n10.7,12.5,0,7\n"
                             "11,12.0,40,8\n11.25,11.8,40,8\n11.5,10.5,40,8\n11.75,12.4,0,9\n11.8,12.4,0,9\n"
                             "11.85,12.4,0,9\n";

} // namespace

class TstLogsPage : public QObject {
    Q_OBJECT

    QTemporaryDir Folder;
    std::unique_ptr<TLogsPage> Page;

    QString Write(const QString& Name, const char* Text)
    {
        const QString Path = Folder.filePath(Name);
        QFile File(Path);
        if (!File.open(QIODevice::WriteOnly))
            return QString();
        File.write(Text);
        return Path;
    }
    QString Cell(int Row, int Column) const
    {
        const QTableWidgetItem* Item = Control<QTableWidget>(*Page, "Table")->item(Row, Column);
        return Item ? Item->text() : QString();
    }
    QStringList LogNames() const
    {
        QStringList Names;
        for (int Row = 0; Row < Control<QTableWidget>(*Page, "Table")->rowCount(); ++Row)
            Names << Cell(Row, TLogsPage::LogColumn);
        return Names;
    }
    // Each curve's log and colour, "a.csv #0072b2", in the chart's order.
    QStringList CurveColours() const
    {
        QStringList Shown;
        for (QLineSeries* Curve : ChartIn(*Control<TLogsChart>(*Page, "Chart"), "ChartView")
                                      ->findChildren<QLineSeries*>(QStringLiteral("Curve")))
            Shown << Curve->name() + " " + Curve->pen().color().name();
        return Shown;
    }
    void Use(int Row, bool Used)
    {
        Control<QTableWidget>(*Page, "Table")->item(Row, TLogsPage::UseColumn)->setCheckState(Used ? Qt::Checked : Qt::Unchecked);
    }

private slots:
    void init()
    {
        QVERIFY(Folder.isValid());
        Page = std::make_unique<TLogsPage>();
        QVERIFY(ShowPage(*Page, QSize(900, 760)));
    }
    void cleanup()
    {
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        Page.reset();
    }

    void everyFieldIsNamed()
    {
        CheckEveryFieldNamed(*Page);
        QVERIFY(!Control<QTableWidget>(*Page, "Table")->accessibleName().isEmpty());
    }

    // Given the room it asks for once its logs are read, the table shows
    // every column whole: no scrolling sideways.
    void theTableAsksForTheWidthOfItsColumns()
    {
        Page->AddFiles({Write("a-log-with-a-long-name.csv", LogA), Write("b.csv", LogB)});
        QTRY_VERIFY(!Page->Reading());
        Page->resize(Page->sizeHint());
        QApplication::processEvents();
        QCOMPARE(Control<QTableWidget>(*Page, "Table")->horizontalScrollBar()->maximum(), 0);
    }

    void twoLogsGiveTheTwoTestLaw()
    {
        QSignalSpy Found(Page.get(), &TLogsPage::ExponentFound);
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB)});
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultR2")->text(), QString());
        // a.csv tests at 10 A, b.csv at 20 A.
        QCOMPARE(Control<QLabel>(*Page, "Interval")->text(),
                 QStringLiteral("From two tests no interval of n can be given; measured from 10 A to 20 A"));
        QCOMPARE(Control<QLineEdit>(*Page, "EditEndVoltage")->text(), QStringLiteral("10.5"));
        QCOMPARE(Cell(0, TLogsPage::TestColumn), QStringLiteral("constant current"));
        QCOMPARE(Cell(0, TLogsPage::HoursColumn), QStringLiteral("3.88"));
        QCOMPARE(Cell(1, TLogsPage::HoursColumn), QStringLiteral("1.75"));
        QCOMPARE(Cell(1, TLogsPage::AmpHoursColumn), QStringLiteral("35"));
        QCOMPARE(Cell(0, TLogsPage::LayoutColumn), QStringLiteral("header, ','"));
        QVERIFY(!Found.isEmpty());
        QCOMPARE(Found.last().at(0).toString(), QStringLiteral("1.15"));
        QVERIFY(Control<QPushButton>(*Page, "CopyButton")->isEnabled());
        QVERIFY(Page->Summary().contains(QStringLiteral("Logs cut at 10.5 V")));
    }

    void thePlotShowsEachLogAndWhereItEnds()
    {
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB)});
        QTRY_VERIFY(!Page->Reading());
        TLogsChart* Chart = Control<TLogsChart>(*Page, "Chart");
        // The chart's parts by their names: a curve for each log, in the logs' order.
        const QList<QLineSeries*> Curves =
            ChartIn(*Chart, "ChartView")->findChildren<QLineSeries*>(QStringLiteral("Curve"));
        auto* Ends = ChartPart<QScatterSeries>(*Chart, "Ends", "ChartView");
        auto* EndLine = ChartPart<QLineSeries>(*Chart, "EndLine", "ChartView");
        QCOMPARE(Curves.size(), 2);
        // a.csv's curve starts at its first voltage under load and reaches 10 V;
        // it ends 38.75 Ah in at 10.5 V.
        const QList<QPointF> A = Curves[0]->points();
        QVERIFY(!A.isEmpty());
        QVERIFY(A.size() <= 2 * Chart->Columns());
        QCOMPARE(A.first().y(), 12.4);
        QCOMPARE(Curves[0]->name(), QStringLiteral("a.csv"));
        QCOMPARE(Ends->points().size(), 2);
        QCOMPARE(Ends->points()[0], QPointF(38.75, 10.5));
        QCOMPARE(Ends->points()[1], QPointF(35, 10.5));
        QCOMPARE(EndLine->points().first().y(), 10.5);
        QVERIFY(Control<QChartView>(*Chart, "ChartView")
                    ->accessibleDescription()
                    .contains(QStringLiteral("a.csv reaches it after 38.75 Ah")));
        // Against hours: the same ends at the logs' hours.
        Control<QCheckBox>(*Page, "ByHours")->click();
        QCOMPARE(Ends->points()[0], QPointF(3.875, 10.5));
        QCOMPARE(ChartPart<QValueAxis>(*Chart, "XAxis", "ChartView")->titleText(),
                 QStringLiteral("Hours under load (h)"));
    }

    void aLogLeftOutOrRemovedChangesN()
    {
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB), Write("c.csv", LogC)});
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.35"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultR2")->text(), QStringLiteral("0.9923"));
        Use(2, false);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
        QCOMPARE(Cell(2, TLogsPage::TestColumn), QStringLiteral("left out"));
        Use(2, true);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.35"));
        Control<QTableWidget>(*Page, "Table")->setCurrentCell(2, TLogsPage::LogColumn);
        Control<QPushButton>(*Page, "RemoveButton")->click();
        QCOMPARE(Control<QTableWidget>(*Page, "Table")->rowCount(), 2);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
    }

    // The logs chosen go at once, by the Delete key or "Remove log", and
    // Ctrl+Z brings them all back where they were, as they were: c.csv left
    // out, a and b give the two-test 1.15 (with c.csv, 1.35); one log none.
    void theLogsChosenAreRemovedAndComeBack_data()
    {
        QTest::addColumn<bool>("ByKey");
        QTest::addColumn<QList<int>>("Chosen");
        QTest::addColumn<QStringList>("Left");
        QTest::addColumn<QString>("N");
        QTest::newRow("Delete, a.csv and c.csv chosen") << true << QList<int>{0, 2} << QStringList{"b.csv"} << "";
        QTest::newRow("Remove log, a.csv and c.csv chosen") << false << QList<int>{0, 2} << QStringList{"b.csv"} << "";
        QTest::newRow("Delete, c.csv chosen") << true << QList<int>{2} << QStringList{"a.csv", "b.csv"} << "1.15";
        QTest::newRow("Remove log, every log chosen") << false << QList<int>{0, 1, 2} << QStringList{} << "";
    }
    void theLogsChosenAreRemovedAndComeBack()
    {
        QFETCH(bool, ByKey);
        QFETCH(QList<int>, Chosen);
        QFETCH(QStringList, Left);
        QFETCH(QString, N);
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB), Write("c.csv", LogC)});
        QTRY_VERIFY(!Page->Reading());
        Use(2, false);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
        const QStringList Colours = CurveColours();
        auto* Table = Control<QTableWidget>(*Page, "Table");
        QVERIFY(QTest::qWaitForWindowActive(Page.get()));
        Table->setFocus(Qt::TabFocusReason);
        Table->clearSelection();
        for (const int Row : Chosen)
            Table->selectionModel()->select(Table->model()->index(Row, TLogsPage::LogColumn),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (ByKey)
            QTest::keyClick(Table, Qt::Key_Delete);
        else
            Control<QPushButton>(*Page, "RemoveButton")->click();
        QCOMPARE(LogNames(), Left);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), N);
        QCOMPARE(Control<QUndoStack>(*Page, "UndoStack")->count(), 1);

        Table->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(LogNames(), (QStringList{"a.csv", "b.csv", "c.csv"}));
        // c.csv comes back left out, as it went, and each curve in its colour.
        QCOMPARE(Cell(2, TLogsPage::TestColumn), QStringLiteral("left out"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
        QCOMPARE(CurveColours(), Colours);
        Use(2, true);
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.35"));
    }

    // A log keeps its colour when another goes; one added then takes the
    // lowest colour free: the one of the log removed.
    void aLogKeepsItsColour()
    {
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB), Write("c.csv", LogC)});
        QTRY_VERIFY(!Page->Reading());
        const QStringList Before = CurveColours();
        QCOMPARE(Before.size(), 3);
        QCOMPARE(QSet<QString>(Before.begin(), Before.end()).size(), 3);
        Control<QTableWidget>(*Page, "Table")->setCurrentCell(0, TLogsPage::LogColumn);
        Control<QPushButton>(*Page, "RemoveButton")->click();
        QCOMPARE(CurveColours(), Before.mid(1));
        Page->AddFiles({Write("d.csv", LogA)});
        QTRY_VERIFY(!Page->Reading());
        const QString ColourOfA = Before[0].section(QLatin1Char(' '), 1);
        QCOMPARE(CurveColours(), (QStringList{Before[1], Before[2], "d.csv " + ColourOfA}));
    }

    // With no log the chart's place says what to do, rather than showing an
    // empty frame; a log read brings the plot.
    void anEmptyPageSaysWhatToDo()
    {
        auto* Chart = Control<TLogsChart>(*Page, "Chart");
        auto* Hint = Control<QLabel>(*Chart, "Hint");
        QVERIFY(Hint->isVisible());
        QVERIFY(!Control<QChartView>(*Chart, "ChartView")->isVisible());
        QVERIFY(Hint->text().contains(QStringLiteral("Add logs")));
        QVERIFY(Hint->text().contains(QStringLiteral("drop")));
        QCOMPARE(Control<QLabel>(*Page, "Problems")->text(), QString());
        Page->AddFiles({Write("a.csv", LogA)});
        QTRY_VERIFY(!Page->Reading());
        QVERIFY(!Hint->isVisible());
        QVERIFY(Control<QChartView>(*Chart, "ChartView")->isVisible());
        // Removed again, the page is as it was.
        Control<QTableWidget>(*Page, "Table")->setCurrentCell(0, TLogsPage::LogColumn);
        Control<QPushButton>(*Page, "RemoveButton")->click();
        QVERIFY(Hint->isVisible());
        QVERIFY(Hint->text().contains(QStringLiteral("Add logs")));
    }

    // Every log refused: no end voltage (the field shows its placeholder),
    // no plot, and the problems say each log's reason and that none can be
    // read, never a count of logs reaching an end voltage.
    void everyLogRefusedSaysWhy_data()
    {
        QTest::addColumn<QStringList>("Names");
        QTest::addColumn<QStringList>("Reasons");
        QTest::newRow("a file without a header, no columns map")
            << QStringList{"bare.tsv"} << QStringList{"bare.tsv: ", "columns map"};
        QTest::newRow("two empty files")
            << QStringList{"e1.csv", "e2.csv"}
            << QStringList{"e1.csv: the file is empty", "e2.csv: the file is empty"};
    }
    void everyLogRefusedSaysWhy()
    {
        QFETCH(QStringList, Names);
        QFETCH(QStringList, Reasons);
        QStringList Paths;
        for (const QString& Name : Names)
            Paths << Write(Name, Name.endsWith(QLatin1String(".tsv")) ? LogBare : "");
        Page->AddFiles(Paths);
        QTRY_VERIFY(!Page->Reading());
        auto* End = Control<QLineEdit>(*Page, "EditEndVoltage");
        QCOMPARE(End->text(), QString());
        QVERIFY(!End->placeholderText().isEmpty());
        const QString Problems = Control<QLabel>(*Page, "Problems")->text();
        for (const QString& Reason : Reasons)
            QVERIFY2(Problems.contains(Reason), qPrintable(Problems));
        QVERIFY2(Problems.contains(QStringLiteral("can be read, so there is no end voltage and no n"))
                     || Problems.contains(QStringLiteral("cannot be read, so there is no end voltage and no n")),
                 qPrintable(Problems));
        QVERIFY(!Problems.contains(QStringLiteral("reach the end voltage")));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QString());
        auto* Chart = Control<TLogsChart>(*Page, "Chart");
        QVERIFY(!Control<QChartView>(*Chart, "ChartView")->isVisible());
        QVERIFY(Control<QLabel>(*Chart, "Hint")->text().contains(QStringLiteral("no log can be read")));
    }

    // A long warning is wrapped below the table and cut short in it (whole
    // in its tooltip): the page asks for no more width than without it.
    void aLongWarningNeverWidensThePage()
    {
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB)});
        QTRY_VERIFY(!Page->Reading());
        const int Without = Page->sizeHint().width();
        QCOMPARE(Control<QLabel>(*Page, "Warnings")->text(), QString());

        Page = std::make_unique<TLogsPage>();
        QVERIFY(ShowPage(*Page, QSize(900, 760)));
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogBHigh)});
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
        auto* Warnings = Control<QLabel>(*Page, "Warnings");
        QVERIFY(Warnings->text().contains(QStringLiteral("it may not have started from full")));
        const QString Warning = Cell(0, TLogsPage::WarningsColumn);
        QVERIFY(Warning.contains(QStringLiteral("lies below b.csv's 12.7 V at 20 A")));
        QCOMPARE(Page->sizeHint().width(), Without);
        // At that width the warning wraps onto more lines, and the table
        // needs no scrolling sideways.
        Page->resize(Page->sizeHint());
        QApplication::processEvents();
        QVERIFY(Warnings->width() < Warnings->fontMetrics().horizontalAdvance(Warnings->text()));
        QVERIFY(Warnings->height() >= 2 * Warnings->fontMetrics().lineSpacing());
        QCOMPARE(Control<QTableWidget>(*Page, "Table")->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(Control<QTableWidget>(*Page, "Table")->item(0, TLogsPage::WarningsColumn)->toolTip(), Warning);
    }

    // The tool reads the same files to the same end: the n the page shows,
    // or each refusal the page names, and no n.
    void peukertGivesTheSameNOrRefusal_data()
    {
        QTest::addColumn<QStringList>("Names");
        QTest::addColumn<QString>("N");
        QTest::newRow("two logs") << QStringList{"a.csv", "b.csv"} << "1.15";
        QTest::newRow("three logs") << QStringList{"a.csv", "b.csv", "c.csv"} << "1.35";
        QTest::newRow("every log refused") << QStringList{"bare.tsv", "e1.csv"} << "";
    }
    void peukertGivesTheSameNOrRefusal()
    {
        QFETCH(QStringList, Names);
        QFETCH(QString, N);
        const QHash<QString, const char*> Texts{
            {"a.csv", LogA}, {"b.csv", LogB}, {"c.csv", LogC}, {"bare.tsv", LogBare}, {"e1.csv", ""}};
        QStringList Paths;
        for (const QString& Name : Names)
            Paths << Write(Name, Texts.value(Name));
        Page->AddFiles(Paths);
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), N);

        QProcess Tool;
        Tool.start(QStringLiteral(PEUKERT_EXECUTABLE), QStringList{"--logs"} + Paths);
        QVERIFY(Tool.waitForFinished(30000));
        const QString Out = QString::fromUtf8(Tool.readAllStandardOutput()).trimmed();
        const QStringList Refusals = QString::fromUtf8(Tool.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(Out.section(QLatin1Char('\n'), 0, 0), N);
        QCOMPARE(Tool.exitCode(), N.isEmpty() ? 1 : 0);
        const QString Problems = Control<QLabel>(*Page, "Problems")->text();
        // The tool names each file as it was given, the page by its name.
        for (QString Refusal : Refusals) {
            QVERIFY(Refusal.startsWith(QStringLiteral("peukert: ")));
            Refusal = Refusal.mid(9).replace(Folder.path() + "/", QString());
            QVERIFY2(Problems.contains(Refusal), qPrintable(Refusal + " | " + Problems));
        }
        QCOMPARE(Refusals.isEmpty(), !N.isEmpty());
    }

    void aTypedEndVoltageRefusesALogThatNeverReachesIt()
    {
        Page->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB), Write("c.csv", LogC)});
        QTRY_VERIFY(!Page->Reading());
        Control<QCheckBox>(*Page, "AutoEndVoltage")->click();
        TypeInto(Control<QLineEdit>(*Page, "EditEndVoltage"), QStringLiteral("10,2"));
        QCOMPARE(Cell(1, TLogsPage::TestColumn), QStringLiteral("refused"));
        QVERIFY(Control<QLabel>(*Page, "Problems")->text().contains(
            QStringLiteral("b.csv: it never reaches 10.2 V: its lowest voltage under load is 10.5 V")));
        // a.csv and c.csv still reach it: n from those two.
        QVERIFY(!Control<QLineEdit>(*Page, "ResultN")->text().isEmpty());
        TypeInto(Control<QLineEdit>(*Page, "EditEndVoltage"), QStringLiteral("x"));
        QVERIFY(IsMarked(Control<QLineEdit>(*Page, "EditEndVoltage")));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QString());
    }

    void filesWithoutAHeaderReadByTheColumnsTyped()
    {
        Page->AddFiles({Write("a.csv", LogA), Write("bare.tsv", LogBare)});
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(Cell(1, TLogsPage::TestColumn), QStringLiteral("refused"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QString());
        TypeInto(Control<QLineEdit>(*Page, "EditColumns"), QStringLiteral("time=h,current=A,voltage=V"));
        QTest::keyClick(Control<QLineEdit>(*Page, "EditColumns"), Qt::Key_Return);
        QTRY_VERIFY(!Page->Reading());
        // The map reads a.csv by position too: its header is skipped as a line that does not read.
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
        TypeInto(Control<QLineEdit>(*Page, "EditColumns"), QStringLiteral("time=s,volts=V"));
        QTest::keyClick(Control<QLineEdit>(*Page, "EditColumns"), Qt::Key_Return);
        QVERIFY(IsMarked(Control<QLineEdit>(*Page, "EditColumns")));
    }

    void filesDroppedOnThePageAreRead()
    {
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Write("a.csv", LogA)), QUrl::fromLocalFile(Write("b.csv", LogB))});
        QDragEnterEvent Enter(QPoint(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Page.get(), &Enter);
        QVERIFY(Enter.isAccepted());
        QDropEvent Drop(QPointF(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Page.get(), &Drop);
        QCOMPARE(Control<QTableWidget>(*Page, "Table")->rowCount(), 2);
        QTRY_COMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
    }

    void aRefusedLogIsNamedWithItsReason()
    {
        Page->AddFiles({Write("a.csv", LogA), Write("empty.csv", ""), Folder.filePath("nowhere.csv")});
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(Cell(1, TLogsPage::WarningsColumn), QStringLiteral("the file is empty"));
        QVERIFY(Cell(2, TLogsPage::WarningsColumn).startsWith(QStringLiteral("cannot be opened: ")));
        QVERIFY(Control<QLabel>(*Page, "Problems")->text().contains(QStringLiteral("empty.csv: the file is empty")));
    }

    // A log whose file has moved is shown from what a battery file kept,
    // its figures written as a read log's are (not every digit the file
    // keeps), and it still counts toward n with a.csv: 1.15 as above.
    void aRateTestInOneFileIsALogADischarge()
    {
        Page->AddFiles({Write("rate.csv", RateTest)});
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(LogNames(), (QStringList{"rate.csv#1 (step 2)", "rate.csv#2 (step 6)", "rate.csv#3 (step 8)"}));
        // log(1.5 / 4) / log(10 / 20) = 1.415; the third did not start from full.
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.42"));
        QCOMPARE(Cell(1, TLogsPage::HoursColumn), QStringLiteral("1.5"));
        QCOMPARE(Cell(2, TLogsPage::TestColumn), QStringLiteral("left out"));
        QVERIFY(Cell(2, TLogsPage::WarningsColumn).contains(QStringLiteral("with no charge in between")));
        // The battery file keeps which discharge each is; read again, the same.
        const Voltmere::TLogsTexts Kept = Page->Texts();
        QCOMPARE(Kept.Logs.size(), std::size_t(3));
        QCOMPARE(Kept.Logs[1].Discharge, std::size_t(2));
        Page->SetTexts(Kept);
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(LogNames(), (QStringList{"rate.csv#1 (step 2)", "rate.csv#2 (step 6)", "rate.csv#3 (step 8)"}));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.42"));
        QVERIFY(Page->Texts() == Kept);
    }

    void aMissingLogIsShownAsAReadOne()
    {
        Voltmere::TLogsTexts Logs;
        Voltmere::TLogTexts A, B;
        A.Path = Write("a.csv", LogA).toStdString();
        B.Path = Folder.filePath("moved/b.csv").toStdString();
        B.Amperes = "20";
        B.Hours = "1.7500000000000002";
        B.AmpereHours = "35.00000000000001";
        B.WattHours = "400.49999999999994";
        B.EndVolts = "10.5";
        Logs.Logs = {A, B};
        Page->SetTexts(Logs);
        QTRY_VERIFY(!Page->Reading());
        QCOMPARE(Cell(1, TLogsPage::TestColumn), QStringLiteral("file not found"));
        QCOMPARE(Cell(1, TLogsPage::CurrentColumn), QStringLiteral("20"));
        QCOMPARE(Cell(1, TLogsPage::HoursColumn), QStringLiteral("1.75"));
        QCOMPARE(Cell(1, TLogsPage::AmpHoursColumn), QStringLiteral("35"));
        QCOMPARE(Cell(1, TLogsPage::WattHoursColumn), QStringLiteral("400.5"));
        QCOMPARE(Cell(1, TLogsPage::OwnEndColumn), QStringLiteral("10.5"));
        QCOMPARE(Control<QLineEdit>(*Page, "ResultN")->text(), QStringLiteral("1.15"));
        // The battery file keeps what it held.
        QCOMPARE(QString::fromStdString(Page->Texts().Logs[1].Hours), QStringLiteral("1.7500000000000002"));
    }

    void nGoesToTheLoadPage()
    {
        QTabWidget Notebook;
        TWorkbench Workbench(&Notebook);
        Workbench.Logs()->AddFiles({Write("a.csv", LogA), Write("b.csv", LogB)});
        QTRY_VERIFY(!Workbench.Logs()->Reading());
        QCOMPARE(Control<QLineEdit>(*Workbench.Load(), "EditN")->text(), QStringLiteral("1.15"));
        QCOMPARE(Control<QComboBox>(*Workbench.Load(), "NSource")->currentText(),
                 QStringLiteral("From discharge logs"));
        QCOMPARE(Notebook.tabText(Notebook.indexOf(Control<TLazyPage>(Notebook, "LogsTab"))), QStringLiteral("Lo&gs"));
    }
};

QTEST_MAIN(TstLogsPage)
#include "tst_logspage.moc"
