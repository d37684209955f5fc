#pragma once
// "Over a day's load": how long a battery lasts on a real day's load, by
// three methods side by side (per sample as a monitor counts, through the
// mean current, linear), the C20 a bank needs to last some days, and the
// state of charge against time. The load is an energy audit typed or
// pasted into the table, or a logged profile opened from a file (a dialog,
// or dropped on the page) and read off the window's thread. The law is n
// from the page that last computed one, or typed (a typed n is kept until
// the user takes the offered one), with one rating.
//
//   a cell or field edited -> Recompute: the core, in one call
//   (SolveDayPage, Common/Pages/DayPageResults.h), reads the texts, spreads
//   the audit over a day or takes the file's profile, solves and words the
//   status, and the page writes the texts, marks and plot back.

#include <QWidget>

#include <array>
#include <memory>
#include <map>
#include <string>
#include <utility>

#include "Common/Battery/BatteryFile.h"
#include "Common/Pages/DayPageResults.h"
#include "Common/Pages/ExponentOffer.h"
#include "Common/Profiles/LoggedProfile.h"

class QLayout;
class QLineEdit;
class TFileLoader;
namespace Voltmere {
struct TDayResults;
}

class TDayPage : public QWidget {
    Q_OBJECT

public:
    explicit TDayPage(QWidget* Parent = nullptr);
    ~TDayPage() override;

    QString Summary() const { return SummaryText; }

    // The n the other pages found: the current one fills the field unless
    // the user typed one, which is kept and the current one offered beside it.
    void TakeExponent(const Voltmere::TExponentOffers& Offers);
    // The ratings a page fitted its n to and the currents they cover; while
    // that page's n is the one in use, three ratings or more bring the
    // kinetic model to the day, and the range the extrapolated share.
    void TakeFit(Voltmere::TExponentSource Source, Voltmere::TDayFit Fit);
    // Reads a logged profile from Path off the window's thread; the page
    // shows the logged source (unless told not to) and recomputes once it
    // is read.
    void LoadFile(const QString& Path, bool Show = true);
    // A logged profile is being read.
    bool Reading() const;
    void Recompute();

    // The page as a battery file keeps it (n only when typed), and back: a
    // logged file named is read again, or said to be missing.
    Voltmere::TDayPageTexts Texts() const;
    void SetTexts(const Voltmere::TDayPageTexts& Day);

signals:
    // A field, a cell, the source or the file changed.
    void TextsChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    struct TWidgets;
    QLayout* CreateSources();
    QLayout* CreateFields();
    QWidget* CreateResults();
    void Connect();
    // The fields a battery file keeps beside n, with their texts in Day.
    std::array<std::pair<QLineEdit*, std::string*>, 13> FieldsOf(Voltmere::TDayPageTexts& Day) const;
    void Solve();
    void ShowResults(const Voltmere::TDayResults& Results);
    void ChooseFile();
    void Loaded(std::shared_ptr<void> Result);
    void UseOffered();
    void ShowExponent();
    void ClearResults();

    std::unique_ptr<TWidgets> W;
    TFileLoader* Loader = nullptr;
    bool Filling = false;
    bool NTyped = false;
    QString LoggedPath;  // the file of the profile in use, or the one a battery named
    QString PendingPath; // the file being read
    Voltmere::TExponentOffers Offers;
    std::map<Voltmere::TExponentSource, Voltmere::TDayFit> Fits;
    QString SummaryText;
    bool HasLogged = false;
    Voltmere::TProfileRead Logged;
    std::string LoggedProblem;
};
