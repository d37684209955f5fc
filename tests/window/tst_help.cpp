// Help in the window: F1 on each page opens the user's guide at that page's
// section, offline, in the program's own viewer with its links and pictures
// working; the Help menu beside File; every workbench field says what it is
// for with its unit, while the first page stays as it was.

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>
#include <QtTest>

#include "Main/Help.h"
#include "Main/Pages/PageSupport.h"
#include "PageFixture.h"
#include "WindowFixture.h"

class TstHelp : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowFixture> F;

    THelpViewer* Viewer() { return F->Main->findChild<THelpViewer*>(QStringLiteral("HelpViewer")); }
    QTextBrowser* Browser() { return Control<QTextBrowser>(*Viewer(), "HelpBrowser"); }

    // Every picture of the page shown reads as an image.
    void CheckPicturesLoad(QTextBrowser* Shown, int AtLeast)
    {
        int Pictures = 0;
        for (QTextBlock Block = Shown->document()->begin(); Block.isValid(); Block = Block.next())
            for (auto It = Block.begin(); !It.atEnd(); ++It) {
                const QTextCharFormat Format = It.fragment().charFormat();
                if (!Format.isImageFormat())
                    continue;
                const QString Name = Format.toImageFormat().name();
                const QVariant Data = Shown->loadResource(QTextDocument::ImageResource, QUrl(Name));
                QVERIFY2(!QImage::fromData(Data.toByteArray()).isNull(), qPrintable(Name));
                ++Pictures;
            }
        QVERIFY2(Pictures >= AtLeast, qPrintable(QString::number(Pictures)));
    }

private slots:
    void init()
    {
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
    }
    void cleanup()
    {
        if (Viewer() != nullptr)
            Viewer()->close();
        CloseWindow(F);
    }

    void f1OpensThePageInViewsSection_data()
    {
        QTest::addColumn<int>("Index");
        QTest::addColumn<QString>("File");
        QTest::addColumn<QString>("Title");
        QTest::addColumn<int>("Pictures");
        QTest::newRow("the first page") << 0 << "two-ratings.md" << "Two ratings: the first page" << 1;
        QTest::newRow("tests") << 1 << "tests.md" << "Discharge tests: the \"Tests\" page" << 2;
        QTest::newRow("datasheet") << 2 << "datasheet.md" << "A datasheet: the \"Datasheet\" page" << 2;
        QTest::newRow("load") << 3 << "load.md" << "At a load: the \"Load\" page" << 2;
        QTest::newRow("logs") << 4 << "logs.md" << "Discharge logs: the \"Logs\" page" << 2;
        QTest::newRow("day") << 5 << "day.md" << "A day's load and the bank: the \"Day\" page" << 2;
    }
    void f1OpensThePageInViewsSection()
    {
        QFETCH(int, Index);
        QFETCH(QString, File);
        QFETCH(QString, Title);
        QFETCH(int, Pictures);
        F->TabbedNotebook1->setCurrentIndex(Index);
        QVERIFY(Viewer() == nullptr);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : F->Main.get(), Qt::Key_F1);
        QVERIFY(Viewer() != nullptr);
        QTRY_VERIFY(Viewer()->isVisible());
        QCOMPARE(Viewer()->ShownFile(), QDir(GuideFolder()).filePath(File));
        // Markdown, shown as text: its first heading, not the "#" typed.
        QVERIFY2(Browser()->toPlainText().startsWith(Title), qPrintable(Browser()->toPlainText().left(80)));
        CheckPicturesLoad(Browser(), Pictures);
    }

    // In a build tree the guide is the source's; it is never looked for on
    // a network.
    void theGuideIsFoundOnThisMachine()
    {
        const QString Folder = GuideFolder();
        QVERIFY(!Folder.isEmpty());
        QVERIFY(QFileInfo::exists(QDir(Folder).filePath(QStringLiteral("index.md"))));
    }

    void linksBetweenPagesAreFollowedAndNoneOutOfTheGuide()
    {
        F->TabbedNotebook1->setCurrentIndex(1);
        QTest::keyClick(F->Main.get(), Qt::Key_F1);
        QTRY_VERIFY(Viewer() != nullptr && Viewer()->isVisible());
        const QString Guide = GuideFolder();
        // The page's link to the contents, and on to another page.
        emit Browser()->anchorClicked(QUrl(QStringLiteral("index.md")));
        QCOMPARE(Viewer()->ShownFile(), QDir(Guide).filePath(QStringLiteral("index.md")));
        emit Browser()->anchorClicked(QUrl(QStringLiteral("../reference/ranges.md")));
        QCOMPARE(QFileInfo(Viewer()->ShownFile()).canonicalFilePath(),
                 QFileInfo(QDir(Guide).filePath(QStringLiteral("../reference/ranges.md"))).canonicalFilePath());
        QVERIFY(Browser()->toPlainText().startsWith(QStringLiteral("Ranges of the values")));
        // Back returns to the contents.
        QTest::mouseClick(Control<QPushButton>(*Viewer(), "HelpBack"), Qt::LeftButton);
        QCOMPARE(Viewer()->ShownFile(), QDir(Guide).filePath(QStringLiteral("index.md")));
        // A web address is not opened, and the viewer says why.
        emit Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
        QCOMPARE(Viewer()->ShownFile(), QDir(Guide).filePath(QStringLiteral("index.md")));
        QVERIFY(Control<QLabel>(*Viewer(), "HelpStatus")->text().contains(QStringLiteral("offline")));
    }

    // The window has no menu bar: Help ends File's menu, with the guide
    // (F1), What's This and About.
    void theHelpMenuEndsFilesMenu()
    {
        auto* File = Control<QToolButton>(*F->Main, "FileButton");
        auto* Help = Control<QMenu>(*F->Main, "HelpMenu");
        QCOMPARE(File->menu()->actions().back(), Help->menuAction());
        QStringList Entries;
        for (QAction* Action : Help->actions())
            if (!Action->isSeparator())
                Entries << Action->text();
        QCOMPARE(Entries.size(), 3);
        QCOMPARE(Entries[0], QStringLiteral("User's &guide"));
        QVERIFY(Entries[1].contains(QStringLiteral("What's This"), Qt::CaseInsensitive));
        QCOMPARE(Entries[2], QStringLiteral("&About Voltmere"));
        QCOMPARE(Help->actions().front()->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(F->Main->actions().contains(Help->actions().front()));
    }

    // Each input field of each workbench page, found by its name, says what
    // it is for with its unit; the unit here is written out by hand.
    void everyWorkbenchFieldSaysItsUnit()
    {
        const QHash<QString, QString> Units = {
            {"EditI1", " A"}, {"EditT1", " h"}, {"EditI2", " A"}, {"EditT2", " h"},
            {"EditRC", " minutes"}, {"EditC20", " Ah"}, {"EditN", "exponents from 0.5 to 5"},
            {"EditHours", " h"}, {"EditCapacity", " Ah"}, {"EditLoad", " A or W"}, {"EditVolts", " V"},
            {"EditDepth", " %"}, {"EditDays", " days"}, {"EditBatteryC20", " Ah"}, {"EditBatteryVolts", " V"}, {"EditStart", "hh:mm"}, {"EditTemperature", " °C"},
            {"EditCoefficient", " %/°C"}, {"EditReference", " °C"}, {"EditTable", "°C and %"},
            {"EditBand", "°C"}, {"EditEndVoltage", " V"}, {"EditColumns", "units s, min, h"},
        };
        int Seen = 0;
        for (int Index = 1; Index < F->TabbedNotebook1->count(); ++Index) {
            F->TabbedNotebook1->setCurrentIndex(Index);
            QWidget* Page = F->TabbedNotebook1->currentWidget();
            for (QLineEdit* Field : Page->findChildren<QLineEdit*>()) {
                if (!Field->objectName().startsWith(QLatin1String("Edit")) || dynamic_cast<TResultField*>(Field))
                    continue;
                const QString Name = Field->objectName();
                QVERIFY2(Units.contains(Name), qPrintable(Name + ": a field with no unit in this test's table"));
                const QString Tip = Field->toolTip();
                QVERIFY2(Tip.contains(Units[Name]), qPrintable(Name + ": " + Tip));
                QCOMPARE(Field->whatsThis(), Tip);
                ++Seen;
            }
        }
        QVERIFY2(Seen >= 20, qPrintable(QString::number(Seen)));
        // The datasheet's columns of hours and Ah, the same way.
        F->TabbedNotebook1->setCurrentIndex(2);
        auto* Table = Control<QTableView>(*F->TabbedNotebook1->currentWidget(), "Table");
        QVERIFY(Table->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString().contains(" h: times"));
        QVERIFY(Table->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().contains(" Ah: capacities"));
        // The first page's fields keep no tooltip: nothing there changes.
        for (QLineEdit* Field : {F->Edit1, F->Edit2, F->Edit3, F->Edit4, F->Edit5, F->Edit6})
            QVERIFY2(Field->toolTip().isEmpty(), qPrintable(Field->objectName()));
    }

    // A field's problem comes first in its tooltip, and once mended the help
    // stands alone again.
    void aProblemStandsBeforeTheHelp()
    {
        F->TabbedNotebook1->setCurrentIndex(1);
        auto* I1 = Control<QLineEdit>(*F->Main, "EditI1");
        const QString Help = I1->toolTip();
        QVERIFY(Help.contains(QStringLiteral("currents from 0.000001 to 100000 A")));
        I1->setFocus();
        QTest::keyClicks(I1, QStringLiteral("x"));
        QTRY_VERIFY(IsMarked(I1));
        QVERIFY2(I1->toolTip().endsWith(QStringLiteral("\n\n") + Help), qPrintable(I1->toolTip()));
        QVERIFY(I1->toolTip().size() > Help.size() + 2);
        I1->clear();
        QTest::keyClicks(I1, QStringLiteral("10"));
        QTRY_VERIFY(!IsMarked(I1));
        QCOMPARE(I1->toolTip(), Help);
    }
};

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
