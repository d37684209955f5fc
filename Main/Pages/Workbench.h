#pragma once
// The workbench pages after the first: "Tests" (two discharge tests),
// "Datasheet", "Load", "Logs" (from discharge logs) and "Day" (over a day's
// load). Each is built the first time it is shown, so the window opens as
// fast as with the first page alone; an exponent found on the tests, the
// datasheet or the logs page is handed to the load and the day's load pages,
// built or not.
//
// The window's size is the first page's; a workbench page asks for the
// room it needs (its layout's preferred size, within the screen) when the
// user turns to it, and the window takes its first size again when the
// user turns back to the first page, unless the user resized it meanwhile.

#include <QPointer>
#include <QWidget>

#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

#include "Common/Battery/BatteryFile.h"
#include "Common/Pages/DayPageResults.h"
#include "Common/Pages/ExponentOffer.h"

class QTabWidget;
class TDatasheetPage;
class TLoadPage;
class TLogsPage;
class TDayPage;
class TTestsPage;

// A notebook page that builds its content when first shown, inside a scroll
// area: at the window's design size the content scrolls, and an enlarged
// window gives it room.
class TLazyPage : public QWidget {
    Q_OBJECT

public:
    TLazyPage(std::function<QWidget*()> Build, QWidget* Parent = nullptr);
    // The content, built now if it was not yet.
    QWidget* Content();
    bool IsBuilt() const { return Built != nullptr; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    std::function<QWidget*()> Build;
    QWidget* Built = nullptr;
    // Where the focus lands when the page is shown: the field its content
    // names as its focus proxy.
    QWidget* Landing = nullptr;
};

class TWorkbench : public QObject {
    Q_OBJECT

public:
    // Adds the five pages to Notebook, after the pages it has.
    explicit TWorkbench(QTabWidget* Notebook);

    // Each page, built on the first call if it was not shown yet.
    TTestsPage* Tests();
    TDatasheetPage* Datasheet();
    TLoadPage* Load();
    TLogsPage* Logs();
    TDayPage* Day();

    // The window's size a page asks for, within the screen.
    QSize RoomFor(int Index) const;

    // What the pages hold, as a battery file keeps it: a page not built yet
    // holds nothing; the law is n's source on the load page (one typed only
    // when there is an n typed), or the one it will take when built. Name,
    // notes, voltage and chemistry are no page's and are left empty.
    Voltmere::TBatteryPages Texts();
    // Every page built and filled from Pages, n's source set to the law
    // chosen; with none chosen, the load page takes n as it does from a
    // user's typing.
    void SetTexts(const Voltmere::TBatteryPages& Pages);
    // Turns the notebook to the page Law comes from: the tests, the
    // datasheet or the logs, and the load page for any other.
    void ShowPageOf(Voltmere::TLawChoice Law);

signals:
    // An input on a page changed.
    void TextsChanged();

private:
    void ExponentFound(const QString& N, Voltmere::TExponentSource Source,
                       std::optional<Voltmere::TCurrentRange> Covers);
    void CreateTabs();
    void PageChosen(int Index);

    QTabWidget* Notebook = nullptr;
    // The notebook's pages, each named (objectName) as its member is.
    struct TTabs {
        TLazyPage* TestsTab;
        TLazyPage* DatasheetTab;
        TLazyPage* LoadTab;
        TLazyPage* LogsTab;
        TLazyPage* DayTab; // "Over a day's load"
    } W{};
    // The last n of the tests, the datasheet and the logs, and which came last.
    Voltmere::TExponentOffers Offers;
    // The datasheet's ratings behind its n, for the day page's kinetic model.
    std::optional<Voltmere::TDayFit> DatasheetFit;
    std::optional<Voltmere::TDayFit> LogsFit;
    // The window's size before a page enlarged it, and the size it was given.
    QSize Before, Given;
    QPoint BeforeAt;
};
