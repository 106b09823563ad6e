// The training window's way into the learning progress: the window "Lernstand" and the
// practice series of the texts answered wrongly.
#include <QLineEdit>

#include "app/anzeige.h"
#include "app/fehlerprotokoll.h"
#include "app/hauptfenster.h"
#include "app/lernstand_fenster.h"
#include "app/lernstand_log.h"
#include "app/lernstand_ueben.h"
#include "app/modal.h"
#include "env/nurlesen.h"
#include "env/qt/platzierung.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "programm.h"

namespace app {
// The callers get an empty optional once the error has been reported, so they need no message of
// their own. sanduhr lives inside the try block and is therefore destroyed before the handler
// opens its message.
std::optional<Lernstand> Main::LernstandLaden() {
    try {
        const Sanduhr sanduhr;
        return LernstandLesen(FehlerProtokollPfad());
    } catch (const platform::RuntimeError& fehler) {
        Melden(fehler.what(), programm::kAnzeigeName);
        return std::nullopt;
    }
}

void Main::PulLernstand_Click() {
    auto stand = LernstandLaden();
    // beendet_ is tested again after each step that may show a window, because the program can
    // have ended while that window was open.
    if (!stand || beendet_) return;
    // The figures move into the window here, so stand must not be used below; fenster.Stand()
    // hands them back for the practice. The first flag is true only outside a compulsory series,
    // the second only when NurLesen is 0.
    LernstandFenster fenster(std::move(*stand), runde_.Pflichtfragen <= 0, env::NurLesen == 0,
                             this);
    env::UeberFensterZentrieren(&fenster, this);
    ModalZeigen(fenster);
    if (beendet_) return;
    if (fenster.UebenGewaehlt())
        FehlerUeben(fenster.Stand());
    else
        Eingabe->setFocus();
}

void Main::PulFehlerUeben_Click() {
    if (const auto stand = LernstandLaden(); stand && !beendet_) FehlerUeben(*stand);
}

// The series so far ends with its summary, as at the end of a run, and the practice starts
// with counters and clock of its own; a compulsory series is never eased this way.
void Main::FehlerUeben(const Lernstand& stand) {
    // PulFehlerUeben_Click arrives here without having looked at Pflichtfragen, so the test cannot
    // be left to the window's flag.
    if (runde_.Pflichtfragen > 0) return;
    std::vector<UebungsText> texte;
    // The texts are gathered before anything in runde_ changes: if the question file cannot be
    // read, the running series goes on as it was.
    try {
        FragenDatei datei(FragenDateiPfad());
        datei.ZeilenZaehlen();
        texte = UebungsTexte(stand, datei, runde_.Regeln);
    } catch (const platform::RuntimeError& fehler) {
        Melden(fehler.what(), programm::kAnzeigeName);
        return;
    }
    // An empty list must not reach Ueben from here, since that is the call with which
    // UebungBeenden leaves the practice.
    if (texte.empty()) {
        Melden(
            "Es gibt keine Fehler zu üben.~Kein falsch beantworteter Text aus dem "
            "Fehlerprotokoll steht noch in der Fragendatei.",
            programm::kAnzeigeName);
        Eingabe->setFocus();
        return;
    }
    // A series without an answer gets no summary. The question on display is still open and does
    // not count: with FrageNr 8 the summary gets 7, and with FrageNr 0 it gets 0 rather than -1.
    if (runde_.AnzahlRichtig + runde_.AnzahlFalsch > 0)
        AbschlussEintragen(std::max(0, runde_.FrageNr - 1));
    runde_.Ueben(std::move(texte));
    StartZeit = platform::clock().now();
    FrageStellen();
}

void Main::UebungBeenden() {
    AnzeigeAktualisieren();
    const int richtig = runde_.AnzahlRichtig, falsch = runde_.AnzahlFalsch;
    // The right answers stand for the number of questions here, whereas FehlerUeben derives that
    // number from FrageNr.
    AbschlussEintragen(richtig);
    Melden("Fehler üben beendet: alle " + std::to_string(richtig) + " Texte richtig beantwortet.~" +
               std::to_string(falsch) + " falsche Antworten, " +
               std::to_string(Prozent(richtig, falsch)) + " % richtig.~" +
               NotenText(NoteFuer(richtig, falsch)),
           programm::kAnzeigeName);
    // The message may have outlived the program's run; no new question is asked then.
    if (beendet_) return;
    runde_.Ueben({});
    StartZeit = platform::clock().now();
    FrageStellen();
}

void Main::AbschlussEintragen(int fragen) {
    if (env::NurLesen != 0) return;
    try {
        FehlerProtokoll(FehlerProtokollPfad(), runde_.Kodierung())
            .Abschluss(fragen, platform::localNow());
    } catch (const platform::RuntimeError& fehler) {
        // A failed write is reported and goes no further, so both callers carry on with their next
        // series.
        ProtokollFehlerMelden(fehler);
    }
}

}  // namespace app
