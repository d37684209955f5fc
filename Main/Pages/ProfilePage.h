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
//   a cell or field edited -> Recompute: the core reads the texts
//   (DayResults.h), spreads the audit over a day or takes the file's
//   profile, solves, and the page writes the texts, marks and plot back.

#include <QWidget>

#include <array>
#include <string>
#include <utility>

#include "Common/Battery/BatteryFile.h"
#include "Common/Profiles/LoggedProfile.h"

class QButtonGroup;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TAuditEditor;
class TDayChart;
class TProfileLoader;

class TProfilePage : public QWidget {
    Q_OBJECT

public:
    explicit TProfilePage(QWidget* Parent = nullptr);

    QRadioButton* SourceAudit = nullptr;
    QRadioButton* SourceLogged = nullptr;
    QStackedWidget* Sources = nullptr;
    TAuditEditor* Audit = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* FileLabel = nullptr;
    QProgressBar* Progress = nullptr;

    QLineEdit* EditN = nullptr;
    QLabel* NSource = nullptr;
    QPushButton* OfferedN = nullptr;  // "Use n = 1.21 from the datasheet", while a typed n is kept
    QLineEdit* EditHours = nullptr;
    QLineEdit* EditCapacity = nullptr;
    QLineEdit* EditVolts = nullptr;
    QLineEdit* EditDepth = nullptr;
    QLineEdit* EditDays = nullptr;
    QLineEdit* EditBatteryC20 = nullptr;
    QLineEdit* EditTemperature = nullptr;
    QLineEdit* EditCoefficient = nullptr;
    QLineEdit* EditReference = nullptr;
    QLabel* Problems = nullptr;

    QLineEdit* ResultPerSample = nullptr;
    QLineEdit* ResultMeanCurrent = nullptr;
    QLineEdit* ResultLinear = nullptr;
    QLineEdit* ResultMeanAmperes = nullptr;
    QLineEdit* ResultC20 = nullptr;
    QLineEdit* ResultC20MeanCurrent = nullptr;
    QLineEdit* ResultC20Linear = nullptr;
    QLineEdit* ResultBatteries = nullptr; // per sample
    QLineEdit* ResultBatteriesMeanCurrent = nullptr;
    QLineEdit* ResultBatteriesLinear = nullptr;
    QLabel* Notes = nullptr;
    TDayChart* Chart = nullptr;
    QPushButton* CopyButton = nullptr;
    TProfileLoader* Loader = nullptr;

    QString Summary() const { return SummaryText; }

    // n from another page: it fills the field unless the user typed one,
    // which is kept and the new one offered beside it.
    void TakeExponent(const QString& N, const QString& Source);
    // Reads a logged profile from Path off the window's thread; the page
    // shows the logged source (unless told not to) and recomputes once it
    // is read.
    void LoadFile(const QString& Path, bool Show = true);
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
    QLayout* CreateSources();
    QLayout* CreateFields();
    QWidget* CreateResults();
    void Connect();
    // The fields a battery file keeps beside n, with their texts in Day.
    std::array<std::pair<QLineEdit*, std::string*>, 9> FieldsOf(Voltmere::TDayPageTexts& Day) const;
    void Solve();
    void ChooseFile();
    void Loaded();
    void UseOffered();
    void ClearResults();

    QButtonGroup* SourceGroup = nullptr;
    bool Filling = false;
    bool NTyped = false;
    QString LoggedPath;  // the file of the profile in use, or the one a battery named
    QString PendingPath; // the file being read
    QString OfferN, OfferSource;
    QString SummaryText;
    bool HasLogged = false;
    Voltmere::TProfileRead Logged;
    QString LoggedProblem;
};
