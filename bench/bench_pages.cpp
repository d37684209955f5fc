// One frame's budget for the datasheet page: a 20-row datasheet recomputed
// after a cell changes and its plot redrawn must fit in 16 ms. Measured on
// the real page on Qt's offscreen platform: the edit, the core's fit, the
// table's residuals, the texts, the chart's series and a synchronous paint
// of the chart. The core's share is measured apart.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QLineEdit>
#include <QTableView>

#include <vector>

#include "Common/Pages/PageResults.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/Plot.h"
#include "Main/Pages/RatingsModel.h"

namespace {

const char* const TwentyRatings = "1\t50\n2\t62\n3\t68\n4\t72\n5\t75\n6\t77\n8\t80\n10\t83\n12\t84\n15\t86\n"
                                  "20\t90\n24\t91\n30\t93\n36\t94\n48\t96\n60\t98\n72\t99\n100\t101\n120\t102\n"
                                  "200\t105\n";

void BM_DatasheetCore20(benchmark::State& State)
{
    std::vector<Voltmere::TRatingTexts> Rows;
    const QStringList Lines = QString::fromLatin1(TwentyRatings).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& Line : Lines)
        Rows.push_back({Line.section(QLatin1Char('\t'), 0, 0).toStdString(),
                        Line.section(QLatin1Char('\t'), 1, 1).toStdString()});
    int Flip = 0;
    for (auto _ : State) {
        Rows[8].Capacity = (++Flip & 1) ? "84" : "84.5";
        const Voltmere::TDatasheetReading Read = Voltmere::ReadDatasheet(Rows);
        benchmark::DoNotOptimize(Voltmere::SolveDatasheet(Read.Ratings));
    }
}
BENCHMARK(BM_DatasheetCore20)->Unit(benchmark::kMicrosecond);

void BM_DatasheetPageRecomputeAndRedraw20(benchmark::State& State)
{
    TDatasheetPage Page;
    Page.resize(640, 900);
    Page.show();
    QApplication::processEvents();
    Page.PasteText(QString::fromLatin1(TwentyRatings));
    QApplication::processEvents();
    if (Page.Model->rowCount() != 20)
        State.SkipWithError("the datasheet did not paste");
    QWidget* Chart = Page.Plot->View->viewport();
    int Flip = 0;
    for (auto _ : State) {
        // A cell typed in: itemChanged recomputes the whole page.
        Page.Model->setData(Page.Model->index(8, TDatasheetPage::CapacityColumn),
                            (++Flip & 1) ? QStringLiteral("84") : QStringLiteral("84.5"), Qt::EditRole);
        // The chart lays itself out in posted events; then one paint.
        QApplication::sendPostedEvents();
        Chart->repaint();
    }
    if (Page.ResultN->text().isEmpty())
        State.SkipWithError("no fit");
}
BENCHMARK(BM_DatasheetPageRecomputeAndRedraw20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns of every size hint it cannot pass on.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
