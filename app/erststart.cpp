/*
 * Prepares two notices for the start of the program. One extends the error about a missing
 * question file with the place of an installed sample. The other collects the editor's rescue
 * copies, shows them in a single box and then stores the newest modification time, which serves as
 * the lower limit of the next search.
 */
#include "app/erststart.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "app/fragendatei.h"
#include "common/texte.h"
#include "common/zahlen.h"
#include "env/nurlesen.h"
#include "platform/screen.h"
#include "programm.h"
#include "settings/ini.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kDateiNichtGefunden = 53;

// Folder names joined into a message keep their "~" from becoming a line break.
std::string InMeldung(std::string pfad) {
    std::replace(pfad.begin(), pfad.end(), '~', '|');
    return pfad;
}

// "<name>.gerettet" followed by nothing or a number, as the editor names its copies.
bool IstRettung(std::string_view name) {
    // "a.gerettet" and "a.gerettet12" match; "a.gerettet.txt" does not, nor does ".gerettet" with
    // no name before it.
    constexpr std::string_view kEndung = ".gerettet";
    const auto stelle = name.rfind(kEndung);
    if (stelle == std::string_view::npos || stelle == 0) return false;
    const auto nummer = name.substr(stelle + kEndung.size());
    return std::all_of(nummer.begin(), nummer.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string BeispielDatei(const std::string& programmordner) {
    // The ".." is resolved in the text alone, without following links: /opt/m/bin leads to
    // /opt/m/share/memorato/Daten.Txt.
    const fs::path beispiel =
        (fs::path(programmordner) / ".." / "share" / "memorato" / "Daten.Txt").lexically_normal();
    std::error_code ec;
    return fs::is_regular_file(beispiel, ec) ? beispiel.string() : std::string();
}

platform::RuntimeError MitBeispielHinweis(const platform::RuntimeError& fehler,
                                          const std::string& beispiel) {
    std::error_code ec;
    // The number alone is not enough: when a question file exists, the advice to copy the sample
    // into this folder would be wrong.
    if (fehler.nummer() != kDateiNichtGefunden || beispiel.empty() ||
        fs::exists(FragenDateiPfad(), ec))
        return fehler;
    const std::string datei = InMeldung(beispiel);
    const std::string hinweis =
        "Eine Beispiel-Fragendatei liegt in \u201E" + datei +
        "\u201C. Zum Beginnen kopieren Sie sie in diesen Ordner (cp \"" + datei +
        "\" Daten.Txt) oder starten Sie \u201Ememorato-start\u201C: Es legt in Ihrem "
        "pers\u00F6nlichen Ordner den Ordner Memorato mit dieser Datei an und startet darin.";
    const std::string text = fehler.text();
    // The number is kept, so code that tests for it sees the same error as before.
    return platform::RuntimeError(fehler.nummer(), text.empty() ? hinweis : text + "~~" + hinweis);
}

Gerettet GeretteteTexte(const std::string& ordner, long long gemeldetBis) {
    Gerettet gefunden;
    std::error_code ec;
    // Errors go into ec and not into exceptions: a folder that cannot be read ends the loop with
    // what was found so far.
    for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st {};
        // lstat does not follow links, so a link with a matching name is skipped as no regular
        // file. A time equal to the limit counts as already reported.
        if (!IstRettung(name) || ::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_mtime <= gemeldetBis)
            continue;
        gefunden.pfade.push_back(fs::absolute(it->path()).lexically_normal().string());
        gefunden.neueste = std::max<long long>(gefunden.neueste, st.st_mtime);
    }
    // Directory iteration has no defined order.
    std::sort(gefunden.pfade.begin(), gefunden.pfade.end());
    return gefunden;
}

void GeretteteMelden() {
    const long long bis =
        static_cast<long long>(common::Zahlwert(settings::IniWert(1, "GerettetBis", "0")));
    const Gerettet gerettet = GeretteteTexte(".", bis);
    // Leaving here also protects the stored time: neueste is 0 when nothing was found, and saving
    // that would bring back copies already reported.
    if (gerettet.pfade.empty()) return;
    std::string liste;
    for (const std::string& pfad : gerettet.pfade) liste += "~" + InMeldung(pfad);
    platform::MessageBox box;
    box.text = common::MeldungsText(
        std::string(gerettet.pfade.size() == 1 ? "Ein ungespeicherter Text des Editors wurde"
                                               : "Ungespeicherte Texte des Editors wurden") +
        " beim Ende einer fr\u00FCheren Sitzung gesichert in:~" + liste +
        "~~\u00D6ffnen Sie die Datei mit einem Texteditor, um den Text zu \u00FCbernehmen.");
    box.title = std::string(programm::kAnzeigeName) + ": Text gerettet";
    box.icon = platform::Icon::Information;
    platform::screen().messageBox(box);
    // Stored only after the box was shown. In read-only mode nothing is saved, so the limit stays
    // where it was.
    if (env::NurLesen == 0) settings::IniWert(0, "GerettetBis", std::to_string(gerettet.neueste));
}

}  // namespace app
