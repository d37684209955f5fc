// The calculator window driven the way a user drives it: typing, Tab and
// Shift+Tab, clicks and keys; fields, labels, prompt and result read back.

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "Main/PaintBox.h"
#include "Platform/Failure.h"
#include "WindowFixture.h"

namespace {

// The prompts are compared letter by letter with the window's label, so a change of wording in the
// program has to be made here as well.
const QString PromptT1 = QStringLiteral("Type the time in hours of the first C-rating. For example type 5 if this "
                                        "rating is a C5-rating or 10 when this is a C10-rating :");
const QString PromptT2 = QStringLiteral("Type the time in hours of the second C-rating. For example type 10 if this "
                                        "rating is a C10-rating or 20 when this is a C20-rating :");
// The caption of Label3 and Label4 for as long as the time field on their row is empty, at the
// start and again after it has been emptied.
const QString NoRating = QStringLiteral("C? rating :");

} // namespace

// Two ways of entering text run through these tests. Focus() and TypeAndTab() go the user's way:
// leaving a field normalises its text, relabels its row and recalculates. Fill() only puts raw
// texts in place, so the step under test is the first to act on them. Error boxes end up in
// F->Reports, which most tests check to be empty or to hold exactly one entry. The window is new
// for each row.
class TstMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowFixture> F;

    // Fills the four input fields without leaving any of them: the focus is
    // parked on "Calculate" first, so no field's exit runs on these texts.
    void Fill(const QString& T1, const QString& C1, const QString& T2, const QString& C2)
    {
        // The order matters: setText() in a field that still has the focus would be followed by
        // that field's exit as soon as the focus moves. Texts set here therefore stay raw, even "
        // 0" or "1e", until a test enters and leaves the field.
        F->Button1->setFocus(Qt::TabFocusReason);
        F->Edit1->setText(T1);
        F->Edit3->setText(C1);
        F->Edit2->setText(T2);
        F->Edit4->setText(C2);
    }
    QString FocusName() const
    {
        QWidget* Focus = QApplication::focusWidget();
        // There is no focus widget while no window of the program is active. Returning a name lets
        // the comparison fail with a readable message instead of a crash.
        if (Focus == nullptr)
            return QStringLiteral("<none>");
        // The tab bar is created by QTabWidget, so it is recognised by its address and gets a
        // marker that no control's object name can match.
        if (Focus == F->TabbedNotebook1->tabBar())
            return QStringLiteral("<tab>");
        return Focus->objectName();
    }

private slots:
    void init()
    {
        F = std::make_unique<TWindowFixture>();
        // Exposure is not enough here: without an active window QApplication::focusWidget() is
        // null and the focus checks have nothing to look at.
        QVERIFY(F->WaitActive());
    }
    void cleanup()
    {
        CloseWindow(F);
    }

    void startsInT1WithItsPrompt()
    {
        // The focus may settle only after the activation, so this first check retries; the prompt
        // belongs to the entry into Edit1 and is read afterwards.
        QTRY_COMPARE(FocusName(), QStringLiteral("Edit1"));
        QCOMPARE(F->Comment1->text(), PromptT1);
        QCOMPARE(F->Label3->text(), NoRating);
        QCOMPARE(F->Label4->text(), NoRating);
        for (QLineEdit* Edit : F->Main->findChildren<QLineEdit*>())
            QVERIFY2(Edit->text().isEmpty(), qPrintable(Edit->objectName()));
        // The C20 field is greyed, while the result field takes the focus and accepts typing;
        // resultFieldIsFreeTextUntilTheNextCalculation() relies on the latter.
        QVERIFY(!F->Edit5->isEnabled());
        QVERIFY(F->Edit6->isEnabled());
        QVERIFY(!F->Edit6->isReadOnly());
        QVERIFY(F->Reports.isEmpty());
    }

    void leavingAFieldNormalisesIt_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("After");
        QTest::addColumn<QString>("Label");
        QTest::addColumn<QString>("Caption");
        QTest::newRow("whole hours stay") << "Edit1" << "5" << "5" << "Label3" << "C5 rating :";
        QTest::newRow("trailing .0 goes") << "Edit1" << "20.0" << "20" << "Label3" << "C20 rating :";
        // Times are held between 0.1 and 200, and the caption is built from the corrected value,
        // so 0 gives "C0.1 rating :" and not "C0 rating :".
        QTest::newRow("zero hours clamp to the minimum") << "Edit1" << "0" << "0.1" << "Label3" << "C0.1 rating :";
        QTest::newRow("hours clamp to the maximum") << "Edit1" << "250" << "200" << "Label3" << "C200 rating :";
        // 7,25 is read as 7.25 and the half rounds up to 7.3; the field then shows a point
        // although a comma was typed.
        QTest::newRow("comma reads as separator, one decimal rounds")
            << "Edit1" << "7,25" << "7.3" << "Label3" << "C7.3 rating :";
        // Spaces are dropped wherever they stand, also between digits: " 1 0 " is 10, not 1.
        QTest::newRow("spaces go, t2 labels the second row") << "Edit2" << " 1 0 " << "10" << "Label4" << "C10 rating :";
        QTest::newRow("no digits is zero, then the minimum") << "Edit1" << "abc" << "0.1" << "Label3" << "C0.1 rating :";
        QTest::newRow("only spaces empty the field") << "Edit1" << "   " << "" << "Label3" << "C? rating :";
        // 0.04 rounds to 0.0 first and is then raised to 0.1. In the next row 200.04 rounds to
        // 200.0, which already lies within the limit.
        QTest::newRow("rounded before clamping to the minimum") << "Edit1" << "0.04" << "0.1" << "Label3" << "C0.1 rating :";
        QTest::newRow("rounded before clamping to the maximum") << "Edit2" << "200.04" << "200" << "Label4" << "C200 rating :";
        QTest::newRow("a canonical time maps onto itself") << "Edit2" << "0.5" << "0.5" << "Label4" << "C0.5 rating :";
        // 1 followed by 17 zeros is still read as a number and clamped. With one zero more the
        // text is refused, see refusedNumberKeepsTheTypedText(); the two tests mark both sides of
        // that limit.
        QTest::newRow("seventeen zeros clamp to the maximum time")
            << "Edit1" << "100000000000000000" << "200" << "Label3" << "C200 rating :";
        // Capacities have no caption that follows them, so the label columns stay empty and the
        // test checks instead that neither rating label changes.
        QTest::newRow("capacity rounds to one decimal") << "Edit3" << "100.04" << "100" << "" << "";
        QTest::newRow("capacity clamps to the maximum") << "Edit3" << "12345" << "9999.9" << "" << "";
        QTest::newRow("a canonical capacity maps onto itself") << "Edit3" << "9999.9" << "9999.9" << "" << "";
        QTest::newRow("no sign survives") << "Edit4" << "-80" << "80" << "" << "";
        // A capacity may be zero, unlike a time, so the same kind of input that gives 0.1 in a
        // time field gives 0 here.
        QTest::newRow("no digits is a zero capacity") << "Edit4" << "x" << "0" << "" << "";
        QTest::newRow("seventeen zeros clamp to the maximum capacity")
            << "Edit4" << "100000000000000000" << "9999.9" << "" << "";
    }
    void leavingAFieldNormalisesIt()
    {
        QFETCH(QString, Field);
        QFETCH(QString, Typed);
        QFETCH(QString, After);
        QFETCH(QString, Label);
        QFETCH(QString, Caption);
        QLineEdit* Edit = F->Field(Field);
        F->Focus(Edit);
        QTest::keyClicks(Edit, Typed);
        QCOMPARE(Edit->text(), Typed); // nothing is checked while typing
        // Tab moves the focus on, and it is this loss of focus that corrects the text. Up to the
        // line before, the field must hold exactly what was typed.
        QTest::keyClick(Edit, Qt::Key_Tab);
        QVERIFY(!Edit->hasFocus());
        QCOMPARE(Edit->text(), After);
        if (!Label.isEmpty()) {
            QCOMPARE(F->Label(Label)->text(), Caption);
            // The other row's label stays as it was.
            const QString Other = Label == QLatin1String("Label3") ? QStringLiteral("Label4") : QStringLiteral("Label3");
            QCOMPARE(F->Label(Other)->text(), NoRating);
        } else {
            QCOMPARE(F->Label3->text(), NoRating);
            QCOMPARE(F->Label4->text(), NoRating);
        }
        QVERIFY(F->Reports.isEmpty());
    }

    void emptyingT1ResetsItsLabelAndClearsTheResult()
    {
        F->Focus(F->Edit1);
        // Each Tab moves on along the ring, so the four values land in t1, C1, t2 and C2 without
        // naming the fields. The 1.15 checked next proves that there is a result to be cleared.
        for (const char* Value : {"5", "100", "20", "120"})
            F->TypeAndTab(QLatin1String(Value));
        QCOMPARE(F->Edit6->text(), QStringLiteral("1.15"));
        F->Focus(F->Edit1);
        F->Edit1->selectAll();
        QTest::keyClick(F->Edit1, Qt::Key_Delete);
        QTest::keyClick(F->Edit1, Qt::Key_Tab);
        QCOMPARE(F->Label3->text(), NoRating);
        // With one of the four inputs empty there is nothing to calculate, and the old result must
        // not stay beside inputs it no longer belongs to.
        QCOMPARE(F->Edit6->text(), QString());
    }

    void workedValues_data()
    {
        QTest::addColumn<QString>("T1");
        QTest::addColumn<QString>("C1");
        QTest::addColumn<QString>("T2");
        QTest::addColumn<QString>("C2");
        QTest::addColumn<QString>("Result");
        // The currents are 100 / 5 = 20 and 120 / 20 = 6, so the exponent is (log 20 - log 5) /
        // (log 20 - log 6) = 1.386 / 1.204 = 1.15. Any base of logarithm gives the same quotient.
        QTest::newRow("C5 against C20") << "5" << "100" << "20" << "120" << "1.15";
        QTest::newRow("C10 against C20") << "10" << "100" << "20" << "110" << "1.16";
        QTest::newRow("smaller capacities") << "5" << "85" << "20" << "100" << "1.13";
        // The second current, 300 / 10 = 30, is larger than the first, 100 / 5 = 20. The
        // denominator turns negative: 0.693 / -0.405 = -1.71. Such a result is shown, not refused.
        QTest::newRow("a negative exponent") << "5" << "100" << "10" << "300" << "-1.71";
        // The numerator log 10 - log 10 is zero and the denominator log 10 - log 12 is negative,
        // which in floating point gives a negative zero. The sign must not reach the field.
        QTest::newRow("equal times give zero, never -0.00") << "10" << "100" << "10" << "120" << "0.00";
        // Exchanging the ratings turns the sign of numerator and denominator alike, so the
        // quotient stays the same.
        QTest::newRow("swapped ratings give the same exponent") << "20" << "120" << "5" << "100" << "1.15";
    }
    void workedValues()
    {
        QFETCH(QString, T1);
        QFETCH(QString, C1);
        QFETCH(QString, T2);
        QFETCH(QString, C2);
        QFETCH(QString, Result);
        QTRY_COMPARE(FocusName(), QStringLiteral("Edit1"));
        // Typed in the order of the Tab ring: t1, C1, t2, C2.
        for (const QString& Value : {T1, C1, T2, C2}) {
            QCOMPARE(F->Edit6->text(), QString()); // a field is still empty
            F->TypeAndTab(Value);
        }
        // After C2 the ring leads to the result field, since the greyed C20 field is skipped.
        QCOMPARE(FocusName(), QStringLiteral("Edit6"));
        QCOMPARE(F->Edit6->text(), Result);
        QVERIFY(F->Reports.isEmpty());
    }

    void prompts_data()
    {
        QTest::addColumn<QString>("T1");
        QTest::addColumn<QString>("T2");
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Prompt");
        QTest::newRow("t1") << "" << "" << "Edit1" << PromptT1;
        QTest::newRow("t2") << "" << "" << "Edit2" << PromptT2;
        // t2 is filled in here to show that the C1 prompt looks at t1 alone; the C2 row below does
        // the same the other way round.
        QTest::newRow("C1 before t1 is typed")
            << "" << "20" << "Edit3" << "First type the time of this C-rating in the 't1' edit-box!";
        QTest::newRow("C1 names t1's hours") << "5" << "" << "Edit3" << "Type the battery capacity for the 5hr discharge rate :";
        QTest::newRow("C2 before t2 is typed")
            << "5" << "" << "Edit4" << "First type the time of this C-rating in the 't2' edit-box!";
        QTest::newRow("C2 names t2's hours") << "" << "0.5" << "Edit4" << "Type the battery capacity for the 0.5hr discharge rate :";
        // The expected text is empty, so this row passes only if entering the result field really
        // clears the "before" that prompts() puts there.
        QTest::newRow("the result field clears the prompt") << "5" << "20" << "Edit6" << "";
    }
    void prompts()
    {
        QFETCH(QString, T1);
        QFETCH(QString, T2);
        QFETCH(QString, Field);
        QFETCH(QString, Prompt);
        F->Edit1->setText(T1);
        F->Edit2->setText(T2);
        // Start from a control with no prompt of its own.
        F->Button1->setFocus(Qt::TabFocusReason);
        // A marker that matches none of the expected prompts. If entering the field wrote nothing,
        // the marker would remain and the comparison would fail.
        F->Comment1->setText(QStringLiteral("before"));
        F->Focus(F->Field(Field));
        QCOMPARE(F->Comment1->text(), Prompt);
        // Prompts only inform: the focus stays where it went.
        QCOMPARE(FocusName(), Field);
    }

    void tabRing_data()
    {
        QTest::addColumn<bool>("Backwards");
        QTest::addColumn<QStringList>("Ring");
        // The ring is listed from the first stop after Edit1 and ends with Edit1, so eight key
        // presses have to come full circle.
        const QStringList Forward = {"Edit3", "Edit2", "Edit4", "Edit6", "Button1", "Button2", "<tab>", "Edit1"};
        QStringList Backward;
        // The last entry, Edit1, is the starting point and is left out; the loop runs from "<tab>"
        // down to "Edit3". Edit1 is then added at the end, because the backward round closes there
        // too.
        for (qsizetype I = Forward.size() - 2; I >= 0; --I)
            Backward << Forward[I];
        Backward << "Edit1";
        QTest::newRow("Tab runs the typing order, skipping the greyed C20 field") << false << Forward;
        QTest::newRow("Shift+Tab runs it backwards") << true << Backward;
    }
    void tabRing()
    {
        QFETCH(bool, Backwards);
        QFETCH(QStringList, Ring);
        QTRY_COMPARE(FocusName(), QStringLiteral("Edit1"));
        QStringList Visited;
        for (qsizetype I = 0; I < Ring.size(); ++I) {
            // The key goes to whichever widget has the focus at that moment, so one wrong stop
            // shifts the rest, and the comparison of the whole list shows where. Shift+Tab reaches
            // Qt as Key_Backtab with the Shift modifier.
            QTest::keyClick(QApplication::focusWidget(), Backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            Backwards ? Qt::ShiftModifier : Qt::NoModifier);
            Visited << FocusName();
        }
        QCOMPARE(Visited, Ring);
    }

    void calculateFocusesTheFirstEmptyField_data()
    {
        QTest::addColumn<QStringList>("Empty");
        QTest::addColumn<QString>("Focus");
        QTest::newRow("t1 empty") << QStringList{"Edit1"} << "Edit1";
        QTest::newRow("C1 empty") << QStringList{"Edit3"} << "Edit3";
        QTest::newRow("t2 empty") << QStringList{"Edit2"} << "Edit2";
        QTest::newRow("C2 empty") << QStringList{"Edit4"} << "Edit4";
        // The search follows the typing order t1, C1, t2, C2 and not the numbers in the names, in
        // which Edit2 would come before Edit3.
        QTest::newRow("C1 comes before t2") << QStringList{"Edit2", "Edit3"} << "Edit3";
        QTest::newRow("all empty: t1") << QStringList{"Edit1", "Edit2", "Edit3", "Edit4"} << "Edit1";
        // With the four fields filled the button finds nothing to move to and keeps the focus it
        // got from the click.
        QTest::newRow("none empty: only the click's own focus") << QStringList{} << "Button1";
    }
    void calculateFocusesTheFirstEmptyField()
    {
        QFETCH(QStringList, Empty);
        QFETCH(QString, Focus);
        Fill("5", "100", "20", "120");
        for (const QString& Name : Empty)
            F->Field(Name)->clear();
        // A text that no calculation could produce. It is still there after the click, which shows
        // that the button itself neither calculates nor clears the result.
        F->Edit6->setText(QStringLiteral("kept"));
        QTest::mouseClick(F->Button1, Qt::LeftButton);
        QCOMPARE(FocusName(), Focus);
        QCOMPARE(F->Edit6->text(), QStringLiteral("kept"));
        QVERIFY(F->Reports.isEmpty());
    }

    void calculateAfterTypingComputesThenMoves()
    {
        // A click on "Calculate" leaves the field first, so its exit recomputes.
        Fill("5", "100", "", "120");
        F->Focus(F->Edit2);
        QTest::keyClicks(F->Edit2, QStringLiteral("20"));
        // Two things happen in this order: Edit2 loses the focus and its exit writes the label and
        // the result, then the click is handled. By then no field is empty, so the focus stays on
        // the button.
        QTest::mouseClick(F->Button1, Qt::LeftButton);
        QCOMPARE(F->Label4->text(), QStringLiteral("C20 rating :"));
        QCOMPARE(F->Edit6->text(), QStringLiteral("1.15"));
        QCOMPARE(FocusName(), QStringLiteral("Button1"));
    }

    void escapeCloses_data()
    {
        QTest::addColumn<QString>("From");
        // Carried as int and turned back into Qt::KeyboardModifiers in the test, so the column
        // needs no metatype of its own.
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<bool>("Closes");
        QTest::newRow("Esc in a field") << "Edit1" << int(Qt::NoModifier) << true;
        QTest::newRow("Esc in the result field") << "Edit6" << int(Qt::NoModifier) << true;
        QTest::newRow("Esc on Calculate") << "Button1" << int(Qt::NoModifier) << true;
        // Only the bare key closes the window; these two rows keep a modified Escape from being
        // treated like it.
        QTest::newRow("Shift+Esc does not close") << "Edit1" << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Esc does not close") << "Edit1" << int(Qt::ControlModifier) << false;
    }
    void escapeCloses()
    {
        QFETCH(QString, From);
        QFETCH(int, Modifiers);
        QFETCH(bool, Closes);
        auto* Focused = Control<QWidget>(*F->Main, qPrintable(From));
        Focused->setFocus(Qt::TabFocusReason);
        // The key goes straight to the focused control, so the row also covers a control that
        // might keep Escape for itself instead of letting it reach the window.
        QTest::keyClick(Focused, Qt::Key_Escape, Qt::KeyboardModifiers(Modifiers));
        QCOMPARE(F->Main->isVisible(), !Closes);
    }

    void altCClosesAndCloseCloses()
    {
        // Alt+C is the mnemonic in "&Close" and has to work while the focus is in a field, without
        // being typed into it.
        QTest::keyClick(F->Edit1, Qt::Key_C, Qt::AltModifier);
        // A mnemonic presses the button with a short animation, so the window closes a moment
        // later and the check retries. The mouse click further down acts at once.
        QTRY_VERIFY(!F->Main->isVisible());
        // Closing only hides the window and F->Main stays alive, so the same window can be shown
        // again and closed the second way.
        F->Main->show();
        QVERIFY(F->WaitActive());
        QTest::mouseClick(F->Button2, Qt::LeftButton);
        QVERIFY(!F->Main->isVisible());
    }

    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<bool>("Pressed");
        QTest::newRow("Return on Calculate") << "Button1" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // The keypad's Enter arrives with KeypadModifier set. That one has to be let through,
        // while Ctrl and Shift in the rows below stop the key.
        QTest::newRow("keypad Enter on Calculate") << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                                   << true;
        QTest::newRow("Return on Close") << "Button2" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter on Close") << "Button2" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Return presses nothing") << "Button1" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                                     << false;
        QTest::newRow("Shift+Return on Close presses nothing")
            << "Button2" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, Button);
        QFETCH(int, Key);
        QFETCH(int, Modifiers);
        QFETCH(bool, Pressed);
        // With t2 empty, "Calculate" moves the focus there; "&Close" closes.
        Fill("5", "100", "", "120");
        auto* Focused = Control<QPushButton>(*F->Main, qPrintable(Button));
        Focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Focused, Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));
        // The two buttons leave different traces. "Calculate" shows that it was pressed by moving
        // the focus to Edit2, the empty field; "&Close" shows it by hiding the window.
        if (Button == QLatin1String("Button1"))
            QCOMPARE(FocusName(), Pressed ? QStringLiteral("Edit2") : Button);
        else
            QCOMPARE(F->Main->isVisible(), !Pressed);
        // Nothing else happened on the way, a calculation least of all.
        QCOMPARE(F->Edit6->text(), QString());
        QVERIFY(F->Reports.isEmpty());
    }

    void failureKeepsEarlierChanges_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("After");
        QTest::addColumn<QString>("Label");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Message");
        // Field, label and all else before the failing step stay changed.
        QTest::newRow("zero capacity: the logarithm divides by zero")
            << "Edit3" << " 0" << "0" << "" << "" << "Floating point division by zero.";
        // Fill() provides 100 Ah at 10 hours for the second rating, and typing "1 0" makes the
        // first one the same. Both currents are 10, so numerator and denominator are zero, and 0 /
        // 0 is reported as invalid and not as a division by zero.
        QTest::newRow("equal ratings: zero by zero, after the label is written")
            << "Edit1" << "1 0" << "10" << "Label3" << "C10 rating :" << "Invalid floating point operation.";
        // The currents are 50 / 5 = 10 and 100 / 10 = 10, so the denominator is zero, but the
        // times 5 and 10 differ and the numerator is not.
        QTest::newRow("equal currents, other times: division by zero")
            << "Edit2" << "10.0" << "10" << "Label4" << "C10 rating :" << "Floating point division by zero.";
    }
    void failureKeepsEarlierChanges()
    {
        QFETCH(QString, Field);
        QFETCH(QString, Typed);
        QFETCH(QString, After);
        QFETCH(QString, Label);
        QFETCH(QString, Caption);
        QFETCH(QString, Message);
        // Each branch leaves exactly the field under test empty, so the calculation first becomes
        // possible, and fails, when that field is left. With C1 = 0 the current is 0 / 5 = 0,
        // which has no logarithm.
        if (Field == QLatin1String("Edit3"))
            Fill("5", "", "20", "120");
        else if (Field == QLatin1String("Edit1"))
            Fill("", "100", "10", "100");
        else
            Fill("5", "50", "", "100");
        // The marker tells a result that was left alone from one that was cleared or calculated
        // anew before the failure.
        F->Edit6->setText(QStringLiteral("previous"));
        F->Focus(F->Field(Field));
        F->TypeAndTab(Typed);
        QCOMPARE(F->Field(Field)->text(), After);
        if (!Label.isEmpty())
            QCOMPARE(F->Label(Label)->text(), Caption);
        // The result stays as it was.
        QCOMPARE(F->Edit6->text(), QStringLiteral("previous"));
        // One failure gives one box. The checks below pin its text, title, icon and single Ok
        // button.
        QCOMPARE(F->Reports.size(), 1);
        const TReport& Report = F->Reports.first();
        QCOMPARE(Report.Text, Message);
        QCOMPARE(Report.Caption, QStringLiteral("Voltmere"));
        QCOMPARE(Report.Icon, QMessageBox::Critical);
        QCOMPARE(Report.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The program carries on: the focus went on and the window still works.
        QVERIFY(F->Main->isVisible());
        // Emptied first, so that any text found at the end must come from a new calculation.
        F->Edit6->clear();
        F->Focus(F->Field(Field));
        // 20 removes the cause in each of the three rows: the currents become 4 and 6, 5 and 10,
        // or 10 and 5, and the quotient is finite.
        F->Field(Field)->setText(QStringLiteral("20"));
        QTest::keyClick(F->Field(Field), Qt::Key_Tab);
        QVERIFY(!F->Edit6->text().isEmpty());
    }

    void refusedNumberKeepsTheTypedText_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::newRow("time") << "Edit1";
        QTest::newRow("capacity") << "Edit4";
    }
    void refusedNumberKeepsTheTypedText()
    {
        QFETCH(QString, Field);
        // 1 followed by 18 zeros, ten times the largest power of ten that
        // leavingAFieldNormalisesIt_data() still expects to be clamped.
        const QString Huge = QStringLiteral("1") + QString(18, QLatin1Char('0'));
        Fill("", "100", "20", "");
        F->Edit6->setText(QStringLiteral("previous"));
        F->Focus(F->Field(Field));
        F->TypeAndTab(Huge);
        // Here the conversion itself fails, before anything is written back. The field keeps the
        // text for the user to correct, and neither the label nor the result changes.
        QCOMPARE(F->Field(Field)->text(), Huge);
        QCOMPARE(F->Label3->text(), NoRating);
        QCOMPARE(F->Edit6->text(), QStringLiteral("previous"));
        QCOMPARE(F->Reports.size(), 1);
        QCOMPARE(F->Reports.first().Text, QStringLiteral("Invalid floating point operation."));
    }

    void badInputEndsCanonicalOrReported_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::newRow("thousands of digits") << QString(3000, QLatin1Char('9'));
        QTest::newRow("only separators") << QStringLiteral(".,.,.,");
        QTest::newRow("control characters and letters") << QStringLiteral("\t5\x01x\x7f");
        QTest::newRow("non-ASCII digits and signs") << QStringLiteral("\u0665\u00b2\u20ac5");
        QTest::newRow("exponent notation") << QStringLiteral("1e3");
    }
    void badInputEndsCanonicalOrReported()
    {
        QFETCH(QString, Typed);
        for (QLineEdit* Edit : {F->Edit1, F->Edit3}) {
            // Reports are counted per field, so those of the time field must not be added to those
            // of the capacity field.
            F->Reports.clear();
            F->Focus(Edit);
            Edit->setText(Typed); // as pasted
            QTest::keyClick(Edit, Qt::Key_Tab);
            // Refused: the field keeps what was pasted, and one box says why.
            QVERIFY(F->Reports.size() <= 1);
            if (F->Reports.size() == 1) {
                // The two outcomes exclude each other: either a box was shown and the text is
                // untouched, or there was no box and the text is in canonical form.
                QCOMPARE(Edit->text(), Typed);
            } else {
                // Canonical is an empty field, or digits with at most one decimal that is not
                // zero. "20" and "7.3" match; "20.0", "7.25" and "-5" do not.
                static const QRegularExpression Canonical(QStringLiteral("^(|[0-9]+(\\.[1-9])?)$"));
                QVERIFY2(Canonical.match(Edit->text()).hasMatch(), qPrintable(Edit->text()));
            }
            Edit->clear();
        }
    }

    void activationChangeIsNeitherExitNorEnter()
    {
        F->Focus(F->Edit1);
        // "abc" is text that leaving the field would turn into 0.1, and the marker set next is
        // text that entering it would replace with the prompt. If both survive, neither handler
        // has run.
        QTest::keyClicks(F->Edit1, QStringLiteral("abc"));
        F->Comment1->setText(QStringLiteral("marker"));
        // A second top-level window takes the activation. Qt then moves the focus out of Edit1 and
        // later back into it, much as if the user had left and re-entered the field.
        QWidget Other;
        Other.setWindowTitle(QStringLiteral("another program"));
        Other.show();
        Other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Other));
        F->Main->activateWindow();
        QVERIFY(F->WaitActive());
        // The focus returns with the activation and not necessarily at once. The texts are read
        // only after that, when an unwanted enter would already have shown.
        QTRY_VERIFY(F->Edit1->hasFocus());
        QCOMPARE(F->Edit1->text(), QStringLiteral("abc")); // no exit
        QCOMPARE(F->Comment1->text(), QStringLiteral("marker")); // no enter
        QVERIFY(F->Reports.isEmpty());
    }

    void failingFieldReportsOnceWhileTheBoxTakesTheFocus()
    {
        // The box takes the window's activation and gives it back, as the real one does.
        F->OnReport = [this](QMessageBox& Box) {
            // Set before the box is shown, so that the fixture knows which box to expect when it
            // appears.
            F->Guard.Expected = &Box;
            Box.show();
            Box.activateWindow();
            // A failed QVERIFY leaves only this lambda, not the test; Qt Test still records the
            // failure.
            QVERIFY(QTest::qWaitForWindowActive(&Box));
            Box.hide();
            F->Main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(F->Main.get()));
        };
        F->Focus(F->Edit1);
        F->TypeAndTab(QStringLiteral("1") + QString(18, QLatin1Char('0')));
        // Time for a second box to turn up. The box takes the focus in the middle of a field
        // change, and this must not run the failing exit again.
        QTest::qWait(100);
        QCOMPARE(F->Reports.size(), 1);
        // The focus went on, and its field was entered once the box was gone.
        QCOMPARE(FocusName(), QStringLiteral("Edit3"));
        // The refused number stays in Edit1 as typed, so the C1 prompt quotes it in full. This
        // also shows that Edit3 was properly entered after the box, not just given the focus.
        QCOMPARE(F->Comment1->text(),
                 QStringLiteral("Type the battery capacity for the 1000000000000000000hr discharge rate :"));
    }

    void decimalCommaSystem_data()
    {
        QTest::addColumn<QString>("T1");
        QTest::addColumn<QString>("C1");
        QTest::newRow("comma typed") << "7,25" << "100,04";
        QTest::newRow("point typed") << "7.25" << "100.04";
    }
    void decimalCommaSystem()
    {
        QFETCH(QString, T1);
        QFETCH(QString, C1);
        // Set before the first field is left, as leaving a field is what reads the typed number.
        Voltmere::SetDecimalSeparator(',');
        QTRY_COMPARE(FocusName(), QStringLiteral("Edit1"));
        for (const QString& Value : {T1, C1, QStringLiteral("20"), QStringLiteral("120")})
            F->TypeAndTab(Value);
        // With a comma as the system's separator both spellings are still read, and the fields are
        // written with a point.
        QCOMPARE(F->Edit1->text(), QStringLiteral("7.3"));
        QCOMPARE(F->Label3->text(), QStringLiteral("C7.3 rating :"));
        QCOMPARE(F->Edit3->text(), QStringLiteral("100"));
        QVERIFY(F->Reports.isEmpty());
        // Calculated from the rounded values in the fields: currents 100 / 7.3 = 13.70 and 120 /
        // 20 = 6, so 1.008 / 0.826 = 1.22.
        QCOMPARE(F->Edit6->text(), QStringLiteral("1.22"));
    }

    void startUpReadsTheSystemSeparator_data()
    {
        QTest::addColumn<QString>("Locale");
        QTest::addColumn<char>("Separator");
        QTest::newRow("C locale: point") << "C" << '.';
        QTest::newRow("German locale: comma") << "de_DE" << ',';
    }
    void startUpReadsTheSystemSeparator()
    {
        QFETCH(QString, Locale);
        QFETCH(char, Separator);
        // A locale of our own making, so the test needs none installed.
        QTemporaryDir Locales;
        QString Name = Locale;
        if (Locale != QLatin1String("C")) {
            // The directory built below carries this same name, because LC_ALL names the locale
            // and LOCPATH the place where the C library looks for it.
            Name = Locale + QStringLiteral(".UTF-8");
            const int Built = QProcess::execute(QStringLiteral("localedef"),
                                                {QStringLiteral("-c"), QStringLiteral("-i"), Locale, QStringLiteral("-f"),
                                                 QStringLiteral("UTF-8"), Locales.filePath(Name)});
            // localedef can return an error code for mere warnings although it has written the
            // locale, so the row is skipped only if the result is missing as well.
            if (Built != 0 && !QFile::exists(Locales.filePath(Name)))
                QSKIP("localedef cannot build the locale here");
        }
        // Both variables are saved because they belong to the whole process and would otherwise
        // reach the tests that follow.
        const QByteArray OldPath = qgetenv("LOCPATH");
        const QByteArray OldAll = qgetenv("LC_ALL");
        qputenv("LOCPATH", Locales.path().toLocal8Bit());
        qputenv("LC_ALL", Name.toLocal8Bit());
        // 0 is neither of the two expected characters, so a separator left over from the fixture's
        // window cannot pass for one that the next window has read.
        Voltmere::SetDecimalSeparator(0);
        // A second window besides the fixture's. The environment has to be ready before this line,
        // since the checks below look at what its construction has read.
        TMain Started;
        // The restoring comes before the checks, because a failed QCOMPARE returns at once and
        // would leave the changed locale in place.
        for (auto [Variable, Old] : {std::pair{"LOCPATH", OldPath}, std::pair{"LC_ALL", OldAll}}) {
            // A null array means the variable was not set at all, which is different from set but
            // empty; it is removed again, not set to an empty text.
            if (Old.isNull())
                qunsetenv(Variable);
            else
                qputenv(Variable, Old);
        }
        QCOMPARE(Voltmere::SystemDecimalChar, Separator);
        QCOMPARE(Voltmere::DecimalSeparator, Separator);
        QVERIFY(!Started.HaltRequested());
    }

    void resultFieldIsFreeTextUntilTheNextCalculation()
    {
        Fill("5", "100", "20", "120");
        F->Focus(F->Edit6);
        F->Edit6->clear();
        // Text that a number field would reduce to 0 or 0.1 on leaving. The result field has no
        // such correction and keeps it.
        QTest::keyClicks(F->Edit6, QStringLiteral("anything!"));
        QTest::keyClick(F->Edit6, Qt::Key_Tab);
        QCOMPARE(F->Edit6->text(), QStringLiteral("anything!"));
        QVERIFY(F->Reports.isEmpty());
        // Entering and leaving C2 without typing is enough to calculate again, and the new result
        // replaces the user's text.
        F->Focus(F->Edit4);
        QTest::keyClick(F->Edit4, Qt::Key_Tab);
        QCOMPARE(F->Edit6->text(), QStringLiteral("1.15"));
    }

    // A text the program writes shows from its start, however wide: the
    // cursor stands before its first character, so the field is not scrolled.
    void writtenFieldsShowTheirStart_data()
    {
        QTest::addColumn<QString>("T1");
        QTest::addColumn<QString>("C1");
        QTest::addColumn<QString>("T2");
        QTest::addColumn<QString>("C2");
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Text");
        // The currents are 100 / 1 = 100 and 199.9 / 2 = 99.95, so close together that the
        // denominator is about 0.0005: 0.6931 / 0.00050012 = 1385.95. Ordinary inputs can thus
        // give a result far wider than the usual 1.15.
        QTest::newRow("a result wider than its field") << "1" << "100" << "2" << "199.9" << "Edit6" << "1385.95";
        QTest::newRow("a capacity clamped to its maximum") << "5" << "100" << "20" << "123456" << "Edit4" << "9999.9";
        QTest::newRow("a time typed with spaces") << "5" << "100" << "  187.04 " << "120" << "Edit2" << "187";
    }
    void writtenFieldsShowTheirStart()
    {
        QFETCH(QString, T1);
        QFETCH(QString, C1);
        QFETCH(QString, T2);
        QFETCH(QString, C2);
        QFETCH(QString, Field);
        QFETCH(QString, Text);
        F->Focus(F->Edit1);
        // The third Tab lands in Edit4, where C2 is then typed without a Tab of its own.
        for (const QString& Typed : {T1, C1, T2})
            F->TypeAndTab(Typed);
        QTest::keyClicks(F->Edit4, C2);
        // Leaving C2 for "Calculate" rather than with Tab, which would move
        // into the result field and select it.
        QTest::mouseClick(F->Button1, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), F->Button1);
        QLineEdit* Written = F->Field(Field);
        QCOMPARE(Written->text(), Text);
        // Position 0 keeps the beginning in view; with the cursor at the end a narrow field would
        // scroll and hide the leading digits.
        QCOMPARE(Written->cursorPosition(), 0);
        QVERIFY(F->Reports.isEmpty());
    }

    void updateResultRepaintsBeforeReturning_data()
    {
        QTest::addColumn<QString>("T1");
        QTest::newRow("with a result") << "5";
        QTest::newRow("when the result is cleared") << "";
    }
    void updateResultRepaintsBeforeReturning()
    {
        QFETCH(QString, T1);
        // Counts the paint events that reach the equation area. It returns false, so each event
        // still goes on to the widget and the painting itself is not altered.
        struct TPaintCounter : QObject {
            int Paints = 0;
            bool eventFilter(QObject*, QEvent* Event) override
            {
                Paints += Event->type() == QEvent::Paint;
                return false;
            }
        } Counter;
        // A widget that is not yet exposed gets no paint event, and the count would stay at zero
        // for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(F->Main.get()));
        Fill(T1, "100", "20", "120");
        F->PaintBox1->installEventFilter(&Counter);
        F->Main->UpdateResult();
        // Read right after the call, with no event loop in between, so an update that is merely
        // scheduled would count as 0. More than 1 would mean that the area is painted repeatedly
        // for one result.
        QCOMPARE(Counter.Paints, 1);
        QCOMPARE(F->Edit6->text(), T1.isEmpty() ? QString() : QStringLiteral("1.15"));
    }

    // The window hands its palette to the equation: under a dark theme the
    // bar shows in the theme's light text colour, not black.
    void equationFollowsADarkPalette()
    {
        QPalette Dark = F->Main->palette();
        // Only the two roles that matter here are changed: the background and the text colour in
        // which the fraction bar is expected.
        Dark.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3b));
        Dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
        F->Main->setPalette(Dark);
        Fill("5", "100", "20", "120");
        F->Main->UpdateResult();
        const QImage Shown = F->PaintBox1->grab().toImage();
        // 26 is the bar's row in the widget's own coordinates. The grabbed image is in device
        // pixels, so with a ratio of 2 the row to read is 52.
        const int Row = qRound(26 * Shown.devicePixelRatio());
        int BarPixels = 0;
        // Only exact matches count, so the blended edge pixels of antialiased letters are left
        // out. The solid bar has to supply more than 50 on its own row.
        for (int X = 0; X < Shown.width(); ++X)
            BarPixels += Shown.pixelColor(X, Row) == QColor(0xfc, 0xfc, 0xfc);
        QVERIFY2(BarPixels > 50, qPrintable(QString::number(BarPixels)));
    }

    // The captions beside the fields ("t1 :", "Ah") are too short to stand
    // alone; a screen reader hears each field by its role.
    void fieldsAreNamedForScreenReaders_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Name");
        QTest::newRow("t1") << "Edit1" << "t1, first rating time in hours";
        QTest::newRow("t2") << "Edit2" << "t2, second rating time in hours";
        QTest::newRow("C1") << "Edit3" << "C1, capacity at the first rating in ampere-hours";
        QTest::newRow("C2") << "Edit4" << "C2, capacity at the second rating in ampere-hours";
        // The disabled field keeps a name as well, and the name says that it is not used, so a
        // reader that comes across it does not announce an unexplained input.
        QTest::newRow("the greyed C20") << "Edit5" << "C20 rating in ampere-hours, not used";
        QTest::newRow("the result") << "Edit6" << "Peukert's exponent";
    }
    void fieldsAreNamedForScreenReaders()
    {
        QFETCH(QString, Field);
        QFETCH(QString, Name);
        // Asks Qt's accessibility layer, as a screen reader does, instead of reading the widget's
        // property, so the name is checked in the form in which it is handed out.
        QAccessibleInterface* Reader = QAccessible::queryAccessibleInterface(F->Field(Field));
        QVERIFY(Reader);
        QCOMPARE(Reader->text(QAccessible::Name), Name);
        QCOMPARE(F->Comment1->accessibleDescription(), QStringLiteral("Prompt"));
        QCOMPARE(F->PaintBox1->accessibleDescription(), QStringLiteral("Equation"));
    }

    // A screen reader meets the equation area as a piece of text that reads
    // what is drawn.
    void equationAreaReadsAsText()
    {
        Fill("5", "100", "20", "120");
        F->Main->UpdateResult();
        QAccessibleInterface* Area = QAccessible::queryAccessibleInterface(F->PaintBox1);
        QVERIFY(Area);
        QCOMPARE(Area->role(), QAccessible::StaticText);
        // Times and currents are both written out: 20 and 5 are the hours, 20 and 6 the currents
        // 100 / 5 and 120 / 20. The result closes the line as it stands in Edit6.
        QCOMPARE(Area->text(QAccessible::Name), QStringLiteral("n = (log 20 - log 5) / (log 20 - log 6) = 1.15"));
    }

    void equationPaintNeverReports_data()
    {
        QTest::addColumn<QString>("T1");
        QTest::addColumn<QString>("C1");
        // Such raw texts come about while the user is still typing: the area can be painted before
        // the field is left and its text corrected, so painting has to cope with them.
        QTest::newRow("a raw text that does not convert") << "1e" << "100";
        // Leaving the field would raise 0 to 0.1, but a paint before that meets the zero and would
        // have to divide 100 by it.
        QTest::newRow("a zero time") << "0" << "100";
        // Dividing 9999 by so small a time gives a current far above the largest signed 64-bit
        // integer, about 9.2 x 10^18.
        QTest::newRow("a current beyond 64 bits") << "0.0000000000000000001" << "9999";
    }
    // A paint that cannot build the equation reports nothing and shows
    // nothing: the area is empty on screen and for a screen reader, where the
    // worked example stood before.
    void equationPaintNeverReports()
    {
        QFETCH(QString, T1);
        QFETCH(QString, C1);
        TPaintBox* Area = F->PaintBox1;
        Fill("5", "100", "20", "120");
        F->Main->UpdateResult();
        // Without a name here, the empty name expected after the second paint would prove nothing.
        QVERIFY(!Area->accessibleName().isEmpty());
        Fill(T1, C1, "20", "120");
        // repaint() paints before it returns; the short wait after it leaves time for anything the
        // paint might have put off, such as a report.
        Area->repaint();
        QTest::qWait(50);
        QVERIFY(F->Reports.isEmpty());
        QCOMPARE(Area->accessibleName(), QString());
        // What the window shows, from its stored image: the face colour only.
        const QPoint At = Area->mapTo(F->Main.get(), QPoint(0, 0));
        const QImage Shown =
            F->Main->screen()->grabWindow(F->Main->winId(), At.x(), At.y(), Area->width(), Area->height()).toImage();
        // Guards the count below: an image that is empty or too small would also yield no
        // differing pixel.
        QCOMPARE(Shown.size(), Area->size() * Shown.devicePixelRatio());
        const QColor Face = Area->palette().color(QPalette::Window);
        int Drawn = 0;
        // Each pixel is compared with the plain background, so a single leftover of the earlier
        // equation is enough to fail.
        for (int Y = 0; Y < Shown.height(); ++Y)
            for (int X = 0; X < Shown.width(); ++X)
                Drawn += Shown.pixelColor(X, Y) != Face;
        QCOMPARE(Drawn, 0);
    }

    void exitOfANonFieldIsAnInvalidCast()
    {
        // The exit handlers take the control being left as their argument and work only on an edit
        // field; a button or a label ends in a failure and not in a bad cast.
        QVERIFY_THROWS_EXCEPTION(Voltmere::TFailure, F->Main->Edit1Exit(F->Button1));
        // The macro above checks only the type of the exception, so the second handler is called
        // in a plain try block to get at the message. QFAIL returns from the test if nothing is
        // thrown.
        try {
            F->Main->Edit3Exit(F->Label3);
            QFAIL("no failure");
        } catch (const Voltmere::TFailure& Failure) {
            QCOMPARE(QString::fromUtf8(Failure.what()), QStringLiteral("Invalid class typecast"));
        }
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
