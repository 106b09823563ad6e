#include "app/unterschied.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/utf8.h"

namespace app {
namespace {

// The characters that take part, in their compared form, with their places in the text.
struct Folge {
    std::u32string zeichen;
    std::vector<int> stelle;
};

Folge Bedeutsame(const std::u32string& text, const Einstellungen& regeln) {
    Folge f;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        if (!Zaehlt(text[i], regeln)) continue;
        f.zeichen += Vergleichsform(text[i], regeln);
        f.stelle.push_back(i);
    }
    return f;
}

using Paare = std::vector<std::pair<int, int>>;

// The rows of the classic longest-common-subsequence table of a against b, bit-parallel:
// one machine word holds 64 columns, so two long texts cost n * m / 64 word steps. Bit j of
// row i is 0 exactly where row i grows from column j to j + 1.
class Tabelle {
  public:
    Tabelle(std::u32string_view a, std::u32string_view b)
        : a_(a), b_(b), w_((b.size() + 63) / 64), zeilen_((a.size() + 1) * w_, ~std::uint64_t{0}) {
        std::unordered_map<char32_t, std::vector<std::uint64_t>> masken;
        for (std::size_t j = 0; j < b.size(); ++j) {
            auto& maske = masken[b[j]];
            if (maske.empty()) maske.assign(w_, 0);
            maske[j / 64] |= std::uint64_t{1} << (j % 64);
        }
        for (std::size_t i = 1; i <= a.size(); ++i) {
            const std::uint64_t* vor = &zeilen_[(i - 1) * w_];
            std::uint64_t* neu = &zeilen_[i * w_];
            const auto treffer = masken.find(a[i - 1]);
            if (treffer == masken.end()) {
                std::copy(vor, vor + w_, neu);
                continue;
            }
            const std::uint64_t* maske = treffer->second.data();
            std::uint64_t uebertrag = 0;
            for (std::size_t k = 0; k < w_; ++k) {
                const std::uint64_t v = vor[k], u = v & maske[k];
                const std::uint64_t summe = v + u;
                const std::uint64_t mit = summe + uebertrag;
                uebertrag = (summe < v) | (mit < summe);
                neu[k] = mit | (v & ~maske[k]);
            }
        }
    }

    // One longest common subsequence, found on the way back from the end. `frueh`: leave out
    // b[j - 1] whenever that keeps the length, so each character of a takes the earliest
    // place in b it can; otherwise match whenever the characters agree, the latest place.
    Paare Weg(bool frueh) const {
        Paare paare;
        std::size_t i = a_.size(), j = b_.size();
        while (i > 0 && j > 0) {
            const bool waechstNicht = (zeilen_[i * w_ + (j - 1) / 64] >> ((j - 1) % 64)) & 1;
            if (!frueh && a_[i - 1] == b_[j - 1]) {
                paare.emplace_back(static_cast<int>(--i), static_cast<int>(--j));
            } else if (waechstNicht) {
                --j;
            } else if (a_[i - 1] == b_[j - 1]) {
                paare.emplace_back(static_cast<int>(--i), static_cast<int>(--j));
            } else {
                --i;
            }
        }
        std::reverse(paare.begin(), paare.end());
        return paare;
    }

  private:
    std::u32string_view a_, b_;
    std::size_t w_;
    std::vector<std::uint64_t> zeilen_;
};

// Long unbroken runs read best: the sum of the squared lengths of the matched runs.
long Zusammenhang(const Paare& paare) {
    long summe = 0, lauf = 0;
    for (std::size_t k = 0; k < paare.size(); ++k) {
        const bool weiter = k > 0 && paare[k].first == paare[k - 1].first + 1 &&
                            paare[k].second == paare[k - 1].second + 1;
        lauf = weiter ? lauf + 1 : 1;
        summe += 2 * lauf - 1;  // (lauf)^2 - (lauf - 1)^2
    }
    return summe;
}

// A common beginning is matched directly; of the two ways through the rest, the one with
// longer unbroken runs wins ("Der Hund laut" against "Der Hund bellt laut" misses
// "bellt", not "be" and "lt l"), the earlier one on a tie ("Die Tor" against
// "Die T\u00FCr, Nr." keeps the "r" of "T\u00FCr").
Paare Zuordnen(const std::u32string& a, const std::u32string& b) {
    const std::size_t kuerzer = std::min(a.size(), b.size());
    std::size_t vorn = 0;
    while (vorn < kuerzer && a[vorn] == b[vorn]) ++vorn;

    const std::u32string_view restA(a.data() + vorn, a.size() - vorn);
    const std::u32string_view restB(b.data() + vorn, b.size() - vorn);
    Paare frueh, spaet;
    if (!restA.empty() && !restB.empty()) {
        const Tabelle tabelle(restA, restB);
        frueh = tabelle.Weg(true);
        spaet = tabelle.Weg(false);
    }
    const Paare& rest = Zusammenhang(spaet) > Zusammenhang(frueh) ? spaet : frueh;

    Paare paare;
    for (std::size_t k = 0; k < vorn; ++k) paare.emplace_back(k, k);
    for (const auto& [x, y] : rest)
        paare.emplace_back(x + static_cast<int>(vorn), y + static_cast<int>(vorn));
    return paare;
}

// One stretch between two matched characters: the unmatched characters that count on
// either side are marked, paired as "different" as far as both sides have some.
struct Bauer {
    const std::u32string& e;
    const std::u32string& r;
    Unterschied& u;

    void Luecke(int vonE, int bisE, int vonR, int bisR, const std::vector<int>& offenE,
                const std::vector<int>& offenR) {
        const std::size_t paarweise = std::min(offenE.size(), offenR.size());
        for (std::size_t k = 0; k < offenE.size(); ++k)
            u.eingabe[offenE[k]].art = k < paarweise ? Abweichung::Anders : Abweichung::Zuviel;
        for (std::size_t k = 0; k < offenR.size(); ++k)
            u.richtig[offenR[k]].art = k < paarweise ? Abweichung::Anders : Abweichung::Fehlt;

        if (offenE.empty() && offenR.empty()) {
            Gleich(vonR, bisR);
            return;
        }
        const int anfangE = offenE.empty() ? bisE : offenE.front();
        const int endeE = offenE.empty() ? bisE : offenE.back() + 1;
        // Typed characters where the right text has only ignored ones go where they were
        // typed among them: "Ja, klar" against "Ja klar" has the comma before the blank.
        const int davor = std::min(anfangE - vonE, bisR - vonR);
        const int anfangR = offenR.empty() ? vonR + davor : offenR.front();
        const int endeR = offenR.empty() ? vonR + davor : offenR.back() + 1;
        Gleich(vonR, anfangR);
        const Abweichung art = offenE.empty()   ? Abweichung::Fehlt
                               : offenR.empty() ? Abweichung::Zuviel
                                                : Abweichung::Anders;
        u.stuecke.push_back(
            {art, e.substr(anfangE, endeE - anfangE), r.substr(anfangR, endeR - anfangR)});
        if (art == Abweichung::Fehlt)
            u.luecken.push_back(vonE + std::min(anfangR - vonR, bisE - vonE));
        Gleich(endeR, bisR);
    }

    void Gleich(int von, int bis) {
        if (von >= bis) return;
        if (u.stuecke.empty() || u.stuecke.back().art != Abweichung::Gleich)
            u.stuecke.push_back({Abweichung::Gleich, {}, {}});
        u.stuecke.back().richtig += r.substr(von, bis - von);
    }
};

// A blank read aloud is silence, so a departure made of blanks is named.
std::string Genannt(const std::u32string& text) {
    if (std::all_of(text.begin(), text.end(), IstLeerzeichen))
        return text.size() == 1 ? "Leerzeichen" : std::to_string(text.size()) + " Leerzeichen";
    return platform::utf8::fromCodePoints(text);
}

}  // namespace

bool Unterschied::Keiner() const {
    const auto gleich = [](const MarkiertesZeichen& z) { return z.art == Abweichung::Gleich; };
    return std::all_of(eingabe.begin(), eingabe.end(), gleich) &&
           std::all_of(richtig.begin(), richtig.end(), gleich);
}

Unterschied UnterschiedBilden(std::string_view eingabe, std::string_view richtig,
                              const Einstellungen& regeln) {
    const std::u32string e = Vergleichszeichen(eingabe), r = Vergleichszeichen(richtig);
    Unterschied u;
    for (const char32_t c : e) u.eingabe.push_back({c, Abweichung::Gleich});
    for (const char32_t c : r) u.richtig.push_back({c, Abweichung::Gleich});

    const Folge fe = Bedeutsame(e, regeln), fr = Bedeutsame(r, regeln);
    Paare paare = Zuordnen(fe.zeichen, fr.zeichen);
    paare.emplace_back(static_cast<int>(fe.zeichen.size()), static_cast<int>(fr.zeichen.size()));

    Bauer bauer{e, r, u};
    int ie = 0, ir = 0, oe = 0, orr = 0;
    for (const auto& [pe, pr] : paare) {
        std::vector<int> offenE, offenR;
        for (; ie < pe; ++ie) offenE.push_back(fe.stelle[ie]);
        for (; ir < pr; ++ir) offenR.push_back(fr.stelle[ir]);
        const bool ende = pe == static_cast<int>(fe.zeichen.size());
        const int ankerE = ende ? static_cast<int>(e.size()) : fe.stelle[pe];
        const int ankerR = ende ? static_cast<int>(r.size()) : fr.stelle[pr];
        bauer.Luecke(oe, ankerE, orr, ankerR, offenE, offenR);
        if (!ende) bauer.Gleich(ankerR, ankerR + 1);
        oe = ankerE + 1;
        orr = ankerR + 1;
        ++ie;
        ++ir;
    }
    return u;
}

std::string UnterschiedText(const Unterschied& u) {
    std::string text;
    for (const Stueck& s : u.stuecke) {
        switch (s.art) {
            case Abweichung::Gleich:
                text += platform::utf8::fromCodePoints(s.richtig);
                break;
            case Abweichung::Anders:
                text += "[\u201E" + Genannt(s.eingabe) + "\u201C statt \u201E" +
                        Genannt(s.richtig) + "\u201C]";
                break;
            case Abweichung::Fehlt:
                text += "[fehlt: " + Genannt(s.richtig) + "]";
                break;
            case Abweichung::Zuviel:
                text += "[zu viel: " + Genannt(s.eingabe) + "]";
                break;
        }
    }
    return text;
}

}  // namespace app
