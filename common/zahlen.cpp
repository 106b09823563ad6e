/*
 * Turns numbers, dates and durations into text and reads stored dates and numbers back. Format has
 * Zerlegen split the pattern and Runden produce the digits as strings, then joins sign, literals,
 * digits and regional separators; SekundenText picks a unit and goes through Format. DatumLesen
 * moves one position through the text with Zahl and Zeichen, then checks the result against the
 * calendar. Zahlwert takes only "." as separator, so it does not read back a decimal comma written
 * by Format.
 */
#include "common/zahlen.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/locale.h"

namespace common {
namespace {

struct Muster {
    std::string vorn, hinten;  // literal text around the digits
    int mindestStellen = 0;    // '0' placeholders before the separator
    bool gruppiert = false;    // ',' among the placeholders: thousands separators
    bool komma = false;        // the pattern has a decimal separator
    int nachkommaNullen = 0;   // '0' placeholders after it
    int nachkommaStellen = 0;  // all placeholders after it
};

// Literals before the first placeholder go to vorn, later ones to hinten, even those between
// digits. "#,##0" gives gruppiert and mindestStellen 1, since "#" demands no digit; "\.0000" gives
// vorn "." and mindestStellen 4.
Muster Zerlegen(const std::string& muster) {
    Muster m;
    bool ziffernBegonnen = false;
    for (std::size_t i = 0; i < muster.size(); ++i) {
        const char c = muster[i];
        std::string& literal = ziffernBegonnen ? m.hinten : m.vorn;
        // A backslash makes the next character literal; one at the very end stands for itself.
        if (c == '\\' && i + 1 < muster.size()) {
            literal += muster[++i];
        } else if (c == '0' || c == '#') {
            ziffernBegonnen = true;
            if (!m.komma) {
                if (c == '0') ++m.mindestStellen;
            } else {
                ++m.nachkommaStellen;
                if (c == '0') ++m.nachkommaNullen;
            }
        } else if (c == ',' && ziffernBegonnen && !m.komma) {
            m.gruppiert = true;
        } else if (c == '.' && !m.komma) {
            m.komma = true;
            ziffernBegonnen = true;
        } else {
            literal += c;
        }
    }
    return m;
}

// The digits of `betrag` (not negative) rounded half away from zero to `stellen` places,
// with the whole part in `ganz` (no leading zeros) and the fraction in `bruch`. The number
// is read with 15 significant digits first, as the decimal it was meant to be, so that 0.15
// rounds to 0.2 although its binary value lies just below.
void Runden(double betrag, int stellen, std::string& ganz, std::string& bruch) {
    std::string ziffern;
    int vorKomma = 0;
    if (std::isfinite(betrag) && betrag > 0) {
        char puffer[64];
        std::snprintf(puffer, sizeof puffer, "%.14e", betrag);
        const std::string_view text(puffer);
        const auto e = text.find('e');
        // Leaving out index 1 drops the separator, whichever character the C locale puts there:
        // 1234.5 prints as 1.23450000000000e+03 and yields 15 digits with vorKomma 4.
        ziffern = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
        vorKomma = std::atoi(puffer + e + 1) + 1;
        // Below 0.1 the zeros after the point become real digits: 0.05 has exponent -2, so
        // vorKomma is -1 and one "0" goes in front.
        if (vorKomma < 0) {
            ziffern.insert(0, static_cast<std::size_t>(-vorKomma), '0');
            vorKomma = 0;
        }
    }
    const std::size_t behalten = static_cast<std::size_t>(vorKomma + stellen);
    if (ziffern.size() > behalten) {
        const bool aufrunden = ziffern[behalten] >= '5';
        ziffern.resize(behalten);
        if (aufrunden) {
            std::size_t i = ziffern.size();
            while (i > 0 && ziffern[i - 1] == '9') ziffern[--i] = '0';
            // The carry ran through every kept digit, or none was kept: 9.96 to one place goes
            // from "99" over "00" to "100", and 0.6 to no places becomes "1".
            if (i == 0) {
                ziffern.insert(0, 1, '1');
                ++vorKomma;
            } else {
                ++ziffern[i - 1];
            }
        }
    }
    // Fills up numbers with fewer digits than asked; zero, infinity and NaN arrive without digits
    // and get only fraction zeros.
    ziffern.resize(static_cast<std::size_t>(vorKomma + stellen), '0');
    ganz = ziffern.substr(0, static_cast<std::size_t>(vorKomma));
    bruch = ziffern.substr(static_cast<std::size_t>(vorKomma));
    const auto erste = ganz.find_first_not_of('0');
    ganz.erase(0, erste == std::string::npos ? ganz.size() : erste);
}

std::string Gruppieren(const std::string& ganz, const std::string& trenner) {
    if (trenner.empty() || ganz.size() <= 3) return ganz;
    std::string ergebnis;
    for (std::size_t i = 0; i < ganz.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: in "1234567"
        // before 2 and 5.
        if (i > 0 && (ganz.size() - i) % 3 == 0) ergebnis += trenner;
        ergebnis += ganz[i];
    }
    return ergebnis;
}

std::string Zweistellig(int n) {
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%02d", n % 100);
    return puffer;
}

bool Schaltjahr(int jahr) {
    return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
}

int TageImMonat(int jahr, int monat) {
    static constexpr int kTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return monat == 2 && Schaltjahr(jahr) ? 29 : kTage[monat - 1];
}

// 0 = Sunday, for the proleptic Gregorian calendar.
int Wochentag(int jahr, int monat, int tag) {
    static constexpr int kVersatz[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day ends the counted year.
    // 19.12.2026 gives 2026+506-20+5+4+19 = 2540, and 2540 % 7 is 6, a Saturday.
    if (monat < 3) --jahr;
    return (jahr + jahr / 4 - jahr / 100 + jahr / 400 + kVersatz[monat - 1] + tag) % 7;
}

// Reads a run of digits at `pos`; false when there is none or it is too long to be a date.
bool Zahl(std::string_view text, std::size_t& pos, int& wert, std::size_t& laenge) {
    const std::size_t anfang = pos;
    wert = 0;
    // At most five digits are taken, so wert cannot overflow; a sixth digit makes the result
    // false.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - anfang < 5)
        wert = wert * 10 + (text[pos++] - '0');
    laenge = pos - anfang;
    return laenge > 0 && (pos >= text.size() || text[pos] < '0' || text[pos] > '9');
}

bool Zeichen(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

std::string Format(double zahl, const std::string& muster) {
    const Muster m = Zerlegen(muster);
    const auto& region = platform::regionalSettings();
    std::string ganz, bruch;
    Runden(std::fabs(zahl), m.nachkommaStellen, ganz, bruch);
    // Drops zeros that only "#" placeholders asked for: 1.5 with "0.0##" goes from "500" to "5".
    while (static_cast<int>(bruch.size()) > m.nachkommaNullen && bruch.back() == '0')
        bruch.pop_back();
    // A value that rounds to nothing loses its minus sign, as -0.04 does with "0.0". This is
    // settled before the padding fills ganz.
    const bool null = ganz.empty() && bruch.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(ganz.size()) < m.mindestStellen)
        ganz.insert(0, static_cast<std::size_t>(m.mindestStellen) - ganz.size(), '0');
    if (m.gruppiert) ganz = Gruppieren(ganz, region.thousandsSeparator);
    std::string ergebnis = zahl < 0 && !null ? "-" : "";
    ergebnis += m.vorn + ganz;
    if (m.komma) ergebnis += region.decimalSeparator + bruch;
    return ergebnis + m.hinten;
}

std::string DatumText(const platform::LocalTime& t) {
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d", t.day, t.month, t.year);
    return puffer;
}

std::string ZeitstempelText(const platform::LocalTime& t) {
    return DatumText(t) + ' ' + Zweistellig(t.hour) + ':' + Zweistellig(t.minute) + ':' +
           Zweistellig(t.second);
}

std::optional<platform::LocalTime> DatumLesen(const std::string& text) {
    const std::string_view s(text);
    std::size_t pos = s.find_first_not_of(' ');
    if (pos == std::string_view::npos) return std::nullopt;
    platform::LocalTime t;
    std::size_t laenge = 0;
    // Each part moves pos, and laenge is tested before the next Zahl overwrites it.
    if (!Zahl(s, pos, t.day, laenge) || laenge > 2 || !Zeichen(s, pos, '.') ||
        !Zahl(s, pos, t.month, laenge) || laenge > 2 || !Zeichen(s, pos, '.') ||
        !Zahl(s, pos, t.year, laenge) || (laenge != 2 && laenge != 4))
        return std::nullopt;
    // 00 to 29 mean 2000 to 2029, 30 to 99 mean 1930 to 1999.
    if (laenge == 2) t.year += t.year < 30 ? 2000 : 1900;
    // The month is tested before TageImMonat uses it as a table index.
    if (t.year < 100 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > TageImMonat(t.year, t.month))
        return std::nullopt;
    const std::size_t zeit = s.find_first_not_of(' ', pos);
    if (zeit != std::string_view::npos) {
        // Text joined directly to the year is refused; a time needs a blank before it.
        if (zeit == pos) return std::nullopt;
        pos = zeit;
        if (!Zahl(s, pos, t.hour, laenge) || laenge > 2 || !Zeichen(s, pos, ':') ||
            !Zahl(s, pos, t.minute, laenge) || laenge > 2)
            return std::nullopt;
        // Seconds may be missing, but a second colon must be followed by one or two digits.
        if (Zeichen(s, pos, ':') && (!Zahl(s, pos, t.second, laenge) || laenge > 2))
            return std::nullopt;
        if (s.find_first_not_of(' ', pos) != std::string_view::npos || t.hour > 23 ||
            t.minute > 59 || t.second > 59)
            return std::nullopt;
    }
    t.weekday = Wochentag(t.year, t.month, t.day);
    return t;
}

std::string KurzesDatum(const platform::LocalTime& t) {
    return platform::regionalSettings().shortDate(t);
}

std::string KurzeZeit(const platform::LocalTime& t) {
    return platform::regionalSettings().shortTime(t);
}

std::string SekundenText(double sekunden) {
    const double s = std::fabs(sekunden);
    std::string text = s == 1 ? "1 Sekunde" : Format(s, "0") + " Sekunden";
    // Each later test overwrites the earlier unit, so the limits must rise. 60 stays in seconds,
    // 61 becomes 1.0 minutes; hours start at 5400 (90 minutes), days at 129600 (36 hours), years
    // at 31557600 (365.25 days).
    if (s >= 61) text = Format(s / 60, "#.0") + " Minuten";
    if (s >= 5400) text = Format(s / 3600, "#.0") + " Stunden";
    if (s >= 129600) text = Format(s / 86400, "#.0") + " Tage";
    if (s >= 31557600) text = Format(s / 31557600, "#.0") + " Jahre";
    return text;
}

double Zahlwert(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::string zahl;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        // A plus is left out because std::from_chars does not accept one.
        if (text[pos] == '-') zahl += '-';
        ++pos;
    }
    bool ziffern = false;
    bool punkt = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            ziffern = true;
            zahl += c;
        } else if (c == '.' && !punkt) {
            punkt = true;
            zahl += c;
        } else {
            break;
        }
    }
    if (!ziffern) return 0;
    double wert = 0;
    std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
    // Turns the negative zero read from "-0" into plain 0. A number too large for a double also
    // ends as 0, since from_chars leaves wert unchanged.
    return wert == 0 ? 0 : wert;
}

}  // namespace common
