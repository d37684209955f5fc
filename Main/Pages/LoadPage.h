#pragma once
// "At a load": Peukert's law from an exponent (the one the tests or the
// datasheet page last gave, or one typed) and a rating, put to use at the
// user's load in amperes or in watts at a nominal voltage: the runtime, the
// capacity delivered, the capacity at the 20-hour rate and what a battery
// monitor takes, with a log-log plot of runtime against load.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPlot;

class TLoadPage : public QWidget {
    Q_OBJECT

public:
    explicit TLoadPage(QWidget* Parent = nullptr);

    QLineEdit* EditN = nullptr;
    QLabel* NSource = nullptr;       // where n came from
    QLineEdit* EditHours = nullptr;  // the rating: H hours give C Ah
    QLineEdit* EditCapacity = nullptr;
    QLineEdit* EditLoad = nullptr;
    QComboBox* LoadUnit = nullptr;   // A or W
    QLineEdit* EditVolts = nullptr;  // read for a load in W only
    QLabel* Problems = nullptr;
    QLineEdit* ResultCurrent = nullptr;
    QLineEdit* ResultRuntime = nullptr;
    QLineEdit* ResultDelivered = nullptr;
    QLineEdit* ResultC20 = nullptr;
    QLineEdit* MonitorN = nullptr;
    QLineEdit* MonitorC20 = nullptr;
    QLabel* Notes = nullptr;
    TPlot* Plot = nullptr;
    QPushButton* CopyButton = nullptr;

    QString Summary() const { return SummaryText; }

    // n from another page; a later one, or the user's typing, replaces it.
    void TakeExponent(const QString& N, const QString& Source);
    void Recompute();

private:
    void ClearResults();

    QString SummaryText;
};
