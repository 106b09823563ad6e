// The marked difference in the wrong-answer window: one read-only field per side, the marks
// told apart by line (struck, underlined, wavy) as well as by colour.
#pragma once

#include <QTextEdit>

#include "app/unterschied.h"

namespace app {

QTextEdit* UnterschiedFeld(QWidget* eltern, const char* name, const char* zugangsName);

// `ueberschrift` goes before the text, in grey, e.g. "Eingabe:"; a caret mark stands at
// each of the `luecken` (places before which something is missing).
void UnterschiedFuellen(QTextEdit* feld, const char* ueberschrift,
                        const std::vector<MarkiertesZeichen>& seite,
                        const std::vector<int>& luecken = {});

}  // namespace app
