// Start-up to the first shown window: the process starts, builds its window,
// shows it and ends as soon as the display has exposed it. Built twice: as
// the calculator's window (TMain, its notebook with every page) and, with
// VOLTMERE_MINIMAL, as a minimal Qt window with a few fields, the yardstick
// bench/startup.sh measures it against.

#include <QApplication>
#include <QEvent>
#include <QWindow>

#ifdef VOLTMERE_MINIMAL
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#else
#include "Main/Main.h"
#endif

namespace {

// Ends the program at the window's first expose: the moment it can be seen.
class TExposeQuit : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Expose && static_cast<QWindow*>(Watched)->isExposed())
            QCoreApplication::quit();
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
#ifdef VOLTMERE_MINIMAL
    QWidget Window;
    auto* Layout = new QFormLayout(&Window);
    for (const char* Caption : {"t1 :", "C1 :", "t2 :", "C2 :", "n :"})
        Layout->addRow(QString::fromLatin1(Caption), new QLineEdit);
    Layout->addRow(new QPushButton(QStringLiteral("Close")));
#else
    TMain Window;
#endif
    TExposeQuit Quit;
    Window.show();
    Window.windowHandle()->installEventFilter(&Quit);
    return Application.exec();
}
