/*
 * Joins the wrongly answered texts of the log to the lines of the question file and returns them
 * as a practice list. The file is first turned into a map keyed by normalised text, then each log
 * text is looked up in it. Both sides must be normalised with the same rules, or equal texts would
 * not meet.
 */
#include "app/lernstand_ueben.h"

#include <algorithm>
#include <unordered_map>

#include "app/fragendatei.h"
#include "app/lernstand_log.h"

namespace app {
namespace {

struct Zeile {
    int nummer;
    std::string text;
};

// The lines that can be asked, by their comparable form; the first of equal lines wins.
std::unordered_map<std::string, Zeile> FragenNachForm(const FragenDatei& datei,
                                                      const Einstellungen& regeln) {
    std::unordered_map<std::string, Zeile> formen;
    datei.Durchgehen([&](int n, const std::string& roh) {
        if (n < 2) return true;
        std::string text = OhneRandLeerzeichen(datei.Umwandeln(roh));
        if (!IstFrage(text, regeln.Laenge)) return true;
        std::string form = Normieren(text, regeln);
        formen.try_emplace(std::move(form), Zeile{n, std::move(text)});
        return true;
    });
    return formen;
}

}  // namespace

std::vector<UebungsText> UebungsTexte(const Lernstand& stand, const FragenDatei& datei,
                                      const Einstellungen& regeln) {
    // Without wrong answers the question file is not read at all.
    if (stand.Texte.empty()) return {};
    const auto formen = FragenNachForm(datei, regeln);
    std::vector<UebungsText> texte;
    // From a line number to the position of its entry in texte.
    std::unordered_map<int, std::size_t> nachZeile;
    for (const FehlerText& fehler : stand.Texte) {
        const auto zeile = formen.find(Normieren(fehler.Text, regeln));
        if (zeile == formen.end()) continue;
        const auto [platz, neu] = nachZeile.try_emplace(zeile->second.nummer, texte.size());
        if (neu) texte.push_back(UebungsText{zeile->second.text, zeile->second.nummer, 0});
        texte[platz->second].Anzahl += fehler.Anzahl;
    }
    // Sorting has to wait until all counts are added, since nachZeile holds positions that it
    // would upset.
    std::stable_sort(texte.begin(), texte.end(), [](const UebungsText& a, const UebungsText& b) {
        return a.Anzahl > b.Anzahl;
    });
    return texte;
}

}  // namespace app
