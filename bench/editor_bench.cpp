// The editor's text work on a text of the size the editor holds (30000 characters), each
// beside the plain way a user of the standard library or of Qt does the same work: the same
// matches (letter case ignored), the same order (German, letter case ignored, equal lines
// kept in order). The text on the other side is already in the form that side holds (UTF-8
// std::string, QString), so no conversion is timed.
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <locale>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

#include "common/textsuche.h"
#include "vergleich.h"

namespace {

// 5000 matches of "abc" in 30000 characters, in both letter cases; no "a?q", no "xyz".
std::string ErsetzText() {
    std::string t;
    for (int i = 0; i < 5000; ++i) t += (i % 2) ? "ABCd-e" : "abc e ";
    return t;
}

// 1500 lines of 18 characters and CR LF, in a scrambled order; a third of them padded with
// "ä" (as Windows-1252 bytes; AlsUtf8 gives the program's text), so that the order of
// umlauts and letter case both matter.
std::string SortierText() {
    std::string t;
    unsigned x = 12345;
    const char fuellung[] = {'a', 'B', '\xE4'};
    for (int i = 0; i < 1500; ++i) {
        x = x * 1103515245u + 12345u;
        std::string zeile = "Zeile " + std::to_string(x % 1000000);
        zeile.resize(18, fuellung[x % 3]);
        t += zeile;
        if (i + 1 < 1500) t += "\r\n";
    }
    return t;
}

std::string AlsUtf8(const std::string& cp1252) {
    return QString::fromLatin1(cp1252.data(), qsizetype(cp1252.size())).toStdString();
}

char AsciiKlein(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// --- Replace all ---------------------------------------------------------------------------

void Ersetzen(benchmark::State& state) {
    const std::string text = ErsetzText();
    for (auto _ : state) {
        std::size_t anzahl = 0;
        benchmark::DoNotOptimize(common::AllesErsetzen(text, "abc", "Hunde", anzahl));
    }
}
BENCHMARK(Ersetzen)->Unit(benchmark::kMicrosecond);

// The text lowered once, then find and append.
void Ersetzen_StdFindAppend(benchmark::State& state) {
    const std::string text = ErsetzText();
    const std::string suche = "abc", ersatz = "Hunde";
    std::string ergebnis;
    for (auto _ : state) {
        std::string klein(text.size(), '\0');
        std::transform(text.begin(), text.end(), klein.begin(), AsciiKlein);
        std::string t;
        t.reserve(text.size() + text.size() / 2);
        std::size_t weiter = 0;
        for (std::size_t p = klein.find(suche); p != std::string::npos;
             p = klein.find(suche, weiter)) {
            t.append(text, weiter, p - weiter).append(ersatz);
            weiter = p + suche.size();
        }
        t.append(text, weiter, std::string::npos);
        benchmark::DoNotOptimize(t);
        ergebnis = std::move(t);
    }
    std::size_t anzahl = 0;
    if (ergebnis != common::AllesErsetzen(text, suche, ersatz, anzahl))
        state.SkipWithError("a different text than AllesErsetzen");
}
BENCHMARK(Ersetzen_StdFindAppend)->Unit(benchmark::kMicrosecond);

void Ersetzen_QStringReplace(benchmark::State& state) {
    const QString text = QString::fromStdString(ErsetzText());
    QString ergebnis;
    for (auto _ : state) {
        QString t = text;
        t.replace(QStringLiteral("abc"), QStringLiteral("Hunde"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(t);
        ergebnis = std::move(t);
    }
    std::size_t anzahl = 0;
    if (ergebnis.toStdString() != common::AllesErsetzen(ErsetzText(), "abc", "Hunde", anzahl))
        state.SkipWithError("a different text than AllesErsetzen");
}
BENCHMARK(Ersetzen_QStringReplace)->Unit(benchmark::kMicrosecond);

// --- Search, plain and with "?" --------------------------------------------------------------
// Neither search text occurs, so every search reads the whole text.

void Suchen(benchmark::State& state) {
    const std::string text = ErsetzText();
    for (auto _ : state) benchmark::DoNotOptimize(common::QInStr2(1, text, "xyz"));
}
BENCHMARK(Suchen)->Unit(benchmark::kMicrosecond);

void Suchen_StdSearch(benchmark::State& state) {
    const std::string text = ErsetzText();
    const std::string suche = "xyz";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::search(text.begin(), text.end(), suche.begin(), suche.end(),
                                             [](char a, char b) { return AsciiKlein(a) == b; }));
}
BENCHMARK(Suchen_StdSearch)->Unit(benchmark::kMicrosecond);

void Suchen_QStringIndexOf(benchmark::State& state) {
    const QString text = QString::fromStdString(ErsetzText());
    for (auto _ : state)
        benchmark::DoNotOptimize(text.indexOf(QStringLiteral("xyz"), 0, Qt::CaseInsensitive));
}
BENCHMARK(Suchen_QStringIndexOf)->Unit(benchmark::kMicrosecond);

void SuchenPlatzhalter(benchmark::State& state) {
    const std::string text = ErsetzText();
    for (auto _ : state) benchmark::DoNotOptimize(common::QInStr2(1, text, "a?q"));
}
BENCHMARK(SuchenPlatzhalter)->Unit(benchmark::kMicrosecond);

// "?" is the regular expression "." (any one character); compiled once, outside the loop.
void SuchenPlatzhalter_StdRegex(benchmark::State& state) {
    const std::string text = ErsetzText();
    const std::regex muster("a.q", std::regex::icase | std::regex::optimize);
    for (auto _ : state) {
        std::smatch treffer;
        benchmark::DoNotOptimize(std::regex_search(text, treffer, muster));
    }
}
BENCHMARK(SuchenPlatzhalter_StdRegex)->Unit(benchmark::kMicrosecond);

void SuchenPlatzhalter_QRegularExpression(benchmark::State& state) {
    const QString text = QString::fromStdString(ErsetzText());
    QRegularExpression muster(QStringLiteral("a.q"), QRegularExpression::CaseInsensitiveOption |
                                                         QRegularExpression::DotMatchesEverythingOption);
    muster.optimize();
    for (auto _ : state) benchmark::DoNotOptimize(text.indexOf(muster));
}
BENCHMARK(SuchenPlatzhalter_QRegularExpression)->Unit(benchmark::kMicrosecond);

// --- Sort lines ------------------------------------------------------------------------------
// Every side cuts the block into lines, sorts and joins them again.

void Sortieren(benchmark::State& state) {
    const std::string text = AlsUtf8(SortierText());
    for (auto _ : state) benchmark::DoNotOptimize(common::ZeilenSortieren(text));
}
BENCHMARK(Sortieren)->Unit(benchmark::kMicrosecond);

QCollator DeutscheSortierung() {
    QCollator c{QLocale(QLocale::German, QLocale::Germany)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

QString QtZeilenSortieren(const QString& text, const QCollator& sortierung, bool mitSchluesseln) {
    const QStringList zeilen = text.split(QStringLiteral("\r\n"));
    std::vector<qsizetype> folge(std::size_t(zeilen.size()));
    std::iota(folge.begin(), folge.end(), 0);
    if (mitSchluesseln) {
        std::vector<QCollatorSortKey> schluessel;
        schluessel.reserve(folge.size());
        for (const QString& z : zeilen) schluessel.push_back(sortierung.sortKey(z));
        std::stable_sort(folge.begin(), folge.end(), [&](qsizetype a, qsizetype b) {
            return schluessel[std::size_t(a)].compare(schluessel[std::size_t(b)]) < 0;
        });
    } else {
        std::stable_sort(folge.begin(), folge.end(), [&](qsizetype a, qsizetype b) {
            return sortierung.compare(zeilen[a], zeilen[b]) < 0;
        });
    }
    QStringList sortiert;
    sortiert.reserve(zeilen.size());
    for (qsizetype i : folge) sortiert.push_back(zeilen[i]);
    return sortiert.join(QStringLiteral("\r\n"));
}

// Whether another way's result (UTF-8) has the lines in the order ours gives them; the label
// says so, or how many lines stand elsewhere.
void GleicheFolge(benchmark::State& state, const std::string& anderes) {
    const std::string unseres = common::ZeilenSortieren(AlsUtf8(SortierText()));
    if (unseres == anderes) {
        state.SetLabel("same order");
        return;
    }
    QStringList a = QString::fromStdString(unseres).split(QStringLiteral("\r\n"));
    QStringList b = QString::fromStdString(anderes).split(QStringLiteral("\r\n"));
    int anders = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) anders += a[i] != b[i];
    state.SetLabel("order differs in " + std::to_string(anders) + " lines");
}

// std::stable_sort with QCollator as the comparison, as the Qt documentation shows it.
void Sortieren_QCollator(benchmark::State& state) {
    const std::string roh = SortierText();
    const QString text = QString::fromLatin1(roh.data(), qsizetype(roh.size()));
    const QCollator sortierung = DeutscheSortierung();
    for (auto _ : state) benchmark::DoNotOptimize(QtZeilenSortieren(text, sortierung, false));
    GleicheFolge(state, QtZeilenSortieren(text, sortierung, false).toStdString());
}
BENCHMARK(Sortieren_QCollator)->Unit(benchmark::kMicrosecond);

// The same with each line's sort key made once, the faster way for many comparisons.
void Sortieren_QCollatorSortKey(benchmark::State& state) {
    const std::string roh = SortierText();
    const QString text = QString::fromLatin1(roh.data(), qsizetype(roh.size()));
    const QCollator sortierung = DeutscheSortierung();
    for (auto _ : state) benchmark::DoNotOptimize(QtZeilenSortieren(text, sortierung, true));
    GleicheFolge(state, QtZeilenSortieren(text, sortierung, true).toStdString());
}
BENCHMARK(Sortieren_QCollatorSortKey)->Unit(benchmark::kMicrosecond);

// The standard library's way: the German locale's collation keys (std::collate::transform),
// then std::stable_sort, on the UTF-8 text.
void Sortieren_StdStableSortCollate(benchmark::State& state) {
    std::locale deutsch;
    try {
        deutsch = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        state.SkipWithError("no de_DE.UTF-8 locale (scripts/deps.sh makes it)");
        return;
    }
    const auto& sortierung = std::use_facet<std::collate<char>>(deutsch);
    const std::string text = AlsUtf8(SortierText());
    std::string ergebnis;
    for (auto _ : state) {
        std::vector<std::string> zeilen;
        for (std::size_t anfang = 0;;) {
            const std::size_t ende = text.find("\r\n", anfang);
            zeilen.push_back(text.substr(anfang, ende - anfang));
            if (ende == std::string::npos) break;
            anfang = ende + 2;
        }
        std::vector<std::string> schluessel;
        schluessel.reserve(zeilen.size());
        for (const std::string& z : zeilen)
            schluessel.push_back(sortierung.transform(z.data(), z.data() + z.size()));
        std::vector<std::size_t> folge(zeilen.size());
        std::iota(folge.begin(), folge.end(), 0);
        std::stable_sort(folge.begin(), folge.end(),
                         [&](std::size_t a, std::size_t b) { return schluessel[a] < schluessel[b]; });
        ergebnis.clear();
        ergebnis.reserve(text.size());
        for (std::size_t i : folge) {
            if (!ergebnis.empty()) ergebnis += "\r\n";
            ergebnis += zeilen[i];
        }
        benchmark::DoNotOptimize(ergebnis);
    }
    GleicheFolge(state, ergebnis);
}
BENCHMARK(Sortieren_StdStableSortCollate)->Unit(benchmark::kMicrosecond);

const bool paare = vergleich::Vergleichen("Ersetzen", "Ersetzen_StdFindAppend") &&
                   vergleich::Vergleichen("Ersetzen", "Ersetzen_QStringReplace") &&
                   vergleich::Vergleichen("Suchen", "Suchen_StdSearch") &&
                   vergleich::Vergleichen("Suchen", "Suchen_QStringIndexOf") &&
                   vergleich::Vergleichen("SuchenPlatzhalter", "SuchenPlatzhalter_StdRegex") &&
                   vergleich::Vergleichen("SuchenPlatzhalter", "SuchenPlatzhalter_QRegularExpression") &&
                   vergleich::Vergleichen("Sortieren", "Sortieren_QCollator") &&
                   vergleich::Vergleichen("Sortieren", "Sortieren_QCollatorSortKey") &&
                   vergleich::Vergleichen("Sortieren", "Sortieren_StdStableSortCollate");

}  // namespace

int main(int argc, char** argv) { return vergleich::Ausfuehren(argc, argv); }
