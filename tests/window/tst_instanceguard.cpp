// The single-instance guard with real processes of the built program: one
// copy per executable file name and user, freed by the kernel however the
// holder ends.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Platform/InstanceGuard.h"

namespace {

// True while some process holds the guard of FileName for this user.
bool Held(const QString& FileName)
{
    const std::string Name = Voltmere::InstanceSocketName(FileName.toStdString(), getuid());
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
    const int Probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool Connected = connect(Probe, reinterpret_cast<const sockaddr*>(&Address),
                                   socklen_t(offsetof(sockaddr_un, sun_path) + 1 + Name.size()))
                           == 0;
    close(Probe);
    return Connected;
}

} // namespace

class TstInstanceGuard : public QObject {
    Q_OBJECT

    QTemporaryDir Folder;
    // Unique per run, so a copy of the program a developer has open elsewhere
    // does not count as the first instance.
    QString BaseName = QStringLiteral("voltmere-guard-test-%1").arg(QCoreApplication::applicationPid());
    std::vector<std::unique_ptr<QProcess>> Started;

    // The program under FileName in Subfolder (a link, so the file name is
    // all that differs).
    QString Place(const QString& FileName, const QString& Subfolder = QString())
    {
        const QString Dir = Folder.filePath(Subfolder);
        QDir().mkpath(Dir);
        const QString Path = QDir(Dir).filePath(FileName);
        if (!QFile::exists(Path))
            QFile::link(QStringLiteral(VOLTMERE_BINARY), Path);
        return Path;
    }
    QProcess& Start(const QString& Path)
    {
        auto Process = std::make_unique<QProcess>();
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Process->setProcessEnvironment(Environment);
        Process->start(Path, {});
        Started.push_back(std::move(Process));
        return *Started.back();
    }
    // Starts the first copy and waits until it holds its name.
    QProcess& StartFirst(const QString& FileName)
    {
        QProcess& First = Start(Place(FileName));
        [&] {
            QVERIFY(First.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(Held(FileName), 10000);
        }();
        return First;
    }

private slots:
    void initTestCase() { QVERIFY(Folder.isValid()); }
    void cleanup()
    {
        for (auto& Process : Started) {
            Process->kill();
            Process->waitForFinished();
        }
        Started.clear();
    }

    void secondStartEndsAtOnceAndSilently_data()
    {
        QTest::addColumn<QString>("Subfolder");
        QTest::newRow("same file") << "";
        QTest::newRow("same file name in another folder") << "elsewhere";
    }
    void secondStartEndsAtOnceAndSilently()
    {
        QFETCH(QString, Subfolder);
        QProcess& First = StartFirst(BaseName);
        QProcess& Second = Start(Place(BaseName, Subfolder));
        QVERIFY(Second.waitForFinished(10000));
        QCOMPARE(Second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Second.exitCode(), 0);
        QCOMPARE(Second.readAllStandardOutput(), QByteArray());
        QCOMPARE(Second.readAllStandardError(), QByteArray());
        QCOMPARE(First.state(), QProcess::Running);
        QVERIFY(Held(BaseName));
    }

    void killedHolderFreesTheName()
    {
        QProcess& First = StartFirst(BaseName);
        First.kill(); // SIGKILL: no clean-up of its own runs
        QVERIFY(First.waitForFinished());
        QVERIFY(!Held(BaseName));
        QProcess& Next = Start(Place(BaseName));
        QTRY_VERIFY_WITH_TIMEOUT(Held(BaseName), 10000);
        QCOMPARE(Next.state(), QProcess::Running);
    }

    void anotherFileNameRunsBeside_data()
    {
        QTest::addColumn<QString>("Other");
        QTest::newRow("another file name") << BaseName + QStringLiteral("-copy");
        QTest::newRow("differs only in letter case") << BaseName.toUpper();
    }
    void anotherFileNameRunsBeside()
    {
        QFETCH(QString, Other);
        QProcess& First = StartFirst(BaseName);
        QProcess& Second = Start(Place(Other));
        QTRY_VERIFY_WITH_TIMEOUT(Held(Other), 10000);
        QCOMPARE(Second.state(), QProcess::Running);
        QCOMPARE(First.state(), QProcess::Running);
    }

    void laterStartsAreClearedFromTheQueue()
    {
        // Each later start knocks on the holder's socket to learn who holds
        // it; Drain clears the knocks, so they never fill the queue.
        Voltmere::TInstanceGuard Guard(BaseName.toStdString() + "-knocks");
        QCOMPARE(Guard.State(), Voltmere::TGuardState::Held);
        for (int I = 0; I < 5; ++I)
            QCOMPARE(Voltmere::TInstanceGuard(BaseName.toStdString() + "-knocks").State(),
                     Voltmere::TGuardState::AlreadyRunning);
        Guard.Drain();
        QCOMPARE(accept4(Guard.Handle(), nullptr, nullptr, SOCK_CLOEXEC), -1);
        QVERIFY(errno == EAGAIN || errno == EWOULDBLOCK);
    }

    void anotherUsersNameNeitherStopsNorIsStopped()
    {
        if (getuid() != 0)
            QSKIP("needs root, to hold a name as another user");
        // A process of another user squats on this user's name.
        const std::string FileName = BaseName.toStdString() + "-squatted";
        const std::string Name = Voltmere::InstanceSocketName(FileName, getuid());
        int Ready[2];
        int Release[2];
        QVERIFY(pipe(Ready) == 0 && pipe(Release) == 0);
        const pid_t Child = fork();
        QVERIFY(Child >= 0);
        if (Child == 0) {
            char Byte = 0;
            sockaddr_un Address{};
            Address.sun_family = AF_UNIX;
            std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
            const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
            const bool Bound = setgid(65534) == 0 && setuid(65534) == 0
                               && bind(Socket, reinterpret_cast<const sockaddr*>(&Address),
                                       socklen_t(offsetof(sockaddr_un, sun_path) + 1 + Name.size()))
                                      == 0
                               && listen(Socket, 4) == 0;
            Byte = Bound ? 1 : 0;
            (void)!write(Ready[1], &Byte, 1);
            (void)!read(Release[0], &Byte, 1);
            _exit(0);
        }
        char Bound = 0;
        QCOMPARE(read(Ready[0], &Bound, 1), ssize_t(1));
        const Voltmere::TGuardState State = Voltmere::TInstanceGuard(FileName).State();
        (void)!write(Release[1], &Bound, 1);
        waitpid(Child, nullptr, 0);
        QVERIFY(Bound == 1);
        QCOMPARE(State, Voltmere::TGuardState::Unguarded);
    }

    void namesAreWithinASocketAddress_data()
    {
        QTest::addColumn<QString>("FileName");
        QTest::addColumn<bool>("Verbatim");
        QTest::newRow("a usual name is kept as it is") << "voltmere" << true;
        QTest::newRow("a long name is hashed") << QString(255, QLatin1Char('v')) << false;
    }
    void namesAreWithinASocketAddress()
    {
        QFETCH(QString, FileName);
        QFETCH(bool, Verbatim);
        const std::string Name = Voltmere::InstanceSocketName(FileName.toStdString(), 1000);
        QVERIFY(Name.size() + 1 <= sizeof(sockaddr_un::sun_path));
        QCOMPARE(QString::fromStdString(Name).endsWith(QLatin1Char('/') + FileName), Verbatim);
        QVERIFY(QString::fromStdString(Name).contains(QStringLiteral("/1000/")));
        // Another user's name is another name.
        QVERIFY(Name != Voltmere::InstanceSocketName(FileName.toStdString(), 1001));
    }

    void guardInOneProcess()
    {
        const std::string Name = BaseName.toStdString() + "-inproc";
        auto First = std::make_unique<Voltmere::TInstanceGuard>(Name);
        QCOMPARE(First->State(), Voltmere::TGuardState::Held);
        QCOMPARE(Voltmere::TInstanceGuard(Name).State(), Voltmere::TGuardState::AlreadyRunning);
        First.reset();
        QCOMPARE(Voltmere::TInstanceGuard(Name).State(), Voltmere::TGuardState::Held);
    }

    void executableFileName_data()
    {
        QTest::addColumn<QString>("Argv0");
        QTest::addColumn<QString>("FileName");
        QTest::newRow("path") << "/usr/bin/voltmere" << "voltmere";
        QTest::newRow("bare name") << "Voltmere" << "Voltmere";
        QTest::newRow("relative path") << "./build/app/voltmere" << "voltmere";
    }
    void executableFileName()
    {
        QFETCH(QString, Argv0);
        QFETCH(QString, FileName);
        QCOMPARE(QString::fromStdString(Voltmere::ExecutableFileName(Argv0.toUtf8().constData())), FileName);
        QVERIFY(!Voltmere::ExecutableFileName("").empty());
    }
};

QTEST_GUILESS_MAIN(TstInstanceGuard)
#include "tst_instanceguard.moc"
