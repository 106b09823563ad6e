/*
 * Adds up the bytes of the mistakes log into a Lernstand and groups its runs into bars for the
 * chart. LernstandLesen passes file blocks to Einlesen, which cuts them into lines for Zeile;
 * there a "Falsch :" line followed by a "Richtig:" line counts one wrong answer, and a summary
 * line closes the run. Runs open on demand in Laufend. index_ and imLauf_ hold positions in the
 * list of texts, so that list may only grow until Ende, which must come last, sorts it and gives
 * the result away.
 */
#include "app/lernstand_log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/locale.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "platform/utf8.h"

namespace app {
namespace {

constexpr std::string_view kFalsch = "Falsch :";
constexpr std::string_view kRichtig = "Richtig:";
// The final space belongs to the prefix, and the question count must start directly behind it.
constexpr std::string_view kAbschlussAnfang = "Das waren die ";
constexpr std::string_view kAbschlussMitte = "Fragen vom ";

bool Ziffer(char c) {
    return c >= '0' && c <= '9';
}

// Like ZahlLesen, DatumsteileLesen and TageszeitAnwenden, this takes the view by reference and
// cuts off what it has used, so the caller goes on with the remainder.
void LeerUeberspringen(std::string_view& t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
}

// A number of one to four digits; its digit count goes to `stellen`.
std::optional<int> ZahlLesen(std::string_view& t, int* stellen = nullptr) {
    // Up to five digits are read although four are the limit: the fifth shows that the number is
    // too long. "20261" is thus refused as a whole, with `t` untouched, instead of being split
    // into 2026 and 1.
    int wert = 0, n = 0;
    while (n < static_cast<int>(t.size()) && n < 5 && Ziffer(t[std::size_t(n)]))
        wert = wert * 10 + (t[std::size_t(n++)] - '0');
    if (n == 0 || n > 4) return std::nullopt;
    t.remove_prefix(std::size_t(n));
    if (stellen) *stellen = n;
    return wert;
}

// One- and two-digit years are placed between 1970 and 2069: 69 becomes 2069, 70 becomes 1970.
// Longer ones are taken literally.
int Jahrhundert(int jahr, int stellen) {
    if (stellen > 2) return jahr;
    return jahr < 70 ? 2000 + jahr : 1900 + jahr;
}

// Whether the system writes the day before the month, for dates that fit both orders.
bool TagZuerst() {
    const std::string& form = platform::regionalSettings().dateFormat;
    // npos is the largest value, so min() picks whichever of the two day forms is present. A
    // format lacking day or month counts as month first.
    const auto tag = std::min(form.find("%d"), form.find("%e"));
    const auto monat = form.find("%m");
    return tag != std::string::npos && monat != std::string::npos && tag < monat;
}

// The three numbers in the order they were written, not yet known as day, month or year. The digit
// counts are kept because a leading four-digit number marks the year.
struct Teile {
    std::array<int, 3> zahl{};
    std::array<int, 3> stellen{};
    char trenner = 0;
};

std::optional<Teile> DatumsteileLesen(std::string_view& t) {
    Teile teile;
    for (int i = 0; i < 3; ++i) {
        const auto zahl = ZahlLesen(t, &teile.stellen[std::size_t(i)]);
        if (!zahl) return std::nullopt;
        teile.zahl[std::size_t(i)] = *zahl;
        if (i == 2) break;
        if (t.empty() || std::strchr("./-", t.front()) == nullptr) return std::nullopt;
        // Both separators must be the same: "19.12-2026" is no date.
        if (teile.trenner && t.front() != teile.trenner) return std::nullopt;
        teile.trenner = t.front();
        t.remove_prefix(1);
        LeerUeberspringen(t);
    }
    if (!t.empty() && t.front() == teile.trenner) t.remove_prefix(1);  // "2026. 12. 19."
    return teile;
}

// Decides which number is which and changes `zeit` only on success. With slashes, a number above
// 12 settles the order: 19/12/2026 and 12/19/2026 both mean 19 December, while 5/6/2026 follows
// the system's setting.
bool DatumsteileSetzen(const Teile& teile, platform::LocalTime& zeit) {
    const auto& z = teile.zahl;
    int tag = 0, monat = 0, jahr = 0, jahrStellen = 0;
    if (teile.stellen[0] == 4) {
        jahr = z[0], jahrStellen = 4, monat = z[1], tag = z[2];
    } else if (teile.trenner == '/') {
        const bool tagZuerst = z[0] > 12 || (z[1] <= 12 && TagZuerst());
        tag = tagZuerst ? z[0] : z[1];
        monat = tagZuerst ? z[1] : z[0];
        jahr = z[2], jahrStellen = teile.stellen[2];
    } else {
        tag = z[0], monat = z[1], jahr = z[2], jahrStellen = teile.stellen[2];
    }
    // A three-digit year is refused; one or two digits still get their century below.
    if (jahrStellen == 3 || tag < 1 || tag > 31 || monat < 1 || monat > 12) return false;
    zeit.year = Jahrhundert(jahr, jahrStellen);
    zeit.month = monat;
    zeit.day = tag;
    return true;
}

// "AM"/"PM", "am"/"pm", "a.m."/"p.m."; the hour of the 12-hour clock becomes 0 to 23.
bool TageszeitAnwenden(std::string_view& t, int& stunde) {
    LeerUeberspringen(t);
    // Nothing after the digits means the 24-hour clock, and the hour stays as read.
    if (t.empty()) return true;
    std::string wort;
    for (char c : t)
        if (c != '.') wort += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (wort != "am" && wort != "pm") return false;
    if (stunde < 1 || stunde > 12) return false;
    // The remainder turns 12 into 0 before the afternoon is added: 12 am gives 0, 12 pm gives 12,
    // 3 pm gives 15.
    stunde = stunde % 12 + (wort == "pm" ? 12 : 0);
    t = {};
    return true;
}

bool UhrzeitLesen(std::string_view t, platform::LocalTime& zeit) {
    std::array<int, 3> teil{};
    int anzahl = 0;
    char trenner = 0;
    for (; anzahl < 3; ++anzahl) {
        int stellen = 0;
        const auto zahl = ZahlLesen(t, &stellen);
        if (!zahl || stellen > 2) return false;
        teil[std::size_t(anzahl)] = *zahl;
        // Ends the loop at the last number, which is followed by nothing, by something other than
        // the first separator, or is the third. Since break skips the loop's own increment, the
        // count is raised by hand: "10:15 PM" leaves with 2 numbers and " PM" still to be read.
        if (t.empty() || (t.front() != ':' && t.front() != '.') ||
            (trenner && t.front() != trenner) || anzahl == 2) {
            ++anzahl;
            break;
        }
        trenner = t.front();
        t.remove_prefix(1);
    }
    if (anzahl < 2) return false;
    int stunde = teil[0];
    // Whatever is left must be a complete am/pm mark; other trailing text makes the whole time
    // invalid.
    if (!TageszeitAnwenden(t, stunde) || !t.empty()) return false;
    if (stunde > 23 || teil[1] > 59 || teil[2] > 59) return false;
    zeit.hour = stunde;
    zeit.minute = teil[1];
    zeit.second = teil[2];
    return true;
}

std::string_view OhneZeilenende(std::string_view zeile) {
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    return zeile;
}

bool GleicherTag(const platform::LocalTime& a, const platform::LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The error of the current errno, said as the log's.
[[noreturn]] void NichtLesbar(const std::string& pfad) {
    // Works from errno, so nothing that may change errno can run between the failed call and this
    // one. The error number is kept and the log's own sentence is put in front of the message.
    try {
        platform::throwFileError(pfad);
    } catch (const platform::RuntimeError& e) {
        throw platform::RuntimeError(
            e.nummer(), std::string("Das Fehlerprotokoll kann nicht gelesen werden:~") + e.what());
    }
}

}  // namespace

long Lernstand::LaufAnzahl() const {
    long summe = 0;
    for (const LernLauf& l : Laeufe) summe += l.Anzahl;
    return summe;
}

long Lernstand::Fragen() const {
    long summe = 0;
    for (const LernLauf& l : Laeufe) summe += l.Fragen;
    return summe;
}

long Lernstand::Falsch() const {
    long summe = 0;
    for (const LernLauf& l : Laeufe) summe += l.Falsch;
    return summe;
}

std::optional<int> Lernstand::ProzentRichtig() const {
    const long richtig = Fragen(), alle = richtig + Falsch();
    if (alle == 0) return std::nullopt;
    // Adding half the divisor rounds to the nearest whole number: 2 questions and 1 wrong answer
    // give (200 + 1) / 3 = 67, not 66.
    return static_cast<int>((richtig * 100 + alle / 2) / alle);
}

std::optional<platform::LocalTime> KurzesDatumLesen(std::string_view text) {
    LeerUeberspringen(text);
    auto teile = DatumsteileLesen(text);
    platform::LocalTime zeit;
    if (!teile || !DatumsteileSetzen(*teile, zeit)) return std::nullopt;
    // At least one space must separate date and time.
    if (text.empty() || text.front() != ' ') return std::nullopt;
    LeerUeberspringen(text);
    if (!UhrzeitLesen(text, zeit)) return std::nullopt;
    return zeit;
}

std::optional<AbschlussZeile> AbschlussLesen(std::string_view zeile) {
    if (zeile.substr(0, kAbschlussAnfang.size()) != kAbschlussAnfang) return std::nullopt;
    zeile.remove_prefix(kAbschlussAnfang.size());
    std::string_view rest = zeile;
    int stellen = 0;
    long fragen = 0;
    // Nine digits are the most that is accepted; a tenth is read just to recognise a longer
    // number, which the check below refuses.
    while (!rest.empty() && Ziffer(rest.front()) && stellen < 10) {
        fragen = fragen * 10 + (rest.front() - '0');
        rest.remove_prefix(1);
        ++stellen;
    }
    if (stellen == 0 || stellen >= 10 || rest.empty() || rest.front() != ' ') return std::nullopt;
    LeerUeberspringen(rest);
    if (rest.substr(0, kAbschlussMitte.size()) != kAbschlussMitte) return std::nullopt;
    rest.remove_prefix(kAbschlussMitte.size());
    const auto datum = KurzesDatumLesen(rest);
    if (!datum) return std::nullopt;
    // Larger counts are capped, not refused: 50000 becomes 32767.
    return AbschlussZeile{static_cast<int>(std::min(fragen, 32767L)), datum};
}

// A block may end anywhere, even inside a word. The unfinished line waits in rest_ until a later
// block brings its line feed: "Fal" and then "sch :x\n" are seen as one line.
void LernstandLeser::Einlesen(std::string_view block) {
    while (!block.empty()) {
        const void* ende = std::memchr(block.data(), '\n', block.size());
        const std::size_t laenge =
            ende ? std::size_t(static_cast<const char*>(ende) - block.data()) : block.size();
        const std::string_view stueck = block.substr(0, laenge);
        if (!zuLang_ && rest_.size() + stueck.size() > kLogHoechstZeile) {
            // Only the prefix matters for an over-long line: keep enough to know it.
            rest_.append(stueck.substr(0, std::min(stueck.size(), kFalsch.size())));
            zuLang_ = true;
        } else if (!zuLang_) {
            // A line lying wholly within the block is handled in place, without a copy into rest_.
            if (ende && rest_.empty()) {
                Zeile(OhneZeilenende(stueck));
                block.remove_prefix(laenge + 1);
                continue;
            }
            rest_.append(stueck);
        }
        if (!ende) return;
        if (zuLang_) {
            // An answer may be long; a "Falsch :" line stays one. Anything else is no line
            // the program writes.
            if (std::string_view(rest_).substr(0, kFalsch.size()) == kFalsch)
                Zeile(kFalsch);
            else
                ++stand_.NichtErkannt;
            // Zeile was not called on one of the two paths, so the first-line mark is dropped here
            // as well.
            erste_ = false;
        } else {
            Zeile(OhneZeilenende(rest_));
        }
        // Emptied only after Zeile has returned, because Zeile was given a view into this buffer.
        rest_.clear();
        zuLang_ = false;
        block.remove_prefix(laenge + 1);
    }
}

void LernstandLeser::Zeile(std::string_view zeile) {
    if (erste_ && zeile.substr(0, platform::kUtf8Bom.size()) == platform::kUtf8Bom)
        zeile.remove_prefix(platform::kUtf8Bom.size());
    erste_ = false;
    const bool richtig = zeile.substr(0, kRichtig.size()) == kRichtig;
    // The line at hand is still judged on its own afterwards: of two "Falsch :" lines in a row,
    // the first is counted as not recognised and the second starts waiting.
    if (falschOffen_ && !richtig) ++stand_.NichtErkannt;  // its "Richtig:" line is missing
    if (richtig) {
        // What gets counted is the text behind "Richtig:", not the wrong answer that was given.
        if (falschOffen_)
            Fehler(zeile.substr(kRichtig.size()));
        else
            ++stand_.NichtErkannt;
        falschOffen_ = false;
        return;
    }
    falschOffen_ = false;
    if (zeile.substr(0, kFalsch.size()) == kFalsch) {
        falschOffen_ = true;
    } else if (const auto abschluss = AbschlussLesen(zeile)) {
        Abschluss(abschluss->Fragen, abschluss->Datum);
    } else if (!zeile.empty()) {
        ++stand_.NichtErkannt;
    }
}

// Returns the open run and starts one if there is none. The reference is valid only until the next
// run is added. laufNr_ is not an index into Laeufe: it keeps rising when entries are joined.
LernLauf& LernstandLeser::Laufend() {
    if (!laufOffen_) {
        if (stand_.Laeufe.size() >= kLogHoechstLaeufe) Verdichten();
        stand_.Laeufe.emplace_back();
        laufOffen_ = true;
        ++laufNr_;
        imLauf_.clear();
    }
    return stand_.Laeufe.back();
}

namespace {

void Zufuegen(LernLauf& ziel, const LernLauf& lauf) {
    ziel.Fragen += lauf.Fragen;
    ziel.Falsch += lauf.Falsch;
    ziel.Anzahl += lauf.Anzahl;
    // The joined entry carries the date of its latest run.
    ziel.Datum = lauf.Datum;
}

// Joins each entry into the one before it while `zusammen` says they belong together.
template <typename Zusammen>
void Zusammenlegen(std::vector<LernLauf>& laeufe, Zusammen zusammen) {
    // Works in place: `ziel` is the last entry kept, `i` reads ahead and never falls behind it.
    // Runs of days A, A, B end as A with both runs and B; the leftover tail is cut off at the end.
    std::size_t ziel = 0;
    for (std::size_t i = 1; i < laeufe.size(); ++i) {
        if (zusammen(laeufe[ziel], laeufe[i], i))
            Zufuegen(laeufe[ziel], laeufe[i]);
        else
            laeufe[++ziel] = laeufe[i];
    }
    laeufe.resize(laeufe.empty() ? 0 : ziel + 1);
}

}  // namespace

// Only closed runs are kept here (a run is opened after this), so each entry has its date.
void LernstandLeser::Verdichten() {
    Zusammenlegen(stand_.Laeufe, [](const LernLauf& a, const LernLauf& b, std::size_t) {
        return a.Datum && b.Datum && GleicherTag(*a.Datum, *b.Datum);
    });
    // Joining 0 with 1, 2 with 3 and so on halves the list. At most kLogHoechstLaeufe / 2 entries
    // remain either way, so the next clean-up is at least that many runs away and not due at each
    // new run.
    if (stand_.Laeufe.size() > kLogHoechstLaeufe / 2)
        Zusammenlegen(stand_.Laeufe,
                      [](const LernLauf&, const LernLauf&, std::size_t i) { return i % 2 == 1; });
}

void LernstandLeser::Fehler(std::string_view bytes) {
    // Each line by its own bytes: valid UTF-8 as it is, anything else as Windows-1252.
    std::string dekodiert;
    if (!platform::utf8::isValid(bytes)) dekodiert = platform::cp1252::decode(bytes);
    // An empty `dekodiert` means the bytes were valid UTF-8. A text logged in both encodings finds
    // the same entry.
    const std::string_view text = dekodiert.empty() ? bytes : std::string_view(dekodiert);
    LernLauf& lauf = Laufend();
    // Counted before the limits are checked, so the run's total is right even when the text itself
    // is dropped.
    ++lauf.Falsch;
    auto it = index_.find(text);
    if (it == index_.end()) {
        // The limits stop new texts only; those already in the table are counted on.
        if (stand_.Texte.size() >= kLogHoechstTexte ||
            textBytes_ + text.size() > kLogHoechstTextBytes) {
            stand_.TexteGekappt = true;
            return;
        }
        textBytes_ += text.size();
        it = index_.emplace(std::string(text), stand_.Texte.size()).first;
        // Starts at 0 because the shared lines below count this first occurrence too; -1 matches
        // no run, as they are numbered from 0.
        stand_.Texte.push_back(FehlerText{std::string(text), 0, std::nullopt, -1});
    }
    FehlerText& eintrag = stand_.Texte[it->second];
    ++eintrag.Anzahl;
    // Lists a text once per run, however often it was missed in it.
    if (eintrag.LetzterLauf != laufNr_) imLauf_.push_back(it->second);
    eintrag.LetzterLauf = laufNr_;
}

void LernstandLeser::Abschluss(int fragen, std::optional<platform::LocalTime> datum) {
    LernLauf& lauf = Laufend();
    lauf.Fragen = fragen;
    lauf.Datum = datum;
    lauf.Abgeschlossen = true;
    // The date is known only from the summary, so the run's texts receive it now. A run without
    // mistakes has none to update.
    for (const std::size_t i : imLauf_) stand_.Texte[i].Zuletzt = datum;
    imLauf_.clear();
    laufOffen_ = false;
}

Lernstand LernstandLeser::Ende() {
    // A last line without a line feed is completed with one and so takes the normal path,
    // including the one for over-long lines.
    if (!rest_.empty() || zuLang_) Einlesen("\n");
    if (falschOffen_) ++stand_.NichtErkannt;
    falschOffen_ = false;
    // A run cut off without its summary completed at least one question per text it missed.
    if (laufOffen_) {
        LernLauf& lauf = stand_.Laeufe.back();
        // Three wrong answers on two different texts add 2 questions.
        lauf.Fragen += static_cast<int>(imLauf_.size());
        for (const std::size_t i : imLauf_) stand_.Texte[i].Zuletzt.reset();
    }
    // Being stable, the sort leaves texts with equal count and equal last run in the order they
    // were first seen.
    std::stable_sort(stand_.Texte.begin(), stand_.Texte.end(),
                     [](const FehlerText& a, const FehlerText& b) {
                         if (a.Anzahl != b.Anzahl) return a.Anzahl > b.Anzahl;
                         return a.LetzterLauf > b.LetzterLauf;
                     });
    // The positions stored here no longer fit after the sort.
    index_.clear();
    return std::move(stand_);
}

Lernstand LernstandLesen(const std::string& pfad) {
    LernstandLeser leser;
    const platform::FileDescriptor datei(platform::openRegular(pfad, O_RDONLY));
    if (!datei.valid()) {
        // errno is looked at before any other call can overwrite it.
        if (errno == ENOENT) return leser.Ende();
        NichtLesbar(pfad);
    }
    // Up to the size the file has now: what another program appends meanwhile waits for
    // the next opening, and a file that claims no size but streams without end is not
    // read for ever.
    struct stat st {};
    if (::fstat(datei.get(), &st) != 0) NichtLesbar(pfad);
    // A negative size is raised to 0 first; converted to size_t it would turn into a huge limit.
    const int fehler =
        platform::readBlocks(datei.get(), static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)),
                             [&](std::string_view block) {
                                 leser.Einlesen(block);
                                 return true;
                             });
    if (fehler != 0) {
        // readBlocks returns its error as a value, whereas NichtLesbar expects it in errno.
        errno = fehler;
        NichtLesbar(pfad);
    }
    return leser.Ende();
}

double LernBalken::FehlerJeFrage() const {
    // Dividing by at least 1 avoids a division by zero: 3 wrong answers with no completed question
    // give 3.0.
    return static_cast<double>(Falsch) / static_cast<double>(std::max(Fragen, 1L));
}

std::vector<LernBalken> Balken(const Lernstand& stand, std::size_t hoechstens) {
    std::vector<LernBalken> balken;
    const bool jeTag = stand.LaufAnzahl() > static_cast<long>(hoechstens);
    for (const LernLauf& lauf : stand.Laeufe) {
        // Compares with the last bar only, so the runs of a day must be neighbours in the list to
        // share one. An undated run at the very start has no bar to join and gets its own.
        const bool anhaengen = jeTag && !balken.empty() &&
                               (!lauf.Datum || (balken.back().Datum &&
                                                GleicherTag(*balken.back().Datum, *lauf.Datum)));
        if (!anhaengen) balken.push_back(LernBalken{lauf.Datum, 0, 0, 0});
        LernBalken& b = balken.back();
        b.Fragen += lauf.Fragen;
        b.Falsch += lauf.Falsch;
        // Adds the entry's own run count, since one entry can stand for several joined runs.
        b.Laeufe += lauf.Anzahl;
        if (!b.Datum) b.Datum = lauf.Datum;
    }
    return balken;
}

}  // namespace app
