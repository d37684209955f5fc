#pragma once
// What the three workbench pages share: their fields, how a field that does
// not read is marked, and the clipboard. The pages recompute on every
// keystroke, so a failure is shown on the page beside the results, never in
// a box; Voltmere::Quietly, beside the window's default error report, catches it.

#include <QColor>
#include <QString>

#include <string>
#include <vector>

#include "Main/FieldText.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The core's notes, warnings or pairs, one a line, for a note line.
QString LinesText(const std::vector<std::string>& Lines);

// A field to type a quantity into, named for screen readers.
QLineEdit* MakeInputField(QWidget* Parent, const char* Name, const QString& AccessibleName);
// A field the page writes its results into: read-only, but it takes the
// focus, so its text can be selected and copied and a screen reader reaches it.
QLineEdit* MakeResultField(QWidget* Parent, const char* Name, const QString& AccessibleName);
// A caption whose mnemonic moves the focus to Buddy.
QLabel* MakeCaption(QWidget* Parent, const QString& Text, QWidget* Buddy = nullptr);
// A line of notes or problems under the fields, empty until there is one.
QLabel* MakeNoteLine(QWidget* Parent, const char* Name, bool Problem);
// The few lines at the top of a page that say what it wants.
QLabel* MakeIntro(QWidget* Parent, const QString& Text);
// The page's "Copy summary" button, named for screen readers by what it copies.
QPushButton* MakeCopyButton(QWidget* Parent, const QString& AccessibleName);

// The pale red behind a field or a table cell that does not read; its text
// is drawn black on it whatever the theme.
QColor ProblemTint();

// Marks Edit when Problem is not empty (tinted, the problem as its tooltip
// and its accessible description), and clears the mark otherwise.
void MarkField(QLineEdit* Edit, const std::string& Problem);
// Whether Edit carries a mark, as a test reads it.
bool IsMarked(const QLineEdit* Edit);

// Puts Text on the clipboard, and on the selection where the system has one.
void CopyText(const QString& Text);
