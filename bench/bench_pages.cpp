// The datasheet page on the GUI thread, on Qt's offscreen platform. One
// frame's budget: a 20-row datasheet recomputed after a cell changes and
// its plot redrawn must fit in 16 ms (the edit, the core's fit, the table's
// residuals, the texts, the chart's series and a synchronous paint of the
// chart; the core's share is measured apart). Pastes and edits of ten
// thousand rows, and pastes of junk, must stay under 100 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <cmath>
#include <vector>

#include "Common/Pages/PageResults.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Plot.h"
#include "Main/Pages/RatingsModel.h"

namespace {

// The page keeps its controls to itself; the benchmarks find them by name.
TRatingsModel* ModelOf(const TDatasheetPage& Page)
{
    return Page.findChild<TRatingsModel*>(QStringLiteral("RatingsModel"));
}

QLineEdit* ResultOf(const TDatasheetPage& Page)
{
    return Page.findChild<QLineEdit*>(QStringLiteral("ResultN"));
}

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
    TRatingsModel* Model = ModelOf(Page);
    if (Model->rowCount() != 20)
        State.SkipWithError("the datasheet did not paste");
    QWidget* Chart = Page.findChild<QChartView*>(QStringLiteral("PlotView"))->viewport();
    int Flip = 0;
    for (auto _ : State) {
        // A cell typed in: itemChanged recomputes the whole page.
        Model->setData(Model->index(8, TDatasheetPage::CapacityColumn),
                       (++Flip & 1) ? QStringLiteral("84") : QStringLiteral("84.5"), Qt::EditRole);
        // The chart lays itself out in posted events; then one paint.
        QApplication::sendPostedEvents();
        Chart->repaint();
    }
    if (ResultOf(Page)->text().isEmpty())
        State.SkipWithError("no fit");
}
BENCHMARK(BM_DatasheetPageRecomputeAndRedraw20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pastes on the GUI thread, each under the 100 ms a user takes as at once:
// ten thousand ratings (read, planned, written as one undo step, the whole
// page recomputed and its chart's series set), and clipboards of junk that
// are refused (840 KB of prose, 1 MB of binary).
QString TenThousandRatings(double Scale)
{
    QString Text;
    for (int I = 1; I <= 10000; ++I)
        Text += QString::number(I / 100.0, 'f', 2) + QLatin1Char('\t')
              + QString::number(Scale * 100 * std::pow(I / 100.0, 0.2), 'f', 3) + QLatin1Char('\n');
    return Text;
}

void BM_DatasheetPaste10000(benchmark::State& State)
{
    TDatasheetPage Page;
    Page.resize(760, 520);
    Page.show();
    QApplication::processEvents();
    const QString Texts[2] = {TenThousandRatings(1), TenThousandRatings(1.01)};
    int Flip = 0;
    for (auto _ : State) {
        Page.PasteText(Texts[++Flip & 1]);
        QApplication::sendPostedEvents();
    }
    if (ModelOf(Page)->rowCount() != 10000 || ResultOf(Page)->text().isEmpty())
        State.SkipWithError("the datasheet did not paste");
}
BENCHMARK(BM_DatasheetPaste10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DatasheetCellEdit10000(benchmark::State& State)
{
    TDatasheetPage Page;
    Page.resize(760, 520);
    Page.show();
    QApplication::processEvents();
    Page.PasteText(TenThousandRatings(1));
    TRatingsModel* Model = ModelOf(Page);
    int Flip = 0;
    for (auto _ : State) {
        Model->setData(Model->index(5000, TDatasheetPage::CapacityColumn),
                       (++Flip & 1) ? QStringLiteral("300") : QStringLiteral("301"), Qt::EditRole);
        QApplication::sendPostedEvents();
    }
    if (ResultOf(Page)->text().isEmpty())
        State.SkipWithError("no fit");
}
BENCHMARK(BM_DatasheetCellEdit10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PasteJunk(benchmark::State& State, const QString& Junk)
{
    TDatasheetPage Page;
    Page.resize(760, 520);
    Page.show();
    QApplication::processEvents();
    Page.PasteText(QStringLiteral("5\t85\n20\t100\n"));
    for (auto _ : State) {
        Page.PasteText(Junk);
        QApplication::sendPostedEvents();
    }
    const QString Note = Page.findChild<QLabel*>(QStringLiteral("PasteNote"))->text();
    if (!Note.startsWith(QLatin1String("Nothing pasted")) || ModelOf(Page)->rowCount() != 2)
        State.SkipWithError("the junk was not refused");
}

void BM_DatasheetPasteProse840K(benchmark::State& State)
{
    QString Prose;
    while (Prose.size() < 840 * 1024)
        Prose += QStringLiteral("The quick brown fox jumps over the lazy dog, again and again and again.\n");
    PasteJunk(State, Prose);
}
BENCHMARK(BM_DatasheetPasteProse840K)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DatasheetPasteBinary1M(benchmark::State& State)
{
    QByteArray Binary(1024 * 1024, '\0');
    quint32 Seed = 12345;
    for (char& Byte : Binary) {
        Seed = Seed * 1103515245u + 12345u;
        Byte = static_cast<char>(Seed >> 24);
    }
    PasteJunk(State, QString::fromUtf8(Binary));
}
BENCHMARK(BM_DatasheetPasteBinary1M)->Unit(benchmark::kMillisecond)->UseRealTime();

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
