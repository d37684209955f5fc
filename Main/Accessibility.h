#pragma once
// What a screen reader makes of an equation area (TPaintBox): the equation is
// a picture, so the area gets a text of its own on the accessibility bus. The
// names of a window's fields are set by the window that owns them.

#include <string>

class QWidget;

// Makes every equation area a piece of static text rather than an empty
// "panel"; the first call does it for the program, later calls nothing.
void AnnounceEquationAreasAsText();

// The equation as one line of text, "n = (log 20 - log 5) / (log 20 - log 6)
// = 1.15", kept as the area's accessible name; set on every paint so a
// screen reader reads what is drawn. Empty when nothing is drawn.
void SetEquationText(QWidget& Area, const std::string& Plain);
