#pragma once
// A logged profile read from a file off the window's thread: a file of
// millions of samples leaves the window answering while the core's reader
// streams it (Common/Profiles/LoggedProfile.h). The progress is polled on a
// timer from the bytes read; a cancel is honoured between pieces. One file
// at a time: a new one cancels the one being read.

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>

#include "Common/Profiles/LoggedProfile.h"

class QThread;
class QTimer;

class TProfileLoader : public QObject {
    Q_OBJECT

public:
    explicit TProfileLoader(QObject* Parent = nullptr);
    // Cancels a reading under way and waits for it.
    ~TProfileLoader() override;

    void Load(const QString& Path);
    void Cancel();
    bool Busy() const { return Worker != nullptr; }

    // The last file read to its end, its name as the page shows it.
    const Voltmere::TProfileRead& Result() const { return Read; }

signals:
    // Of the file read so far, in thousandths.
    void Progressed(int Permille);
    void Loaded();

private:
    void Stop();
    void Finished();

    QThread* Worker = nullptr;
    QTimer* Poll = nullptr;
    std::atomic<std::uint64_t> Bytes{0};
    std::atomic<bool> Cancelled{false};
    std::uint64_t Size = 0;
    unsigned Readings = 0; // the readings started
    Voltmere::TProfileRead Pending, Read;
};
