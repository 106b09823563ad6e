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
    const Spiegel s = Spiegeln(AnzeigeText());
    std::size_t caret = CaretPosition();
    if (caret + 2 <= s.Laenge()) ++caret;
    const std::size_t laenge = platform::utf8::length(suchtext_);
    const std::string_view ab =
        std::string_view(s.text).substr(platform::utf8::offsetOf(s.text, caret));
    if (const auto p = common::QInStr2(1, ab, suchtext_)) {
        Auswaehlen(caret + p - 1, laenge);
        return;
    }
    Text->moveCursor(QTextCursor::Start);
    if (const auto p = common::QInStr2(1, Klein(s.text), suchtext_)) {
        Auswaehlen(p - 1, laenge);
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
    if (!ersatz || ersatz->empty() || !Schreibbar()) return;

    const QString alt = AnzeigeText();
    const Spiegel s = Spiegeln(alt);
    const std::size_t caret = CaretPosition();
    const QString einsatz = common::ZuQt(*ersatz);
    const auto stellen = common::Fundstellen(s.text, suchtext_);
    QString neu;
    neu.reserve(alt.size() + qsizetype(stellen.size()) * einsatz.size());
    int weiter = 0;
    for (std::size_t stelle : stellen) {
        const int von = s.AnzeigePos(stelle);
        neu += QStringView(alt).mid(weiter, std::max(0, von - weiter));
        neu += einsatz;
        weiter = std::max(weiter, s.AnzeigePos(stelle + platform::utf8::length(suchtext_)));
    }
    neu += QStringView(alt).mid(weiter);
    Text->setPlainText(neu);
    const Spiegel n = Spiegeln(neu);
    QTextCursor c = Text->textCursor();
    c.setPosition(n.AnzeigePos(caret));
    Text->setTextCursor(c);

    Box(std::to_string(stellen.size()) + " Textteile ersetzt.", programm::kAnzeigeName,
        platform::Buttons::Ok, platform::Icon::Information);
    geaendert_ = 1;
}

}  // namespace windows
