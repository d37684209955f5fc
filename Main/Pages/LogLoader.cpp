#include "Main/Pages/LogLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

TLogLoader::TLogLoader(QObject* Parent) : QObject(Parent)
{
    Ticks = new QTimer(this);
    Ticks->setInterval(100);
    connect(Ticks, &QTimer::timeout, this, [this] {
        if (Shared && Shared->Size > 0)
            emit Progress(RunningId, static_cast<int>(Shared->Bytes.load() * 100 / Shared->Size));
    });
}

TLogLoader::~TLogLoader()
{
    Queue.clear();
    if (Running != nullptr) {
        Shared->Stop = true;
        Running->wait();
        delete Running;
    }
}

void TLogLoader::Read(int Id, const QString& Path, const std::vector<Voltmere::TColumn>& Columns)
{
    Queue.push_back(TJob{Id, Path, Columns});
    if (Running == nullptr)
        StartNext();
}

void TLogLoader::Forget(int Id)
{
    std::erase_if(Queue, [Id](const TJob& Job) { return Job.Id == Id; });
    if (Running != nullptr && RunningId == Id)
        Shared->Stop = true;
}

void TLogLoader::StartNext()
{
    if (Queue.empty()) {
        Ticks->stop();
        return;
    }
    const TJob Job = Queue.front();
    Queue.pop_front();
    RunningId = Job.Id;
    Shared = std::make_shared<TShared>();
    Shared->Size = static_cast<std::uint64_t>(QFileInfo(Job.Path).size());
    // The core opens the file by its bytes, as the system names it.
    const std::string Path = QFile::encodeName(Job.Path).toStdString();
    Running = QThread::create([State = Shared, Path, Columns = Job.Columns] {
        State->Result = std::make_shared<Voltmere::TLogRead>(
            Voltmere::ReadLogFile(Path, Columns, [&State](std::uint64_t Bytes) {
                State->Bytes = Bytes;
                return !State->Stop.load();
            }));
    });
    connect(Running, &QThread::finished, this, &TLogLoader::Finished);
    Ticks->start();
    Running->start();
}

void TLogLoader::Finished()
{
    QThread* Done = Running;
    Running = nullptr;
    Done->deleteLater();
    const std::shared_ptr<TShared> State = std::move(Shared);
    if (!State->Stop)
        emit Loaded(RunningId, State->Result);
    StartNext();
}
