#include "app/befehlszeile.h"

#include "common/zahlen.h"
#include "programm.h"

namespace app {
namespace {

std::string Ordner(const std::function<const char*(const char*)>& umgebung, const char* variable,
                   const std::string& unterordner) {
    const char* gesetzt = umgebung(variable);
    if (gesetzt && *gesetzt) return gesetzt;
    const char* config = umgebung("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/ranova" + unterordner;
    const char* home = umgebung("HOME");
    return std::string(home ? home : "~") + "/.config/ranova" + unterordner;
}

std::string Hilfe(const std::function<const char*(const char*)>& umgebung) {
    return "Aufruf: memorato [ANZAHL] [readonly] [-iconic]\n"
           "Ged\u00E4chtnistrainer: zeigt einen Text aus der Fragendatei, l\u00E4sst ihn aus "
           "dem Ged\u00E4chtnis\neingeben und vergleicht die Antwort.\n"
           "\n"
           "  ANZAHL       so viele richtige Antworten sind n\u00F6tig, bevor das Programm\n"
           "               beendet werden kann (Pflichtserie)\n"
           "  readonly     Nur-Lesen-Betrieb: keine Einstellungen, kein Fehlerprotokoll\n"
           "  -iconic      mit verkleinertem Trainingsfenster starten\n"
           "  -h, --help   diese Hilfe zeigen\n"
           "  --version    Name und Version zeigen\n"
           "\n"
           "Dateien und Ordner:\n"
           "  Daten.Txt      Fragendatei, im aktuellen Ordner\n"
           "  Fehler.Txt     Fehlerprotokoll, im aktuellen Ordner\n"
           "  READONLY.TXT   im aktuellen Ordner oder dar\u00FCber: Nur-Lesen-Betrieb\n"
           "  Ranova16.ini   Einstellungen und Statistik, in $APPDATA oder sonst\n"
           "                 ${XDG_CONFIG_HOME:-~/.config}/ranova (jetzt: " +
           Ordner(umgebung, "APPDATA", "") +
           ")\n"
           "  WIN.INI        in $WINDIR oder sonst ${XDG_CONFIG_HOME:-~/.config}/ranova/windows\n"
           "                 (jetzt: " +
           Ordner(umgebung, "WINDIR", "/windows") +
           ")\n"
           "  MEMORATO.Use   Nutzungsprotokoll neben der Programmdatei, wenn dieser Ordner\n"
           "                 beschreibbar ist, sonst im Ordner der Einstellungen\n";
}

}  // namespace

std::optional<Auskunft> Vorabauskunft(const std::vector<std::string>& argumente,
                                      const std::function<const char*(const char*)>& umgebung) {
    for (const std::string& a : argumente) {
        if (a == "--help" || a == "-h") return Auskunft{0, Hilfe(umgebung), {}};
        if (a == "--version")
            return Auskunft{0,
                            std::string(programm::kAnzeigeName) + " " + programm::kVersion +
                                common::Format(programm::kBuildNummer, "\\.0000") + "\n",
                            {}};
        if (a.size() > 2 && a.compare(0, 2, "--") == 0)
            return Auskunft{2,
                            {},
                            "memorato: unbekannte Option \u201E" + a +
                                "\u201C\nAufruf: memorato [ANZAHL] [readonly] [-iconic]; "
                                "mehr mit \u201Ememorato --help\u201C\n"};
    }
    return std::nullopt;
}

}  // namespace app
