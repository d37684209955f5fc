// The workbench pages in the window: after the first page, built only when
// first shown, an exponent handed on to the load page, and the notebook
// growing with the window while the first page's controls keep their places.

#include <QAbstractButton>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include <tuple>

#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/LoadPage.h"
#include "Main/Pages/AuditEditor.h"
#include "Main/Pages/DayPage.h"
#include "Main/Pages/LogsPage.h"
#include "Main/Pages/TestsPage.h"
#include "Main/Pages/Workbench.h"
#include "Common/Pages/PageResults.h"
#include "PageFixture.h"
#include "WindowFixture.h"

class TstWorkbenchWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowFixture> F;

private slots:
    void init()
    {
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
    }
    void cleanup()
    {
        CloseWindow(F);
    }

    void pagesFollowTheFirstAndWaitToBeShown()
    {
        QTabWidget* Notebook = F->TabbedNotebook1;
        QCOMPARE(Notebook->count(), 6);
        QCOMPARE(Notebook->currentIndex(), 0);
        QCOMPARE(F->Main->size(), QSize(322, 409));
        const QStringList Titles = {QStringLiteral("With 'C-ratings'"), QStringLiteral("&Tests"),
                                    QStringLiteral("&Datasheet"), QStringLiteral("&Load"), QStringLiteral("Lo&gs"),
                                    QStringLiteral("Da&y")};
        for (int I = 0; I < Titles.size(); ++I)
            QCOMPARE(Notebook->tabText(I), Titles[I]);
        QVERIFY(!Control<TLazyPage>(*F->Main, "TestsTab")->IsBuilt());
        QVERIFY(!Control<TLazyPage>(*F->Main, "DatasheetTab")->IsBuilt());
        QVERIFY(!Control<TLazyPage>(*F->Main, "LoadTab")->IsBuilt());
        QVERIFY(!Control<TLazyPage>(*F->Main, "LogsTab")->IsBuilt());
        QVERIFY(!Control<TLazyPage>(*F->Main, "DayTab")->IsBuilt());
        QCOMPARE(Notebook->tabToolTip(5), QStringLiteral("Over a day's load"));
    }

    void mnemonicShowsThePageWithTheFocusInItsFirstField_data()
    {
        QTest::addColumn<char>("Key");
        QTest::addColumn<int>("Index");
        QTest::addColumn<QString>("Focus");
        QTest::newRow("Alt+T, discharge tests") << 't' << 1 << "EditI1";
        QTest::newRow("Alt+D, datasheet") << 'd' << 2 << "Table";
        QTest::newRow("Alt+L, load") << 'l' << 3 << "EditN";
        QTest::newRow("Alt+G, logs") << 'g' << 4 << "AddButton";
        QTest::newRow("Alt+Y, a day's load") << 'y' << 5 << "AuditTable";
    }
    void mnemonicShowsThePageWithTheFocusInItsFirstField()
    {
        QFETCH(char, Key);
        QFETCH(int, Index);
        QFETCH(QString, Focus);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F->Edit1));
        QTest::keyClick(QApplication::focusWidget(), Key, Qt::AltModifier);
        QTRY_COMPARE(F->TabbedNotebook1->currentIndex(), Index);
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), Focus);
        // Back on the first page, it is as it was.
        F->TabbedNotebook1->setCurrentIndex(0);
        QCOMPARE(F->Edit1->pos(), QPoint(80, 56));
        QVERIFY(F->Reports.isEmpty());
    }

    // The exponent last found, on the tests page or the datasheet page, is
    // the load page's n, whether the load page was built then or later.
    void exponentGoesToTheLoadPage()
    {
        TWorkbench* W = F->Workbench;
        QApplication::clipboard()->setText(QStringLiteral("1\t60\n5\t85\n10\t92\n20\t100\n"));
        W->Datasheet()->PasteText(QApplication::clipboard()->text());
        QCOMPARE(Control<QLineEdit>(*W->Datasheet(), "ResultN")->text(), QStringLiteral("1.21"));
        QVERIFY(!Control<TLazyPage>(*F->Main, "LoadTab")->IsBuilt());
        TLoadPage* Load = W->Load();
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), QStringLiteral("1.21"));
        QCOMPARE(Control<QComboBox>(*Load, "NSource")->currentText(), QStringLiteral("From a datasheet"));
        TTestsPage* Tests = W->Tests();
        Control<QLineEdit>(*Tests, "EditI1")->setText(QStringLiteral("10"));
        Control<QLineEdit>(*Tests, "EditT1")->setText(QStringLiteral("9.5"));
        Control<QLineEdit>(*Tests, "EditI2")->setText(QStringLiteral("2"));
        Control<QLineEdit>(*Tests, "EditT2")->setText(QStringLiteral("60"));
        // The datasheet is the chosen source: the tests' n waits to be chosen.
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), QStringLiteral("1.21"));
        Control<QComboBox>(*Load, "NSource")->setCurrentIndex(int(Voltmere::TExponentSource::Tests));
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), QStringLiteral("1.15"));
    }

    // The day's load page takes the exponent as the load page does.
    void exponentGoesToTheDayPage()
    {
        TWorkbench* W = F->Workbench;
        W->Datasheet()->PasteText(QStringLiteral("1\t60\n5\t85\n10\t92\n20\t100\n"));
        QVERIFY(!Control<TLazyPage>(*F->Main, "DayTab")->IsBuilt());
        TDayPage* Day = W->Day();
        QCOMPARE(Control<QLineEdit>(*Day, "EditN")->text(), QStringLiteral("1.21"));
        QCOMPARE(Control<QLabel>(*Day, "NSource")->text(), QStringLiteral("from the datasheet"));
        TTestsPage* Tests = W->Tests();
        Control<QLineEdit>(*Tests, "EditI1")->setText(QStringLiteral("10"));
        Control<QLineEdit>(*Tests, "EditT1")->setText(QStringLiteral("9.5"));
        Control<QLineEdit>(*Tests, "EditI2")->setText(QStringLiteral("2"));
        Control<QLineEdit>(*Tests, "EditT2")->setText(QStringLiteral("60"));
        QCOMPARE(Control<QLineEdit>(*Day, "EditN")->text(), QStringLiteral("1.15"));
    }

    // n from three logs brings the kinetic model to the day page, as a
    // datasheet's does: the logs' tests are its ratings (5 A for 20 h, 9.3 A
    // for 10 h, 60 A for 1 h, each to 10.5 V).
    void logsNBringsTheKineticModelToTheDayPage()
    {
        QTemporaryDir Dir;
        QStringList Paths;
        for (const auto& [Name, Amperes, Hours] : {std::tuple{"a.csv", 5.0, 20.0}, std::tuple{"b.csv", 9.3, 10.0},
                                                   std::tuple{"c.csv", 60.0, 1.0}}) {
            QByteArray Text = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n";
            const double Volts[] = {12.6, 12.4, 12.3, 12.2, 12.0, 11.8, 11.4, 10.5};
            for (int K = 1; K <= 8; ++K)
                Text += QByteArray::number(Hours * K / 8) + "," + QByteArray::number(Volts[K - 1]) + ","
                        + QByteArray::number(Amperes) + "\n";
            for (const double After : {0.1, 0.2, 0.3})
                Text += QByteArray::number(Hours + After) + ",12.1,0\n";
            Paths << Dir.filePath(QLatin1String(Name));
            QFile File(Paths.back());
            QVERIFY(File.open(QIODevice::WriteOnly) && File.write(Text) == Text.size());
        }
        TWorkbench* W = F->Workbench;
        W->Logs()->AddFiles(Paths);
        QTRY_VERIFY_WITH_TIMEOUT(!W->Logs()->Reading(), 30000);
        TDayPage* Day = W->Day();
        QCOMPARE(Control<QLabel>(*Day, "NSource")->text(), QStringLiteral("from the discharge logs"));
        Control<QLineEdit>(*Day, "EditHours")->setText(QStringLiteral("20"));
        Control<QLineEdit>(*Day, "EditCapacity")->setText(QStringLiteral("100"));
        Control<TAuditEditor>(*Day, "Audit")->SetCell(0, 0, QStringLiteral("pump"));
        Control<TAuditEditor>(*Day, "Audit")->SetCell(0, 1, QStringLiteral("2 A"));
        Control<TAuditEditor>(*Day, "Audit")->SetCell(0, 2, QStringLiteral("24"));
        QTRY_VERIFY(!Control<QLineEdit>(*Day, "ResultKinetic")->text().isEmpty());
        QVERIFY(Day->Summary().contains(QStringLiteral("Runtime by the kinetic model")));
    }

    void notebookGrowsWithTheWindow_data()
    {
        QTest::addColumn<QSize>("Size");
        QTest::addColumn<QSize>("Notebook");
        QTest::addColumn<QPoint>("Close");
        // Within the offscreen screen (800 x 600), to which the window keeps.
        QTest::newRow("enlarged") << QSize(780, 580) << QSize(779, 532) << QPoint(698, 547);
        QTest::newRow("smaller: scrolls") << QSize(200, 150) << QSize(321, 361) << QPoint(240, 376);
    }
    void notebookGrowsWithTheWindow()
    {
        QFETCH(QSize, Size);
        QFETCH(QSize, Notebook);
        QFETCH(QPoint, Close);
        F->TabbedNotebook1->setCurrentIndex(2);
        F->Main->resize(Size);
        QTRY_COMPARE(F->TabbedNotebook1->size(), Notebook);
        QCOMPARE(F->Main->size(), Size);
        QCOMPARE(F->Button2->pos(), Close);
        QCOMPARE(F->TabbedNotebook1->pos(), QPoint(0, 0));
        // The page's content has the room, down to its own minimum.
        QWidget* Page = Control<TLazyPage>(*F->Main, "DatasheetTab");
        QVERIFY(Page->width() >= Notebook.width() - 8);
        F->TabbedNotebook1->setCurrentIndex(0);
        // The first page's controls stay where they were, "&Close" too.
        QCOMPARE(F->TabbedNotebook1->size(), QSize(321, 361));
        QCOMPARE(F->Button2->pos(), QPoint(240, 376));
        QCOMPARE(F->Edit1->geometry(), QRect(80, 56, 41, 21));
        QCOMPARE(F->Button1->geometry(), QRect(224, 120, 75, 25));
        QCOMPARE(F->Edit6->geometry(), QRect(240, 304, 41, 21));
    }

    // Every plot's "Export plot" takes Alt+X, the logs' and the day's charts'
    // as the others'.
    void everyPlotExportsWithAltX()
    {
        QCOMPARE(F->TabbedNotebook1->count(), 6);
        for (int Index = 1; Index < F->TabbedNotebook1->count(); ++Index) {
            auto* Tab = qobject_cast<TLazyPage*>(F->TabbedNotebook1->widget(Index));
            QVERIFY(Tab);
            auto* Button = Control<QAbstractButton>(*Tab->Content(), "ExportButton");
            QVERIFY(Button);
            QCOMPARE(Button->text(), QStringLiteral("E&xport plot"));
            QCOMPARE(Button->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
        }
    }

    void plotsDescribeThemselves()
    {
        TWorkbench* W = F->Workbench;
        QVERIFY(!Control<QChartView>(*W->Datasheet(), "PlotView")->accessibleName().isEmpty());
        QVERIFY(!Control<QChartView>(*W->Load(), "PlotView")->accessibleName().isEmpty());
        QVERIFY(!Control<QChartView>(*W->Load(), "PlotView")->accessibleDescription().isEmpty());
    }
};

QTEST_MAIN(TstWorkbenchWindow)
#include "tst_workbenchwindow.moc"
