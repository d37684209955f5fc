#pragma once
// How every page of the window moves texts between its fields and the core:
// as UTF-8, a field holding as much as the core reads, and a text the program
// writes shown from its start.

#include <QString>

#include <string>
#include <string_view>

class QLineEdit;

// A field takes what a user pastes (a long datasheet, say); the core reads
// texts of up to this many characters.
inline constexpr int FieldMaxLength = 65535;

QString ToQString(std::string_view Text);
std::string TextOf(const QLineEdit* Edit);

// A text the program writes is shown from its start, as a freshly set field
// shows it on the desktops our users come from; Qt would leave the cursor at
// the end and scroll a long text ("1385.95") to show its tail.
void WriteField(QLineEdit* Edit, const std::string& Text);

// A field that shows the start of its text whenever it is not being edited,
// however the focus left it: on leaving, the cursor goes back before the
// first character; entered with Tab, the text is selected from its end back
// to its start, so the selection shows the start ("1385.95", not "385.95").
// A change of the window's activation leaves the cursor where it was.
void KeepStartInView(QLineEdit* Edit);
