// "With discharge tests", driven by typing: n as the fields change, the
// equation with the values in red, the notes, the marks on a field that does
// not read, and no box, whatever is typed.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "Main/Pages/PageSupport.h"
#include "Main/PaintBox.h"
#include "Main/Pages/TestsPage.h"
#include "PageFixture.h"

// Drives one page that derives the exponent n from two discharge tests, or from a reserve capacity
// and a C20, by typing into its fields and reading back what it shows. Qt Test runs init before
// each test function and each data row, so every case starts on a fresh, shown page with its
// controls looked up again. The _data functions supply rows to the function of the same name; the
// checks then compare the result field, the equation, the notes, the problem line, the marks and
// the copy button. cleanup confirms that no dialog was left open and destroys the page.
class TstTestsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestsPage> Page;
    // The page's controls, found by name once it is made.
    QLineEdit* EditI1 = nullptr;
    QLineEdit* EditT1 = nullptr;
    QLineEdit* EditI2 = nullptr;
    QLineEdit* EditT2 = nullptr;
    QLineEdit* ResultN = nullptr;
    QLabel* Problems = nullptr;
    QLabel* Notes = nullptr;
    // The equation is painted, so the tests read its wording from the accessible name and look at
    // the pixels only for the colour.
    TPaintBox* EquationBox = nullptr;
    QPushButton* CopyButton = nullptr;

    // Texts go in the order I1, t1, I2, t2. The loop runs over the four fields, so Texts must hold
    // at least four entries; an empty string stands for a field left blank.
    void TypeAll(const QStringList& Texts)
    {
        const QList<QLineEdit*> Edits = {EditI1, EditT1, EditI2, EditT2};
        for (int I = 0; I < Edits.size(); ++I)
            TypeInto(Edits[I], Texts[I]);
    }
    // Counts strongly red pixels in a grab of the equation. The thresholds leave out black, grey
    // and white, and also the pale edge pixels that smoothing blends into a light background, so
    // the count is lower than the area of the red text.
    int RedPixels()
    {
        const QImage Image = EquationBox->grab().toImage();
        int Red = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                const QColor C = Image.pixelColor(X, Y);
                Red += C.red() > 200 && C.green() < 80 && C.blue() < 80;
            }
        return Red;
    }

private slots:
    void init()
    {
        Page = std::make_unique<TTestsPage>();
        EditI1 = Control<QLineEdit>(*Page, "EditI1");
        EditT1 = Control<QLineEdit>(*Page, "EditT1");
        EditI2 = Control<QLineEdit>(*Page, "EditI2");
        EditT2 = Control<QLineEdit>(*Page, "EditT2");
        ResultN = Control<QLineEdit>(*Page, "ResultN");
        Problems = Control<QLabel>(*Page, "Problems");
        Notes = Control<QLabel>(*Page, "Notes");
        EquationBox = Control<TPaintBox>(*Page, "Equation");
        CopyButton = Control<QPushButton>(*Page, "CopyButton");
        // The page has to be on screen before a test runs: isVisible, which takesAReserveCapacity
        // relies on, is false for every child of a hidden page.
        QVERIFY(ShowPage(*Page, QSize(420, 420)));
    }
    void cleanup()
    {
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        Page.reset();
    }

    void everyFieldIsNamed()
    {
        CheckEveryFieldNamed(*Page);
        CheckEveryControlNamed(*Page);
    }

    void computesAsTheUserTypes_data()
    {
        QTest::addColumn<QStringList>("Typed"); // I1, t1, I2, t2
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("Equation");
        QTest::addColumn<bool>("Noted");
        QTest::newRow("10 A for 9.5 h and 2 A for 60 h")
            << QStringList{"10", "9.5", "2", "60"} << "1.15" << "n = (log 60 - log 9.5) / (log 10 - log 2) = 1.15"
            << false;
        // Same figures as the row above, but 9,5 is typed with a comma. The expected equation
        // still has 9.5, so this row covers both the reading of the comma and the point in the
        // output.
        QTest::newRow("decimal commas") << QStringList{"10", "9,5", "2", "60"} << "1.15"
                                        << "n = (log 60 - log 9.5) / (log 10 - log 2) = 1.15" << false;
        // log(60 / 5) / log(10 / 2) = 2.485 / 1.609 = 1.544, just over the 1.50 that brings a
        // note.
        QTest::newRow("above 1.50, noted") << QStringList{"10", "5", "2", "60"} << "1.54"
                                           << "n = (log 60 - log 5) / (log 10 - log 2) = 1.54" << true;
    }
    void computesAsTheUserTypes()
    {
        QFETCH(QStringList, Typed);
        QFETCH(QString, N);
        QFETCH(QString, Equation);
        QFETCH(bool, Noted);
        // The spy must exist before the typing starts, as it records only signals emitted after it
        // is made.
        QSignalSpy Found(Page.get(), &TTestsPage::ExponentFound);
        TypeAll(Typed);
        QCOMPARE(ResultN->text(), N);
        QCOMPARE(EquationBox->accessibleName(), Equation);
        QCOMPARE(!Notes->text().isEmpty(), Noted);
        // Every row tests at 10 A and 2 A.
        QCOMPARE(Control<QLabel>(*Page, "Interval")->text(),
                 QStringLiteral("From two tests no interval of n can be given; measured from 2 A to 10 A"));
        QVERIFY(Problems->text().isEmpty());
        QVERIFY(Found.count() >= 1);
        // Typing can emit the signal more than once, so only the last value counts. Three
        // characters are compared because the field rounds: n is 1.1451 in the first row, shown as
        // 1.15, and a text with more digits would begin 1.14; both begin 1.1.
        QVERIFY(Found.last().at(0).toString().startsWith(N.left(3)));
        // The values stand in red.
        QTRY_VERIFY(RedPixels() > 20);
        QVERIFY(CopyButton->isEnabled());
        // Emptied first, so that a summary copied by an earlier row, which may have the same n,
        // cannot pass for this one.
        QApplication::clipboard()->clear();
        QTest::mouseClick(CopyButton, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), Page->Summary());
        QVERIFY(Page->Summary().contains(N));
    }

    void invalidFieldIsMarkedAndResultsStayEmpty_data()
    {
        QTest::addColumn<QStringList>("Typed");
        QTest::addColumn<int>("Marked"); // index of the marked field, -1 for none
        QTest::addColumn<QString>("Problem");
        QTest::newRow("a word for I1") << QStringList{"ten", "9.5", "2", "60"} << 0
                                       << "I1 'ten' is not a number above zero.";
        QTest::newRow("zero hours") << QStringList{"10", "0", "2", "60"} << 1 << "t1 '0' is not a number above zero.";
        QTest::newRow("a negative current") << QStringList{"10", "9.5", "-2", "60"} << 2
                                            << "I2 '-2' is negative: currents from 0.000001 to 100000 A.";
        // Equal currents make the divisor log 2 - log 2 zero. Each field reads well by itself, so
        // none is marked and the message stands only in the problem line.
        QTest::newRow("equal currents: the core's failure, in place")
            << QStringList{"2", "9.5", "2", "60"} << -1 << "The two tests have the same current, 2 A: n needs two currents.";
        // 10 A for 12 h is 120 Ah against 100 Ah at 2 A: n 0.89, no battery's.
        QTest::newRow("capacity growing with the current: inconsistent, in place")
            << QStringList{"10", "12", "2", "50"} << -1
            << "These tests are inconsistent: n from them is 0.89, below 1: the larger current gave the more "
               "ampere-hours, 120 Ah at 10 A against 100 Ah at 2 A.";
        QTest::newRow("one field empty: nothing yet, no problem") << QStringList{"10", "9.5", "2", ""} << -1 << "";
    }
    void invalidFieldIsMarkedAndResultsStayEmpty()
    {
        QFETCH(QStringList, Typed);
        QFETCH(int, Marked);
        QFETCH(QString, Problem);
        // A good result comes first, so the empty fields checked below prove that the page cleared
        // its old values, not merely that it never had any.
        TypeAll({"10", "9.5", "2", "60"});
        QCOMPARE(ResultN->text(), QStringLiteral("1.15"));
        TypeAll(Typed);
        const QList<QLineEdit*> Edits = {EditI1, EditT1, EditI2, EditT2};
        for (int I = 0; I < Edits.size(); ++I) {
            // With Marked at -1 no index matches, so all four fields must be unmarked and without
            // a tooltip.
            QCOMPARE(IsMarked(Edits[I]), I == Marked);
            QCOMPARE(Edits[I]->toolTip(), I == Marked ? Problem : QString());
        }
        const QString Shown = Problems->text();
        // An empty Problem needs its own branch: every string starts with the empty string, so
        // startsWith alone would let any message through.
        QVERIFY2(Problem.isEmpty() ? Shown.isEmpty() : Shown.startsWith(Problem), qPrintable(Shown));
        QVERIFY(ResultN->text().isEmpty());
        QVERIFY(Notes->text().isEmpty());
        QVERIFY(!CopyButton->isEnabled());
        // Without a result the equation stops at the bracket that closes the divisor; with one it
        // would end in "= 1.15".
        QVERIFY(EquationBox->accessibleName().endsWith(QLatin1Char(')')));
        // Mended, the mark goes and the result comes back.
        TypeAll({"10", "9.5", "2", "60"});
        for (QLineEdit* Edit : Edits)
            QVERIFY(!IsMarked(Edit));
        QVERIFY(Problems->text().isEmpty());
        QCOMPARE(ResultN->text(), QStringLiteral("1.15"));
    }

    // A reserve capacity and the C20 instead of two tests: the page's own n,
    // the two tests they stand for in the equation, and the texts a battery
    // file keeps. 447 min and 225 Ah: ln(20 / 7.45) / ln(25 / 11.25) = 1.2367.
    void takesAReserveCapacity()
    {
        auto* Kind = Control<QComboBox>(*Page, "Kind");
        auto* EditRC = Control<QLineEdit>(*Page, "EditRC");
        auto* EditC20 = Control<QLineEdit>(*Page, "EditC20");
        TypeAll({"10", "9.5", "2", "60"});
        QCOMPARE(ResultN->text(), QStringLiteral("1.15"));
        QSignalSpy Changed(Page.get(), &TTestsPage::TextsChanged);
        Kind->setCurrentIndex(1);
        QVERIFY(Changed.count() >= 1);
        QVERIFY(Page->ReserveChosen());
        QVERIFY(EditRC->isVisible());
        QVERIFY(!EditI1->isVisible());
        // The reserve fields are still blank, so the 1.15 from the two tests must not linger under
        // the other choice.
        QVERIFY(ResultN->text().isEmpty());
        TypeInto(EditRC, QStringLiteral("447"));
        TypeInto(EditC20, QStringLiteral("225"));
        QCOMPARE(ResultN->text(), QStringLiteral("1.24"));
        // The reserve capacity counts as a test at 25 A for 447 / 60 = 7.45 h, and the C20 as one
        // at 225 / 20 = 11.25 A for 20 h.
        QCOMPARE(EquationBox->accessibleName(), QStringLiteral("n = (log 20 - log 7.45) / (log 25 - log 11.25) = 1.24"));
        QVERIFY(Page->Summary().contains(QStringLiteral("log(20 / 7.45) / log(25 / 11.25) = 1.24")));
        QCOMPARE(QString::fromStdString(Page->ReserveTexts().Minutes), QStringLiteral("447"));
        // Figures no battery gives: said in place, no n.
        TypeInto(EditRC, QStringLiteral("140"));
        // 140 min is 2.333 h at 25 A, and 43 Ah over 20 h is 2.15 A: log(20 / 2.333) / log(25 /
        // 2.15) = 0.88, below 1.
        TypeInto(EditC20, QStringLiteral("43"));
        QVERIFY(ResultN->text().isEmpty());
        QVERIFY2(Problems->text().startsWith(QStringLiteral("These figures are inconsistent")), qPrintable(Problems->text()));
        TypeInto(EditRC, QStringLiteral("0"));
        QVERIFY(IsMarked(EditRC));
        // Back to the tests: their n again.
        Kind->setCurrentIndex(0);
        // The four test fields kept their texts while hidden, so n returns with nothing typed
        // again.
        QCOMPARE(ResultN->text(), QStringLiteral("1.15"));
        // Set as a battery file holds it.
        Page->SetReserve({"760", "350"}, true);
        // The call also switches the choice, which stood at 0. 760 min is 12.667 h and 350 Ah is
        // 17.5 A: log(20 / 12.667) / log(25 / 17.5) = 1.28.
        QCOMPARE(Kind->currentIndex(), 1);
        QCOMPARE(ResultN->text(), QStringLiteral("1.28"));
    }
};

// The macro supplies main with a QApplication, which widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstTestsPage)
#include "tst_testspage.moc"
