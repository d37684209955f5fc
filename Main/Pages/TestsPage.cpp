/*
 * Finds Peukert's exponent from two discharge tests, or from a reserve capacity with the C20. A
 * change of a field or of the kind runs Recompute, which reads the fields of the chosen kind, has
 * the core solve them, and writes n, the notes, the summary and the plot, or empties them on
 * failure. The equation is not stored: it is built from the fields whenever it is painted.
 * SetTexts and SetReserve write their fields first, then recompute and announce the change.
 */
#include "Main/Pages/TestsPage.h"
#include "Main/Accessibility.h"
#include "Main/EquationDrawing.h"
#include "Main/Pages/PageSupport.h"
#include "Main/Pages/Plot.h"
#include "Main/PaintBox.h"
#include "Platform/Gui/FailureReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

#include "Common/Calculator/Equation.h"
#include "Common/Pages/PageResults.h"
#include "Common/Text/Figures.h"
#include "Common/Text/Quantity.h"

// The widgets are all made before any signal is connected, and Recompute runs last, since it
// touches the fields, notes, button, plot and equation.
TTestsPage::TTestsPage(QWidget* Parent) : QWidget(Parent)
{
    auto* Intro = MakeIntro(this, tr("Two discharge tests at constant currents: the current each drew and "
                                                 "the hours it lasted."));

    W.EditI1 = MakeInputField(this, "EditI1", tr("I1, current of the first test in amperes"));
    W.EditT1 = MakeInputField(this, "EditT1", tr("t1, hours the first test lasted"));
    W.EditI2 = MakeInputField(this, "EditI2", tr("I2, current of the second test in amperes"));
    W.EditT2 = MakeInputField(this, "EditT2", tr("t2, hours the second test lasted"));

    W.Kind = new QComboBox(this);
    W.Kind->setObjectName(QStringLiteral("Kind"));
    // The order matters: index 0 is the two tests and index 1 the reserve, and ReserveChosen,
    // SetReserve and the change handler below rely on these numbers.
    W.Kind->addItems({tr("Two tests"), tr("Reserve capacity and C20")});
    W.Kind->setAccessibleName(tr("What the tests are"));
    auto* KindRow = new QHBoxLayout;
    KindRow->addWidget(MakeCaption(this, tr("Fro&m :"), W.Kind));
    KindRow->addWidget(W.Kind);
    KindRow->addStretch(1);

    W.TestsBox = new QWidget(this);
    W.TestsBox->setObjectName(QStringLiteral("TestsBox"));
    auto* Fields = new QGridLayout(W.TestsBox);
    Fields->setContentsMargins(0, 0, 0, 0);
    Fields->addWidget(MakeCaption(this, tr("Current")), 0, 1);
    Fields->addWidget(MakeCaption(this, tr("Lasted")), 0, 3);
    Fields->addWidget(MakeCaption(this, tr("Test &1 :"), W.EditI1), 1, 0);
    Fields->addWidget(W.EditI1, 1, 1);
    Fields->addWidget(MakeCaption(this, tr("A")), 1, 2);
    Fields->addWidget(W.EditT1, 1, 3);
    Fields->addWidget(MakeCaption(this, tr("h")), 1, 4);
    Fields->addWidget(MakeCaption(this, tr("Test &2 :"), W.EditI2), 2, 0);
    Fields->addWidget(W.EditI2, 2, 1);
    Fields->addWidget(MakeCaption(this, tr("A")), 2, 2);
    Fields->addWidget(W.EditT2, 2, 3);
    Fields->addWidget(MakeCaption(this, tr("h")), 2, 4);
    // An empty last column takes the spare width, so the fields and their units stay together at
    // the left.
    Fields->setColumnStretch(5, 1);

    // The reserve capacity battery makers publish: minutes at 25 A to
    // 10.5 V, with the 20-hour capacity.
    W.ReserveBox = new QWidget(this);
    W.ReserveBox->setObjectName(QStringLiteral("ReserveBox"));
    W.EditRC = MakeInputField(W.ReserveBox, "EditRC", tr("RC, reserve capacity in minutes at 25 A"));
    W.EditC20 = MakeInputField(W.ReserveBox, "EditC20", tr("C20, capacity at the 20-hour rate in ampere-hours"));
    auto* Reserve = new QGridLayout(W.ReserveBox);
    Reserve->setContentsMargins(0, 0, 0, 0);
    Reserve->addWidget(MakeCaption(W.ReserveBox, tr("&Reserve capacity :"), W.EditRC), 0, 0);
    Reserve->addWidget(W.EditRC, 0, 1);
    Reserve->addWidget(MakeCaption(W.ReserveBox, tr("min at 25 A")), 0, 2);
    Reserve->addWidget(MakeCaption(W.ReserveBox, tr("C&20 :"), W.EditC20), 1, 0);
    Reserve->addWidget(W.EditC20, 1, 1);
    Reserve->addWidget(MakeCaption(W.ReserveBox, tr("Ah")), 1, 2);
    Reserve->setColumnStretch(3, 1);
    // Matches the combo box, which stands at index 0 after its items are added; its handler is
    // connected only further down and would not hide this box at the start.
    W.ReserveBox->hide();

    W.Problems = MakeNoteLine(this, "Problems", true, 1);

    W.Equation = new TPaintBox(this);
    W.Equation->setObjectName(QStringLiteral("Equation"));
    W.Equation->setMinimumSize(297, 49);
    W.Equation->setAccessibleDescription(tr("Equation"));
    W.Equation->OnPaint = [this](QObject*) { PaintEquation(); };

    W.ResultN = MakeResultField(this, "ResultN", tr("Peukert's exponent from the tests"), 6);
    auto* ResultRow = new QHBoxLayout;
    ResultRow->addWidget(MakeCaption(this, tr("Peukert's &exponent :"), W.ResultN));
    ResultRow->addWidget(W.ResultN);
    ResultRow->addStretch(1);

    W.Interval = MakeNoteLine(this, "Interval", false, 1);
    W.Interval->setAccessibleName(tr("How far n is known"));
    W.Notes = MakeNoteLine(this, "Notes", false, 2);
    W.CopyButton = MakeCopyButton(this, tr("Copy a summary of the tests and n"));
    W.Plot = new TPlot(tr("Plot of the two tests and the law through them"), tr("tests"),
                     tr("law"), QString(), this);
    W.Plot->setObjectName(QStringLiteral("Plot"));

    auto* Left = new QVBoxLayout;
    Left->addWidget(Intro);
    Left->addLayout(KindRow);
    Left->addWidget(W.TestsBox);
    Left->addWidget(W.ReserveBox);
    Left->addWidget(W.Problems);
    Left->addWidget(MakeCaption(this, tr("Equation :")));
    Left->addWidget(W.Equation);
    Left->addLayout(ResultRow);
    Left->addWidget(W.Interval);
    Left->addWidget(W.Notes);
    Left->addWidget(W.CopyButton, 0, Qt::AlignLeft);
    Left->addStretch(1);
    auto* Layout = new QHBoxLayout(this);
    // With stretch 0 here and 1 for the plot, a wider window gives its extra width to the plot.
    Layout->addLayout(Left, 0);
    Layout->addWidget(W.Plot, 1);

    // The boxes are only hidden, so what was typed under one kind is still there on switching
    // back. TextsChanged comes after Recompute, so a listener finds the results already up to
    // date.
    connect(W.Kind, &QComboBox::currentIndexChanged, this, [this](int Index) {
        W.TestsBox->setVisible(Index == 0);
        W.ReserveBox->setVisible(Index == 1);
        Recompute();
        emit TextsChanged();
    });
    // Slots run in the order they were connected: Recompute first, then TextsChanged.
    for (QLineEdit* Edit : {W.EditI1, W.EditT1, W.EditI2, W.EditT2, W.EditRC, W.EditC20}) {
        connect(Edit, &QLineEdit::textChanged, this, &TTestsPage::Recompute);
        connect(Edit, &QLineEdit::textChanged, this, &TTestsPage::TextsChanged);
    }
    // SummaryText is read at the click, not when connecting, so the copy is of the latest result.
    connect(W.CopyButton, &QPushButton::clicked, this, [this] { CopyText(SummaryText); });
    // The page passes the focus it is given on to its first field.
    setFocusProxy(W.EditI1);
    Recompute();
}

std::array<Voltmere::TTestTexts, 2> TTestsPage::Texts() const
{
    return {{{TextOf(W.EditI1), TextOf(W.EditT1)}, {TextOf(W.EditI2), TextOf(W.EditT2)}}};
}

// Leaves the chosen kind alone: while the reserve is chosen, these texts fill their fields but do
// not enter the result.
void TTestsPage::SetTexts(const std::array<Voltmere::TTestTexts, 2>& Tests)
{
    const TFieldWrite Writes[] = {
        {W.EditI1, &Tests[0].Amperes},
        {W.EditT1, &Tests[0].Hours},
        {W.EditI2, &Tests[1].Amperes},
        {W.EditT2, &Tests[1].Hours},
    };
    WriteFields(Writes, true);
    Recompute();
    emit TextsChanged();
}

Voltmere::TReserveTexts TTestsPage::ReserveTexts() const
{
    return {TextOf(W.EditRC), TextOf(W.EditC20)};
}

bool TTestsPage::ReserveChosen() const
{
    return W.Kind->currentIndex() == 1;
}

void TTestsPage::SetReserve(const Voltmere::TReserveTexts& Reserve, bool Chosen)
{
    const TFieldWrite Writes[] = {{W.EditRC, &Reserve.Minutes}, {W.EditC20, &Reserve.C20}};
    WriteFields(Writes, true);
    {
        // Unblocked, a changed index would run the combo box's handler, and the page would
        // recompute and emit TextsChanged once there and again below.
        const QSignalBlocker Quiet(W.Kind);
        W.Kind->setCurrentIndex(Chosen ? 1 : 0);
    }
    // The blocked handler would have done this, so the boxes are switched by hand.
    W.TestsBox->setVisible(!Chosen);
    W.ReserveBox->setVisible(Chosen);
    Recompute();
    emit TextsChanged();
}

// Fills Results and returns true only when both fields read and the core solves them. RC has a
// reader of its own and is marked here, apart from C20; the problems of both are gathered in
// Shown.
bool TTestsPage::SolveReserve(Voltmere::TTestsResults& Results)
{
    QStringList Shown;
    const Voltmere::TFieldReading RC = Voltmere::ReadReserveField("RC", TextOf(W.EditRC));
    MarkField(W.EditRC, RC.Problem);
    if (!RC.Problem.empty())
        Shown << ToQString(RC.Problem);
    const TInputField Fields[] = {{W.EditC20, "C20", Voltmere::TQuantityKind::AmpereHours}};
    std::array<Voltmere::TFieldReading, 1> Read;
    bool Solved = false;
    // ReadInputFields stands first on purpose: were RC tested first, a bad RC would skip the
    // reading of C20, and its problem would show only once RC was mended.
    if (ReadInputFields(Fields, Read, Shown) && RC.Value) {
        // Quietly gives back the failure as text, and an empty text means that Results was filled.
        const QString Failure = Voltmere::Quietly([&] { Results = Voltmere::SolveReserve({*RC.Value, *Read[0].Value}); });
        Solved = Failure.isEmpty();
        if (!Solved)
            Shown << Failure;
    }
    // Set on success too, when the list is empty, which clears an earlier message.
    W.Problems->setText(Shown.join(QLatin1Char('\n')));
    return Solved;
}

// Brings everything shown into step with the fields. On failure n, the interval, the notes, the
// summary and the plot are emptied and copying is disabled, so no old result stands beside changed
// fields.
void TTestsPage::Recompute()
{
    using Voltmere::TQuantityKind;
    const TInputField Fields[] = {{W.EditI1, "I1", TQuantityKind::Amperes},
                                  {W.EditT1, "t1", TQuantityKind::Hours},
                                  {W.EditI2, "I2", TQuantityKind::Amperes},
                                  {W.EditT2, "t2", TQuantityKind::Hours}};
    std::array<Voltmere::TFieldReading, 4> Read;
    Voltmere::TTestsResults Results;
    // Only the chosen kind is read, so a mistake left in a hidden field does not stop the result.
    // The lambda takes the value out of all four readings and so must run only when each has one.
    const bool Solved = ReserveChosen() ? SolveReserve(Results) : ReadAndSolve(Fields, Read, *W.Problems, [&] {
        Results = Voltmere::SolveTests({*Read[0].Value, *Read[1].Value}, {*Read[2].Value, *Read[3].Value});
    });
    WriteField(W.ResultN, Solved ? Results.N : std::string());
    W.Interval->setText(Solved ? ToQString(Results.Interval) : QString());
    W.Notes->setText(Solved ? LinesText(Results.Notes) : QString());
    // Emptied on failure like the texts, so the cover of an earlier law is not kept.
    Covered = Solved ? Results.Law.Covers : std::nullopt;
    SummaryText = Solved ? ToQString(Results.Summary) : QString();
    W.CopyButton->setEnabled(Solved);
    if (Solved)
        W.Plot->Show(Results.Plot, ToQString(Results.PlotDescription));
    else
        W.Plot->Clear();
    // Must follow the writing of ResultN, because EquationTexts reads n back from that field.
    SetEquationText(*W.Equation, Voltmere::PlainEquation(EquationTexts()));
    W.Equation->update();
    // Sent last, when the page already shows the new n, and only for a solved one: a failed
    // reading sends nothing, so a listener is not handed an empty exponent.
    if (Solved)
        emit ExponentFound(ToQString(Voltmere::ExponentTwoDecimals(Results.Law)));
}

// The equation is built from the fields on every paint, as the first page's is.
Voltmere::TEquationTexts TTestsPage::EquationTexts() const
{
    // The reserve's two tests: 25 A for RC / 60 h, C20 / 20 A for 20 h.
    if (ReserveChosen()) {
        const Voltmere::TFieldReading RC = Voltmere::ReadReserveField("RC", TextOf(W.EditRC));
        const Voltmere::TFieldReading C20
            = Voltmere::ReadField("C20", TextOf(W.EditC20), Voltmere::TQuantityKind::AmpereHours);
        // Both or nothing: with one of the two missing all four places stay blank, and the zeros
        // put in below are never shown. An RC of 120 min and a C20 of 100 Ah give 25 A for 2 h and
        // 5 A for 20 h.
        const bool Both = RC.Value && C20.Value;
        const Voltmere::TReserve Reserve{RC.Value.value_or(0), C20.Value.value_or(0)};
        return Voltmere::TestsEquationTexts(Voltmere::TTestFieldTexts{
            .I1 = Both ? "25" : "",
            .T1 = Both ? Voltmere::FigureText(Voltmere::ReserveTest(Reserve).Hours) : "",
            .I2 = Both ? Voltmere::FigureText(Voltmere::C20Test(Reserve).Amperes) : "",
            .T2 = Both ? "20" : "",
            .Result = TextOf(W.ResultN)});
    }
    // The texts go in as typed, whether or not they read as numbers, so the equation follows the
    // typing.
    return Voltmere::TestsEquationTexts(Voltmere::TTestFieldTexts{
        .I1 = TextOf(W.EditI1), .T1 = TextOf(W.EditT1), .I2 = TextOf(W.EditI2), .T2 = TextOf(W.EditT2),
        .Result = TextOf(W.ResultN)});
}

void TTestsPage::PaintEquation()
{
    // Built once for both uses, so the picture and the text set for it below say the same.
    const Voltmere::TEquationTexts Texts = EquationTexts();
    // Rendered at the widget's own size and pixel ratio, which is why it can be drawn at the
    // corner without scaling.
    const QImage Image = RenderEquation(Texts, W.Equation->font(), W.Equation->size(), W.Equation->devicePixelRatioF(),
                                        EquationColours(W.Equation->palette()));
    QPainter Canvas(W.Equation);
    Canvas.drawImage(QPoint(0, 0), Image);
    SetEquationText(*W.Equation, Voltmere::PlainEquation(Texts));
}
