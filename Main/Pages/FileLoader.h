#pragma once
// Files read off the window's thread, one after another, each by a core
// reader that streams it (a discharge log, a logged profile): a file of
// millions of samples never freezes the window, its progress is shown while
// it is read, and it can be stopped between pieces. Each file is read on a
// thread of its own; its result comes back on the window's thread.
//
//   Read(Id, Path, reader) -> queue -> thread: reader(Path, progress)
//   -> Progress(Id, per-mille) now and then -> Loaded(Id, result)

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Common/Logs/LogRead.h"

class QThread;
class QTimer;

class TFileLoader : public QObject {
    Q_OBJECT

public:
    // Reads the file Path (as the system names it) to its end, calling
    // Progress with the bytes read after each piece and stopping when it
    // says so; runs on the reading thread. Its result, of the reader's type.
    using TReader = std::function<std::shared_ptr<void>(const std::string& Path, const Voltmere::TReadProgress& Progress)>;

    explicit TFileLoader(QObject* Parent = nullptr);
    // Stops the file being read and waits for its thread.
    ~TFileLoader() override;

    // Reads Path after the files asked for before it; Id names it in the signals.
    void Read(int Id, const QString& Path, TReader Reader);
    // Drops a file not yet read, or stops the one being read: no Loaded then.
    void Forget(int Id);
    void ForgetAll();
    // Stops the file being read where it is: the reader gives what it
    // makes of a file not read to its end, and Loaded says it.
    void Cancel();
    bool Busy() const { return Running != nullptr || !Queue.empty(); }

signals:
    // Of the file read so far, in thousandths, now and then while it is read.
    void Progress(int Id, int Permille);
    void Loaded(int Id, std::shared_ptr<void> Result);

private:
    struct TJob {
        int Id = 0;
        QString Path;
        TReader Reader;
    };
    // What the reading thread shares with the window's.
    struct TShared {
        std::atomic<std::uint64_t> Bytes{0};
        std::atomic<bool> Stop{false};
        bool Forgotten = false; // touched on the window's thread only
        std::uint64_t Size = 0;
        std::shared_ptr<void> Result;
    };
    void StartNext();
    void Finished();

    std::deque<TJob> Queue;
    QThread* Running = nullptr;
    int RunningId = 0;
    std::shared_ptr<TShared> Shared;
    QTimer* Ticks = nullptr;
};
