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

// Gives the field the font a form names by its Windows family ("MS Sans Serif", "Arial") at
// `punkte`: built on the family that shows it here, so that Qt never searches the system
// for a family it lacks, and remembered by the given name, so that `SchriftText` names it
// as the form did.
void FormSchriftSetzen(QWidget* feld, const QString& name, double punkte);

// The captions' font, "MS Sans Serif" 8.25 point; it is shown in Liberation Sans, which has
// the same metrics everywhere.
QFont Beschriftungsschrift();

}  // namespace common
