// Temporary stand-ins for the shared services of branches common and startup, so that the
// training program links before they land. This file goes when those branches are merged.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "common/dateien.h"
#include "common/qt/hilfe.h"
#include "common/qt/qt_screen.h"
#include "common/qt/schrift.h"
#include "common/qt/ui_text.h"
#include "common/texte.h"
#include "common/zahlen.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/locale.h"
#include "platform/sound.h"

namespace common {

// The search ignores case by running on lowered copies, while the pieces are cut from the original
// text. This relies on lower keeping the length, so that positions agree. Inserted replacements
// are not searched again.
std::string ErsetzeAlle(const std::string& text, const std::string& suche,
                        const std::string& ersatz) {
    std::string r;
    const std::string t = platform::cp1252::lower(text), s = platform::cp1252::lower(suche);
    std::size_t p = 0;
    for (std::size_t f; (f = t.find(s, p)) != std::string::npos; p = f + s.size())
        r += text.substr(p, f - p) + ersatz;
    return r + text.substr(p);
}
std::string WortAnfaengeGross(const std::string& text) {
    return text;
}
std::string WandleUmlaute(const std::string& text) {
    std::string r = text;
    // The switch needs the unsigned value: where char is signed, codes from 128 up would be
    // negative and match no case. One byte replaces one byte, other bytes pass through, and no
    // result is itself a case, so a second pass changes nothing.
    for (char& c : r) switch (static_cast<unsigned char>(c)) {
            case 132:
                c = '\xE4';
                break;
            case 148:
                c = '\xF6';
                break;
            case 129:
                c = '\xFC';
                break;
            case 225:
                c = '\xDF';
                break;
            case 142:
                c = '\xC4';
                break;
            case 153:
                c = '\xD6';
                break;
            case 154:
                c = '\xDC';
                break;
        }
    return r;
}
// A tilde marks a line break in message texts: "A~B" becomes two lines. ZuQt later reduces the
// pair "\r\n" to a single "\n".
std::string MeldungsText(const std::string& text) {
    return ErsetzeAlle(text, "~", "\r\n");
}
std::string AussenText(const std::string& text) {
    return ErsetzeAlle(text, "~", "|");
}

std::string Format(double zahl, const std::string&) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", zahl);
    std::string s = b;
    // Puts the regional separator in place of the point: 12.5 reads "12,5" where that separator is
    // a comma.
    for (char& c : s)
        if (c == '.') c = platform::regionalSettings().decimalSeparator;
    return s;
}
std::string DatumText(const platform::LocalTime& t) {
    char b[32];
    std::snprintf(b, sizeof b, "%02d.%02d.%04d", t.day, t.month, t.year);
    return b;
}
std::string ZeitstempelText(const platform::LocalTime& t) {
    char b[32];
    // The leading blank separates the time from the date, as in "03.05.2024 14:07:09".
    std::snprintf(b, sizeof b, " %02d:%02d:%02d", t.hour, t.minute, t.second);
    return DatumText(t) + b;
}
std::optional<platform::LocalTime> DatumLesen(const std::string& text) {
    platform::LocalTime t;
    // All three numbers must be there, divided by points. Whatever follows the year is ignored, so
    // a text from ZeitstempelText reads back as its date.
    if (std::sscanf(text.c_str(), "%d.%d.%d", &t.day, &t.month, &t.year) != 3) return {};
    return t;
}
std::string KurzesDatum(const platform::LocalTime& t) {
    return platform::regionalSettings().shortDate(t);
}
std::string KurzeZeit(const platform::LocalTime& t) {
    return platform::regionalSettings().shortTime(t);
}
double Zahlwert(const std::string& text) {
    double d = 0;
    // Takes the number at the start of the text, so "12 %" gives 12; a text that does not start
    // with one gives 0.
    return std::sscanf(text.c_str(), "%lf", &d) == 1 ? d : 0;
}
std::string Programmordner() {
    return platform::programFolder();
}

QString ZuQt(std::string_view text) {
    std::string s(text);
    // The pairs go first: replacing single "\r" before them would turn each "\r\n" into two line
    // breaks.
    s = ErsetzeAlle(s, "\r\n", "\n");
    for (char& c : s)
        if (c == '\r') c = '\n';
    return QString::fromStdString(platform::cp1252::toUtf8(s));
}
std::string VonQt(const QString& text) {
    return platform::cp1252::fromUtf8(text.toStdString());
}

// Writes seven fields, each closed by a semicolon: family, size, bold, italic, underline, text
// colour, background colour. SetzeSchrift reads the same order, so the two must change together.
std::string SchriftText(const QWidget* feld) {
    const QFont f = feld->font();
    // An input line paints with the palette roles Text and Base, other widgets with WindowText and
    // Window; SetzeSchrift makes the same choice.
    const bool eingabe = qobject_cast<const QLineEdit*>(feld) != nullptr;
    const QColor v = feld->palette().color(eingabe ? QPalette::Text : QPalette::WindowText);
    const QColor h = feld->palette().color(eingabe ? QPalette::Base : QPalette::Window);
    auto farbe = [](const QColor& c) {
        // Red takes the lowest byte: red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023.
        return std::to_string(c.red() + 256 * c.green() + 65536 * c.blue());
    };
    char g[32];
    std::snprintf(g, sizeof g, "%g", f.pointSizeF());
    return VonQt(f.family()) + ";" + g + ";" + (f.bold() ? "-1" : "0") + ";" +
           (f.italic() ? "-1" : "0") + ";" + (f.underline() ? "-1" : "0") + ";" + farbe(v) + ";" +
           farbe(h) + ";";
}
int SetzeSchrift(QWidget* feld, const std::string& beschreibung, const std::string&) {
    // The added semicolons guarantee that find succeeds for all seven fields. A short description
    // such as "Arial;12" simply leaves the last five empty.
    std::string b = beschreibung + ";;;;;;;;;;";
    std::string t[7];
    for (auto& x : t) {
        const auto p = b.find(';');
        x = b.substr(0, p);
        b.erase(0, p + 1);
    }
    QFont f = feld->font();
    // An empty field leaves that property of the widget as it is.
    if (!t[0].empty()) f.setFamily(ZuQt(t[0]));
    if (!t[1].empty()) f.setPointSizeF(std::atof(t[1].c_str()));
    // Anything but "0" switches the property on, which covers the "-1" that SchriftText writes.
    if (!t[2].empty()) f.setBold(t[2] != "0");
    if (!t[3].empty()) f.setItalic(t[3] != "0");
    if (!t[4].empty()) f.setUnderline(t[4] != "0");
    feld->setFont(f);
    const bool eingabe = qobject_cast<QLineEdit*>(feld) != nullptr;
    QPalette p = feld->palette();
    auto farbe = [](const std::string& s) {
        const long v = std::atol(s.c_str());
        // Undoes the packing of SchriftText: 33023 gives back red 255, green 128 and blue 0.
        return QColor(v & 255, (v >> 8) & 255, (v >> 16) & 255);
    };
    if (!t[5].empty()) p.setColor(eingabe ? QPalette::Text : QPalette::WindowText, farbe(t[5]));
    if (!t[6].empty()) p.setColor(eingabe ? QPalette::Base : QPalette::Window, farbe(t[6]));
    feld->setPalette(p);
    return 0;
}

int QtScreen::messageBox(const platform::MessageBox& box) {
    QMessageBox::information(nullptr, ZuQt(box.title), ZuQt(box.text));
    return platform::IdOk;
}
std::optional<std::string> QtScreen::inputBox(const std::string&, const std::string&,
                                              const std::string&) {
    return std::nullopt;
}
int QtScreen::pointer() const {
    return pointer_;
}
void QtScreen::setPointer(int p) {
    pointer_ = p;
}
void QtScreen::processEvents() {
    QApplication::processEvents();
}

void HilfeInhalt(QWidget*) {}
void HilfeBeenden() {}

}  // namespace common

namespace platform {
namespace {
// A backend whose operations do nothing, so callers can play and stop sounds without asking
// whether there is an output.
class Stille : public SoundBackend {
  public:
    void playAlert(Alert) override {}
    void playFile(const std::string&) override {}
    void stop() override {}
};
}  // namespace
SoundBackend& soundBackend() {
    static Stille stille;
    return stille;
}
}  // namespace platform

namespace platform {
namespace {
std::string Zeitformat(const std::string& form, const LocalTime& t) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: May 2024 is stored as 124 and 4. The
    // weekday and the day of the year are not filled in, so a format must not ask for them.
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    char b[64];
    std::strftime(b, sizeof b, form.c_str(), &tm);
    return b;
}
}  // namespace
std::string RegionalSettings::shortDate(const LocalTime& t) const {
    return Zeitformat(dateFormat, t);
}
std::string RegionalSettings::shortTime(const LocalTime& t) const {
    return Zeitformat(timeFormat, t);
}
// Built at the first call and kept, so a later change of the environment has no effect.
const RegionalSettings& regionalSettings() {
    static const RegionalSettings r = [] {
        RegionalSettings s;
        const char* l = std::getenv("LC_ALL");
        // LC_ALL takes precedence over LANG, and an empty value counts as not set.
        if (!l || !*l) l = std::getenv("LANG");
        // Searching backwards from position 0 tests the beginning only: "de_DE.UTF-8" and "de_AT"
        // match. Other languages keep the defaults of RegionalSettings, and timeFormat keeps its
        // default in either case.
        if (l && std::string(l).rfind("de", 0) == 0) {
            s.decimalSeparator = ',';
            s.thousandsSeparator = '.';
            s.dateFormat = "%d.%m.%Y";
        }
        return s;
    }();
    return r;
}
}  // namespace platform
