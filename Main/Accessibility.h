#pragma once
// What a screen reader says about the window. The labels beside the fields
// are too short to stand alone ("t1 :", "Ah"), and the equation is a picture,
// so both get texts of their own on the accessibility bus.

#include <string>

class QWidget;
class TMain;

// Names every field after its role and makes the equation area a piece of
// static text; once, after the controls exist.
void DescribeForScreenReaders(TMain& Window);

// The equation as one line of text, "n = (log 20 - log 5) / (log 20 - log 6)
// = 1.15", kept as the area's accessible name; set on every paint so a
// screen reader reads what is drawn. Empty when nothing is drawn.
void SetEquationText(QWidget& Area, const std::string& Plain);
