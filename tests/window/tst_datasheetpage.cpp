// "From a datasheet": tables pasted from a spreadsheet, cells typed, rows
// added and removed; the fit's texts, and the plot's series read back as
// data against the core's own fit.

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include <vector>

#include "Common/Pages/PageResults.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/Plot.h"
#include "PageFixture.h"

namespace {

const QString FourRatings = QStringLiteral("Hours\tAh\n1\t60\n5\t85\n10\t92\n20\t100\n");

// The table as "h;Ah" rows joined by "|", blank rows included.
QString TableText(const QTableWidget* Table)
{
    QStringList Rows;
    for (int Row = 0; Row < Table->rowCount(); ++Row) {
        auto Cell = [&](int Column) { return Table->item(Row, Column) ? Table->item(Row, Column)->text() : QString(); };
        Rows << Cell(TDatasheetPage::HoursColumn) + QLatin1Char(';') + Cell(TDatasheetPage::CapacityColumn);
    }
    return Rows.join(QLatin1Char('|'));
}

void ComparePoints(const QList<QPointF>& Shown, const std::vector<Voltmere::TPlotPoint>& Core)
{
    QCOMPARE(Shown.size(), static_cast<qsizetype>(Core.size()));
    for (qsizetype I = 0; I < Shown.size(); ++I) {
        QCOMPARE(Shown[I].x(), Core[static_cast<std::size_t>(I)].Amperes);
        QCOMPARE(Shown[I].y(), Core[static_cast<std::size_t>(I)].Hours);
    }
}

} // namespace

class TstDatasheetPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TDatasheetPage> Page;
    QTemporaryDir Config;

    void Paste(const QString& Text)
    {
        QApplication::clipboard()->setText(Text);
        Page->Table->setFocus(Qt::TabFocusReason);
        QTest::keySequence(Page->Table, QKeySequence::Paste);
    }

private slots:
    void initTestCase()
    {
        // Before anything reads settings: where Qt would keep the user's.
        QVERIFY(Config.isValid());
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    }
    void init()
    {
        Page = std::make_unique<TDatasheetPage>();
        QVERIFY(ShowPage(*Page, QSize(520, 720)));
    }
    void cleanup()
    {
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        Page.reset();
    }

    void startsEmpty()
    {
        QCOMPARE(TableText(Page->Table), QStringLiteral(";|;|;|;"));
        QVERIFY(Page->ResultN->text().isEmpty());
        QVERIFY(Page->Plot->Points->points().isEmpty());
        QVERIFY(!Page->CopyButton->isEnabled());
        QVERIFY(!Page->Table->accessibleName().isEmpty());
        CheckEveryFieldNamed(*Page);
    }

    void pastedTableFillsIt_data()
    {
        QTest::addColumn<QString>("Clipboard");
        QTest::addColumn<QString>("Table");
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("RSquared");
        QTest::newRow("tab-separated with a header") << FourRatings << "1;60|5;85|10;92|20;100" << "1.21" << "0.9989";
        QTest::newRow("tabs and decimal commas") << "1\t60,0\r\n5\t85,0\r\n10\t92\r\n20\t100\r\n"
                                                 << "1;60,0|5;85,0|10;92|20;100" << "1.21" << "0.9989";
        QTest::newRow("CSV, decimal commas quoted") << "h,Ah\n1,60\n\"5,0\",85\n10,92\n20,100\n"
                                                    << "1;60|5,0;85|10;92|20;100" << "1.21" << "0.9989";
        QTest::newRow("semicolons") << "5;85\n20;100\n" << "5;85|20;100" << "1.13" << "1";
        QTest::newRow("more rows than the table has") << "1\t60\n2\t70\n5\t85\n10\t92\n20\t100\n100\t110\n"
                                                      << "1;60|2;70|5;85|10;92|20;100|100;110" << "1.15" << "0.9981";
    }
    void pastedTableFillsIt()
    {
        QFETCH(QString, Clipboard);
        QFETCH(QString, Table);
        QFETCH(QString, N);
        QFETCH(QString, RSquared);
        QSignalSpy Found(Page.get(), &TDatasheetPage::ExponentFound);
        Paste(Clipboard);
        QCOMPARE(TableText(Page->Table), Table);
        QCOMPARE(Page->ResultN->text(), N);
        QCOMPARE(Page->ResultR2->text(), RSquared);
        QVERIFY2(Page->Problems->text().isEmpty(), qPrintable(Page->Problems->text()));
        QCOMPARE(Found.count(), 1);
        for (int Row = 0; Row < Page->Table->rowCount(); ++Row)
            QVERIFY(Page->Table->item(Row, TDatasheetPage::ResidualColumn)->text().endsWith(QLatin1String(" %")));
        QVERIFY(Page->Plot->View->accessibleDescription().contains(QStringLiteral("n = ") + N));
        QVERIFY(Page->Plot->View->accessibleDescription().contains(QStringLiteral("R² = ") + RSquared));
        QApplication::clipboard()->clear();
        QTest::mouseClick(Page->CopyButton, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), Page->Summary());
        QVERIFY(Page->Summary().contains(N));
    }

    // The chart shows the core's fit: the same points, line and marked
    // rating, on the core's axes.
    void plotSeriesAreTheFit()
    {
        Paste(QStringLiteral("1\t60\n5\t85\n10\t120\n20\t100\n"));
        const std::vector<Voltmere::TRating> Ratings = {{1, 60}, {5, 85}, {10, 120}, {20, 100}};
        const Voltmere::TDatasheetResults Core = Voltmere::SolveDatasheet(Ratings);
        ComparePoints(Page->Plot->Points->points(), Core.Plot.Ratings);
        ComparePoints(Page->Plot->Line->points(), Core.Plot.Law);
        ComparePoints(Page->Plot->Marked->points(), {Core.Plot.Ratings[Core.Fit.Worst]});
        QCOMPARE(Core.Fit.Worst, std::size_t(2)); // the 10 h rating, far off the line
        QCOMPARE(Page->Plot->AmperesAxis->min(), Core.Plot.Amperes.Low);
        QCOMPARE(Page->Plot->AmperesAxis->max(), Core.Plot.Amperes.High);
        QCOMPARE(Page->Plot->HoursAxis->min(), Core.Plot.Hours.Low);
        QCOMPARE(Page->Plot->HoursAxis->max(), Core.Plot.Hours.High);
        QVERIFY(!Page->Warnings->text().isEmpty());
        QVERIFY(Page->Pairs->text().contains(QStringLiteral("far from the fit")));
    }

    void invalidCellIsMarkedAndResultsStayEmpty_data()
    {
        QTest::addColumn<int>("Row");
        QTest::addColumn<int>("Column");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Problem");
        QTest::newRow("letters for Ah") << 1 << 1 << "8S" << "Ah in row 2 '8S' is not a number above zero";
        QTest::newRow("zero hours") << 0 << 0 << "0" << "hours in row 1 '0' is not a number above zero";
        QTest::newRow("Ah emptied, hours left") << 3 << 1 << "" << "the Ah in row 4 are missing";
        QTest::newRow("hours emptied, Ah left") << 2 << 0 << " " << "the hours in row 3 are missing";
    }
    void invalidCellIsMarkedAndResultsStayEmpty()
    {
        QFETCH(int, Row);
        QFETCH(int, Column);
        QFETCH(QString, Text);
        QFETCH(QString, Problem);
        Paste(FourRatings);
        QCOMPARE(Page->ResultN->text(), QStringLiteral("1.21"));
        const QString Before = Page->Table->item(Row, Column)->text();
        Page->Table->item(Row, Column)->setText(Text);
        QVERIFY(Page->IsCellMarked(Row, Column));
        QCOMPARE(Page->Table->item(Row, Column)->toolTip(), Problem);
        QCOMPARE(Page->Problems->text(), Problem);
        QVERIFY(Page->ResultN->text().isEmpty());
        QVERIFY(Page->ResultR2->text().isEmpty());
        QVERIFY(Page->Plot->Points->points().isEmpty());
        QVERIFY(Page->Plot->Line->points().isEmpty());
        QVERIFY(!Page->CopyButton->isEnabled());
        for (int R = 0; R < Page->Table->rowCount(); ++R)
            QVERIFY(Page->Table->item(R, TDatasheetPage::ResidualColumn)->text().isEmpty());
        Page->Table->item(Row, Column)->setText(Before);
        QVERIFY(!Page->IsCellMarked(Row, Column));
        QCOMPARE(Page->ResultN->text(), QStringLiteral("1.21"));
    }

    void badPasteChangesNothing_data()
    {
        QTest::addColumn<QString>("Clipboard");
        QTest::addColumn<QString>("Problem");
        QTest::newRow("an unquoted decimal comma in CSV")
            << "5,85,5\n20,100\n" << "Nothing pasted: line 1 has 3 cells; a rating is two: hours and Ah";
        QTest::newRow("three columns") << "5\t85\t17\n" << "Nothing pasted: line 1 has 3 cells; a rating is two: hours and Ah";
        QTest::newRow("no table at all") << "\n\n" << "Nothing pasted: The clipboard holds no table of hours and Ah.";
    }
    void badPasteChangesNothing()
    {
        QFETCH(QString, Clipboard);
        QFETCH(QString, Problem);
        Paste(QStringLiteral("5\t85\n20\t100\n"));
        Paste(Clipboard);
        QCOMPARE(TableText(Page->Table), QStringLiteral("5;85|20;100"));
        QCOMPARE(Page->Problems->text(), Problem);
        // The table still stands, and so do its results; the next edit clears the message.
        QCOMPARE(Page->ResultN->text(), QStringLiteral("1.13"));
        Page->Table->item(1, 1)->setText(QStringLiteral("101"));
        QVERIFY(Page->Problems->text().isEmpty());
    }

    void typingIntoCellsAndRows()
    {
        Page->Table->setFocus(Qt::TabFocusReason);
        Page->Table->setCurrentCell(0, 0);
        // Typing opens the cell's editor; Return commits it.
        for (const char* Text : {"5", "85", "20", "100"}) {
            const QString Typed = QString::fromLatin1(Text);
            QTest::keyClick(Page->Table, Typed.at(0).toLatin1());
            QTest::keyClicks(QApplication::focusWidget(), Typed.mid(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            const int Next = Page->Table->currentColumn() == 0 ? 1 : 0;
            Page->Table->setCurrentCell(Page->Table->currentRow() + (Next == 0), Next);
        }
        QCOMPARE(TableText(Page->Table), QStringLiteral("5;85|20;100|;|;"));
        QCOMPARE(Page->ResultN->text(), QStringLiteral("1.13"));
        QTest::mouseClick(Page->AddButton, Qt::LeftButton);
        QCOMPARE(Page->Table->rowCount(), 5);
        Page->Table->setCurrentCell(0, 0);
        QTest::mouseClick(Page->RemoveButton, Qt::LeftButton);
        QCOMPARE(TableText(Page->Table), QStringLiteral("20;100|;|;|;"));
        QVERIFY(Page->ResultN->text().isEmpty());
        QCOMPARE(Page->Problems->text(), QStringLiteral("Type two ratings at least: the hours and the Ah of each."));
    }

    // In a cell's editor every keystroke counts, before the cell is left;
    // the cursor stays where the user put it.
    void recomputesWhileACellIsEdited()
    {
        Paste(QStringLiteral("5\t85\n20\t100\n"));
        QCOMPARE(Page->ResultN->text(), QStringLiteral("1.13"));
        Page->Table->setCurrentCell(1, TDatasheetPage::CapacityColumn);
        Page->Table->editItem(Page->Table->item(1, TDatasheetPage::CapacityColumn));
        auto* Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(Editor);
        Editor->setCursorPosition(1);
        QTest::keyClick(Editor, Qt::Key_X);
        QCOMPARE(Editor->text(), QStringLiteral("1x00"));
        QVERIFY(Page->IsCellMarked(1, TDatasheetPage::CapacityColumn));
        QVERIFY(Page->ResultN->text().isEmpty());
        QCOMPARE(Editor->cursorPosition(), 2);
        QTest::keyClick(Editor, Qt::Key_Backspace);
        QTest::keyClick(Editor, Qt::Key_Delete);
        QTest::keyClick(Editor, Qt::Key_2);
        QCOMPARE(Editor->text(), QStringLiteral("120"));
        QVERIFY(!Page->IsCellMarked(1, TDatasheetPage::CapacityColumn));
        QVERIFY(!Page->ResultN->text().isEmpty());
        QVERIFY(Page->ResultN->text() != QLatin1String("1.13"));
    }

    void plotExportsAsPngAndSvg()
    {
        Paste(FourRatings);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        const QString Png = Dir.filePath(QStringLiteral("plot.png"));
        const QString Svg = Dir.filePath(QStringLiteral("plot.svg"));
        QVERIFY(Page->Plot->SavePng(Png));
        QVERIFY(Page->Plot->SaveSvg(Svg));
        QFile PngFile(Png), SvgFile(Svg);
        QVERIFY(PngFile.open(QIODevice::ReadOnly));
        QCOMPARE(PngFile.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
        QVERIFY(SvgFile.open(QIODevice::ReadOnly));
        const QByteArray SvgText = SvgFile.readAll();
        QVERIFY(SvgText.contains("<svg"));
        // The description travels with the picture.
        QVERIFY(SvgText.contains("n = 1.21"));
        QVERIFY(!Page->Plot->SavePng(Dir.filePath(QStringLiteral("missing/plot.png"))));
    }

    // The export's file dialog, opened and cancelled, leaves no settings behind.
    void exportDialogKeepsNoSettings()
    {
        Paste(FourRatings);
        bool Seen = false;
        QTimer::singleShot(300, this, [&Seen] {
            if (QWidget* Dialog = QApplication::activeModalWidget()) {
                Seen = true;
                Dialog->close();
            }
        });
        Page->Plot->ExportButton->menu()->actions().at(1)->trigger();
        QVERIFY(Seen);
        QVERIFY2(QDir(Config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty(),
                 qPrintable(QDir(Config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ')));
    }
};

QTEST_MAIN(TstDatasheetPage)
#include "tst_datasheetpage.moc"
