// "From discharge logs": log files read off the window's thread and compared
// as they come in; a log left out or removed, an end voltage typed, the
// columns of files without a header, files dropped on the page, the plot's
// series read back as data, and n handed to the load page. The logs are the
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
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QValueAxis>
#include <QScrollBar>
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
// b.csv without a header, tab-separated with decimal commas: hours, A, V.
const char* const LogBare = "0\t0\t12,8\n0,5\t20\t12\n1\t20\t11,8\n1,5\t20\t11\n2\t20\t10,5\n2,5\t0\t12,2\n"
                            "2,6\t0\t12,2\n2,7\t0\t12,2\n";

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
        QCOMPARE(Control<QLineEdit>(*Page, "EditEndVoltage")->text(), QStringLiteral("10.5"));
        QCOMPARE(Cell(0, TLogsPage::TestColumn), QStringLiteral("constant current"));
        QCOMPARE(Cell(0, TLogsPage::HoursColumn), QStringLiteral("3.875"));
        QCOMPARE(Cell(1, TLogsPage::HoursColumn), QStringLiteral("1.75"));
        QCOMPARE(Cell(1, TLogsPage::AmpHoursColumn), QStringLiteral("35"));
        QCOMPARE(Cell(0, TLogsPage::LayoutColumn), QStringLiteral("header, ','"));
        QVERIFY(!Found.isEmpty());
        QCOMPARE(Found.last().at(0).toString(), QStringLiteral("1.1468"));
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
        QCOMPARE(Cell(1, TLogsPage::CurrentColumn), QStringLiteral("20 A"));
        QCOMPARE(Cell(1, TLogsPage::HoursColumn), QStringLiteral("1.75"));
        QCOMPARE(Cell(1, TLogsPage::AmpHoursColumn), QStringLiteral("35"));
        QCOMPARE(Cell(1, TLogsPage::WattHoursColumn), QStringLiteral("400.5"));
        QCOMPARE(Cell(1, TLogsPage::OwnEndColumn), QStringLiteral("10.5 V"));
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
        QCOMPARE(Control<QLineEdit>(*Workbench.Load(), "EditN")->text(), QStringLiteral("1.1468"));
        QCOMPARE(Control<QComboBox>(*Workbench.Load(), "NSource")->currentText(),
                 QStringLiteral("From discharge logs"));
        QCOMPARE(Notebook.tabText(Notebook.indexOf(Control<TLazyPage>(Notebook, "LogsTab"))), QStringLiteral("Lo&gs"));
    }
};

QTEST_MAIN(TstLogsPage)
#include "tst_logspage.moc"
