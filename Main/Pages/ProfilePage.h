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

#include "Common/Profiles/LoggedProfile.h"

class QLabel;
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
    QLineEdit* ResultBatteries = nullptr;
    QLabel* Notes = nullptr;
    TDayChart* Chart = nullptr;
    QPushButton* CopyButton = nullptr;
    TProfileLoader* Loader = nullptr;

    QString Summary() const { return SummaryText; }

    // n from another page: it fills the field unless the user typed one,
    // which is kept and the new one offered beside it.
    void TakeExponent(const QString& N, const QString& Source);
    // Reads a logged profile from Path off the window's thread; the page
    // shows the logged source and recomputes once it is read.
    void LoadFile(const QString& Path);
    void Recompute();

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void ChooseFile();
    void Loaded();
    void UseOffered();
    void ClearResults();

    bool NTyped = false;
    QString OfferN, OfferSource;
    QString SummaryText;
    bool HasLogged = false;
    Voltmere::TProfileRead Logged;
    QString LoggedProblem;
};
