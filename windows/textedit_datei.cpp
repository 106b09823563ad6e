/*
 * Moves the text between the file and the editor: loading, saving on command and writing a rescue
 * copy at the end of a session. Laden() fixes the path and the caption, then TextLaden() fills the
 * editor and keeps the decoded state in ladung_. TextSpeichern() and Retten() build their bytes
 * from the shown text, its line ends and that state. zuGross_ blocks both of them, since the
 * editor then holds only a placeholder.
 */
#include "windows/textedit.h"

#include <cerrno>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "common/dateien.h"
#include "common/fehlermeldung.h"
#include "common/fehlertexte.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/texte.h"
#include "common/ton.h"
#include "env/nurlesen.h"
#include "platform/runtime_error.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"
#include "programm.h"
#include "windows/textedit_intern.h"
#include "windows/textedit_text.h"

namespace windows {
namespace {

// Names tried for a rescue copy before giving up: "….gerettet", "….gerettet2", …
constexpr int kRettungsNamen = 1000;

using namespace editortext;
using namespace editorintern;

}  // namespace

void TextEdit::Laden() {
    dateiPfad_ = Datei->text().trimmed();
    // Only the label gets the upper-case name. File access goes through dateiPfad_, which keeps
    // the caller's spelling, as upper case could name another file where the file system tells
    // case apart.
    Datei->setText(common::ZuQt(platform::unicode::upper(common::VonQt(dateiPfad_))));
    // In read-only mode nothing is saved: the caption says so from the start.
    setWindowTitle(QStringLiteral("Bearbeite ") + Datei->text() +
                   (env::NurLesen != 0 ? common::ZuQt(" (schreibgeschützt)") : QString()));
    Text->setAccessibleName(QStringLiteral("Text von ") + Datei->text());
    TextLaden(common::VonQt(Datei->text()));
}

// The name passed in serves only the message; the file is found and read through dateiPfad_. A
// missing file sets nichtGefunden_ and leaves the text and ladung_ as they were.
void TextEdit::TextLaden(const std::string& name) {
    if (!common::DateiVorhanden(QFile::encodeName(dateiPfad_).toStdString())) {
        common::Ton("#SystemExclamation");
        Box("Datei " + common::AussenText(name) + " nicht gefunden!", programm::kAnzeigeName,
            platform::Buttons::Ok, platform::Icon::Exclamation);
        nichtGefunden_ = 1;
        return;
    }
    auto& bildschirm = platform::screen();
    auto neu = std::make_unique<editortext::Ladung>();
    bool zuGross = false;
    // The steps share neu and zuGross by reference and build on each other: reading, decoding and
    // showing, caret, search, then the reset of the change mark.
    common::SchritteAusfuehren(
        {
            [&] { bildschirm.setPointer(platform::PointerHourglass); },
            [&] { neu->bytes = DateiLesen(dateiPfad_, zuGross); },
            [&] {
                zuGross_ = zuGross;
                Text->setReadOnly(zuGross);
                // The return leaves only this step, so the later ones still run on the
                // placeholder. ladung_ is not replaced here.
                if (zuGross) {
                    Text->setPlainText(common::ZuQt("Textdatei zu groß..."));
                    return;
                }
                *neu = Entschluesseln(std::move(neu->bytes));
                Text->setPlainText(neu->anzeige);
                // The line ends are stored in the blocks, so they can be set only after
                // setPlainText() has created these.
                ZeilenendenSetzen(neu->enden);
                // The text and line ends are read back through the same calls that saving uses, so
                // an unedited text compares equal to what was loaded.
                neu->anzeige = AnzeigeText();
                neu->enden = Zeilenenden();
                ladung_ = std::move(neu);
                Text->moveCursor(QTextCursor::Start);
            },
            [&] {
                if (StarteAmEnde->isChecked()) Text->moveCursor(QTextCursor::End);
            },
            [&] {
                const std::string such = common::VonQt(SucheNach->text());
                if (such == kSucheNachLeer || such.empty()) return;
                const Spiegel s = Spiegeln(AnzeigeText());
                const std::string klein = Klein(s.text);
                // The search ignores case by lowering both sides. find() gives a byte offset,
                // which is then turned into a count of characters: in "äpfel und birnen" the word
                // "birnen" starts at byte 11 but at character 10, because ä takes two bytes.
                const auto stelle = klein.find(Klein(such));
                if (stelle == std::string::npos) return;
                // Lower case keeps the number of characters, so the position carries over.
                const std::size_t p =
                    platform::utf8::length(std::string_view(klein).substr(0, stelle));
                const std::size_t laenge = s.Laenge();
                // Moving the caret past the hit first scrolls the text after it into view. With
                // the hit at 10 in a text of 400 characters, the caret goes to 111; the second
                // target, 511, lies beyond the end and is skipped.
                for (std::size_t weiter : {std::size_t{100}, std::size_t{500}}) {
                    if (p + 1 + weiter < laenge) {
                        QTextCursor c = Text->textCursor();
                        c.setPosition(s.AnzeigePos(p + 1 + weiter));
                        Text->setTextCursor(c);
                        Text->ensureCursorVisible();
                    }
                }
                Auswaehlen(p, platform::utf8::length(such));
            },
            [&] {
                // Reset last, so that filling the editor in the steps above does not count as an
                // edit.
                geaendert_ = 0;
                bildschirm.setPointer(platform::PointerDefault);
            },
        },
        common::MitFehlermeldung("Es ist ein Fehler beim Text-Laden aufgetreten."));
    // Repeated outside the steps, so the hourglass goes even if the last step was not reached.
    bildschirm.setPointer(platform::PointerDefault);
}

// A file over the load limit would be refused by this window at the next opening; the user
// decides, and a "no" keeps the text in the window unsaved.
bool TextEdit::GrosseDateiBestaetigt(std::size_t groesse) {
    common::Ton("#SystemExclamation");
    return Box("Der Text ist " + std::to_string(groesse) +
                   " Bytes lang. Der Editor öffnet nur Dateien bis " +
                   std::to_string(kGroessteDatei) +
                   " Bytes und kann diese Datei danach nicht mehr laden.~~Trotzdem speichern?",
               programm::kAnzeigeName, platform::Buttons::YesNo,
               platform::Icon::Exclamation) == platform::IdYes;
}

// A false result means read-only mode, a file too large to load, a "no" from the user or a write
// error. In each case geaendert_ and ladung_ stay untouched, so the changes still count as
// unsaved.
bool TextEdit::TextSpeichern() {
    if (env::NurLesen != 0) {
        common::Ton("#SystemExclamation");
        Box("Memorato läuft schreibgeschützt: Die Datei " +
                common::AussenText(common::VonQt(Datei->text())) +
                " wird nicht gespeichert.~Die Änderungen stehen nur im Editor.",
            programm::kAnzeigeName, platform::Buttons::Ok, platform::Icon::Exclamation);
        return false;
    }
    if (zuGross_) {
        // What the window shows is not the file: writing it would destroy the file.
        common::Ton("#SystemExclamation");
        Box("Die Datei " + common::AussenText(common::VonQt(Datei->text())) +
                " ist größer als 32000 Bytes und wurde nicht geladen.~"
                "Sie wird nicht überschrieben.",
            programm::kAnzeigeName, platform::Buttons::Ok, platform::Icon::Exclamation);
        return false;
    }
    auto& bildschirm = platform::screen();
    bildschirm.setPointer(platform::PointerHourglass);
    if (!Text->document()->isEmpty()) {
        const QString anzeige = AnzeigeText();
        const std::vector<int> enden = Zeilenenden();
        Gespeichert neu = DateiBytes(anzeige, enden, ladung_.get());
        // The notice comes first: it explains why the file may now pass the load limit.
        if (neu.umgestellt) {
            common::Ton("#SystemExclamation");
            Box("Der Text enthält Zeichen, die im Zeichensatz Windows-1252 der Datei " +
                    common::AussenText(common::VonQt(Datei->text())) +
                    " nicht vorkommen.~Die Datei wird deshalb im Format UTF-8 gespeichert, damit "
                    "kein Zeichen verloren geht.",
                programm::kAnzeigeName, platform::Buttons::Ok, platform::Icon::Information);
        }
        // A text exactly at the limit is saved without a question; one byte more asks. Nothing has
        // been written yet, so a "no" leaves the file as it was.
        if (neu.bytes.size() > kGroessteDatei && !GrosseDateiBestaetigt(neu.bytes.size())) {
            bildschirm.setPointer(platform::PointerDefault);
            return false;
        }
        const int fehler = DateiSchreiben(dateiPfad_, neu.bytes);
        if (fehler != 0) {
            bildschirm.setPointer(platform::PointerDefault);
            common::Ton("#SystemHand");
            Box("Die Datei " + common::AussenText(common::VonQt(dateiPfad_)) +
                    " konnte nicht gespeichert werden:~" +
                    common::SystemText(platform::errorNumberFromErrno(fehler)) +
                    "~~Die Datei ist unverändert, der Text bleibt im Editor.",
                programm::kAnzeigeName, platform::Buttons::Ok, platform::Icon::Critical);
            return false;
        }
        // The old state is copied so that its other fields survive, or starts empty when nothing
        // was loaded. It replaces ladung_ only after a successful write, so the next save starts
        // from what the file now holds. Its utf8 mark also makes DosZuAnsi() refuse once the file
        // has become UTF-8.
        auto gespeichert =
            std::make_unique<editortext::Ladung>(ladung_ ? *ladung_ : editortext::Ladung{});
        gespeichert->bytes = std::move(neu.bytes);
        gespeichert->utf8 = neu.utf8;
        gespeichert->anzeige = anzeige;
        gespeichert->enden = enden;
        ladung_ = std::move(gespeichert);
    }
    geaendert_ = 0;
    bildschirm.setPointer(platform::PointerDefault);
    return true;
}

// An empty result also comes back when no copy could be written; geaendert_ then stays 1.
QString TextEdit::Retten() {
    if (geaendert_ != 1 || env::NurLesen != 0 || zuGross_ || dateiPfad_.isEmpty() ||
        Text->document()->isEmpty())
        return {};
    // A rescue copy is written in the encoding that keeps every character, without asking.
    const std::string bytes = DateiBytes(AnzeigeText(), Zeilenenden(), ladung_.get()).bytes;
    // The file itself stays as the user last saved it: nobody decided to overwrite it.
    // The copy is a new file under a free name, never written through anything planted
    // under that name; the name returned is the file that holds the text.
    const QString stamm = dateiPfad_ + QStringLiteral(".gerettet");
    // For "brief.txt" the names run "brief.txt.gerettet", "brief.txt.gerettet2" and so on up to
    // 1000. Only a name already taken leads to the next number; another error ends the attempt.
    for (int n = 1; n <= kRettungsNamen; ++n) {
        const QString ziel = n == 1 ? stamm : stamm + QString::number(n);
        const int fehler = DateiNeuAnlegen(ziel, bytes);
        if (fehler == EEXIST) continue;
        if (fehler != 0) return {};
        // With the mark cleared, a second call returns at the top and makes no further copy.
        // ladung_ stays, because the file itself was not changed.
        geaendert_ = 0;
        return ziel;
    }
    return {};
}

}  // namespace windows
