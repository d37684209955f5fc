/*
 * Works through a queue of files, giving each a fresh thread. Control goes round from StartNext
 * through the thread's finished signal to Finished and back, until the queue is empty. Each job
 * has its own TShared, held by both the loader and the thread: the count of bytes read comes out
 * through it for Progress, and the stop flag goes in.
 */
#include "Main/Pages/FileLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

TFileLoader::TFileLoader(QObject* Parent) : QObject(Parent)
{
    Ticks = new QTimer(this);
    Ticks->setInterval(100);
    connect(Ticks, &QTimer::timeout, this, [this] {
        // With 500 of 2000 bytes read this gives 500 * 1000 / 2000 = 250. The cap covers a file
        // that grew after its size was taken; a size of 0 would divide by zero, so it reports
        // nothing.
        if (Shared && Shared->Size > 0)
            emit Progress(RunningId,
                          static_cast<int>(std::min<std::uint64_t>(1000, Shared->Bytes.load() * 1000 / Shared->Size)));
    });
}

TFileLoader::~TFileLoader()
{
    Queue.clear();
    if (Running != nullptr) {
        // The reader learns of Stop only at its next progress call, so the wait below lasts until
        // then.
        Shared->Stop = true;
        Running->disconnect(this);
        Running->wait();
        delete Running;
    }
}

void TFileLoader::Read(int Id, const QString& Path, TReader Reader)
{
    Queue.push_back(TJob{Id, Path, std::move(Reader)});
    if (Running == nullptr)
        StartNext();
}

void TFileLoader::Forget(int Id)
{
    std::erase_if(Queue, [Id](const TJob& Job) { return Job.Id == Id; });
    if (Running != nullptr && RunningId == Id) {
        Shared->Stop = true;
        Shared->Forgotten = true;
    }
}

void TFileLoader::ForgetAll()
{
    Queue.clear();
    if (Running != nullptr)
        Forget(RunningId);
}

void TFileLoader::Cancel()
{
    if (Running != nullptr)
        Shared->Stop = true;
}

void TFileLoader::StartNext()
{
    if (Queue.empty()) {
        Ticks->stop();
        return;
    }
    TJob Job = std::move(Queue.front());
    Queue.pop_front();
    RunningId = Job.Id;
    Shared = std::make_shared<TShared>();
    Shared->Size = static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(Job.Path).size(), 0));
    // The core opens the file by its bytes, as the system names it.
    const std::string Path = QFile::encodeName(Job.Path).toStdString();
    Running = QThread::create([State = Shared, Path, Reader = std::move(Job.Reader)] {
        State->Result = Reader(Path, [&State](std::uint64_t Bytes) {
            State->Bytes = Bytes;
            return !State->Stop.load();
        });
    });
    connect(Running, &QThread::finished, this, &TFileLoader::Finished);
    Ticks->start();
    Running->start();
}

void TFileLoader::Finished()
{
    QThread* Done = Running;
    Running = nullptr;
    // The thread may still be winding down when its signal arrives, and a QThread must not be
    // destroyed while running.
    Done->wait();
    Done->deleteLater();
    const std::shared_ptr<TShared> State = std::move(Shared);
    if (!State->Forgotten)
        emit Loaded(RunningId, State->Result);
    StartNext();
}
