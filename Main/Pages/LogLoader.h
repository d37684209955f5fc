#pragma once
// Log files read off the window's thread, one after another, by the core's
// streaming reader: a log of millions of samples never freezes the window,
// and its progress can be shown while it is read. Each file is read on a
// thread of its own; the result comes back on the window's thread.

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Common/Logs/LogLayout.h"
#include "Common/Logs/LogRead.h"

class QThread;
class QTimer;

class TLogLoader : public QObject {
    Q_OBJECT

public:
    explicit TLogLoader(QObject* Parent = nullptr);
    // Stops the file being read and waits for its thread.
    ~TLogLoader() override;

    // Reads Path after the files asked for before it; Id names it in the signals.
    void Read(int Id, const QString& Path, const std::vector<Voltmere::TColumn>& Columns);
    // Drops a file not yet read, or stops the one being read (no Loaded then).
    void Forget(int Id);
    bool Busy() const { return Running != nullptr || !Queue.empty(); }

signals:
    // Percent of the file read, now and then while it is read.
    void Progress(int Id, int Percent);
    void Loaded(int Id, std::shared_ptr<Voltmere::TLogRead> Log);

private:
    struct TJob {
        int Id = 0;
        QString Path;
        std::vector<Voltmere::TColumn> Columns;
    };
    // What the reading thread shares with the window's.
    struct TShared {
        std::atomic<std::uint64_t> Bytes{0};
        std::atomic<bool> Stop{false};
        std::uint64_t Size = 0;
        std::shared_ptr<Voltmere::TLogRead> Result;
    };
    void StartNext();
    void Finished();

    std::deque<TJob> Queue;
    QThread* Running = nullptr;
    int RunningId = 0;
    std::shared_ptr<TShared> Shared;
    QTimer* Ticks = nullptr;
};
