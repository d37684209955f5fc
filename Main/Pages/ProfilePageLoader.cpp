/*
 * Runs one reading at a time on a worker thread and hands its result over on the thread this
 * object lives in. The worker fills Pending, and Finished moves that into Read only after the
 * worker has been joined. Bytes and Cancelled are atomic because both threads use them while the
 * worker runs. Load stops and joins the old worker first, so Pending never has two writers.
 */
#include "Main/Pages/ProfilePageLoader.h"
#include "Main/Pages/PageSupport.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

TProfileLoader::TProfileLoader(QObject* Parent) : QObject(Parent)
{
    Poll = new QTimer(this);
    Poll->setInterval(100);
    connect(Poll, &QTimer::timeout, this, [this] {
        // An empty or missing file has Size 0 and would divide by zero. 500 of 2000 bytes give
        // 250; the cap holds 1000 should the file grow meanwhile.
        if (Size > 0)
            emit Progressed(static_cast<int>(std::min<std::uint64_t>(1000, Bytes.load() * 1000 / Size)));
    });
}

TProfileLoader::~TProfileLoader()
{
    Stop();
}

void TProfileLoader::Stop()
{
    if (Worker == nullptr)
        return;
    // Raised before the wait, or the caller would block until the whole file is read.
    Cancelled = true;
    Worker->disconnect(this);
    Worker->wait();
    delete Worker;
    Worker = nullptr;
    Poll->stop();
}

void TProfileLoader::Cancel()
{
    // Only raises the flag and returns: the worker still ends through Finished, so Loaded follows
    // a cancelled reading too.
    if (Worker != nullptr)
        Cancelled = true;
}

void TProfileLoader::Load(const QString& Path)
{
    Stop();
    Cancelled = false;
    Bytes = 0;
    Size = static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(Path).size(), 0));
    const std::string File = Path.toStdString();
    const std::string Name = ShownFileName(Path);
    Worker = QThread::create([this, File, Name] {
        Pending = Voltmere::ReadProfileFile(File, {}, [this](std::uint64_t Read) {
            Bytes = Read;
            return !Cancelled.load();
        });
        Pending.Name = Name;
    });
    // Queued to this object's thread: the result is taken on the window's
    // thread. A reading stopped for a newer one may still have its end in
    // the queue: its number tells it from the reading under way.
    const unsigned Reading = ++Readings;
    connect(
        Worker, &QThread::finished, this,
        [this, Reading] {
            if (Reading == Readings)
                Finished();
        },
        Qt::QueuedConnection);
    Poll->start();
    emit Progressed(0);
    Worker->start();
}

void TProfileLoader::Finished()
{
    if (Worker == nullptr)
        return;
    Worker->wait();
    delete Worker;
    Worker = nullptr;
    Poll->stop();
    Read = std::move(Pending);
    Pending = Voltmere::TProfileRead{};
    emit Progressed(1000);
    emit Loaded();
}
