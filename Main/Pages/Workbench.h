#pragma once
// The workbench pages after the first: "With discharge tests", "From a
// datasheet", "At a load", "Over a day's load". Each is built the first time it is shown, so the
// window opens as fast as with the first page alone; an exponent found on
// the tests or the datasheet page is handed to the load and the day's load
// pages, built or not.

#include <QPointer>
#include <QWidget>

#include <functional>

class QTabWidget;
class TDatasheetPage;
class TLoadPage;
class TProfilePage;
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
};

class TWorkbench : public QObject {
    Q_OBJECT

public:
    // Adds the three pages to Notebook, after the pages it has.
    explicit TWorkbench(QTabWidget* Notebook);

    TLazyPage* TestsTab = nullptr;
    TLazyPage* DatasheetTab = nullptr;
    TLazyPage* LoadTab = nullptr;
    TLazyPage* ProfileTab = nullptr; // "Over a day's load"

    // Each page, built on the first call if it was not shown yet.
    TTestsPage* Tests();
    TDatasheetPage* Datasheet();
    TLoadPage* Load();
    TProfilePage* Profile();

private:
    void ExponentFound(const QString& N, const QString& Source);

    QString LastN, LastSource;
};
