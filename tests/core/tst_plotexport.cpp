// Saving a plot: the file name with its suffix, the question when that name
// is taken, the sizes offered, and the message when the write fails.

#include <QtTest>

#include "Common/Plots/PlotExport.h"

using namespace Voltmere;

// Checks the texts and choices behind saving a plot: the path with its suffix, the question before
// replacing a file, the sizes offered with the one preselected, and the message after a failed
// write. The functions under test take plain values and return plain values, so no file is written
// and the paths need not exist. Slots with a _data partner run once for each of its rows.
class TPlotExportTest : public QObject {
    Q_OBJECT

private slots:
    void Target_data()
    {
        QTest::addColumn<QString>("Chosen");
        QTest::addColumn<QString>("Suffix");
        QTest::addColumn<QString>("Path");
        QTest::addColumn<bool>("Added");
        QTest::newRow("a name without a suffix: added, and not yet checked") << "/tmp/plot" << ".png" << "/tmp/plot.png"
                                                                           << true;
        QTest::newRow("the suffix typed: as typed") << "/tmp/plot.png" << ".png" << "/tmp/plot.png" << false;
        // The suffix is compared without regard to case and the name is left as typed, so PLOT.PNG
        // does not become PLOT.PNG.png.
        QTest::newRow("the suffix in capitals") << "/tmp/PLOT.PNG" << ".png" << "/tmp/PLOT.PNG" << false;
        QTest::newRow("another suffix stays, ours after it") << "/tmp/plot.svg" << ".png" << "/tmp/plot.svg.png"
                                                             << true;
        // Only the file's own name is searched for a suffix: the dot in v1.2 belongs to the
        // folder.
        QTest::newRow("a dot in the folder") << "/tmp/v1.2/plot" << ".svg" << "/tmp/v1.2/plot.svg" << true;
    }
    void Target()
    {
        QFETCH(QString, Chosen);
        QFETCH(QString, Suffix);
        QFETCH(QString, Path);
        QFETCH(bool, Added);
        const TExportTarget T = ExportTarget(Chosen.toStdString(), Suffix.toStdString());
        QCOMPARE(QString::fromStdString(T.Path), Path);
        QCOMPARE(T.SuffixAdded, Added);
    }

    // The question names the file without its folder.
    void Question()
    {
        QCOMPARE(QString::fromStdString(ReplaceQuestion("/tmp/x/plot.png")),
                 QStringLiteral("plot.png already exists. Replace it?"));
    }

    void Sizes_data()
    {
        QTest::addColumn<int>("Width");
        QTest::addColumn<int>("Height");
        QTest::addColumn<double>("Ratio");
        QTest::addColumn<QString>("Offered"); // scales, by ","
        QTest::addColumn<QString>("Default");
        QTest::newRow("a plot of 620 x 480 on a plain screen")
            << 620 << 480 << 1.0 << "1,2,3,4" << "1240 × 960 pixels (2 ×)";
        // The preselected scale follows the screen: ratio 3 picks 3 ×, while a ratio of 1 still
        // picks 2 ×.
        QTest::newRow("on a screen of ratio 3") << 620 << 480 << 3.0 << "1,2,3,4" << "1860 × 1440 pixels (3 ×)";
        // 2500 × 3 = 7500 fits in 8192 and 2500 × 4 = 10000 does not, so the fourth size is left
        // out.
        QTest::newRow("a wide plot: what fits in 8192") << 2500 << 900 << 1.0 << "1,2,3" << "5000 × 1800 pixels (2 ×)";
    }
    void Sizes()
    {
        QFETCH(int, Width);
        QFETCH(int, Height);
        QFETCH(double, Ratio);
        QFETCH(QString, Offered);
        QFETCH(QString, Default);
        const std::vector<TExportSize> Sizes = ExportSizes(Width, Height);
        QStringList Scales;
        for (const TExportSize& S : Sizes) {
            Scales << QString::number(S.Scale);
            QCOMPARE(S.Width, Width * S.Scale);
            QCOMPARE(S.Height, Height * S.Scale);
        }
        QCOMPARE(Scales.join(QLatin1Char(',')), Offered);
        // DefaultExportSize gives an index into the same list, so the label is looked up in Sizes
        // and not worked out again.
        QCOMPARE(QString::fromStdString(Sizes[DefaultExportSize(Sizes, Ratio)].Label), Default);
    }

    void Failure_data()
    {
        QTest::addColumn<QString>("Reason");
        QTest::addColumn<QString>("Message");
        QTest::newRow("a reason") << "Permission denied" << "Could not write /tmp/plot.png: Permission denied.";
        // The reason's own full stop is not doubled.
        QTest::newRow("a reason with its full stop") << "No space left on device."
                                                     << "Could not write /tmp/plot.png: No space left on device.";
        // With no reason the colon goes too, and the sentence ends after the path.
        QTest::newRow("no reason known") << "" << "Could not write /tmp/plot.png.";
    }
    void Failure()
    {
        QFETCH(QString, Reason);
        QFETCH(QString, Message);
        QCOMPARE(QString::fromStdString(ExportFailure("/tmp/plot.png", Reason.toStdString())), Message);
    }
};

QTEST_GUILESS_MAIN(TPlotExportTest)
#include "tst_plotexport.moc"
