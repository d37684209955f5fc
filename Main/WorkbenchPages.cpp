#include "WorkbenchPages.h"
#include "DatasheetPage.h"
#include "LoadPage.h"
#include "TestsPage.h"

#include <QScrollArea>
#include <QTabWidget>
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
    }
    return Built;
}

void TLazyPage::showEvent(QShowEvent* Event)
{
    Content();
    QWidget::showEvent(Event);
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

void TWorkbench::ExponentFound(const QString& N, const QString& Source)
{
    LastN = N;
    LastSource = Source;
    if (LoadTab->IsBuilt())
        Load()->TakeExponent(N, Source);
}
