/*
 * Decides from the arguments and the environment alone whether a start goes on. Both public
 * functions return nothing when it does, or else an Auskunft with the exit status and the texts;
 * they neither print nor exit themselves. The status is 0 for help and version, 1 for a missing
 * display and 2 for an unknown option. Folder values and the rejected option pass through Sichtbar
 * before they enter a text.
 */
#include "app/befehlszeile.h"

#include <cstdio>
#include <string_view>

#include "common/zahlen.h"
#include "platform/utf8.h"
#include "programm.h"

namespace app {
namespace {

// Outside text for a terminal: control characters (C0, DEL, C1) and bytes that are no
// UTF-8 are shown as escapes, so that no value can retitle, clear or move the terminal.
std::string Sichtbar(std::string_view text) {
    std::string sichtbar;
    // The longest escape is a backslash, "u" and four digits, which with the terminator takes
    // seven of the eight bytes.
    char escape[8];
    for (std::size_t i = 0; i < text.size();) {
        char32_t zeichen = 0;
        const std::size_t laenge = platform::utf8::decodeAt(text, i, zeichen);
        // A length of 0 means that no valid character starts here. Only this one byte is escaped
        // and decoding resumes at the next, so the loop still advances and later valid text
        // survives.
        if (laenge == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X",
                          unsigned(static_cast<unsigned char>(text[i])));
            sichtbar += escape;
            ++i;
            continue;
        }
        if (zeichen < 0x20 || zeichen == 0x7F)
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(zeichen));
        else if (zeichen >= 0x80 && zeichen <= 0x9F)
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(zeichen));
        else if (zeichen == U'\\')
            std::snprintf(escape, sizeof escape, "\\\\");
        else
            escape[0] = 0;
        // An empty escape means the character may be shown; its original bytes are copied instead
        // of being encoded again.
        if (escape[0])
            sichtbar += escape;
        else
            sichtbar.append(text.substr(i, laenge));
        i += laenge;
    }
    return sichtbar;
}

// Tries the given variable, then XDG_CONFIG_HOME, then HOME; an empty value of the first two
// counts as unset. The subfolder is added only to the fallbacks: with just HOME=/h, WINDIR and
// "/windows" give /h/.config/ranova/windows. The result is for display, since escaping may have
// changed it, and is not a path to open.
std::string Ordner(const std::function<const char*(const char*)>& umgebung, const char* variable,
                   const std::string& unterordner) {
    const char* gesetzt = umgebung(variable);
    if (gesetzt && *gesetzt) return Sichtbar(gesetzt);
    const char* config = umgebung("XDG_CONFIG_HOME");
    if (config && *config) return Sichtbar(config) + "/ranova" + unterordner;
    const char* home = umgebung("HOME");
    return (home ? Sichtbar(home) : std::string("~")) + "/.config/ranova" + unterordner;
}

// Only the two folders after "jetzt" depend on the environment; the ${...} parts are printed as
// they stand and not expanded.
std::string Hilfe(const std::function<const char*(const char*)>& umgebung) {
    return "Aufruf: memorato [ANZAHL] [readonly] [-iconic]\n"
           "Ged\u00E4chtnistrainer: zeigt einen Text aus der Fragendatei, l\u00E4sst ihn aus "
           "dem Ged\u00E4chtnis\neingeben und vergleicht die Antwort.\n"
           "\n"
           "  ANZAHL       so viele richtige Antworten sind n\u00F6tig, bevor das Programm\n"
           "               beendet werden kann (Pflichtserie)\n"
           "  readonly     Nur-Lesen-Betrieb: keine Einstellungen, kein Fehlerprotokoll\n"
           "  --readonly   ebenso\n"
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
           "                 beschreibbar ist und dem Benutzer geh\u00F6rt (nicht unter /usr),\n"
           "                 sonst im Ordner der Einstellungen\n";
}

}  // namespace

std::optional<Auskunft> Vorabauskunft(const std::vector<std::string>& argumente,
                                      const std::function<const char*(const char*)>& umgebung) {
    // The first argument that matches decides: "--help --xyz" prints the help with status 0,
    // "--xyz --help" is refused with status 2.
    for (const std::string& a : argumente) {
        if (a == "--help" || a == "-h") return Auskunft{0, Hilfe(umgebung), {}};
        if (a == "--version")
            return Auskunft{0,
                            std::string(programm::kAnzeigeName) + " " + programm::kVersion +
                                common::Format(programm::kBuildNummer, "\\.0000") + "\n",
                            {}};
        // Must stand before the general test, which would reject it for its two dashes.
        if (a == "--readonly") continue;
        // A bare "--" is not refused, and options with a single dash such as -iconic do not match
        // either.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0)
            return Auskunft{2,
                            {},
                            "memorato: unbekannte Option \u201E" + Sichtbar(a) +
                                "\u201C\nAufruf: memorato [ANZAHL] [readonly] [-iconic]; "
                                "mehr mit \u201Ememorato --help\u201C\n"};
    }
    return std::nullopt;
}

std::optional<Auskunft> AnzeigePruefen(const std::vector<std::string>& argumente,
                                       const std::function<const char*(const char*)>& umgebung) {
    const auto gesetzt = [&](const char* name) {
        const char* wert = umgebung(name);
        return wert && *wert;
    };
    if (gesetzt("DISPLAY") || gesetzt("WAYLAND_DISPLAY") || gesetzt("QT_QPA_PLATFORM"))
        return std::nullopt;
    // The presence of the option is enough; its value is not looked at here.
    for (const std::string& a : argumente)
        if (a == "-platform" || a == "-display") return std::nullopt;
    return Auskunft{
        1,
        {},
        "memorato: Keine Anzeige gefunden: weder DISPLAY (X11) noch WAYLAND_DISPLAY "
        "(Wayland) ist gesetzt.\n"
        "Memorato braucht eine grafische Sitzung; starten Sie es dort, oder w\u00E4hlen "
        "Sie mit\nQT_QPA_PLATFORM eine andere Plattform (zum Beispiel "
        "QT_QPA_PLATFORM=offscreen).\n"};
}

}  // namespace app
