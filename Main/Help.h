#pragma once
// Help in the window: F1 opens the user's guide at the page in view, in a
// viewer of the program's own (Markdown shown by QTextBrowser, links between
// the guide's pages followed, pictures shown, nothing fetched from a
// network); a Help menu, at the end of File's, with the guide, What's This
// and About; and each workbench field's tooltip and What's This text, from
// the core's FieldHelp.

#include <QObject>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QTabWidget;
class QTextBrowser;
class QToolButton;

// The folder that holds the user's guide (its index.md): installed under the
// program's prefix (share/voltmere/docs/guide beside bin/), else, for a
// program run from its build tree, the source's docs/guide. Empty when
// neither holds it.
QString GuideFolder();

// Gives each input field of a workbench page (named Edit…) the core's help
// for it, as its tooltip and What's This; a field's problem, while it has
// one, stands in the tooltip before the help (MarkField).
void AddFieldTips(QWidget* Page);

// The guide's window: one page of the guide at a time, with Back, Forward
// and Contents. A link to another page of the guide opens it here; a link
// out of the guide (a web address) is not followed, and said.
class THelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit THelpViewer(QWidget* Parent);
    // Shows File, a page of the guide (absolute path), and raises the window.
    void ShowFile(const QString& File);
    // The page shown, absolute; empty before any.
    QString ShownFile() const;

private:
    void Follow(const QUrl& Link);

    QTextBrowser* Browser = nullptr;
    QLabel* Status = nullptr;
};

class THelp : public QObject {
    Q_OBJECT

public:
    // The keys (F1, Shift+F1) are Window's, so they work on every page,
    // the first one too; the Help menu ends the menu of Window's File
    // button.
    THelp(QWidget* Window, QTabWidget* Notebook);

    // The guide at the section for the page in view.
    void ShowGuide();
    void ShowAbout();

private:
    THelpViewer* Viewer();

    QWidget* Window;
    QTabWidget* Notebook;
    THelpViewer* TheViewer = nullptr;
};
