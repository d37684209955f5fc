// The workbench pages in the window: after the first page, built only when
// first shown, an exponent handed on to the load page, and the notebook
// growing with the window while the first page's controls keep their places.

#include <QAbstractButton>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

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

namespace {

// The access key of a caption: the character after a single "&" ("&&" is
// an ampersand), upper-cased; none without one.
QChar AccessKey(const QString& Text)
{
    for (int I = 0; I + 1 < Text.size(); ++I) {
        if (Text[I] != QLatin1Char('&'))
            continue;
        if (Text[I + 1] == QLatin1Char('&')) {
            ++I;
            continue;
        }
        return Text[I + 1].toUpper();
    }
    return {};
}

// A control that answers an access key, as the window shows it now: its
// name (the object name, or its text without one) and the key.
struct TKeyed {
    QString Name;
    QChar Key;
};

QString NameOf(const QObject* Control, const QString& Text)
{
    return Control->objectName().isEmpty() ? Text : Control->objectName();
}

// Every access key live in Window: the buttons' that show, the captions'
// that show and move the focus to a field, the group boxes' that show, and
// the notebook's tabs', live whatever page shows.
QList<TKeyed> LiveKeys(const QWidget& Window)
{
    QList<TKeyed> Keys;
    const auto Add = [&Keys](const QObject* Control, const QString& Text) {
        if (const QChar Key = AccessKey(Text); !Key.isNull())
            Keys.append({NameOf(Control, Text), Key});
    };
    for (const QAbstractButton* Button : Window.findChildren<QAbstractButton*>())
        if (Button->isVisible())
            Add(Button, Button->text());
    for (const QLabel* Label : Window.findChildren<QLabel*>())
        if (Label->isVisible() && Label->buddy() != nullptr)
            Add(Label, Label->text());
    for (const QGroupBox* Box : Window.findChildren<QGroupBox*>())
        if (Box->isVisible())
            Add(Box, Box->title());
    for (const QTabBar* Tabs : Window.findChildren<QTabBar*>())
        if (Tabs->isVisible())
            for (int I = 0; I < Tabs->count(); ++I)
                Keys.append({QStringLiteral("tab ") + Tabs->tabText(I), AccessKey(Tabs->tabText(I))});
    Keys.erase(std::remove_if(Keys.begin(), Keys.end(), [](const TKeyed& K) { return K.Key.isNull(); }), Keys.end());
    return Keys;
}

// The window's pages as a user meets them, each way a page can show
// (the tests page's reserve capacity, the day page's logged file).
struct TPageView {
    const char* Name;
    int Index;
    std::function<void(TWorkbench&)> Set;
};

std::vector<TPageView> PageViews()
{
    return {
        {"first page", 0, {}},
        {"tests", 1, {}},
        {"tests: reserve capacity", 1,
         [](TWorkbench& W) { Control<QComboBox>(*W.Tests(), "Kind")->setCurrentIndex(1); }},
        {"datasheet", 2, {}},
        {"load", 3, {}},
        {"logs", 4, {}},
        {"day: typed audit", 5, {}},
        {"day: logged file", 5,
         [](TWorkbench& W) { Control<QRadioButton>(*W.Day(), "SourceLogged")->setChecked(true); }},
    };
}

} // namespace

class TstWorkbenchWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowFixture> F;

    // The window's live access keys with the page of View showing.
    QList<TKeyed> KeysOn(const TPageView& View)
    {
        F->TabbedNotebook1->setCurrentIndex(View.Index);
        if (View.Set)
            View.Set(*F->Workbench);
        QApplication::processEvents();
        return LiveKeys(*F->Main);
    }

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
        // The first page's controls stay where they were to each other,
        // "&Close" too, together in the middle of a larger window.
        const QSize Design = TMain::DesignClientSize();
        const QPoint At(std::max(0, (Size.width() - Design.width()) / 2),
                        std::max(0, (Size.height() - Design.height()) / 2));
        QCOMPARE(F->TabbedNotebook1->size(), QSize(321, 361));
        QCOMPARE(F->TabbedNotebook1->pos(), At);
        QCOMPARE(F->Button2->pos(), At + QPoint(240, 376));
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

    // No two controls on one page answer the same access key, whichever
    // page shows and however it shows.
    void accessKeysAreUniqueOnEachPage_data()
    {
        QTest::addColumn<int>("View");
        const std::vector<TPageView> Views = PageViews();
        for (std::size_t I = 0; I < Views.size(); ++I)
            QTest::newRow(Views[I].Name) << int(I);
    }
    void accessKeysAreUniqueOnEachPage()
    {
        QFETCH(int, View);
        const QList<TKeyed> Keys = KeysOn(PageViews()[std::size_t(View)]);
        QVERIFY(Keys.size() >= 6); // the tabs' at least
        QHash<QChar, QString> Owner;
        for (const TKeyed& K : Keys) {
            QVERIFY2(!Owner.contains(K.Key), qPrintable(QStringLiteral("Alt+") + K.Key + QStringLiteral(": ")
                                                        + Owner.value(K.Key) + QStringLiteral(" and ") + K.Name));
            Owner.insert(K.Key, K.Name);
        }
    }

    // An action every page shares (add, remove, paste, undo, copy the
    // summary, export the plot, the file menu) has one key on every page it
    // stands on, and each has one.
    void sharedActionsHaveOneKeyOnEveryPage()
    {
        const QStringList Shared = {QStringLiteral("AddButton"),    QStringLiteral("RemoveButton"),
                                    QStringLiteral("PasteButton"),  QStringLiteral("UndoButton"),
                                    QStringLiteral("CopyButton"),   QStringLiteral("ExportButton"),
                                    QStringLiteral("FileButton"),   QStringLiteral("Button2")};
        const QHash<QString, QChar> Expected = {
            {QStringLiteral("AddButton"), 'A'},  {QStringLiteral("RemoveButton"), 'R'},
            {QStringLiteral("PasteButton"), 'P'}, {QStringLiteral("UndoButton"), 'U'},
            {QStringLiteral("CopyButton"), 'O'}, {QStringLiteral("ExportButton"), 'X'},
            {QStringLiteral("FileButton"), 'F'}, {QStringLiteral("Button2"), 'C'}};
        QHash<QString, QStringList> SeenOn;
        for (const TPageView& View : PageViews()) {
            const QList<TKeyed> Keys = KeysOn(View);
            for (const TKeyed& K : Keys) {
                if (!Shared.contains(K.Name))
                    continue;
                QVERIFY2(K.Key == Expected.value(K.Name),
                         qPrintable(K.Name + QStringLiteral(" on ") + QLatin1String(View.Name) + QStringLiteral(": Alt+")
                                    + K.Key));
                SeenOn[K.Name] << QLatin1String(View.Name);
            }
            // Every button of a shared action that shows has its key.
            for (const QAbstractButton* Button : F->Main->findChildren<QAbstractButton*>())
                if (Button->isVisible() && Shared.contains(Button->objectName()))
                    QVERIFY2(!AccessKey(Button->text()).isNull(),
                             qPrintable(Button->objectName() + QStringLiteral(" on ") + QLatin1String(View.Name)));
        }
        // "Close" on every page, the first too; "File" on every page but the
        // first, which shows the calculator's own controls only.
        QCOMPARE(SeenOn.value(QStringLiteral("FileButton")).size(), int(PageViews().size()) - 1);
        QCOMPARE(SeenOn.value(QStringLiteral("Button2")).size(), int(PageViews().size()));
        // Add on the datasheet, the logs and the typed audit.
        QCOMPARE(SeenOn.value(QStringLiteral("AddButton")),
                 QStringList({QStringLiteral("datasheet"), QStringLiteral("logs"), QStringLiteral("day: typed audit")}));
    }

    // Alt+X opens the plot's menu on the day page, as on the others, and
    // Alt+A adds a row to its audit as it does to the datasheet.
    void dayPageKeysWork()
    {
        F->TabbedNotebook1->setCurrentIndex(5);
        TDayPage* Day = F->Workbench->Day();
        QTRY_VERIFY(Day->isVisible());
        TypeInto(Control<QLineEdit>(*Day, "EditN"), QStringLiteral("1.25"));
        TypeInto(Control<QLineEdit>(*Day, "EditHours"), QStringLiteral("20"));
        TypeInto(Control<QLineEdit>(*Day, "EditCapacity"), QStringLiteral("100"));
        auto* Audit = Control<TAuditEditor>(*Day, "Audit");
        Audit->SetCell(0, 0, QStringLiteral("pump"));
        Audit->SetCell(0, 1, QStringLiteral("2 A"));
        Audit->SetCell(0, 2, QStringLiteral("24"));
        QTRY_VERIFY2(!Control<QLineEdit>(*Day, "ResultPerSample")->text().isEmpty(),
                     qPrintable(Control<QLabel>(*Day, "Problems")->text()));
        auto* Table = Control<QTableWidget>(*Day, "AuditTable");
        const int Rows = Table->rowCount();
        QWidget* Focus = Control<QLineEdit>(*Day, "EditCapacity");
        Focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Focus, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(Table->rowCount(), Rows + 1);

        QString Shown;
        QTimer Poll;
        Poll.setInterval(20);
        connect(&Poll, &QTimer::timeout, this, [&Shown] {
            if (QWidget* Popup = QApplication::activePopupWidget(); Popup && Shown.isEmpty()) {
                Shown = qobject_cast<QMenu*>(Popup) ? QStringLiteral("menu") : Popup->metaObject()->className();
                QTest::keyClick(Popup, Qt::Key_Escape);
            }
        });
        Poll.start();
        Focus = QApplication::focusWidget();
        QVERIFY(Focus);
        QTest::keyClick(Focus, Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(Shown, QStringLiteral("menu"));
        Poll.stop();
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
