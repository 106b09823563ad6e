// The font and colour description of a text field: seven ";"-terminated fields
// (name; size; bold; italic; underline; text colour; background colour).
#pragma once

#include <QFont>
#include <string>

class QWidget;

namespace common {

std::string SchriftText(const QWidget* feld);
// `was`: "Alles", or words containing "schr", "farb", "print" (see the fields it selects).
int SetzeSchrift(QWidget* feld, const std::string& beschreibung, const std::string& was);

// The captions' font, "MS Sans Serif" 8.25 point; it is shown in Liberation Sans, which has
// the same metrics everywhere.
QFont Beschriftungsschrift();

}  // namespace common
