#include "Platform/Gui/HandedFiles.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

THandedFiles::THandedFiles(Voltmere::TInstanceGuard& Guard, std::function<void(const QString&)> OnFile,
                           int TimeoutMs, QObject* Parent)
    : QObject(Parent), Guard(Guard), OnFile(std::move(OnFile)), TimeoutMs(TimeoutMs)
{
    if (Guard.Handle() < 0)
        return;
    auto* Knocks = new QSocketNotifier(Guard.Handle(), QSocketNotifier::Read, this);
    connect(Knocks, &QSocketNotifier::activated, this, &THandedFiles::Accept);
}

THandedFiles::~THandedFiles()
{
    for (const auto& Connection : Waiting) {
        Connection->Notifier->setEnabled(false);
        close(Connection->Fd);
    }
}

void THandedFiles::Accept()
{
    for (;;) {
        const int Fd = Guard.AcceptHandover();
        if (Fd < 0)
            return;
        // A flood of starts is not read all at once: the ones beyond a few
        // are closed unread.
        if (Waiting.size() >= MaxWaiting) {
            close(Fd);
            continue;
        }
        auto Connection = std::make_unique<TConnection>();
        TConnection* Raw = Connection.get();
        Raw->Fd = Fd;
        Raw->Notifier = new QSocketNotifier(Fd, QSocketNotifier::Read, this);
        connect(Raw->Notifier, &QSocketNotifier::activated, this, [this, Raw] { Read(Raw); });
        Raw->Timer = new QTimer(this);
        Raw->Timer->setSingleShot(true);
        connect(Raw->Timer, &QTimer::timeout, this, [this, Raw] { Drop(Raw); });
        Raw->Timer->start(TimeoutMs);
        Waiting.push_back(std::move(Connection));
    }
}

void THandedFiles::Read(TConnection* Connection)
{
    using TState = Voltmere::THandoverReader::TState;
    char Buffer[4096];
    for (;;) {
        const ssize_t Got = read(Connection->Fd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (Got <= 0) {
            const bool Whole = Got == 0 && Connection->Reader.Finish() == TState::Done;
            const QString Path = Whole ? QFile::decodeName(QByteArray::fromStdString(Connection->Reader.Path()))
                                       : QString();
            Drop(Connection);
            if (Whole && OnFile)
                OnFile(Path);
            return;
        }
        if (Connection->Reader.Feed(std::string_view(Buffer, static_cast<std::size_t>(Got))) == TState::Malformed) {
            Drop(Connection);
            return;
        }
    }
}

void THandedFiles::Drop(TConnection* Connection)
{
    // Called from the connection's own notifier or timer: they go once
    // their signal has returned.
    Connection->Notifier->setEnabled(false);
    Connection->Notifier->deleteLater();
    Connection->Timer->stop();
    Connection->Timer->deleteLater();
    close(Connection->Fd);
    std::erase_if(Waiting, [Connection](const auto& Each) { return Each.get() == Connection; });
}
