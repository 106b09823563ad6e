#include "common/qt/schrift.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/qt/ui_text.h"
#include "platform/unicode/unicode.h"

namespace common {
namespace {

// The name a description gave, kept on the widget so that the description written back
// names the font as stored even where a stand-in font shows it.
constexpr char kGespeicherterName[] = "memoratoSchriftName";

// The comparison ignores letter case; other names pass through unchanged.
QString ErsatzSchrift(const QString& name) {
    if (name.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return name;
}

std::optional<QString> VorhandeneSchrift(const QString& name) {
    const QString gesucht = ErsatzSchrift(name);
    for (const QString& familie : QFontDatabase::families())
        if (familie.compare(gesucht, Qt::CaseInsensitive) == 0) return familie;
    return std::nullopt;
}

// Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Farbe reads
// the same layout.
std::uint32_t FarbNummer(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

bool IstBezeichnung(const QWidget* feld) {
    return qobject_cast<const QLabel*>(feld) != nullptr;
}

// Labels draw their text with WindowText, input fields with Text. Reading and setting must agree
// on the role, or a colour would be written back wrongly.
QPalette::ColorRole TextRolle(const QWidget* feld) {
    return IstBezeichnung(feld) ? QPalette::WindowText : QPalette::Text;
}

QPalette::ColorRole GrundRolle(const QWidget* feld) {
    return IstBezeichnung(feld) ? QPalette::Window : QPalette::Base;
}

std::string Getrimmt(const std::string& text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string::npos) return {};
    return text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);
}

// Accepts a comma or a point whatever the locale: "8,25" and "8.25" both give 8.25. The whole text
// must be used up, so "8 pt", "1.000,5" and an empty text give nothing. from_chars also reads
// "inf" and "nan", which the isfinite test rejects.
std::optional<double> Dezimalzahl(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size() || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

std::optional<std::int64_t> Ganzzahl(const std::string& text) {
    std::int64_t wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size()) return std::nullopt;
    return wert;
}

// A colour number: red + 256 green + 65536 blue, or one of the system's colours (the high
// bit set, the index of the system colour in the low byte), which the palette stands for.
std::optional<QColor> Farbe(const std::string& text) {
    const auto wert = Ganzzahl(text);
    if (!wert) return std::nullopt;
    // The cast keeps the low 32 bits, so the signed and unsigned spellings of a system colour
    // meet: -2147483643 and 2147483653 are both 0x80000005. The range tests below use the 64-bit
    // value, so a larger number cannot slip through shortened.
    const auto nummer = static_cast<std::uint32_t>(*wert);
    if (*wert >= 0 && *wert <= 0xFFFFFF)
        return QColor(static_cast<int>(nummer & 0xFF), static_cast<int>(nummer >> 8 & 0xFF),
                      static_cast<int>(nummer >> 16 & 0xFF));
    if ((*wert < 0 && *wert >= INT32_MIN) || (*wert > 0 && *wert <= 0xFFFFFFFF)) {
        // Above the plain colours, only 0x80000000 to 0x800000FF is accepted; 0x01000000, for
        // example, gives no colour.
        if ((nummer & 0xFFFFFF00u) != 0x80000000u) return std::nullopt;
        const QPalette p = QPalette();
        switch (nummer & 0xFF) {
            case 5:
                return p.color(QPalette::Base);  // window background
            case 8:
                return p.color(QPalette::Text);  // window text
            case 15:
                return p.color(QPalette::Button);  // button face
            case 18:
                return p.color(QPalette::ButtonText);  // button text
            case 13:
                return p.color(QPalette::Highlight);
            case 14:
                return p.color(QPalette::HighlightedText);
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// pointSizeF() is -1 for a font sized in pixels; QFontInfo then gives the size in points of the
// font really used.
double Punktgroesse(const QWidget* feld) {
    const QFont f = feld->font();
    if (f.pointSizeF() > 0) return f.pointSizeF();
    return QFontInfo(f).pointSizeF();
}

// 8.254 becomes "8.25" and 12 stays "12". The decimal sign is a point in every locale.
std::string GroessenText(double punkte) {
    // Sizes in points are kept to hundredths, as fonts are sized.
    return VonQt(QString::number(std::round(punkte * 100) / 100, 'g', 10));
}

void SetzeTextfarbe(QWidget* feld, const QColor& farbe) {
    QPalette p = feld->palette();
    p.setColor(QPalette::Text, farbe);
    if (IstBezeichnung(feld)) {
        p.setColor(QPalette::WindowText, farbe);
        p.setColor(QPalette::ButtonText, farbe);
    }
    feld->setPalette(p);
}

void SetzeGrundfarbe(QWidget* feld, const QColor& farbe) {
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, farbe);
    if (IstBezeichnung(feld)) {
        p.setColor(QPalette::Window, farbe);
        // A label does not fill its background by default, so without this the new colour would
        // not show.
        feld->setAutoFillBackground(true);
    }
    feld->setPalette(p);
}

// "0" is no; any other number yes; anything else cannot be applied.
std::optional<bool> Schalter(const std::string& text) {
    const auto wert = Dezimalzahl(text);
    if (!wert) return std::nullopt;
    return *wert != 0;
}

// Needs at least the first five fields. The changes gather in one copy of the font, which is set
// once at the end.
void SetzeSchriftFelder(QWidget* feld, const std::vector<std::string>& felder) {
    QFont f = feld->font();
    if (!felder[0].empty()) {
        const QString name = ZuQt(felder[0]);
        // An unavailable font changes neither the family nor the remembered name.
        if (const auto familie = VorhandeneSchrift(name)) {
            f.setFamilies({*familie});
            feld->setProperty(kGespeicherterName, name);
        }
    }
    if (!felder[1].empty()) {
        const auto groesse = Dezimalzahl(felder[1]);
        // A size of zero, below zero or above 2048 points is skipped and the present size stays.
        if (groesse && *groesse > 0 && *groesse <= 2048) f.setPointSizeF(*groesse);
    }
    if (!felder[2].empty())
        if (const auto an = Schalter(felder[2])) f.setBold(*an);
    if (!felder[3].empty())
        if (const auto an = Schalter(felder[3])) f.setItalic(*an);
    if (!felder[4].empty())
        if (const auto an = Schalter(felder[4])) f.setUnderline(*an);
    feld->setFont(f);
}

}  // namespace

// Bold 12-point Arial, black on white, gives "Arial;12;-1;0;0;0;16777215;".
std::string SchriftText(const QWidget* feld) {
    const QFont f = feld->font();
    QString name = f.family();
    const QVariant gespeichert = feld->property(kGespeicherterName);
    if (gespeichert.isValid() &&
        ErsatzSchrift(gespeichert.toString()).compare(name, Qt::CaseInsensitive) == 0)
        name = gespeichert.toString();
    const auto ja = [](bool an) { return std::string(an ? "-1" : "0"); };
    const QPalette& p = feld->palette();
    return VonQt(name) + ';' + GroessenText(Punktgroesse(feld)) + ';' + ja(f.bold()) + ';' +
           ja(f.italic()) + ';' + ja(f.underline()) + ';' +
           std::to_string(FarbNummer(p.color(TextRolle(feld)))) + ';' +
           std::to_string(FarbNummer(p.color(GrundRolle(feld)))) + ';';
}

int SetzeSchrift(QWidget* feld, const std::string& beschreibung, const std::string& was) {
    if (!feld) return 0;
    const std::string auswahl = platform::unicode::lower(was);
    // The selection is searched for word parts, so several can be combined. "farbe" sets both
    // colours but no font; "print" sets the font alone; "farbe print" sets font and text colour
    // but leaves the background.
    const auto enthaelt = [&](const char* wort) { return auswahl.find(wort) != std::string::npos; };
    const bool schrift =
        auswahl.empty() || enthaelt("schr") || enthaelt("alle") || enthaelt("print");
    const bool textfarbe = auswahl.empty() || enthaelt("farb") || enthaelt("alle");
    const bool grundfarbe = textfarbe && !enthaelt("print");

    // The added semicolons guarantee that each of the seven searches below finds one, so `bis` is
    // never npos. "Arial;12" yields those two fields and five empty ones; anything after the
    // seventh field is ignored.
    const std::string rest = beschreibung + ";;;;;;;;;;";
    std::vector<std::string> felder;
    std::size_t von = 0;
    for (int i = 0; i < 7; ++i) {
        const auto bis = rest.find(';', von);
        felder.push_back(Getrimmt(rest.substr(von, bis - von)));
        von = bis + 1;
    }

    if (schrift) SetzeSchriftFelder(feld, felder);
    if (textfarbe && !felder[5].empty())
        if (const auto farbe = Farbe(felder[5])) SetzeTextfarbe(feld, *farbe);
    if (grundfarbe && !felder[6].empty())
        if (const auto farbe = Farbe(felder[6])) SetzeGrundfarbe(feld, *farbe);
    return 0;
}

// Unlike SetzeSchrift, this does not check that the font is installed; Qt picks a match if it is
// not.
void FormSchriftSetzen(QWidget* feld, const QString& name, double punkte) {
    const QString familie = ErsatzSchrift(name);
    QFont f(familie);
    f.setPointSizeF(punkte);
    feld->setFont(f);
    if (familie != name) feld->setProperty(kGespeicherterName, name);
}

QFont Beschriftungsschrift() {
    // The substitution applies to the whole application, so the static makes sure it is registered
    // once, before the first font is returned.
    static const bool ersetzt = [] {
        const QString name = QStringLiteral("MS Sans Serif");
        if (!QFont::substitutes(name).contains(QStringLiteral("Liberation Sans")))
            QFont::insertSubstitution(name, QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)ersetzt;
    // The font keeps this family name; only the drawing uses the substitute.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

}  // namespace common
