// Marking the difference of two 2000-character texts: a typed answer with a slip every 40
// characters or so, and two unrelated texts (the most work), beside the plain way of doing
// the same marking, a full longest-common-subsequence table with its way back.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/unterschied.h"
#include "vergleich.h"

namespace {

constexpr int kLaenge = 2000;

// Appends whole words until the text reaches kLaenge, then cuts it, so the last word may be
// incomplete. The generator is passed by reference and moves on, which is why two calls in a row
// give different texts.
std::u32string Satz(std::mt19937& zufall) {
    static const std::u32string woerter[] = {
        U"der",   U"frühe", U"Vogel", U"fängt", U"den",  U"Wurm",  U"über", U"Straße",
        U"Größe", U"und",   U"nicht", U"immer", U"Mühe", U"lohnt", U"sich", U"Äpfel"};
    std::u32string s;
    while (s.size() < kLaenge) {
        s += woerter[std::uniform_int_distribution<int>(0, 15)(zufall)];
        s += std::uniform_int_distribution<int>(0, 9)(zufall) == 0 ? U", " : U" ";
    }
    s.resize(kLaenge);
    return s;
}

// Works on its own copy and steps through the string as it changes: about fifty slips, each a
// replaced, a dropped or an added character.
std::u32string MitFehlern(std::u32string s, std::mt19937& zufall) {
    for (std::size_t i = 20; i < s.size(); i += 40) {
        switch (zufall() % 3) {
            case 0:
                s[i] = U'x';
                break;
            case 1:
                s.erase(i, 1);
                break;
            default:
                s.insert(i, 1, U'q');
                break;
        }
    }
    // Drops and insertions need not balance, so the text is cut or padded with full stops back to
    // kLaenge.
    s.resize(kLaenge, U'.');
    return s;
}

std::string Utf8(const std::u32string& s) {
    return QString::fromStdU32String(s).toStdString();
}

struct Paar {
    std::string eingabe, richtig;
};

Paar Aehnlich() {
    // The fixed seed gives both benchmarks of a pair the same texts, without which their ratio
    // would mean little.
    std::mt19937 zufall(7);
    const std::u32string richtig = Satz(zufall);
    return {Utf8(MitFehlern(richtig, zufall)), Utf8(richtig)};
}

Paar Fremd() {
    std::mt19937 zufall(11);
    const std::u32string a = Satz(zufall);
    return {Utf8(Satz(zufall)), Utf8(a)};
}

app::Einstellungen Regeln() {
    app::Einstellungen e;
    e.GrossKlein = 0;  // case, blanks and signs ignored: the program's usual rules
    return e;
}

// The plain way: the same decoding and rules, then the whole (n+1) x (m+1) table.
std::vector<std::uint8_t> TabellenMarken(const std::string& eingabe, const std::string& richtig,
                                         const app::Einstellungen& r) {
    // Composing first turns a letter and its combining mark into one code point where Unicode has
    // one, so it is compared as a single character.
    const auto folge = [&](const std::string& t) {
        std::u32string s;
        for (const char32_t c :
             QString::fromStdString(t).normalized(QString::NormalizationForm_C).toStdU32String())
            if (app::Zaehlt(c, r)) s += app::Vergleichsform(c, r);
        return s;
    };
    const std::u32string a = folge(eingabe), b = folge(richtig);
    const std::size_t n = a.size(), m = b.size();
    // Row 0 and column 0 stand for empty prefixes and stay 0, so the loops can look back without a
    // bounds check. Sixteen bits hold lengths up to 65535; two full texts need 2001 x 2001 cells,
    // about 8 MB.
    std::vector<std::uint16_t> t((n + 1) * (m + 1), 0);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            t[i * (m + 1) + j] = a[i - 1] == b[j - 1]
                                     ? t[(i - 1) * (m + 1) + j - 1] + 1
                                     : std::max(t[(i - 1) * (m + 1) + j], t[i * (m + 1) + j - 1]);
    // Every character starts as wrong and only a match clears it, so whatever is left when j
    // reaches 0 stays marked. Indexes refer to the filtered input, not the typed text.
    std::vector<std::uint8_t> marken(n, 1);
    for (std::size_t i = n, j = m; i > 0 && j > 0;) {
        if (a[i - 1] == b[j - 1]) {
            marken[--i] = 0;
            // On a tie the input character is given up: "ab" against "ba" skips b, then matches a,
            // giving marks 0, 1.
            --j;
        } else if (t[(i - 1) * (m + 1) + j] >= t[i * (m + 1) + j - 1]) {
            --i;
        } else {
            --j;
        }
    }
    return marken;
}

void Unterschied(benchmark::State& state, const Paar& p) {
    const app::Einstellungen r = Regeln();
    // Texts and rules are built before the loop and stay out of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(app::UnterschiedBilden(p.eingabe, p.richtig, r));
}

void Tabelle(benchmark::State& state, const Paar& p) {
    const app::Einstellungen r = Regeln();
    for (auto _ : state) benchmark::DoNotOptimize(TabellenMarken(p.eingabe, p.richtig, r));
}

void UnterschiedAehnlich(benchmark::State& state) {
    Unterschied(state, Aehnlich());
}
void UnterschiedAehnlich_Tabelle(benchmark::State& state) {
    Tabelle(state, Aehnlich());
}
void UnterschiedFremd(benchmark::State& state) {
    Unterschied(state, Fremd());
}
void UnterschiedFremd_Tabelle(benchmark::State& state) {
    Tabelle(state, Fremd());
}

BENCHMARK(UnterschiedAehnlich)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnterschiedAehnlich_Tabelle)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnterschiedFremd)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnterschiedFremd_Tabelle)->Unit(benchmark::kMicrosecond);

// The names must equal the benchmark functions' names, or the pair is left out of the factor
// table. Vergleichen returns true, so && goes on to the second pair.
const bool paare = vergleich::Vergleichen("UnterschiedAehnlich", "UnterschiedAehnlich_Tabelle") &&
                   vergleich::Vergleichen("UnterschiedFremd", "UnterschiedFremd_Tabelle");

}  // namespace

int main(int argc, char** argv) {
    return vergleich::Ausfuehren(argc, argv);
}
