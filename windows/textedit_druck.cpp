/*
 * Prints the editor's text page by page and opens the printer setup. Both commands get the printer
 * through one function that creates it on first use and keeps it for later calls. Printing hands
 * the remaining text to the line-wrapping printer, takes back what did not fit and repeats with
 * that on a new page under a fresh heading.
 */
#include "windows/textedit.h"

#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>

#include "common/druck.h"
#include "common/qt/druck_qt.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/ton.h"
#include "common/zahlen.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "programm.h"
#include "windows/dateidialog.h"
#include "windows/druckmodul/druckmodul.h"
#include "windows/textedit_intern.h"
#include "windows/textedit_text.h"

namespace windows {
namespace {

using namespace editortext;
using namespace editorintern;

// The margin a word processor sets by default: 2 cm on every side, or the printer's own
// unprintable border where that is wider.
constexpr double kRandMm = 20;

}  // namespace

// A failed creation leaves drucker_ empty, so the next command tries again. The window keeps
// ownership; callers get a plain pointer, null once the user has been told, and need no message of
// their own. `wozu` is the start of that message.
druckmodul::Drucker* TextEdit::Drucker(const char* wozu) {
    if (!drucker_) {
        std::string fehler;
        drucker_ = DruckerDialog::NeuerDrucker(fehler);
        if (!drucker_) {
            common::Ton("#SystemExclamation");
            Box(std::string(wozu) + ": Die Druckunterstützung fehlt (" + fehler + ").",
                programm::kAnzeigeName, platform::Buttons::Ok, platform::Icon::Exclamation);
        }
    }
    return drucker_.get();
}

void TextEdit::Drucken() {
    const std::string text = Spiegeln(AnzeigeText()).text;
    if (text.empty()) return;
    druckmodul::Drucker* modul = Drucker("Der Text konnte nicht gedruckt werden");
    if (modul == nullptr) return;
    auto& bildschirm = platform::screen();
    bildschirm.setPointer(platform::PointerHourglass);
    DruckerDialog::Vorbereiten(*modul);
    modul->AuftragVorbereiten(kRandMm);
    QPagedPaintDevice& drucker = modul->Geraet();
    QPainter maler;
    if (!maler.begin(&drucker)) {
        // This path leaves early, so the hourglass has to go here, before the message box waits
        // for the user.
        bildschirm.setPointer(platform::PointerDefault);
        common::Ton("#SystemExclamation");
        Box("Der Text konnte nicht gedruckt werden: kein Drucker bereit.", programm::kAnzeigeName,
            platform::Buttons::Ok, platform::Icon::Exclamation);
        return;
    }
    common::QtDrucker seite(maler, drucker, QFont(QStringLiteral("Liberation Sans"), 10));
    // Date and file name are read once before the loop, so every page of a job has the same
    // heading even past midnight.
    const std::string datum = common::KurzesDatum(platform::localNow());
    const std::string datei = common::VonQt(Datei->text());
    std::string rest = text;
    // Starting the painter already opened page one, so only later pages ask for a new one. A text
    // filling two and a half pages runs with `nummer` 1, 2 and 3, and the third pass leaves `rest`
    // empty.
    for (int nummer = 1; !rest.empty(); ++nummer) {
        if (nummer > 1) common::SchritteUeberspringen({[&] { seite.neueSeite(); }});
        common::SchritteUeberspringen({
            [&] {
                seite.druckeZeile(datei + " vom " + datum + " , Seite " + std::to_string(nummer) +
                                  " ");
            },
            [&] { seite.druckeZeile(""); },
        });
        std::string weiter = common::DruckeUmbrochen(seite, rest, -1, -1, -1, -1);
        // A page that takes nothing would be followed by the same page for ever.
        if (weiter == rest) break;
        rest = std::move(weiter);
    }
    maler.end();
    bildschirm.setPointer(platform::PointerDefault);
}

void TextEdit::DruckerEinrichten() {
    common::SchritteUeberspringen({[&] {
        if (auto* modul = Drucker("Der Drucker kann nicht eingerichtet werden"))
            DruckerDialog::Einrichten(this, *modul);
    }});
}

}  // namespace windows
