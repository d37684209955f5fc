/*
 * Finds the user's guide on disk, shows it in a window of its own and hooks help into the main
 * window. THelp builds the actions and the menu once, then on request looks up the guide's folder,
 * asks the core which page suits the current tab and passes the joined path to the viewer. The
 * viewer is made on first use and then kept; its browser holds the current page and the history,
 * and links clicked there come back through Follow before anything loads. The File button and its
 * menu must exist before THelp is constructed, or the Help menu is attached nowhere.
 */
#include "Main/Help.h"
#include "Main/Pages/PageSupport.h"

#include "Common/Pages/FieldHelp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {

QString ToQString(const std::string& Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

} // namespace

QString GuideFolder()
{
    // Installed, the guide lies at the same place under the prefix as the
    // package puts it; the program's folder is the prefix's bin/.
    const QStringList Places = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VOLTMERE_GUIDE_FROM_PROGRAM)),
        QStringLiteral(VOLTMERE_SOURCE_GUIDE),
    };
    // The first folder that holds index.md wins, so an installed guide comes before the source's.
    // cleanPath then folds away any ".." steps in the result.
    for (const QString& Place : Places)
        if (QFileInfo::exists(QDir(Place).filePath(QStringLiteral("index.md"))))
            return QDir::cleanPath(Place);
    // Callers test for this empty string before they join a page name to it.
    return {};
}

void AddFieldTips(QWidget* Page)
{
    // The search goes through all nested children. The name test also passes over line edits that
    // Qt builds inside other widgets, such as a spin box's.
    for (QLineEdit* Field : Page->findChildren<QLineEdit*>()) {
        if (!Field->objectName().startsWith(QLatin1String("Edit")))
            continue;
        const QString Tip = ToQString(Voltmere::WorkbenchFieldTip(Field->objectName().toStdString()));
        if (Tip.isEmpty())
            continue;
        SetFieldHelp(Field, Tip);
        Field->setWhatsThis(Tip);
    }
}

// Qt::Window makes this a separate window although it has a parent, which still owns and deletes
// it.
THelpViewer::THelpViewer(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Voltmere — User's guide"));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("HelpBrowser"));
    Browser->setAccessibleName(tr("User's guide"));
    // Links are followed here, so that one out of the guide is never
    // fetched nor handed to another program.
    Browser->setOpenLinks(false);
    Browser->setOpenExternalLinks(false);
    connect(Browser, &QTextBrowser::anchorClicked, this, &THelpViewer::Follow);

    auto* Back = new QPushButton(tr("&Back"), this);
    Back->setObjectName(QStringLiteral("HelpBack"));
    auto* Forward = new QPushButton(tr("&Forward"), this);
    Forward->setObjectName(QStringLiteral("HelpForward"));
    auto* Contents = new QPushButton(tr("&Contents"), this);
    Contents->setObjectName(QStringLiteral("HelpContents"));
    // Both start disabled because there is no history yet; the browser's availability signals
    // below switch them from then on.
    Back->setEnabled(false);
    Forward->setEnabled(false);
    connect(Back, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(Forward, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, Back, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, Forward, &QPushButton::setEnabled);
    connect(Contents, &QPushButton::clicked, this, [this] {
        const QString Folder = GuideFolder();
        if (!Folder.isEmpty())
            ShowFile(QDir(Folder).filePath(QStringLiteral("index.md")));
    });
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("HelpStatus"));
    Status->setWordWrap(true);
    // Selectable, so that the address of a link not opened can be copied from the message.
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(Back);
    Buttons->addWidget(Forward);
    Buttons->addWidget(Contents);
    Buttons->addStretch();
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Buttons);
    Layout->addWidget(Browser, 1);
    Layout->addWidget(Status);
    // Wide enough for the screenshots the guide shows at their size.
    resize(860, 680);
}

void THelpViewer::ShowFile(const QString& File)
{
    Status->clear();
    Browser->setSource(QUrl::fromLocalFile(File));
    // show() alone would not bring forward a viewer that is already open behind another window,
    // hence the two calls after it.
    show();
    raise();
    activateWindow();
}

QString THelpViewer::ShownFile() const
{
    return Browser->source().toLocalFile();
}

// A relative link is resolved against the page in view: from /guide/index.md, "tests.md#log"
// becomes /guide/tests.md#log, while a web address stays as it is and fails the local test. The
// existence check uses the path without "#log", but setSource receives the whole URL. Both
// refusals return before setSource, so the page and its history stay unchanged.
void THelpViewer::Follow(const QUrl& Link)
{
    const QUrl Target = Browser->source().resolved(Link);
    if (!Target.isLocalFile()) {
        Status->setText(tr("The guide works offline: %1 is not opened here.").arg(Link.toString()));
        return;
    }
    if (!QFileInfo::exists(Target.toLocalFile())) {
        Status->setText(tr("Not in the guide as installed: %1").arg(Target.toLocalFile()));
        return;
    }
    Status->clear();
    Browser->setSource(Target);
}

THelp::THelp(QWidget* TheWindow, QTabWidget* TheNotebook)
    : QObject(TheWindow), Window(TheWindow), Notebook(TheNotebook)
{
    auto* Guide = new QAction(tr("User's &guide"), this);
    Guide->setObjectName(QStringLiteral("GuideAction"));
    Guide->setShortcut(QKeySequence::HelpContents);
    Guide->setShortcutContext(Qt::WindowShortcut);
    connect(Guide, &QAction::triggered, this, &THelp::ShowGuide);
    QAction* WhatsThis = QWhatsThis::createAction(this);
    WhatsThis->setObjectName(QStringLiteral("WhatsThisAction"));
    auto* About = new QAction(tr("&About Voltmere"), this);
    About->setObjectName(QStringLiteral("AboutAction"));
    connect(About, &QAction::triggered, this, &THelp::ShowAbout);
    // The keys belong to the window, so F1 opens the guide from the first
    // page too, where no button shows.
    Window->addAction(Guide);
    Window->addAction(WhatsThis);

    auto* Menu = new QMenu(tr("&Help"), Window);
    Menu->setObjectName(QStringLiteral("HelpMenu"));
    Menu->addAction(Guide);
    Menu->addAction(WhatsThis);
    Menu->addSeparator();
    Menu->addAction(About);
    // The window has no menu bar: its menu is File's, so Help ends it, and
    // shows wherever File does. F1 opens the guide from anywhere.
    if (auto* File = Window->findChild<QToolButton*>(QStringLiteral("FileButton")); File && File->menu()) {
        File->menu()->addSeparator();
        File->menu()->addMenu(Menu);
    }
}

// Closing the viewer only hides it, as it is not set to delete itself on close, so the kept
// pointer stays valid and the next call reuses the same window and history.
THelpViewer* THelp::Viewer()
{
    if (TheViewer == nullptr)
        TheViewer = new THelpViewer(Window);
    return TheViewer;
}

void THelp::ShowGuide()
{
    const QString Folder = GuideFolder();
    if (Folder.isEmpty()) {
        QMessageBox::information(Window, tr("Voltmere"),
                                 tr("The user's guide is not installed with this copy of Voltmere."));
        return;
    }
    // The page name is a view, which need not end in a null, so its length goes along in the
    // conversion.
    const std::string_view Page = Voltmere::GuidePageOf(Notebook->currentIndex());
    Viewer()->ShowFile(QDir(Folder).filePath(QString::fromUtf8(Page.data(), static_cast<qsizetype>(Page.size()))));
}

void THelp::ShowAbout()
{
    QMessageBox::about(
        Window, tr("About Voltmere"),
        tr("<p><b>Voltmere %1</b></p>"
           "<p>Peukert's exponent of a battery from its ratings, tests, datasheet or logs, and what it means "
           "for a load, a day's load and the bank to buy.</p>"
           "<p>The sources are under the MIT licence. The window links Qt Charts, licensed under the GPL "
           "version 3, so this program as built is distributed under the GPL version 3.</p>")
            .arg(QStringLiteral(VOLTMERE_VERSION)));
}
