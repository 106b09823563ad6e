// The editor's text work on a text of the size the editor holds (32000 bytes), each command
// timed on the path it takes from the text area's text (a QString) to its result, beside the
// plain way a Qt program does the same work on the same QString: the same matches (letter
// case ignored, both search passes), the same order (German, letter case ignored, equal lines
// kept in order).
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <locale>
#include <numeric>
#include <string>
#include <vector>

#include "vergleich.h"
#include "windows/textedit_text.h"

namespace {

// 32000 bytes in lines of 64 characters (CR LF in the file, a line break in the text area),
// 4000 matches of "abc" in both letter cases; no "a?q", no "xyz".
QString ErsetzText() {
    QString t;
    for (int i = 0; i < 4000; ++i)
        t += (i % 2) ? QStringLiteral("ABCd-e") : QStringLiteral("abc e ");
    for (qsizetype i = 62; i < t.size(); i += 64) t[i] = u'\n';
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

// --- Replace all ---------------------------------------------------------------------------
// The editor's path from the text area's text to the new text, beside QString::replace on the
// same text.

// The text area's lines, each ending in CR LF in the file.
windows::editortext::Zeilen ErsetzZeilen() {
    const QString text = ErsetzText();
    return {text, std::vector<int>(std::size_t(text.count(u'\n')), windows::editortext::kCrLf)};
}

QString EditorErsetzt(const windows::editortext::Zeilen& zeilen) {
    std::size_t anzahl = 0;
    return windows::editortext::Ersetzt(zeilen, "\r\n", "abc", "Hunde", anzahl).anzeige;
}

void Ersetzen(benchmark::State& state) {
    const auto zeilen = ErsetzZeilen();
    for (auto _ : state) benchmark::DoNotOptimize(EditorErsetzt(zeilen));
}
BENCHMARK(Ersetzen)->Unit(benchmark::kMicrosecond);

void Ersetzen_QStringReplace(benchmark::State& state) {
    const QString text = ErsetzText();
    QString ergebnis;
    for (auto _ : state) {
        QString t = text;
        t.replace(QStringLiteral("abc"), QStringLiteral("Hunde"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(t);
        ergebnis = std::move(t);
    }
    if (ergebnis != EditorErsetzt(ErsetzZeilen()))
        state.SkipWithError("a different text than the editor's");
}
BENCHMARK(Ersetzen_QStringReplace)->Unit(benchmark::kMicrosecond);

// --- Search, plain and with "?" --------------------------------------------------------------
// The plain search text does not occur, so every search reads the whole text, both passes. The
// editor's side mirrors the text area's text and searches it, as a press of F3 does.

void SuchenImEditor(benchmark::State& state, const QString& text, const char* suche) {
    for (auto _ : state) benchmark::DoNotOptimize(windows::editortext::Suchen(text, 0, suche));
}

void Suchen(benchmark::State& state) {
    SuchenImEditor(state, ErsetzText(), "xyz");
}
BENCHMARK(Suchen)->Unit(benchmark::kMicrosecond);

void Suchen_QStringIndexOf(benchmark::State& state) {
    const QString text = ErsetzText();
    for (auto _ : state) {
        qsizetype p = text.indexOf(QStringLiteral("xyz"), 1, Qt::CaseInsensitive);
        if (p < 0) p = text.indexOf(QStringLiteral("xyz"), 0, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(Suchen_QStringIndexOf)->Unit(benchmark::kMicrosecond);

// A German text: every line holds umlauts, so the editor's side compares in NFC with the
// grapheme clusters of ICU.
QString UmlautText() {
    QString t = ErsetzText();
    for (qsizetype i = 5; i < t.size(); i += 16) t[i] = QChar(0xE4);
    return t;
}

void SuchenUmlaute(benchmark::State& state) {
    const QString text = UmlautText();
    for (auto _ : state) benchmark::DoNotOptimize(windows::editortext::Suchen(text, 0, "xyz"));
}
BENCHMARK(SuchenUmlaute)->Unit(benchmark::kMicrosecond);

void SuchenUmlaute_QStringIndexOf(benchmark::State& state) {
    const QString text = UmlautText();
    for (auto _ : state) {
        qsizetype p = text.indexOf(QStringLiteral("xyz"), 1, Qt::CaseInsensitive);
        if (p < 0) p = text.indexOf(QStringLiteral("xyz"), 0, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(SuchenUmlaute_QStringIndexOf)->Unit(benchmark::kMicrosecond);

// The text with its one "a?q" match at the very end: every "a" before it is tried.
QString PlatzhalterText() {
    return ErsetzText() + QStringLiteral("aXq");
}

void SuchenPlatzhalter(benchmark::State& state) {
    SuchenImEditor(state, PlatzhalterText(), "a?q");
}
BENCHMARK(SuchenPlatzhalter)->Unit(benchmark::kMicrosecond);

// "?" is the regular expression "\X" (one grapheme cluster); compiled once, outside the loop.
void SuchenPlatzhalter_QRegularExpression(benchmark::State& state) {
    const QString text = PlatzhalterText();
    QRegularExpression muster(QStringLiteral("a\\Xq"), QRegularExpression::CaseInsensitiveOption);
    muster.optimize();
    for (auto _ : state) {
        qsizetype p = text.indexOf(muster, 1);
        if (p < 0) p = text.indexOf(muster, 0);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(SuchenPlatzhalter_QRegularExpression)->Unit(benchmark::kMicrosecond);

// --- Sort lines ------------------------------------------------------------------------------
// Every side cuts the block into lines, sorts and joins them again.

// The text area's block of lines, each line break one "\n".
QString SortierBlock() {
    const std::string roh = SortierText();
    return QString::fromLatin1(roh.data(), qsizetype(roh.size()))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The editor's path: the selected block to the sorted block the text area receives.
void Sortieren(benchmark::State& state) {
    const QString text = SortierBlock();
    for (auto _ : state) benchmark::DoNotOptimize(windows::editortext::Sortiert(text));
}
BENCHMARK(Sortieren)->Unit(benchmark::kMicrosecond);

QCollator DeutscheSortierung() {
    QCollator c{QLocale(QLocale::German, QLocale::Germany)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

QString QtZeilenSortieren(const QString& text, const QCollator& sortierung, bool mitSchluesseln) {
    const QStringList zeilen = text.split(u'\n');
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
    return sortiert.join(u'\n');
}

// Whether another way's result (UTF-8) has the lines in the order ours gives them; the label
// says so, or how many lines stand elsewhere.
void GleicheFolge(benchmark::State& state, const std::string& anderes) {
    const std::string unseres = windows::editortext::Sortiert(SortierBlock()).toStdString();
    if (unseres == anderes) {
        state.SetLabel("same order");
        return;
    }
    QStringList a = QString::fromStdString(unseres).split(u'\n');
    QStringList b = QString::fromStdString(anderes).split(u'\n');
    int anders = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) anders += a[i] != b[i];
    state.SetLabel("order differs in " + std::to_string(anders) + " lines");
}

// std::stable_sort with QCollator as the comparison, as the Qt documentation shows it.
void Sortieren_QCollator(benchmark::State& state) {
    const QString text = SortierBlock();
    const QCollator sortierung = DeutscheSortierung();
    for (auto _ : state) benchmark::DoNotOptimize(QtZeilenSortieren(text, sortierung, false));
    GleicheFolge(state, QtZeilenSortieren(text, sortierung, false).toStdString());
}
BENCHMARK(Sortieren_QCollator)->Unit(benchmark::kMicrosecond);

// The same with each line's sort key made once, the faster way for many comparisons.
void Sortieren_QCollatorSortKey(benchmark::State& state) {
    const QString text = SortierBlock();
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
    const std::string text = SortierBlock().toStdString();
    std::string ergebnis;
    for (auto _ : state) {
        std::vector<std::string> zeilen;
        for (std::size_t anfang = 0;;) {
            const std::size_t ende = text.find('\n', anfang);
            zeilen.push_back(text.substr(anfang, ende - anfang));
            if (ende == std::string::npos) break;
            anfang = ende + 1;
        }
        std::vector<std::string> schluessel;
        schluessel.reserve(zeilen.size());
        for (const std::string& z : zeilen)
            schluessel.push_back(sortierung.transform(z.data(), z.data() + z.size()));
        std::vector<std::size_t> folge(zeilen.size());
        std::iota(folge.begin(), folge.end(), 0);
        std::stable_sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) {
            return schluessel[a] < schluessel[b];
        });
        ergebnis.clear();
        ergebnis.reserve(text.size());
        for (std::size_t i : folge) {
            if (!ergebnis.empty()) ergebnis += '\n';
            ergebnis += zeilen[i];
        }
        benchmark::DoNotOptimize(ergebnis);
    }
    GleicheFolge(state, ergebnis);
}
BENCHMARK(Sortieren_StdStableSortCollate)->Unit(benchmark::kMicrosecond);

const bool paare =
    vergleich::Vergleichen("Ersetzen", "Ersetzen_QStringReplace") &&
    vergleich::Vergleichen("Suchen", "Suchen_QStringIndexOf") &&
    vergleich::Vergleichen("SuchenUmlaute", "SuchenUmlaute_QStringIndexOf") &&
    vergleich::Vergleichen("SuchenPlatzhalter", "SuchenPlatzhalter_QRegularExpression") &&
    vergleich::Vergleichen("Sortieren", "Sortieren_QCollator") &&
    vergleich::Vergleichen("Sortieren", "Sortieren_QCollatorSortKey") &&
    vergleich::Vergleichen("Sortieren", "Sortieren_StdStableSortCollate");

}  // namespace

int main(int argc, char** argv) {
    return vergleich::Ausfuehren(argc, argv);
}
