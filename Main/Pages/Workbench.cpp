#include "Main/Pages/Workbench.h"
#include "Main/Help.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/LoadPage.h"
#include "Main/Pages/LogsPage.h"
#include "Main/Pages/DayPage.h"
#include "Main/Pages/TestsPage.h"

#include "Common/Tables/DatasheetRows.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QPoint>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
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
        AddFieldTips(Built);
        // The page's focus proxy is where the focus lands when it is shown,
        // and no more: as a proxy it would stand for the whole page in the
        // ring of the Tab key, and the Tab coming round from the row of tabs
        // would jump to it past the controls before it.
        Landing = Built->focusProxy();
        Built->setFocusProxy(nullptr);
        Built->installEventFilter(this);
        Scroll->setWidget(Built);
        layout()->addWidget(Scroll);
        // Shown now rather than when the layout gets round to it, so the
        // first field can take the focus in the show event below.
        Scroll->show();
    }
    return Built;
}

bool TLazyPage::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Built && Event->type() == QEvent::LayoutRequest && isVisible())
        emit LayoutChanged();
    return QWidget::eventFilter(Watched, Event);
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
            (Landing ? Landing : Built)->setFocus(Qt::TabFocusReason);
    }
}

namespace {

using Voltmere::TExponentSource;

} // namespace

TWorkbench::TWorkbench(QTabWidget* Tabs) : QObject(Tabs), Notebook(Tabs)
{
    CreateTabs();
    // Short titles, and tabs made compact by the window's style
    // (ColourChoice.h), so the tabs stand within the first page's width;
    // each title whole, whatever the style.
    Notebook->tabBar()->setElideMode(Qt::ElideNone);
    Notebook->addTab(W.TestsTab, tr("&Tests"));
    Notebook->addTab(W.DatasheetTab, tr("&Datasheet"));
    Notebook->addTab(W.LoadTab, tr("&Load"));
    Notebook->addTab(W.LogsTab, tr("Lo&gs"));
    Notebook->addTab(W.DayTab, tr("Da&y"));
    Notebook->setTabToolTip(1, tr("With discharge tests"));
    Notebook->setTabToolTip(2, tr("From a datasheet"));
    Notebook->setTabToolTip(3, tr("At a load"));
    Notebook->setTabToolTip(4, tr("From discharge logs"));
    Notebook->setTabToolTip(5, tr("Over a day's load"));
    // Should a larger font still overflow the row of tabs, its scroll arrows
    // are for the mouse: the keys have Ctrl+Tab and the titles' mnemonics,
    // and the first page's ring of the Tab key stays as it was.
    for (QToolButton* Arrow : Notebook->tabBar()->findChildren<QToolButton*>())
        Arrow->setFocusPolicy(Qt::NoFocus);
    connect(Notebook, &QTabWidget::currentChanged, this, &TWorkbench::PageChosen);
}

// The five pages, each built when first shown; an n found is handed on
// through ExponentFound, and the load and day pages take the n found before
// they were built.
void TWorkbench::CreateTabs()
{
    W.TestsTab = new TLazyPage([this] {
        auto* Page = new TTestsPage;
        connect(Page, &TTestsPage::ExponentFound, this,
                [this, Page](const QString& N) { ExponentFound(N, TExponentSource::Tests, Page->Covers()); });
        connect(Page, &TTestsPage::TextsChanged, this, &TWorkbench::TextsChanged);
        return Page;
    });
    W.DatasheetTab = new TLazyPage([this] {
        auto* Page = new TDatasheetPage;
        connect(Page, &TDatasheetPage::ExponentFound, this,
                [this, Page](const QString& N) { ExponentFound(N, TExponentSource::Datasheet, Page->Covers()); });
        connect(Page, &TDatasheetPage::TextsChanged, this, &TWorkbench::TextsChanged);
        return Page;
    });
    W.LoadTab = new TLazyPage([this] {
        auto* Page = new TLoadPage;
        for (const TExponentSource Source : Voltmere::OfferOrder(Offers))
            Page->TakeExponent(QString::fromStdString(Offers.Of(Source)), Source,
                               Offers.Covers[static_cast<std::size_t>(Source)]);
        connect(Page, &TLoadPage::TextsChanged, this, &TWorkbench::TextsChanged);
        return Page;
    });
    W.LogsTab = new TLazyPage([this] {
        auto* Page = new TLogsPage;
        connect(Page, &TLogsPage::ExponentFound, this,
                [this, Page](const QString& N) { ExponentFound(N, TExponentSource::Logs, Page->Covers()); });
        connect(Page, &TLogsPage::TextsChanged, this, &TWorkbench::TextsChanged);
        // Logs read while their page shows: it asks again for the room it needs.
        connect(Page, &TLogsPage::AllRead, this, [this] {
            if (Notebook->currentWidget() == W.LogsTab)
                PageChosen(Notebook->currentIndex());
        });
        return Page;
    });
    W.DayTab = new TLazyPage([this] {
        auto* Page = new TDayPage;
        if (DatasheetFit)
            Page->TakeFit(TExponentSource::Datasheet, *DatasheetFit);
        if (LogsFit)
            Page->TakeFit(TExponentSource::Logs, *LogsFit);
        Page->TakeExponent(Offers);
        connect(Page, &TDayPage::TextsChanged, this, &TWorkbench::TextsChanged);
        return Page;
    });
    W.DayTab->setAccessibleName(tr("Over a day's load"));
    const std::pair<TLazyPage*, const char*> Named[] = {{W.TestsTab, "TestsTab"},
                                                        {W.DatasheetTab, "DatasheetTab"},
                                                        {W.LoadTab, "LoadTab"},
                                                        {W.LogsTab, "LogsTab"},
                                                        {W.DayTab, "DayTab"}};
    for (const auto& [Tab, Name] : Named) {
        Tab->setObjectName(QLatin1String(Name));
        // A page grown while it shows (a paste, results, a warning) asks for
        // its room again, once the events of the change are done.
        connect(Tab, &TLazyPage::LayoutChanged, this, [this, Tab] {
            if (RoomAsked)
                return;
            RoomAsked = true;
            QTimer::singleShot(0, this, [this, Tab] {
                RoomAsked = false;
                if (Notebook->currentWidget() == Tab)
                    PageChosen(Notebook->currentIndex());
            });
        });
    }
}

QSize TWorkbench::RoomFor(int Index) const
{
    auto* Page = qobject_cast<TLazyPage*>(Notebook->widget(Index));
    QWidget* Window = Notebook->window();
    if (Page == nullptr || Window == nullptr)
        return Window ? Window->size() : QSize();
    QWidget* Content = Page->Content();
    // The notebook's frame and tabs round a page, and the window's row of
    // "Close" under the notebook, as they stand now.
    const QSize Chrome = Notebook->size() - Notebook->currentWidget()->size();
    const QSize Around = Window->size() - Notebook->size();
    QSize Needed = Content->sizeHint().expandedTo(Content->minimumSizeHint());
    // Lines that wrap need more height at the width they are given.
    if (Content->hasHeightForWidth())
        Needed.setHeight(std::max(Needed.height(), Content->heightForWidth(Needed.width())));
    const QSize Wanted = Needed + Chrome + Around;
    return Wanted.expandedTo(Window->size()).boundedTo(Window->maximumSize());
}

void TWorkbench::PageChosen(int Index)
{
    QWidget* Window = Notebook->window();
    if (Window == nullptr || !Window->isVisible())
        return;
    if (Index == 0) {
        // Back to the first page: its own size and place again, unless the
        // user chose another size.
        if (Given.isValid() && Window->size() == Given) {
            Window->resize(Before);
            Window->move(BeforeAt);
        }
        Before = Given = QSize();
        return;
    }
    const QSize Room = RoomFor(Index);
    if (Room == Window->size())
        return;
    if (!Given.isValid() || Window->size() != Given) {
        Before = Window->size();
        BeforeAt = Window->pos();
    }
    Window->resize(Room);
    Given = Window->size();
    // Grown past the screen's edge, the window moves back onto it.
    if (QScreen* Screen = Window->screen()) {
        const QRect Area = Screen->availableGeometry();
        const QRect Frame = Window->frameGeometry();
        const QPoint Shift(std::max(Area.left() - Frame.left(), std::min(0, Area.right() - Frame.right())),
                           std::max(Area.top() - Frame.top(), std::min(0, Area.bottom() - Frame.bottom())));
        if (!Shift.isNull())
            Window->move(Window->pos() + Shift);
    }
}

TTestsPage* TWorkbench::Tests()
{
    return static_cast<TTestsPage*>(W.TestsTab->Content());
}

TDatasheetPage* TWorkbench::Datasheet()
{
    return static_cast<TDatasheetPage*>(W.DatasheetTab->Content());
}

TLoadPage* TWorkbench::Load()
{
    return static_cast<TLoadPage*>(W.LoadTab->Content());
}

TDayPage* TWorkbench::Day()
{
    return static_cast<TDayPage*>(W.DayTab->Content());
}

TLogsPage* TWorkbench::Logs()
{
    return static_cast<TLogsPage*>(W.LogsTab->Content());
}

void TWorkbench::ExponentFound(const QString& N, Voltmere::TExponentSource Source,
                               std::optional<Voltmere::TCurrentRange> Covers)
{
    Voltmere::OfferExponent(Offers, Source, N.toStdString(), Covers);
    if (Source == TExponentSource::Datasheet) {
        DatasheetFit = Voltmere::DayFitOf(Voltmere::ReadDatasheet(Datasheet()->Rows()).Ratings);
        if (W.DayTab->IsBuilt())
            Day()->TakeFit(Source, *DatasheetFit);
    } else if (Source == TExponentSource::Logs) {
        // The logs' tests, as ratings, are the logs' n's material.
        LogsFit = Voltmere::DayFitOf(Logs()->FitRatings());
        if (W.DayTab->IsBuilt())
            Day()->TakeFit(Source, *LogsFit);
    }
    if (W.LoadTab->IsBuilt())
        Load()->TakeExponent(N, Source, Covers);
    if (W.DayTab->IsBuilt())
        Day()->TakeExponent(Offers);
}

namespace {

Voltmere::TLawChoice LawOfSource(Voltmere::TExponentSource Source, const std::string& TypedN)
{
    switch (Source) {
    case Voltmere::TExponentSource::Tests: return Voltmere::TLawChoice::Tests;
    case Voltmere::TExponentSource::Datasheet: return Voltmere::TLawChoice::Datasheet;
    case Voltmere::TExponentSource::Logs: return Voltmere::TLawChoice::Logs;
    case Voltmere::TExponentSource::Typed: break;
    }
    return QString::fromStdString(TypedN).trimmed().isEmpty() ? Voltmere::TLawChoice::None
                                                               : Voltmere::TLawChoice::Exponent;
}

} // namespace

Voltmere::TBatteryPages TWorkbench::Texts()
{
    Voltmere::TBatteryPages Pages;
    if (W.TestsTab->IsBuilt()) {
        Pages.Tests = Tests()->Texts();
        Pages.Reserve = Tests()->ReserveTexts();
    }
    if (W.DatasheetTab->IsBuilt())
        Pages.Datasheet = Datasheet()->Rows();
    if (W.LogsTab->IsBuilt())
        Pages.Logs = Logs()->Texts();
    if (W.DayTab->IsBuilt())
        Pages.Day = Day()->Texts();
    if (W.LoadTab->IsBuilt()) {
        Pages.Load = Load()->LoadTexts();
        Pages.TypedN = Load()->TypedN();
        Pages.Law = LawOfSource(Load()->ChosenSource(), Pages.TypedN);
    } else if (Offers.Latest) {
        Pages.Law = LawOfSource(*Offers.Latest, {});
    }
    // The tests page's n is the reserve's when that is what it holds.
    if (Pages.Law == Voltmere::TLawChoice::Tests && W.TestsTab->IsBuilt() && Tests()->ReserveChosen())
        Pages.Law = Voltmere::TLawChoice::Reserve;
    return Pages;
}

void TWorkbench::SetTexts(const Voltmere::TBatteryPages& Pages)
{
    // The load page first, forgetting the n the other pages gave: as they
    // are filled they give their n again, or none.
    Offers = {};
    Load()->SetTexts(Pages.Load, Pages.TypedN);
    Tests()->SetTexts(Pages.Tests);
    Tests()->SetReserve(Pages.Reserve, Pages.Law == Voltmere::TLawChoice::Reserve);
    Datasheet()->SetRows(Pages.Datasheet);
    Logs()->SetTexts(Pages.Logs);
    Day()->SetTexts(Pages.Day);
    switch (Pages.Law) {
    case Voltmere::TLawChoice::Tests:
    case Voltmere::TLawChoice::Reserve: Load()->ChooseSource(Voltmere::TExponentSource::Tests); break;
    case Voltmere::TLawChoice::Datasheet: Load()->ChooseSource(Voltmere::TExponentSource::Datasheet); break;
    case Voltmere::TLawChoice::Exponent: Load()->ChooseSource(Voltmere::TExponentSource::Typed); break;
    case Voltmere::TLawChoice::Logs: Load()->ChooseSource(Voltmere::TExponentSource::Logs); break;
    case Voltmere::TLawChoice::None:
    case Voltmere::TLawChoice::Other: break;
    }
}

void TWorkbench::ShowPageOf(Voltmere::TLawChoice Law)
{
    TLazyPage* Page = W.LoadTab;
    if (Law == Voltmere::TLawChoice::Tests || Law == Voltmere::TLawChoice::Reserve)
        Page = W.TestsTab;
    else if (Law == Voltmere::TLawChoice::Datasheet)
        Page = W.DatasheetTab;
    else if (Law == Voltmere::TLawChoice::Logs)
        Page = W.LogsTab;
    Notebook->setCurrentWidget(Page);
}
