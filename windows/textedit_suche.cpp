/*
 * Searches the text and replaces all matches, remembering the last search text for both commands.
 * Places are exchanged as program positions, where a line break counts as two characters, and are
 * converted when the cursor of the text area is set directly.
 */
#include "windows/textedit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "common/qt/ui_text.h"
#include "common/texte.h"
#include "common/textsuche.h"
#include "common/ton.h"
#include "platform/screen.h"
#include "platform/utf8.h"
#include "programm.h"
#include "windows/textedit_intern.h"
#include "windows/textedit_text.h"

namespace windows {
namespace {

using namespace editortext;
using namespace editorintern;

constexpr const char* kSuchHinweis =
    "\r\n\r\nAls Platzhalter ist »?« erlaubt.\r\n\r\nGroß-/Kleinschrift wird ignoriert.";

}  // namespace

// The flag lets Suchen skip its question, unless there is no search text yet. It holds for one
// call: Suchen clears it again.
void TextEdit::WeiterSuchenBefehl() {
    weiterSuchen_ = 1;
    Suchen();
}

void TextEdit::Suchen() {
    if (weiterSuchen_ == 0 || suchtext_.empty()) {
        const auto antwort = platform::screen().inputBox(
            Meldung(std::string("Bitte einen Suchtext eingeben.") + kSuchHinweis), "Suchen",
            suchtext_);
        if (!antwort || antwort->empty()) {
            weiterSuchen_ = 0;
            return;
        }
        suchtext_ = *antwort;
    }
    weiterSuchen_ = 0;
    // The namespace is needed: a plain Suchen would name this method. For "cd" in "ab", line
    // break, "cd" the match starts at 4, not 3.
    const auto treffer = editortext::Suchen(AnzeigeText(), CaretPosition(), suchtext_);
    // After a failed search the caret is at the top too, so the next search covers the whole text.
    if (!treffer || treffer->vonVorn) Text->moveCursor(QTextCursor::Start);
    if (treffer) {
        Auswaehlen(treffer->start, treffer->laenge);
        return;
    }
    common::Ton("#SystemExclamation");
    Box("»" + common::AussenText(suchtext_) + "« nicht gefunden.", "Hinweis", platform::Buttons::Ok,
        platform::Icon::Exclamation);
}

void TextEdit::Ersetzen() {
    auto& bildschirm = platform::screen();
    const auto suche = bildschirm.inputBox(
        Meldung(std::string("Bitte einen Suchtext eingeben, der ersetzt werden soll.") +
                kSuchHinweis),
        "Ersetzen", suchtext_);
    if (!suche || suche->empty()) return;
    suchtext_ = *suche;
    const auto ersatz =
        bildschirm.inputBox(Meldung("Bitte einen Text eingeben, der Anstelle von »" +
                                    common::AussenText(suchtext_) + "« eingesetzt werden soll."),
                            "Ersetzen", suchtext_);
    // An empty replacement ends the command like a cancel, but the new search text is already
    // kept.
    if (!ersatz || ersatz->empty() || !Schreibbar()) return;

    // Read before setPlainText, which puts the cursor back to the start.
    const std::size_t caret = CaretPosition();
    std::size_t anzahl = 0;
    const Zeilen neu = Ersetzt({AnzeigeText(), Zeilenenden()},
                               ladung_ ? std::string_view(ladung_->zeilenende) : "\r\n", suchtext_,
                               *ersatz, anzahl);
    Text->setPlainText(neu.anzeige);
    // Must follow setPlainText, since the line ends belong to the lines it creates.
    ZeilenendenSetzen(neu.enden);
    const QString& anzeige = neu.anzeige;
    QTextCursor c = Text->textCursor();
    // The caret keeps its number, not its surrounding words; if the text became shorter than that,
    // it lands at the end.
    c.setPosition(Spiegeln(anzeige).AnzeigePos(caret));
    Text->setTextCursor(c);

    Box(std::to_string(anzahl) + " Textteile ersetzt.", programm::kAnzeigeName,
        platform::Buttons::Ok, platform::Icon::Information);
    geaendert_ = 1;
}

}  // namespace windows
