// A log of a million samples opened on the logs page and drawn: from the
// files added to the results shown and the chart painted, on Qt's offscreen
// platform; the target is well under a second. The core's share (reading
// the file, finding the discharge) is measured apart, as is the reduction of
// its curve to a chart's pixel columns.
//
// The logs are a USB load monitor's (bench/generate-log.sh's layout): a
// million rows at 5 A and a short one at 10 A, written once into a
// temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <random>

#include "Common/Logs/LogRead.h"
#include "Common/Logs/LogsExponent.h"
#include "Common/Logs/LogsPlot.h"
#include "Main/Pages/LogsChart.h"
#include "Main/Pages/LogsPage.h"

namespace {

QTemporaryDir* Folder = nullptr;

// Rows as the monitor writes them: a rest, then the load until 10.5 V.
QString WriteLog(const QString& Name, int Rows, double Amperes)
{
    const QString Path = Folder->filePath(Name);
    std::FILE* Out = std::fopen(QFile::encodeName(Path).constData(), "w");
    if (Out == nullptr)
        return QString();
    std::mt19937 Random(7);
    std::uniform_real_distribution<double> Noise(-0.002, 0.002);
    std::fputs("date,voltage,current,power,energy,charge,temp,time_seconds,time_str\n", Out);
    double Energy = 0, Charge = 0;
    for (int T = 0; T < Rows; ++T) {
        const bool Loaded = T >= 600;
        const double F = Loaded ? static_cast<double>(T - 600) / (Rows - 600) : 0;
        const double V = (Loaded ? 10.5 + 2.0 * (1 - 0.55 * F - 0.45 * std::pow(F, 10)) : 12.8) + Noise(Random);
        const double I = Loaded ? Amperes * (1 + Noise(Random)) : 0;
        Energy += V * I / 3600;
        Charge += I / 3600;
        std::fprintf(Out, "2024-03-01 %02d:%02d:%02d,%.3f,%.3f,%.2f,%.3f,%.4f,%.1f,%d,%02d:%02d:%02d\n",
                     (T / 3600) % 24, (T / 60) % 60, T % 60, V, I, V * I, Energy, Charge, 24 + F * 3, T, T / 3600,
                     (T / 60) % 60, T % 60);
    }
    std::fclose(Out);
    return Path;
}

QString MillionRows, ShortRows;

void BM_LogCoreMillion(benchmark::State& State)
{
    const std::string Path = QFile::encodeName(MillionRows).toStdString();
    for (auto _ : State)
        benchmark::DoNotOptimize(Voltmere::ReadLogFile(Path, {}));
}
BENCHMARK(BM_LogCoreMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogCurveToPixels(benchmark::State& State)
{
    const Voltmere::TLogRead Log = Voltmere::ReadLogFile(QFile::encodeName(MillionRows).toStdString(), {});
    const Voltmere::TLogTests Tests = Voltmere::CompareLogs(std::span<const Voltmere::TLogRead>(&Log, 1), {});
    for (auto _ : State)
        benchmark::DoNotOptimize(Voltmere::LogsPlot(Tests, false, 800));
}
BENCHMARK(BM_LogCurveToPixels)->Unit(benchmark::kMicrosecond);

void BM_LogsPageOpenMillionAndDraw(benchmark::State& State)
{
    // The page is built once, as the window builds it the first time it is shown.
    TLogsPage Page;
    Page.resize(900, 760);
    Page.show();
    QApplication::processEvents();
    for (auto _ : State) {
        Page.AddFiles({MillionRows, ShortRows});
        // The window stays responsive meanwhile: its events go on being handled.
        while (Page.Reading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::sendPostedEvents();
        Page.findChild<TLogsChart*>(QStringLiteral("Chart"))->findChild<QChartView*>(QStringLiteral("ChartView"))->viewport()->repaint();
        if (Page.findChild<QLineEdit*>(QStringLiteral("ResultN"))->text().isEmpty()) {
            // A run that is skipped may not pause its timer: say why and stop.
            State.SkipWithError("no n from the logs");
            break;
        }
        State.PauseTiming();
        auto* Table = Page.findChild<QTableWidget*>(QStringLiteral("Table"));
        while (Table->rowCount() > 0) {
            Table->setCurrentCell(0, TLogsPage::LogColumn);
            Page.findChild<QPushButton*>(QStringLiteral("RemoveButton"))->click();
        }
        QApplication::processEvents();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_LogsPageOpenMillionAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication Application(argc, argv);
    QTemporaryDir Temporary;
    Folder = &Temporary;
    MillionRows = WriteLog(QStringLiteral("million.csv"), 1000000, 5);
    // The short test at the current that a battery of n 1.2 empties in its
    // 3,400 s under load, where the long one lasts 999,400 s at 5 A: two
    // tests a battery can give, so the page finds n.
    ShortRows = WriteLog(QStringLiteral("short.csv"), 4000, 570);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
