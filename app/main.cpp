// The program's entry: the single-instance guard, the application object, the
// window; the event loop runs until the window closes.

#include <QApplication>
#include <QSocketNotifier>

#include "Main/Main.h"
#include "Platform/Gui/FailureReport.h"
#include "Platform/InstanceGuard.h"

int main(int argc, char* argv[])
{
    // Before anything shows: a second copy of the same file name, started by
    // the same user, ends here without a word.
    Voltmere::TInstanceGuard Guard(Voltmere::ExecutableFileName(argc > 0 ? argv[0] : nullptr));
    if (Guard.State() == Voltmere::TGuardState::AlreadyRunning)
        return 0;

    QApplication Application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Voltmere::ApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral(VOLTMERE_APP_ID));

    // Each later start leaves a connection on the guard while it asks who
    // holds the name; close them as they come.
    QSocketNotifier* Knocks = nullptr;
    if (Guard.State() == Voltmere::TGuardState::Held) {
        Knocks = new QSocketNotifier(Guard.Handle(), QSocketNotifier::Read, &Application);
        QObject::connect(Knocks, &QSocketNotifier::activated, &Application, [&Guard] { Guard.Drain(); });
    }

    TMain Main;
    if (Main.HaltRequested())
        return 0;
    Main.show();
    return Application.exec();
}
