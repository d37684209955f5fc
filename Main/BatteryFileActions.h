#pragma once
// The workbench kept in a battery file: New, Open, Save, Save As, Close and
// the recent files, from "&File" in the notebook's corner (Ctrl+N, Ctrl+O,
// Ctrl+S, Ctrl+Shift+S, Ctrl+W),
// which shows on the workbench pages only: the first page stays as it is.
// From a file to the pages and back:
//   the file is read (one byte past the largest battery at most) and the
//   core reads the document, refusing a damaged one with its reason; only
//   then are the pages filled (PagesOf, TWorkbench::SetTexts);
//   the document read is kept here, so what the pages do not show (name,
//   notes, a later version's members) is written back where it stood;
//   a save puts the pages' texts into it (TakePages), writes it whole or
//   not at all (SaveWholeFile, Platform/Gui/WholeFile.h), and never
//   replaces a file that holds no battery.
// The title names the file open and marks changes not saved: the pages'
// texts not the same as when it was opened or saved (the core's
// SamePages). The first page's calculator keeps nothing, so its fields never
// count. Without a file the window keeps its own title, and closing asks
// only when the workbench's pages hold input (the core's PagesHoldInput):
// Save then asks for a file's name. Failures end in the window's default
// error report.

#include <QObject>
#include <QString>
#include <QStringList>

#include "Common/Battery/BatteryFile.h"

class QAction;
class QMenu;
class QMimeData;
class QTabWidget;
class QToolButton;
class QWidget;
class TWorkbench;

class TBatteryFileActions : public QObject {
    Q_OBJECT

public:
    TBatteryFileActions(QWidget* Window, QTabWidget* Notebook, TWorkbench* Workbench);

    // The file open, absolute; empty when none is.
    QString FilePath() const { return Path; }
    // Changes not saved: with no file open, any input on the pages.
    bool IsModified() const { return Modified; }

    // Each reports its failure and says whether it was done. Open asks
    // nothing about changes not saved; OpenAsked does, first.
    bool Open(const QString& File);
    bool Save();
    bool SaveAs(const QString& File);
    // A file from outside the menu: a drop, the command line, a later start.
    void OpenAsked(const QString& File);
    // File > New and File > Close: a blank battery with no file, after
    // asking about changes not saved; false when the user kept them.
    bool StartBlank();
    // Whether the window may close: nothing unsaved (with no file, the
    // pages hold no input), or the user saved it or let it go.
    bool MayClose();

    // The one local file a drop on the window carries, or empty.
    static QString DroppedFile(const QMimeData& Data);
    // The same when its content is a battery's (the core's LooksLikeBattery):
    // a page that takes files of its own (logs, a day's log, a table) leaves
    // such a drop to the window, which opens it.
    static QString DroppedBattery(const QMimeData& Data);

private:
    bool AskToSave();
    void ChooseAndOpen();
    bool ChooseAndSave();
    void ShowDocument(Voltmere::TBatteryDocument Read, const QString& File);
    void Write(const QString& File);
    Voltmere::TBatteryPages Current();
    void Recheck();
    void ShowTitle();
    void FillRecentMenu();
    void TellNewerVersion(const QString& File);
    void OpenHanded();

    // The button, its menu's actions and the recent list, each named
    // (objectName) as its member is; the actions are the button's.
    struct TControls {
        QToolButton* FileButton;
        QAction* NewAction;
        QAction* CloseAction;
        QAction* OpenAction;
        QAction* SaveAction;
        QAction* SaveAsAction;
        QMenu* RecentMenu;
    } W{};
    QWidget* Window;
    QTabWidget* Notebook;
    TWorkbench* Workbench;
    QString OwnTitle;
    QString Path;
    Voltmere::TBatteryDocument Document;
    // The pages as last opened or saved.
    Voltmere::TBatteryPages Saved;
    // The law the load page took for a file that names one this version
    // does not know; while the page keeps to it, a save keeps the file's.
    Voltmere::TLawChoice LawAtOpen = Voltmere::TLawChoice::None;
    bool Modified = false;
    bool Filling = false;
    // The question about changes not saved is up; files handed over
    // meanwhile wait in Handed. HandedLetGo: the question was closing's,
    // answered by letting the pages go, so the first opens without another.
    bool Asking = false;
    QStringList Handed;
    bool HandedLetGo = false;
};
