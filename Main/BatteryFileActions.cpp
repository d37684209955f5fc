#include "Main/BatteryFileActions.h"
#include "Main/ColourChoice.h"
#include "Common/Battery/BatteryLaw.h"
#include "Main/FieldText.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Workbench.h"
#include "Main/RecentFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cstring>
#include <utility>
#include <string>

#include "Platform/Gui/FailureReport.h"
#include "Platform/Gui/WholeFile.h"

using Voltmere::Guarded;
using Voltmere::TFailure;

namespace {

// The texts of the helpers here, in the file actions' context for translators.
class TTexts {
    Q_DECLARE_TR_FUNCTIONS(TBatteryFileActions)
};

QString Suffix()
{
    return ToQString(Voltmere::BatteryExtension.substr(1));
}

QString Filter()
{
    return TTexts::tr("Battery files (*.%1)").arg(Suffix());
}

[[noreturn]] void Fail(const QString& What, const QString& File, const std::string& Why)
{
    throw TFailure(What.toStdString() + " " + File.toStdString() + ": " + Why);
}

// The file's text, or one byte more than a battery may hold: enough for
// the core to refuse it, however large the file.
std::string ReadBounded(const QString& What, const QString& File)
{
    QFile In(File);
    if (!In.open(QIODevice::ReadOnly))
        Fail(What, File, In.errorString().toStdString());
    const QByteArray Bytes = In.read(static_cast<qint64>(Voltmere::MaxBatteryFileBytes) + 1);
    if (In.error() != QFileDevice::NoError)
        Fail(What, File, In.errorString().toStdString());
    return Bytes.toStdString();
}

// A file a save may replace: none, or a battery. Anything else would be
// lost, and is left alone.
void CheckReplaceable(const QString& File)
{
    const QFileInfo Info(File);
    if (!Info.exists())
        return;
    if (Info.isDir())
        Fail(TTexts::tr("Could not save"), File, std::strerror(EISDIR));
    if (!Info.isFile())
        Fail(TTexts::tr("Could not save"), File, TTexts::tr("not a regular file").toStdString());
    const std::string Text = ReadBounded(TTexts::tr("Could not save"), File);
    try {
        Voltmere::ReadBatteryDocument(Text);
    } catch (const TFailure& Failure) {
        const QString Why = TTexts::tr("it holds no battery, and would be lost (%1)");
        Fail(TTexts::tr("Could not save"), File, Why.arg(QString::fromStdString(Failure.what())).toStdString());
    }
}

// A file's name as a menu shows it: a "&" is no mnemonic.
QString MenuText(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TBatteryFileActions::TBatteryFileActions(QWidget* TheWindow, QTabWidget* TheNotebook, TWorkbench* TheWorkbench)
    : QObject(TheWindow), Window(TheWindow), Notebook(TheNotebook), Workbench(TheWorkbench),
      OwnTitle(TheWindow->windowTitle())
{
    W.NewAction = new QAction(tr("&New"), this);
    W.CloseAction = new QAction(tr("&Close"), this);
    W.NewAction->setObjectName(QStringLiteral("NewAction"));
    W.CloseAction->setObjectName(QStringLiteral("CloseAction"));
    W.NewAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    W.CloseAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    connect(W.NewAction, &QAction::triggered, this, [this] { StartBlank(); });
    connect(W.CloseAction, &QAction::triggered, this, [this] { StartBlank(); });
    W.OpenAction = new QAction(tr("&Open…"), this);
    W.SaveAction = new QAction(tr("&Save"), this);
    W.SaveAsAction = new QAction(tr("Save &As…"), this);
    W.OpenAction->setObjectName(QStringLiteral("OpenAction"));
    W.SaveAction->setObjectName(QStringLiteral("SaveAction"));
    W.SaveAsAction->setObjectName(QStringLiteral("SaveAsAction"));
    // Spelled out rather than the desktop's standard keys, which a theme
    // may leave empty (Save As has none on some).
    W.OpenAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    W.SaveAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    W.SaveAsAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    connect(W.OpenAction, &QAction::triggered, this, &TBatteryFileActions::ChooseAndOpen);
    connect(W.SaveAction, &QAction::triggered, this, [this] { Save(); });
    connect(W.SaveAsAction, &QAction::triggered, this, [this] { ChooseAndSave(); });

    auto* Menu = new QMenu(Window);
    Menu->setObjectName(QStringLiteral("FileMenu"));
    Menu->addAction(W.NewAction);
    Menu->addAction(W.OpenAction);
    W.RecentMenu = Menu->addMenu(tr("Open &Recent"));
    W.RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    W.RecentMenu->setToolTipsVisible(true);
    Menu->addSeparator();
    Menu->addAction(W.SaveAction);
    Menu->addAction(W.SaveAsAction);
    Menu->addSeparator();
    Menu->addMenu(MakeViewMenu(Window));
    Menu->addSeparator();
    Menu->addAction(W.CloseAction);
    connect(Menu, &QMenu::aboutToShow, this, &TBatteryFileActions::FillRecentMenu);
    // Close closes the file open; without one there is nothing to close.
    connect(Menu, &QMenu::aboutToShow, this, [this] { W.CloseAction->setEnabled(!Path.isEmpty()); });

    W.FileButton = new QToolButton(Notebook);
    W.FileButton->setObjectName(QStringLiteral("FileButton"));
    W.FileButton->setText(tr("&File"));
    W.FileButton->setAccessibleName(tr("File: open, save or reopen a battery"));
    W.FileButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    W.FileButton->setAutoRaise(true);
    W.FileButton->setPopupMode(QToolButton::InstantPopup);
    W.FileButton->setMenu(Menu);
    // The keys are the button's: they work where it shows, on the
    // workbench pages.
    W.FileButton->addActions({W.NewAction, W.OpenAction, W.SaveAction, W.SaveAsAction, W.CloseAction});
    // In the corner of the row of tabs on the workbench pages only: on the
    // first page the row keeps its whole width for the tabs.
    const auto ShowOnWorkbench = [this](int Index) {
        Notebook->setCornerWidget(Index > 0 ? W.FileButton : nullptr, Qt::TopRightCorner);
        W.FileButton->setVisible(Index > 0);
    };
    connect(Notebook, &QTabWidget::currentChanged, this, ShowOnWorkbench);
    ShowOnWorkbench(Notebook->currentIndex());

    connect(Workbench, &TWorkbench::TextsChanged, this, &TBatteryFileActions::Recheck);
}

QString TBatteryFileActions::DroppedFile(const QMimeData& Data)
{
    const QList<QUrl> Urls = Data.urls();
    return Urls.size() == 1 && Urls.front().isLocalFile() ? Urls.front().toLocalFile() : QString();
}

QString TBatteryFileActions::DroppedBattery(const QMimeData& Data)
{
    const QString File = DroppedFile(Data);
    if (File.isEmpty())
        return {};
    QFile In(File);
    if (!In.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Head = In.read(static_cast<qint64>(Voltmere::BatteryHeadBytes));
    return Voltmere::LooksLikeBattery(std::string_view(Head.constData(), static_cast<std::size_t>(Head.size())))
               ? File
               : QString();
}

bool TBatteryFileActions::Open(const QString& File)
{
    bool Opened = false;
    bool Newer = false;
    Guarded(Window, [&] {
        const std::string Text = ReadBounded(TTexts::tr("Could not open"), File);
        Voltmere::TBatteryDocument Read;
        try {
            Read = Voltmere::ReadBatteryDocument(Text);
        } catch (const TFailure& Failure) {
            Fail(TTexts::tr("Could not open"), File, Failure.what());
        }
        Newer = Read.Version > Voltmere::BatteryVersion;
        ShowDocument(std::move(Read), File);
        Opened = true;
    });
    // A listed file that no longer opens is taken off the list.
    if (!Opened)
        RemoveRecentFile(QFileInfo(File).absoluteFilePath());
    if (Newer)
        TellNewerVersion(File);
    return Opened;
}

void TBatteryFileActions::TellNewerVersion(const QString& File)
{
    QMessageBox Box(QMessageBox::Information, QString::fromLatin1(Voltmere::ApplicationTitle),
                    tr("%1 was written by a newer version of Voltmere.").arg(QFileInfo(File).fileName()),
                    QMessageBox::Ok, Window);
    Box.setObjectName(QStringLiteral("NewerVersion"));
    Box.setTextFormat(Qt::PlainText);
    Box.setInformativeText(tr("The pages show what this version knows of it. A save keeps what it does not know "
                              "where it stood, but what that newer version worked out from the pages may no "
                              "longer agree with them."));
    Box.exec();
}

bool TBatteryFileActions::StartBlank()
{
    if (!AskToSave())
        return false;
    Filling = true;
    Workbench->SetTexts(Voltmere::TBatteryPages{});
    Filling = false;
    Document = Voltmere::TBatteryDocument{};
    LawAtOpen = Workbench->Texts().Law;
    Path.clear();
    Saved = Current();
    Modified = false;
    ShowTitle();
    return true;
}

void TBatteryFileActions::ShowDocument(Voltmere::TBatteryDocument Read, const QString& File)
{
    Filling = true;
    // The logs' paths as the pages hold them: absolute, from the file's folder.
    Voltmere::TBatteryPages Pages = Voltmere::PagesOf(Read);
    Voltmere::OpenPaths(Pages, QFileInfo(File).absolutePath().toStdString());
    Workbench->SetTexts(Pages);
    Filling = false;
    Document = std::move(Read);
    LawAtOpen = Workbench->Texts().Law;
    Path = QFileInfo(File).absoluteFilePath();
    Saved = Current();
    Modified = false;
    ShowTitle();
    AddRecentFile(Path);
    // Opened over the first page, the battery shows on its law's page.
    if (Notebook->currentIndex() == 0)
        Workbench->ShowPageOf(Saved.Law);
}

bool TBatteryFileActions::Save()
{
    return Path.isEmpty() ? ChooseAndSave() : SaveAs(Path);
}

bool TBatteryFileActions::SaveAs(const QString& File)
{
    bool Written = false;
    Guarded(Window, [&] {
        Write(File);
        Written = true;
    });
    return Written;
}

void TBatteryFileActions::Write(const QString& File)
{
    CheckReplaceable(File);
    const Voltmere::TBatteryPages Pages = Current();
    Voltmere::TBatteryDocument Out = Document;
    // A log in the file's folder or below is kept by its path from there,
    // so the folder can move with its logs.
    Voltmere::TBatteryPages Kept = Pages;
    Voltmere::KeepPaths(Kept, QFileInfo(File).absolutePath().toStdString());
    Voltmere::TakePages(Out, Kept);
    Voltmere::KeepModels(Out);
    std::string Text;
    try {
        Text = Voltmere::WriteBatteryDocument(Out);
    } catch (const TFailure& Failure) {
        Fail(TTexts::tr("Could not save"), File, Failure.what());
    }
    // Written beside the old file and renamed over it: a failed save never
    // leaves half a battery in its place.
    const QByteArray Bytes(Text.data(), static_cast<qsizetype>(Text.size()));
    if (const QString Why = Voltmere::SaveWholeFile(File, Bytes); !Why.isEmpty())
        Fail(TTexts::tr("Could not save"), File, Why.toStdString());
    Document = std::move(Out);
    Path = QFileInfo(File).absoluteFilePath();
    Saved = Pages;
    Modified = false;
    ShowTitle();
    AddRecentFile(Path);
}

void TBatteryFileActions::OpenAsked(const QString& File)
{
    // One question at a time: a file handed over while one is up waits for
    // its answer, and is then asked about as itself.
    if (Asking) {
        Handed << File;
        return;
    }
    if (AskToSave())
        Open(File);
}

bool TBatteryFileActions::MayClose()
{
    // Closed again while the question is up (the window manager's close):
    // the question's answer decides.
    if (Asking)
        return false;
    const bool LetGo = AskToSave();
    if (Handed.isEmpty())
        return LetGo;
    // A file came while the question was up: the window stays to open it,
    // the pages let go (saved or discarded) as answered.
    HandedLetGo = LetGo;
    return false;
}

void TBatteryFileActions::OpenHanded()
{
    if (Handed.isEmpty() || Asking)
        return;
    const QString File = Handed.takeFirst();
    if (std::exchange(HandedLetGo, false))
        Open(File);
    else
        OpenAsked(File);
    if (!Handed.isEmpty())
        QTimer::singleShot(0, this, &TBatteryFileActions::OpenHanded);
}

// True when the caller may go on: nothing unsaved, saved now, or let go.
bool TBatteryFileActions::AskToSave()
{
    // Asked afresh: a page may have changed without saying so yet (a log
    // just read, a field being typed into).
    Recheck();
    if (!Modified)
        return true;
    // Files handed over while the question (or a save's dialog) is up are
    // opened once it is answered.
    Asking = true;
    const auto Answered = qScopeGuard([this] {
        Asking = false;
        if (!Handed.isEmpty())
            QTimer::singleShot(0, this, &TBatteryFileActions::OpenHanded);
    });
    const bool Named = !Path.isEmpty();
    QMessageBox Box(QMessageBox::Warning, QString::fromLatin1(Voltmere::ApplicationTitle),
                    Named ? tr("Save the changes to %1?").arg(QFileInfo(Path).fileName())
                          : tr("Save the workbench's pages as a battery?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Window);
    Box.setObjectName(QStringLiteral("SaveChanges"));
    Box.setTextFormat(Qt::PlainText);
    Box.setInformativeText(Named ? tr("Your changes to the battery are lost if you do not save them.")
                                 : tr("What you entered on the workbench's pages (tests, datasheet, load, logs, "
                                      "day's load) is lost if you do not save it."));
    Box.setDefaultButton(QMessageBox::Save);
    Box.setEscapeButton(QMessageBox::Cancel);
    switch (Box.exec()) {
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void TBatteryFileActions::ChooseAndOpen()
{
    if (!AskToSave())
        return;
    KeepFileDialogsFromWriting();
    const QString File = QFileDialog::getOpenFileName(Window, tr("Open battery"), QFileInfo(Path).path(),
                                                      Filter() + tr(";;All files (*)"));
    if (!File.isEmpty())
        Open(File);
}

bool TBatteryFileActions::ChooseAndSave()
{
    KeepFileDialogsFromWriting();
    QFileDialog Dialog(Window, tr("Save battery as"), Path, Filter());
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without it gets the suffix, and is asked about if a
    // file of that name is there.
    Dialog.setDefaultSuffix(Suffix());
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    return SaveAs(Dialog.selectedFiles().front());
}

// The pages' texts with what no page shows, as a save would write them.
Voltmere::TBatteryPages TBatteryFileActions::Current()
{
    Voltmere::TBatteryPages Pages = Workbench->Texts();
    Pages.Name = Document.Name;
    Pages.Notes = Document.Notes;
    Pages.NominalVolts = Document.NominalVolts;
    Pages.Chemistry = Document.Chemistry;
    if (Voltmere::LawChoiceOf(Document.Law) == Voltmere::TLawChoice::Other && Pages.Law == LawAtOpen)
        Pages.Law = Voltmere::TLawChoice::Other;
    return Pages;
}

// With a file open, the pages as opened or saved; with none, any input at
// all is what closing would lose (the core's PagesUnsaved).
void TBatteryFileActions::Recheck()
{
    if (Filling)
        return;
    const Voltmere::TBatteryPages Pages = Current();
    // A log the file kept by its path alone gets its results once read.
    if (!Path.isEmpty())
        Voltmere::TakeReadResults(Saved, Pages);
    const bool Now = Voltmere::PagesUnsaved(Pages, Path.isEmpty() ? nullptr : &Saved);
    if (Now == Modified)
        return;
    Modified = Now;
    // Without a file the title is the first page's own, with no mark.
    if (!Path.isEmpty())
        Window->setWindowModified(Modified);
}

void TBatteryFileActions::ShowTitle()
{
    if (Path.isEmpty()) {
        Window->setWindowFilePath(QString());
        Window->setWindowTitle(OwnTitle);
        return;
    }
    // "[*]" in the title marks changes not saved; one in the file's name is
    // written twice to stand for itself.
    QString Name = QFileInfo(Path).fileName();
    Name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    Window->setWindowTitle(Name + QStringLiteral("[*] — ") + QString::fromLatin1(Voltmere::ApplicationTitle));
    Window->setWindowFilePath(Path);
    Window->setWindowModified(Modified);
}

void TBatteryFileActions::FillRecentMenu()
{
    W.RecentMenu->clear();
    const QStringList Files = RecentFiles();
    QStringList Names;
    for (const QString& File : Files)
        Names << QFileInfo(File).fileName();
    for (qsizetype I = 0; I < Files.size(); ++I) {
        // Two files of one name are told apart by their folders.
        const QString Shown = Names.count(Names[I]) > 1 ? Files[I] : Names[I];
        QAction* Entry = W.RecentMenu->addAction(QStringLiteral("&%1 %2").arg(I + 1).arg(MenuText(Shown)));
        Entry->setToolTip(Files[I]);
        const QString File = Files[I];
        connect(Entry, &QAction::triggered, this, [this, File] { OpenAsked(File); });
    }
    W.RecentMenu->setEnabled(!Files.isEmpty());
}
