#include "Main/Pages/Workbench.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/LoadPage.h"
#include "Main/Pages/ProfilePage.h"
#include "Main/Pages/TestsPage.h"

#include <QApplication>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TLazyPage::TLazyPage(std::function<QWidget*()> BuildContent, QWidget* Parent)
    : QWidget(Parent), Build(std::move(BuildContent))
{
    // The page wears the window's face colour, as the first page does.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* TLazyPage::Content()
{
    if (Built == nullptr) {
        auto* Scroll = new QScrollArea(this);
        Scroll->setFrameShape(QFrame::NoFrame);
        Scroll->setWidgetResizable(true);
        Scroll->setFocusPolicy(Qt::NoFocus);
        Built = Build();
        Scroll->setWidget(Built);
        layout()->addWidget(Scroll);
        // Shown now rather than when the layout gets round to it, so the
        // first field can take the focus in the show event below.
        Scroll->show();
    }
    return Built;
}

void TLazyPage::showEvent(QShowEvent* Event)
{
    Content();
    QWidget::showEvent(Event);
    // A page chosen by its mnemonic or Ctrl+Tab leaves the focus on the page
    // just hidden; it goes to this page's first field instead, where typing
    // is meant to land.
    QWidget* Focus = QApplication::focusWidget();
    if (Focus == nullptr || !isAncestorOf(Focus)) {
        if (auto* Tabs = qobject_cast<QTabWidget*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
            Tabs == nullptr || Focus != Tabs->tabBar())
            Built->setFocus(Qt::TabFocusReason);
    }
}

TWorkbench::TWorkbench(QTabWidget* Notebook) : QObject(Notebook)
{
    TestsTab = new TLazyPage([this] {
        auto* Page = new TTestsPage;
        connect(Page, &TTestsPage::ExponentFound, this, &TWorkbench::ExponentFound);
        return Page;
    });
    DatasheetTab = new TLazyPage([this] {
        auto* Page = new TDatasheetPage;
        connect(Page, &TDatasheetPage::ExponentFound, this, &TWorkbench::ExponentFound);
        return Page;
    });
    LoadTab = new TLazyPage([this] {
        auto* Page = new TLoadPage;
        if (!LastN.isEmpty())
            Page->TakeExponent(LastN, LastSource);
        return Page;
    });
    Notebook->addTab(TestsTab, QStringLiteral("With discharge &tests"));
    Notebook->addTab(DatasheetTab, QStringLiteral("From a &datasheet"));
    Notebook->addTab(LoadTab, QStringLiteral("At a &load"));
    ProfileTab = new TLazyPage([this] {
        auto* Page = new TProfilePage;
        if (!LastN.isEmpty())
            Page->TakeExponent(LastN, LastSource);
        return Page;
    });
    // A short caption, as the tab bar is full; the whole name for the tooltip and screen readers.
    const int ProfileIndex = Notebook->addTab(ProfileTab, QStringLiteral("Da&y"));
    Notebook->setTabToolTip(ProfileIndex, QStringLiteral("Over a day's load"));
    ProfileTab->setAccessibleName(QStringLiteral("Over a day's load"));
    // Four titles overflow the design width, and the tab bar brings arrows to
    // scroll it. They are for the mouse: the keys have Ctrl+Tab, the arrows on
    // the focused tab and the titles' mnemonics, and the first page's ring of
    // the Tab key stays as it was.
    for (QToolButton* Arrow : Notebook->tabBar()->findChildren<QToolButton*>())
        Arrow->setFocusPolicy(Qt::NoFocus);
}

TTestsPage* TWorkbench::Tests()
{
    return static_cast<TTestsPage*>(TestsTab->Content());
}

TDatasheetPage* TWorkbench::Datasheet()
{
    return static_cast<TDatasheetPage*>(DatasheetTab->Content());
}

TLoadPage* TWorkbench::Load()
{
    return static_cast<TLoadPage*>(LoadTab->Content());
}

TProfilePage* TWorkbench::Profile()
{
    return static_cast<TProfilePage*>(ProfileTab->Content());
}

void TWorkbench::ExponentFound(const QString& N, const QString& Source)
{
    LastN = N;
    LastSource = Source;
    if (LoadTab->IsBuilt())
        Load()->TakeExponent(N, Source);
    if (ProfileTab->IsBuilt())
        Profile()->TakeExponent(N, Source);
}
