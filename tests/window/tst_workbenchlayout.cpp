// The workbench at the window's sizes: four tabs readable within the first
// page's width, each page's controls in view (no scrolling) at the size the
// window takes when the page is shown, the window back to its size on the
// first page, the result field's start after Tab, one font, access keys,
// and every text at a readable contrast in a light and a dark palette.

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLogValueAxis>
#include <QMenu>
#include <QTableView>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include "Common/Plots/Contrast.h"
#include "Main/Pages/AuditEditor.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/DayPage.h"
#include "Main/Pages/LogsPage.h"
#include "Main/Pages/LoadPage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Plot.h"
#include "Main/Pages/TestsPage.h"
#include "Main/Pages/Workbench.h"
#include "WindowFixture.h"

namespace {

QPalette DarkPalette()
{
    QPalette P;
    const QColor Face(0x2A, 0x2E, 0x32), Field(0x1E, 0x21, 0x24), Ink(0xE6, 0xE6, 0xE6);
    for (QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
        P.setColor(Group, QPalette::Window, Face);
        P.setColor(Group, QPalette::WindowText, Ink);
        P.setColor(Group, QPalette::Base, Field);
        P.setColor(Group, QPalette::AlternateBase, Face);
        P.setColor(Group, QPalette::Text, Ink);
        P.setColor(Group, QPalette::Button, Face);
        P.setColor(Group, QPalette::ButtonText, Ink);
        P.setColor(Group, QPalette::Highlight, QColor(0x3D, 0x6F, 0xA5));
        P.setColor(Group, QPalette::HighlightedText, Qt::white);
    }
    return P;
}

double Contrast(const QColor& A, const QColor& B)
{
    return Voltmere::ContrastRatio(ToColour(A), ToColour(B));
}

// Fills the pages, so their results, notes and plots have texts to check.
void FillPages(TWorkbench* W)
{
    Control<QLineEdit>(*W->Tests(), "EditI1")->setText(QStringLiteral("10"));
    Control<QLineEdit>(*W->Tests(), "EditT1")->setText(QStringLiteral("9.5"));
    Control<QLineEdit>(*W->Tests(), "EditI2")->setText(QStringLiteral("2"));
    Control<QLineEdit>(*W->Tests(), "EditT2")->setText(QStringLiteral("60"));
    W->Datasheet()->PasteText(QStringLiteral("1\t60\n5\t85\n10\t120\n20\t100\n"));
    TLoadPage* Load = W->Load();
    Control<QLineEdit>(*Load, "EditHours")->setText(QStringLiteral("20"));
    Control<QLineEdit>(*Load, "EditCapacity")->setText(QStringLiteral("100"));
    Control<QLineEdit>(*Load, "EditLoad")->setText(QStringLiteral("x"));
}

// The first control of the page at Index that a user could not reach
// without scrolling (a button, a field, a list, a table, a plot, at any
// depth of the page, outside the window or its page's view), with where it
// stands; or a scroll bar that shows; empty when the page is all in view.
QString OutOfView(TWindowFixture& F, int Index)
{
    auto* Tab = qobject_cast<TLazyPage*>(F.TabbedNotebook1->widget(Index));
    auto* Scroll = Tab->findChild<QScrollArea*>();
    if (Scroll->horizontalScrollBar()->isVisible() || Scroll->verticalScrollBar()->isVisible())
        return QStringLiteral("a scroll bar");
    const QRect Window = F.Main->rect();
    const QRect Viewport(Scroll->viewport()->mapTo(F.Main.get(), QPoint(0, 0)), Scroll->viewport()->size());
    for (QWidget* Control : Tab->Content()->findChildren<QWidget*>()) {
        if (!Control->isVisible()
            || !(qobject_cast<QAbstractButton*>(Control) || qobject_cast<QLineEdit*>(Control)
                 || qobject_cast<QComboBox*>(Control) || qobject_cast<QTableView*>(Control)
                 || qobject_cast<QChartView*>(Control)))
            continue;
        // A table's own parts (its headers' buttons, a cell's editor) are the table's.
        if (qobject_cast<QAbstractItemView*>(Control->parentWidget())
            || (Control->parentWidget() && qobject_cast<QAbstractItemView*>(Control->parentWidget()->parentWidget())))
            continue;
        const QRect At(Control->mapTo(F.Main.get(), QPoint(0, 0)), Control->size());
        if (!Window.contains(At) || !Viewport.contains(At))
            return Control->objectName() + QLatin1Char(' ') + Control->metaObject()->className() + QLatin1Char(' ')
                   + QString::number(At.x()) + ',' + QString::number(At.y()) + ' ' + QString::number(At.width())
                   + 'x' + QString::number(At.height());
    }
    return {};
}

} // namespace

class TstWorkbenchLayout : public QObject {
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
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // All six titles stand in the row of tabs at the first page's size:
    // no scroll arrows, every tab whole inside the notebook.
    void tabsFitTheFirstPagesWidth()
    {
        QCOMPARE(F->Main->size(), QSize(322, 409));
        QTabBar* Tabs = F->TabbedNotebook1->tabBar();
        QCOMPARE(Tabs->count(), 6);
        for (QToolButton* Arrow : Tabs->findChildren<QToolButton*>())
            QVERIFY(!Arrow->isVisible());
        for (int I = 0; I < Tabs->count(); ++I) {
            const QRect Tab = Tabs->tabRect(I);
            QVERIFY2(Tab.left() >= 0 && Tab.right() < F->TabbedNotebook1->width(),
                     qPrintable(Tabs->tabText(I)));
            QVERIFY(Tab.width() >= Tabs->fontMetrics().horizontalAdvance(QString(Tabs->tabText(I)).remove('&')));
        }
    }

    // Each page shown the way a user shows it: the window makes room, every
    // control of the page lies inside the window with nothing to scroll;
    // back on the first page, the window has its first size again.
    void eachPageInViewAtTheSizeTheWindowTakes_data()
    {
        QTest::addColumn<int>("Index");
        QTest::newRow("tests") << 1;
        QTest::newRow("datasheet") << 2;
        QTest::newRow("load") << 3;
        QTest::newRow("logs") << 4;
        QTest::newRow("day") << 5;
    }
    void eachPageInViewAtTheSizeTheWindowTakes()
    {
        QFETCH(int, Index);
        FillPages(F->Workbench);
        F->TabbedNotebook1->setCurrentIndex(Index);
        QTRY_VERIFY(F->Main->width() > 322);
        QApplication::processEvents();
        auto* Tab = qobject_cast<TLazyPage*>(F->TabbedNotebook1->widget(Index));
        auto* Scroll = Tab->findChild<QScrollArea*>();
        QVERIFY(Scroll);
        // The window grows when the page's layout asks for more, which can
        // come a turn of the event loop after the page is shown.
        QTRY_VERIFY(!Scroll->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!Scroll->verticalScrollBar()->isVisible());
        const QRect Window = F->Main->rect();
        const QRect Viewport(Scroll->viewport()->mapTo(F->Main.get(), QPoint(0, 0)), Scroll->viewport()->size());
        for (QWidget* Control : Tab->Content()->findChildren<QWidget*>()) {
            if (!Control->isVisible() || Control->parentWidget() != Tab->Content()
                || !(qobject_cast<QAbstractButton*>(Control) || qobject_cast<QLineEdit*>(Control)
                     || qobject_cast<QComboBox*>(Control) || qobject_cast<TPlot*>(Control)
                     || qobject_cast<QTableView*>(Control)))
                continue;
            const QRect At(Control->mapTo(F->Main.get(), QPoint(0, 0)), Control->size());
            QVERIFY2(Window.contains(At) && Viewport.contains(At),
                     qPrintable(Control->objectName() + QLatin1Char(' ') + QString::number(At.x()) + ','
                                + QString::number(At.y()) + ' ' + QString::number(At.width()) + 'x'
                                + QString::number(At.height())));
        }
        // The plot's export button, inside the plot, in view too.
        if (auto* Plot = Tab->Content()->findChild<TPlot*>()) {
            auto* Export = Control<QPushButton>(*Plot, "ExportButton");
            const QRect Button(Export->mapTo(F->Main.get(), QPoint(0, 0)), Export->size());
            QVERIFY(Viewport.contains(Button));
        }
        F->TabbedNotebook1->setCurrentIndex(0);
        QCOMPARE(F->Main->size(), QSize(322, 409));
        QCOMPARE(F->Button2->pos(), QPoint(240, 376));
    }

    // A fresh window, a table pasted into its datasheet page: the window
    // grows with the page, and every button stays in view, "Copy summary"
    // and the plot's too, with nothing to scroll.
    void aPasteGrowsTheWindow()
    {
        F->TabbedNotebook1->setCurrentIndex(2);
        QTRY_VERIFY(F->Main->width() > 322);
        QTRY_COMPARE(OutOfView(*F, 2), QString());
        const QSize Before = F->Main->size();
        F->Workbench->Datasheet()->PasteText(QStringLiteral("10\t100\n20\t200"));
        // The page's layout answers its change once the events it posted are done.
        for (int Round = 0; Round < 3; ++Round) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        QVERIFY(F->Main->height() > Before.height());
        QTRY_COMPARE(OutOfView(*F, 2), QString());
    }

    // A long warning wraps: the window takes the lines it needs, never the
    // screen's width, and the page stays in view.
    void aLongWarningWraps()
    {
        F->TabbedNotebook1->setCurrentIndex(2);
        QTRY_VERIFY(F->Main->width() > 322);
        QTRY_COMPARE(OutOfView(*F, 2), QString());
        const int Wide = F->Main->width();
        auto* Warnings = Control<QLabel>(*F->Workbench->Datasheet(), "Warnings");
        Warnings->setText(QStringLiteral("A warning long enough to fill several lines of the page. ").repeated(4));
        for (int Round = 0; Round < 3; ++Round) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        QCOMPARE(F->Main->width(), Wide);
        QVERIFY(Warnings->height() >= 3 * Warnings->fontMetrics().lineSpacing());
        QTRY_COMPARE(OutOfView(*F, 2), QString());
    }

    // Results a page writes are never cut: each field is as wide as its
    // text, with room to spare at its ends.
    void resultsAreNeverCut()
    {
        F->TabbedNotebook1->setCurrentIndex(5);
        TDayPage* Day = F->Workbench->Day();
        QTRY_VERIFY(Day->isVisible());
        const std::pair<const char*, const char*> Typed[] = {
            {"EditN", "1.3"}, {"EditHours", "20"}, {"EditCapacity", "100"}, {"EditDepth", "50"},
            {"EditDays", "3"}, {"EditBatteryC20", "100"}};
        for (const auto& [Name, Text] : Typed)
            Control<QLineEdit>(*Day, Name)->setText(QLatin1String(Text));
        auto* Audit = Control<TAuditEditor>(*Day, "Audit");
        Audit->SetCell(0, 0, QStringLiteral("winch"));
        Audit->SetCell(0, 1, QStringLiteral("150 A"));
        Audit->SetCell(0, 2, QStringLiteral("0.5"));
        Audit->SetCell(1, 0, QStringLiteral("lights"));
        Audit->SetCell(1, 1, QStringLiteral("1 A"));
        Audit->SetCell(1, 2, QStringLiteral("24"));
        QLineEdit* C20 = Control<QLineEdit>(*Day, "ResultC20MeanCurrent");
        QTRY_VERIFY2(C20->text().contains(QLatin1Char('%')),
                     qPrintable(C20->text() + QLatin1Char('|') + Control<QLabel>(*Day, "Problems")->text()));
        QApplication::processEvents();
        int Checked = 0;
        for (QLineEdit* Result : Day->findChildren<QLineEdit*>()) {
            if (!Result->isReadOnly() || Result->text().isEmpty())
                continue;
            const int Needs = Result->fontMetrics().horizontalAdvance(Result->text());
            const QRect Inside = Result->contentsRect().marginsRemoved(Result->textMargins());
            QVERIFY2(Needs + 8 <= Inside.width(), qPrintable(Result->objectName() + QStringLiteral(": ") + Result->text()));
            ++Checked;
        }
        QVERIFY(Checked >= 9);
    }

    // Maximised (here: as large as the offscreen screen allows), the
    // first page's controls stay together at their designed size, in the
    // middle; "File" beside "&Close".
    void theFirstPageStaysTogetherInALargeWindow()
    {
        F->Main->resize(780, 580);
        QTRY_COMPARE(F->Main->size(), QSize(780, 580));
        const QPoint At((780 - 322) / 2, (580 - 409) / 2);
        QTRY_COMPARE(F->TabbedNotebook1->pos(), At);
        QCOMPARE(F->TabbedNotebook1->size(), QSize(321, 361));
        QCOMPARE(F->Button2->pos(), At + QPoint(240, 376));
        // The first page shows its own controls only.
        QVERIFY(!Control<QToolButton>(*F->Main, "FileButton")->isVisible());
    }

    // The logs page's row of settings keeps each caption beside its field
    // however wide the window.
    void captionsStayBesideTheirFields()
    {
        F->TabbedNotebook1->setCurrentIndex(4);
        QTRY_VERIFY(F->Main->width() > 322);
        F->Main->resize(F->Main->maximumSize().boundedTo(QSize(1920, 1080)));
        QApplication::processEvents();
        TLogsPage* Logs = F->Workbench->Logs();
        int Checked = 0;
        for (QLabel* Caption : Logs->findChildren<QLabel*>()) {
            QWidget* Field = Caption->buddy();
            if (Field == nullptr || !Caption->isVisible() || qobject_cast<QLineEdit*>(Field) == nullptr)
                continue;
            const int Gap = Field->mapTo(Logs, QPoint(0, 0)).x()
                            - Caption->mapTo(Logs, QPoint(Caption->fontMetrics().horizontalAdvance(
                                                              QString(Caption->text()).remove(QLatin1Char('&'))), 0)).x();
            QVERIFY2(Gap >= 0 && Gap <= 24, qPrintable(Caption->text() + QStringLiteral(": ") + QString::number(Gap)));
            ++Checked;
        }
        QVERIFY(Checked >= 2);
    }

    // A size the user chose is the user's: turning back to the first page
    // leaves it.
    void aSizeTheUserChoseStays()
    {
        F->TabbedNotebook1->setCurrentIndex(2);
        QTRY_VERIFY(F->Main->width() > 322);
        F->Main->resize(700, 560);
        F->TabbedNotebook1->setCurrentIndex(0);
        QCOMPARE(F->Main->size(), QSize(700, 560));
        // The first page's controls keep their places to each other in the
        // larger window, together in its middle: (700 - 322) / 2 and
        // (560 - 409) / 2 from its corner.
        const QPoint At(189, 75);
        QCOMPARE(F->TabbedNotebook1->pos(), At);
        QCOMPARE(F->Button2->pos(), At + QPoint(240, 376));
        QCOMPARE(F->Edit6->geometry(), QRect(240, 304, 41, 21));
    }

    // A result wider than its field, entered with Tab, shows its start, and
    // still does once the focus moves on.
    void resultShowsItsStartAfterTab()
    {
        F->Focus(F->Edit1);
        for (const char* Typed : {"1", "100", "2"})
            F->TypeAndTab(QString::fromLatin1(Typed));
        F->TypeAndTab(QStringLiteral("199.9"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F->Edit6));
        QCOMPARE(F->Edit6->text(), QStringLiteral("1385.95"));
        QCOMPARE(F->Edit6->selectedText(), QStringLiteral("1385.95"));
        QCOMPARE(F->Edit6->cursorPosition(), 0);
        QTest::keyClick(F->Edit6, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F->Button1));
        QCOMPARE(F->Edit6->cursorPosition(), 0);
        QVERIFY(F->Reports.isEmpty());
    }

    // One font, the first page's, on every page, in the plots too; every
    // button with an access key; results read-only and looking it.
    void oneFontAndAccessKeys_data()
    {
        QTest::addColumn<int>("Index");
        QTest::newRow("tests") << 1;
        QTest::newRow("datasheet") << 2;
        QTest::newRow("load") << 3;
    }
    void oneFontAndAccessKeys()
    {
        QFETCH(int, Index);
        auto* Tab = qobject_cast<TLazyPage*>(F->TabbedNotebook1->widget(Index));
        QWidget* Page = Tab->Content();
        const QFont Font = F->Main->font();
        for (QWidget* Control : Page->findChildren<QWidget*>())
            QVERIFY2(Control->font() == Font,
                     qPrintable(Control->objectName() + QLatin1Char(' ') + Control->metaObject()->className() + ' '
                                + Control->font().toString()));
        for (TPlot* Plot : Page->findChildren<TPlot*>()) {
            QCOMPARE(ChartIn(*Plot)->titleFont(), Font);
            QCOMPARE(ChartPart<QAbstractAxis>(*Plot, "XAxis")->labelsFont(), Font);
            QCOMPARE(Control<QPushButton>(*Plot, "ExportButton")->menu()->font(), Font);
        }
        for (QPushButton* Button : Page->findChildren<QPushButton*>())
            QVERIFY2(Button->text().contains(QLatin1Char('&')), qPrintable(Button->text()));
        for (QLineEdit* Edit : Page->findChildren<QLineEdit*>()) {
            if (!Edit->isReadOnly() || Edit->objectName().isEmpty())
                continue;
            QCOMPARE(Edit->palette().color(QPalette::Base), Edit->palette().color(QPalette::Window));
            QCOMPARE(Edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
    }

    // Every text on every page against what it stands on, light and dark.
    void textsReadInLightAndDark_data()
    {
        QTest::addColumn<bool>("Dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void textsReadInLightAndDark()
    {
        QFETCH(bool, Dark);
        // The desktop's colours as the window gets them, before and after its
        // pages are built.
        const QPalette Colours = Dark ? DarkPalette() : QApplication::style()->standardPalette();
        QApplication::setPalette(Colours);
        F->Main->setPalette(Colours);
        TWorkbench* W = F->Workbench;
        FillPages(W);
        for (QWidget* Page : {static_cast<QWidget*>(W->Tests()), static_cast<QWidget*>(W->Datasheet()),
                              static_cast<QWidget*>(W->Load())}) {
            for (QLabel* Label : Page->findChildren<QLabel*>()) {
                if (Label->text().isEmpty())
                    continue;
                const QPalette P = Label->palette();
                QVERIFY2(Contrast(P.color(QPalette::WindowText), P.color(QPalette::Window)) >= 4.5,
                         qPrintable(Label->objectName() + QStringLiteral(": ") + Label->text()));
            }
            // A field that takes no input now (the voltage for a load in
            // amperes) is greyed as every desktop greys it.
            for (QLineEdit* Edit : Page->findChildren<QLineEdit*>()) {
                if (!Edit->isEnabled())
                    continue;
                const QPalette P = Edit->palette();
                QVERIFY2(Contrast(P.color(QPalette::Text), P.color(QPalette::Base)) >= 4.5,
                         qPrintable(Edit->objectName()));
            }
            for (TPlot* Plot : Page->findChildren<TPlot*>()) {
                const QColor Face = ChartIn(*Plot)->backgroundBrush().color();
                QCOMPARE(Voltmere::IsDark(ToColour(Face)), Dark);
                QVERIFY(Contrast(ChartPart<QAbstractAxis>(*Plot, "XAxis")->labelsBrush().color(), Face) >= 4.5);
                QVERIFY(Contrast(ChartIn(*Plot)->titleBrush().color(), Face) >= 4.5);
                QVERIFY(Contrast(ChartIn(*Plot)->legend()->labelColor(), Face) >= 4.5);
            }
        }
        // The load page's problem line, red on the face it stands on.
        QLabel* Problem = Control<QLabel>(*W->Load(), "Problems");
        QVERIFY(!Problem->text().isEmpty());
        QCOMPARE(Problem->palette().color(QPalette::WindowText), ProblemRed(Problem->palette()));
    }
};

QTEST_MAIN(TstWorkbenchLayout)
#include "tst_workbenchlayout.moc"
