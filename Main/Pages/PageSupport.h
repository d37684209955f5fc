#pragma once
// What the workbench pages (and their charts and the file actions) share:
// their fields, notes and buttons, how a field that does not read is marked,
// the clipboard, the file dialogs. The pages recompute on every keystroke,
// so a failure is shown on the page beside the results, never in a box;
// Voltmere::Quietly, beside the window's default error report, catches it.

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Common/Pages/PageResults.h"
#include "Main/Colours.h"
#include "Main/FieldText.h"

class QPalette;
class QPushButton;
class QWidget;

namespace Voltmere {
struct TColour;
}

// A line of notes or of problems. A problem line is red, a red chosen from
// the face it stands on so it reads on a light desktop and a dark one, and
// chosen again when the desktop's colours change.
class TNoteLine : public QLabel {
public:
    TNoteLine(QWidget* Parent, bool Problem);
    // A line that says problems at one time and news at another.
    void SetProblem(bool IsProblem);

protected:
    void changeEvent(QEvent* Event) override;

private:
    void ApplyColour();
    bool Problem = false;
    bool Applying = false;
};

// A field the page writes its results into. It looks read-only (the face's
// colour where a field to type into has the field colour, kept so when the
// desktop's colours change), its number stands at the right, and it is as
// wide as the results it holds: Characters digits, wider for a text that
// needs more, so no result is ever cut; it takes the focus, so its text can
// be selected and copied and a screen reader reaches it.
class TResultField : public QLineEdit {
public:
    TResultField(QWidget* Parent, int Characters);

protected:
    void changeEvent(QEvent* Event) override;

private:
    void ApplyColour();
    void FitWidth();
    int Characters = 10;
    bool Applying = false;
};

// The core's notes, warnings or pairs, one a line, for a note line.
QString LinesText(const std::vector<std::string>& Lines);

// A field to type a quantity into, named for screen readers, as wide as a
// number with a few digits; it shows the start of its text when not edited.
QLineEdit* MakeInputField(QWidget* Parent, const char* Name, const QString& AccessibleName, int Characters = 9);
// A field the page writes its results into (TResultField), Characters wide.
QLineEdit* MakeResultField(QWidget* Parent, const char* Name, const QString& AccessibleName, int Characters = 10);
// The width of a field that shows Characters digits.
int FieldWidth(const QWidget* Field, int Characters);
// A caption whose mnemonic moves the focus to Buddy.
QLabel* MakeCaption(QWidget* Parent, const QString& Text, QWidget* Buddy = nullptr);
// A line of notes or problems under the fields, empty until there is one.
// Lines is the room it keeps while empty, so the page does not jump as
// results come and go, and the window's room for the page holds them.
QLabel* MakeNoteLine(QWidget* Parent, const char* Name, bool Problem, int Lines = 0);
// The few lines at the top of a page that say what it wants.
QLabel* MakeIntro(QWidget* Parent, const QString& Text);
// The page's "Copy summary" button, named for screen readers by what it copies.
QPushButton* MakeCopyButton(QWidget* Parent, const QString& AccessibleName);

// The pale red behind a field or a table cell that does not read; its text
// is drawn black on it whatever the theme.
QColor ProblemTint();
// The red of problem texts on Palette's face (the core's ReadableRed).
QColor ProblemRed(const QPalette& Palette);

// Marks Edit when Problem is not empty (tinted, the problem as its tooltip
// and its accessible description), and clears the mark otherwise. The
// field's help (SetFieldHelp) follows the problem in the tooltip, and stands
// alone there once the problem is mended.
void MarkField(QLineEdit* Edit, const std::string& Problem);
// What Edit is for, its unit and range, as its tooltip says when it has no
// problem.
void SetFieldHelp(QLineEdit* Edit, const QString& Help);
// Whether Edit carries a mark, as a test reads it.
bool IsMarked(const QLineEdit* Edit);

// Puts Text on the clipboard, and on the selection where the system has one.
void CopyText(const QString& Text);

// Called before each file dialog. Qt's file dialog keeps its last folder
// and history in the user's QtProject.conf when it closes, and cannot be
// told not to; the program keeps no setting but its list of recent battery
// files (Main/RecentFiles.h), so the user-scope settings point at a path no
// file can be made under.
void KeepFileDialogsFromWriting();

// A file's name as a page shows it and its messages quote it: safe on one
// line and cut to a sensible length, as the core echoes any text it read
// (a name a battery file gave may hold anything).
std::string ShownFileName(const QString& Path);

// An input field of a page: the name its problems use and the kind of
// quantity it holds; one not Used (a voltage with the load in amperes) is
// left unread and unmarked.
struct TInputField {
    QLineEdit* Edit = nullptr;
    const char* Name = "";
    Voltmere::TQuantityKind Kind = Voltmere::TQuantityKind::Amperes;
    bool Used = true;
};

// Reads each field as its kind into Read, marks it, and adds its problem to
// Shown; true when every field used holds a quantity.
bool ReadInputFields(std::span<const TInputField> Fields, std::span<Voltmere::TFieldReading> Read, QStringList& Shown);

// One recompute of a page of typed fields, the tests' and the load's: reads
// Fields into Read as ReadInputFields does, and once every field used holds
// a quantity runs Solve, its failure caught (Voltmere::Quietly). Problems
// shows what is wrong, one a line: the fields' problems, then the failure.
// True when Solve gave results.
bool ReadAndSolve(std::span<const TInputField> Fields, std::span<Voltmere::TFieldReading> Read, QLabel& Problems,
                  const std::function<void()>& Solve);

// A field and the text a page writes into it.
using TFieldWrite = std::pair<QLineEdit*, const std::string*>;
// Writes each text into its field (WriteField). Quietly blocks the fields'
// signals meanwhile, as SetTexts does before the page recomputes once.
void WriteFields(std::span<const TFieldWrite> Writes, bool Quietly = false);
