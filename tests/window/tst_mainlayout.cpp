// Where the window's controls stand, what they say, and whether the chosen
// font lets every caption fit before the next control on its row.

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QWindow>
#include <QBackingStore>
#include <QtTest>

#include "WindowFixture.h"

// Qt Test calls init() before and cleanup() after each test function, and once per row where a
// matching _data() function supplies rows, so a test may resize the window, type into it or build
// more pages without touching the next one. Geometry is checked in two ways: controls() compares
// with fixed numbers, while the "fit" tests measure the real font and so depend on the face that
// fontIsTheChosenFace() pins down.
class TstMainLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowFixture> F;
    // Looked up through F on each call, so it is valid only between init() and cleanup(). Control
    // positions in controls_data() that are marked OnPage are relative to this widget.
    QWidget* Page() const { return F->TabbedNotebook1->widget(0); }

private slots:
    void init()
    {
        F = std::make_unique<TWindowFixture>();
        // Waiting for exposure ensures that the native window exists, which keepsToTheScreen()
        // needs when it goes through windowHandle().
        QVERIFY(QTest::qWaitForWindowExposed(F->Main.get()));
    }
    void cleanup()
    {
        CloseWindow(F);
    }

    void window()
    {
        TMain& Main = *F->Main;
        QCOMPARE(Main.windowTitle(), QStringLiteral("Calculate Peukert's Exponent"));
        QCOMPARE(Main.size(), QSize(322, 409));
        const Qt::WindowFlags Flags = Main.windowFlags();
        QVERIFY(Flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(Flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(Flags & Qt::WindowMaximizeButtonHint));
        // Centred on the outer size, on the offscreen platform's 800 x 600 screen.
        const QRect Area = Main.screen()->availableGeometry();
        // 330 x 436 is the client size 322 x 409 plus 8 across and 27 down for the frame. On an
        // area of 800 x 600 at the origin this gives (800 - 330) / 2 = 235 and (600 - 436) / 2 =
        // 82.
        QCOMPARE(Main.pos(), QPoint(Area.x() + (Area.width() - 330) / 2, Area.y() + (Area.height() - 436) / 2));
        QVERIFY(Main.windowIcon().availableSizes().contains(QSize(32, 32)));
        // The first page, then the workbench pages (tst_workbenchwindow).
        QCOMPARE(F->TabbedNotebook1->count(), 6);
        QCOMPARE(F->TabbedNotebook1->tabText(0), QStringLiteral("With 'C-ratings'"));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QRect>("Geometry"); // width -1: sized to its caption
        QTest::addColumn<bool>("OnPage");
        QTest::addColumn<bool>("Enabled");
        // The object name serves twice, as the row's tag in the test log and as the key for
        // findChild() in controls(). The two defaults cover the usual case, an enabled control on
        // the first page.
        auto Row = [](const char* Name, const char* Caption, QRect Geometry, bool OnPage = true, bool Enabled = true) {
            QTest::newRow(Name) << QString::fromLatin1(Name) << QString::fromLatin1(Caption) << Geometry << OnPage
                                << Enabled;
        };
        Row("TabbedNotebook1", "", QRect(0, 0, 321, 361), false);
        // The asterisk tells controls() to skip the caption check, because this label's text is
        // the prompt and changes with the focus.
        Row("Comment1", "*", QRect(8, 8, 297, 41));
        Row("Label1", "t1 :", QRect(16, 60, -1, 13));
        Row("Edit1", "", QRect(80, 56, 41, 21));
        Row("Label8", "hrs", QRect(128, 60, -1, 13));
        Row("Label3", "C? rating :", QRect(176, 60, -1, 13));
        Row("Edit3", "", QRect(240, 56, 41, 21));
        Row("Label5", "Ah", QRect(288, 60, -1, 13));
        Row("Label2", "t2 :", QRect(16, 92, -1, 13));
        Row("Edit2", "", QRect(80, 88, 41, 21));
        Row("Label9", "hrs", QRect(128, 92, -1, 13));
        Row("Label4", "C? rating :", QRect(176, 92, -1, 13));
        Row("Edit4", "", QRect(240, 88, 41, 21));
        Row("Label6", "Ah", QRect(288, 92, -1, 13));
        Row("Button1", "Calculate", QRect(224, 120, 75, 25));
        Row("Bevel1", "", QRect(8, 152, 297, 2));
        Row("Label12", "Equation :", QRect(8, 160, -1, 13));
        Row("PaintBox1", "", QRect(8, 176, 297, 49));
        Row("Bevel2", "", QRect(8, 240, 297, 2));
        Row("Label13", "Calculation results :", QRect(8, 248, -1, 13));
        // The three C20 controls are the disabled ones; the remaining rows expect an enabled
        // control.
        Row("Label7", "C20 rating :", QRect(16, 276, -1, 13), true, false);
        Row("Edit5", "", QRect(240, 272, 41, 21), true, false);
        Row("Label10", "Ah", QRect(288, 276, -1, 13), true, false);
        Row("Label11", "Peukert's exponent :", QRect(16, 308, -1, 13));
        Row("Edit6", "", QRect(240, 304, 41, 21));
        // This button lies outside the notebook, whose lower edge is at 361, so its position is
        // measured from another parent than the page.
        Row("Button2", "&Close", QRect(240, 376, 75, 25), false);
    }
    void controls()
    {
        QFETCH(QString, Name);
        QFETCH(QString, Caption);
        QFETCH(QRect, Geometry);
        QFETCH(bool, OnPage);
        QFETCH(bool, Enabled);
        auto* Control = F->Main->findChild<QWidget*>(Name);
        QVERIFY(Control);
        // Comparing the test's outcome with OnPage catches both mistakes: a page control placed
        // elsewhere, and an outside control placed on the page.
        QCOMPARE(Control->parentWidget() == Page(), OnPage);
        QCOMPARE(Control->isEnabled(), Enabled);
        QCOMPARE(Control->pos(), Geometry.topLeft());
        // A width of -1 marks a label whose width follows from its caption and font. For these the
        // listed height is a lower bound only, since the font's line may be taller than 13 pixels.
        if (Geometry.width() >= 0)
            QCOMPARE(Control->size(), Geometry.size());
        else
            QVERIFY(Control->height() >= Geometry.height());
        if (auto* Label = qobject_cast<QLabel*>(Control); Label && Caption != QLatin1String("*"))
            QCOMPARE(Label->text(), Caption);
        if (auto* Button = qobject_cast<QPushButton*>(Control))
            QCOMPARE(Button->text(), Caption);
        // QLabel derives from QFrame, so the cast alone would also let the labels in; the name
        // prefix keeps the check to the two separator lines.
        if (auto* Bevel = qobject_cast<QFrame*>(Control); Bevel && Name.startsWith(QLatin1String("Bevel"))) {
            QCOMPARE(Bevel->frameShape(), QFrame::HLine);
            QCOMPARE(Bevel->frameShadow(), QFrame::Sunken);
        }
        // Nothing on the page is cut off by the page's edges.
        if (OnPage)
            QVERIFY2(Page()->rect().contains(Control->geometry()), qPrintable(Name));
    }

    // Each control of the first page, the notebook and "&Close" carry an
    // object name found once in the whole window, every workbench page built:
    // the tests reach the controls by these names alone.
    void everyControlHasItsOwnName()
    {
        F->Workbench->Tests();
        F->Workbench->Datasheet();
        F->Workbench->Load();
        // Direct children only, otherwise widgets that Qt nests inside a control would be counted
        // as controls too.
        QList<QWidget*> Controls = Page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        Controls << F->TabbedNotebook1 << F->Button2;
        // 24 controls on the page plus the notebook and "&Close", the same 26 that controls_data()
        // lists. A control added to the page has to be entered in both places.
        QCOMPARE(Controls.size(), 26);
        for (const QWidget* Named : std::as_const(Controls)) {
            QVERIFY2(!Named->objectName().isEmpty(), Named->metaObject()->className());
            // The search is for QObject and runs through the whole tree, so a layout or action
            // sharing the name also breaks the rule, not just another widget.
            QVERIFY2(F->Main->findChildren<QObject*>(Named->objectName()).size() == 1, qPrintable(Named->objectName()));
        }
    }

    void fontIsTheChosenFace()
    {
        // QFontInfo reports the font that was really matched, not the one asked for. On a system
        // without the face, the fallback shows up here and explains failures in the tests that
        // measure text.
        const QFontInfo Info(F->Label3->font());
        QCOMPARE(Info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(Info.pixelSize(), 11);
        QCOMPARE(F->Edit1->font(), F->Main->font());
    }

    // Each caption ends before the next control on its row; the rating labels
    // are checked with the captions a user can bring about.
    void labelsFitBeforeTheNextControl_data()
    {
        QTest::addColumn<QString>("Label");
        QTest::addColumn<QString>("Next"); // empty: the page's right edge
        QTest::addColumn<QString>("TimeField");
        QTest::addColumn<QString>("Typed");
        QTest::newRow("t1 :") << "Label1" << "Edit1" << "" << "";
        QTest::newRow("hrs") << "Label8" << "Label3" << "" << "";
        // The row is named after the caption that results, not after what is typed: 250 is clamped
        // to 200 on leaving the field, and 0 in the next row becomes 0.1.
        QTest::newRow("C200 rating : on row 1") << "Label3" << "Edit3" << "Edit1" << "250";
        QTest::newRow("C0.1 rating : on row 1") << "Label3" << "Edit3" << "Edit1" << "0";
        QTest::newRow("C200 rating : on row 2") << "Label4" << "Edit4" << "Edit2" << "200";
        QTest::newRow("C0.1 rating : on row 2") << "Label4" << "Edit4" << "Edit2" << "0.1";
        QTest::newRow("C100.5 rating :, the widest time, row 1") << "Label3" << "Edit3" << "Edit1" << "100.5";
        QTest::newRow("C188.8 rating :, the widest time, row 2") << "Label4" << "Edit4" << "Edit2" << "188.8";
        QTest::newRow("Ah") << "Label5" << "" << "" << "";
        QTest::newRow("C20 rating :") << "Label7" << "Edit5" << "" << "";
        QTest::newRow("Peukert's exponent :") << "Label11" << "Edit6" << "" << "";
        QTest::newRow("Calculation results :") << "Label13" << "" << "" << "";
        QTest::newRow("Equation :") << "Label12" << "" << "" << "";
    }
    void labelsFitBeforeTheNextControl()
    {
        QFETCH(QString, Label);
        QFETCH(QString, Next);
        QFETCH(QString, TimeField);
        QFETCH(QString, Typed);
        if (!TimeField.isEmpty()) {
            // The caption is rewritten when the time field is left, so the text has to be typed
            // and tabbed out of; setting it directly would leave "C? rating :" in place.
            F->Focus(F->Field(TimeField));
            F->TypeAndTab(Typed);
        }
        auto* Shown = F->Label(Label);
        // Label and neighbour share the page as parent, so their x values can be compared
        // directly.
        const int Bound = Next.isEmpty() ? Page()->width() : Control<QWidget>(*F->Main, qPrintable(Next))->x();
        const QFontMetrics Metrics(Shown->font());
        // This is the first pixel after the text and may equal Bound, whereas QRect::right() is
        // the last pixel inside and must stay below it. For "t1 :" at 16 with its field at 80, a
        // width of 64 gives 80 here and 79 there.
        const int TextRight = Shown->x() + Metrics.horizontalAdvance(Shown->text());
        QVERIFY2(TextRight <= Bound, qPrintable(QStringLiteral("%1 ends at %2, next at %3").arg(Shown->text()).arg(TextRight).arg(Bound)));
        QVERIFY(Shown->geometry().right() < Bound);
        // A wide rating caption moves left, but never onto the "hrs" before it.
        if (!TimeField.isEmpty()) {
            const QLabel* Hours = TimeField == QLatin1String("Edit1") ? F->Label8 : F->Label9;
            QVERIFY(Shown->x() > Hours->geometry().right());
            QCOMPARE(Shown->y(), Hours->y());
            // 176 is the label's place in the design. With the field at 240 there are 64 pixels
            // for the caption; a narrower one must leave the label at 176, and only a wider one
            // may have moved it.
            if (Metrics.horizontalAdvance(Shown->text()) < Bound - 176)
                QCOMPARE(Shown->x(), 176);
        }
        // The label is as wide as its caption: nothing of it is clipped.
        QVERIFY(Shown->width() >= Metrics.horizontalAdvance(Shown->text()));
        QVERIFY(Shown->height() >= Metrics.height());
    }

    void promptsFitThePromptLine_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("T1");
        QTest::newRow("t1") << "Edit1" << "";
        QTest::newRow("t2") << "Edit2" << "";
        QTest::newRow("C1 before t1") << "Edit3" << "";
        // With t1 filled in, the C1 prompt quotes the time, so the longest time makes this prompt
        // longest.
        QTest::newRow("C1 with the longest time") << "Edit3" << "100.5";
    }
    void promptsFitThePromptLine()
    {
        QFETCH(QString, Field);
        QFETCH(QString, T1);
        F->Edit1->setText(T1);
        // Moving the focus away first makes the next step a real entry into the field, also for
        // Edit1 where the window starts, and the entry is what writes the prompt.
        F->Button1->setFocus(Qt::TabFocusReason);
        F->Focus(F->Field(Field));
        QLabel* Comment = F->Comment1;
        QVERIFY(!Comment->text().isEmpty());
        // The text is wrapped at the label's real width. The height of 1000 is only ample room, so
        // that the result tells how tall the wrapped prompt wants to be.
        const QRect Needed = QFontMetrics(Comment->font())
                                 .boundingRect(QRect(0, 0, Comment->width(), 1000), Qt::TextWordWrap, Comment->text());
        QVERIFY2(Needed.height() <= Comment->height(), qPrintable(QString::number(Needed.height())));
    }

    void fieldTextsFitTheirFields_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::newRow("largest capacity") << "9999.9";
        QTest::newRow("negative exponent") << "-10.55";
        QTest::newRow("a time") << "100.5";
    }
    void fieldTextsFitTheirFields()
    {
        QFETCH(QString, Text);
        // One field stands for the others: the edit fields all measure 41 x 21 in controls_data(),
        // the result field for the exponent included.
        QLineEdit* Edit = F->Edit4;
        QStyleOptionFrame Option;
        Option.initFrom(Edit);
        Option.rect = Edit->rect();
        // initFrom() does not fill in the frame width, and the style needs it to work out how much
        // of the field the frame takes.
        Option.lineWidth = Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Edit);
        const QRect Contents = Edit->style()->subElementRect(QStyle::SE_LineEditContents, &Option, Edit);
        const QMargins Margins = Edit->textMargins();
        // QLineEdit keeps two pixels on either side of the text inside its contents.
        const int Room = Contents.width() - Margins.left() - Margins.right() - 4;
        QVERIFY2(QFontMetrics(Edit->font()).horizontalAdvance(Text) <= Room,
                 qPrintable(QStringLiteral("%1 needs %2, has %3")
                                .arg(Text)
                                .arg(QFontMetrics(Edit->font()).horizontalAdvance(Text))
                                .arg(Room)));
    }

    // However it is asked to grow, the window ends no larger than the
    // screen's available area, and so does the image it is drawn into.
    void keepsToTheScreen_data()
    {
        QTest::addColumn<bool>("ByTheWindowSystem");
        QTest::newRow("resized by the program") << false;
        QTest::newRow("resized by a window system that ignores the hints") << true;
    }
    void keepsToTheScreen()
    {
        QFETCH(bool, ByTheWindowSystem);
        TMain& Main = *F->Main;
        const QSize Available = Main.screen()->availableGeometry().size();
        QCOMPARE(Main.maximumSize(), Available);
        // QWidget::resize() bounds the size by maximumSize() itself. Resizing the QWindow goes
        // past that step, so the window has to come back to the limit on its own.
        if (ByTheWindowSystem)
            Main.windowHandle()->resize(8000, 8000);
        else
            Main.resize(8000, 8000);
        // The correction may arrive with later events, hence the retries here and on the backing
        // store; after them the remaining checks can look once.
        QTRY_COMPARE(Main.size(), Available);
        QTRY_VERIFY(Main.backingStore() == nullptr || Main.backingStore()->size().width() <= Available.width());
        QCOMPARE(Main.windowHandle()->size(), Available);
        QVERIFY(Main.backingStore() == nullptr || Main.backingStore()->size().height() <= Available.height());
        // Back at the design size, nothing has moved.
        Main.resize(TMain::DesignClientSize());
        QCOMPARE(Main.size(), TMain::DesignClientSize());
        QCOMPARE(F->Button2->pos(), QPoint(240, 376));
    }

    void scrollsWhenTheClientAreaShrinks()
    {
        auto* Scroll = F->Main->findChild<QScrollArea*>();
        QVERIFY(Scroll);
        QVERIFY(!Scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!Scroll->verticalScrollBar()->isVisible());
        // Smaller than the design size in both directions, so both scroll bars are needed. The
        // scroll area shows them when it is laid out again, which the retries wait for.
        F->Main->resize(200, 150);
        QTRY_VERIFY(Scroll->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(Scroll->verticalScrollBar()->isVisible());
        // No control follows the frame.
        QCOMPARE(F->Button2->pos(), QPoint(240, 376));
        QCOMPARE(F->TabbedNotebook1->size(), QSize(321, 361));
        F->Main->resize(TMain::DesignClientSize());
        QTRY_VERIFY(!Scroll->verticalScrollBar()->isVisible());
    }
};

// Creates the QApplication and runs the private slots. The class is declared in a .cpp file, so
// its generated moc code has to be included after it.
QTEST_MAIN(TstMainLayout)
#include "tst_mainlayout.moc"
