/*
 * Carries font and colours between the sample field Wahl and the controls, in both directions.
 * Auffrischen fills the controls from the sample and holds wirdGefuellt_ set meanwhile; Anwenden
 * and LaufGeaendert write controls back to the sample and return at once while that flag is set,
 * so a fill does not echo into the sample. Size steps and colour boxes change the sample directly.
 * FestbreitenFilter rebuilds the name list out of schriften_ and lets Anwenden pass the resulting
 * name on to the sample.
 */
#include "windows/schrift.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <cmath>

#include "common/fehlermeldung.h"
#include "common/qt/schrift.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/ton.h"
#include "platform/locale.h"
#include "platform/screen.h"
#include "windows/schrift_intern.h"

namespace windows {
namespace {

using common::ZuQt;
using namespace schriftintern;

// GroessenSchritt holds these limits against the size it asks for, not the one the font shows:
// going down from 8.3 the first request is 8.2, already under the limit, so the size stays.
constexpr double kKleinsteGroesse = 8.25;
constexpr double kGroessteGroesse = 50.0;

const char* const kFehlerFestbreite =
    "Es ist ein Fehler beim Testen auf Proportionalschriften aufgetreten.";

// A size as the user reads it: "12", "12,75", with the regional decimal separator.
QString GroessenText(double punkte) {
    // Two fixed decimals guarantee a point in the text, so cutting zeros stops there at the
    // latest: 10 becomes "10.00", then "10.", then "10".
    QString t = QString::number(std::round(punkte * 100) / 100, 'f', 2);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    // Swapped last, because the trimming above looks for a point.
    t.replace(QLatin1Char('.'), QLatin1Char(platform::regionalSettings().decimalSeparator));
    return t;
}

QColor FarbeVon(const QWidget* w, QPalette::ColorRole rolle) {
    return w->palette().color(rolle);
}
void SetzeFarbe(QWidget* w, QPalette::ColorRole rolle, const QColor& farbe) {
    QPalette p = w->palette();
    p.setColor(rolle, farbe);
    w->setPalette(p);
}

}  // namespace

// The name as the font description gives it, so a stored "MS Sans Serif" reads as such.
QString Schrift::SchriftName() const {
    // The name is the part before the first semicolon; without a semicolon find gives npos and the
    // whole text counts as the name.
    const std::string text = common::SchriftText(Wahl);
    return ZuQt(text.substr(0, text.find(';')));
}

// QFontInfo tells the size of the font really matched, which can differ from the size asked for in
// Wahl->font(); GroessenSchritt depends on that difference.
double Schrift::IstGroesse() const {
    return QFontInfo(Wahl->font()).pointSizeF();
}

void Schrift::SetzeGroesse(double punkte) {
    QFont f = Wahl->font();
    f.setPointSizeF(punkte);
    Wahl->setFont(f);
}

void Schrift::Anwenden() {
    // Auffrischen sets the controls one after another; writing back in between would overwrite the
    // sample with values not yet filled.
    if (wirdGefuellt_) return;
    common::SchritteUeberspringen({
        [this] {
            QFont f = Wahl->font();
            f.setBold(Fett->isChecked());
            f.setItalic(kursiv->isChecked());
            f.setUnderline(unterstrichen->isChecked());
            Wahl->setFont(f);
        },
        [this] {
            const QString name = Bezeichnung->currentText();
            // A name that differs in case alone counts as unchanged, so the family is not set
            // anew.
            if (name.isEmpty() || name.compare(SchriftName(), Qt::CaseInsensitive) == 0) return;
            // A name the system does not offer would only show a stand-in font.
            if (!schriften_.contains(name, Qt::CaseInsensitive)) return;
            QFont f = Wahl->font();
            f.setFamily(name);
            Wahl->setFont(f);
        },
        [this] { BezGroesse->setText(GroessenText(IstGroesse())); },
    });
}

void Schrift::Auffrischen() {
    // Puts the former value back on every way out, exceptions included, so a nested call does not
    // lift the guard of an outer one.
    const QScopedValueRollback<bool> waechter(wirdGefuellt_, true);
    common::SchritteUeberspringen({
        [this] {
            const QFont f = Wahl->font();
            Fett->setChecked(f.bold());
            kursiv->setChecked(f.italic());
            unterstrichen->setChecked(f.underline());
        },
        [this] {
            const QString name = SchriftName();
            const int i = Bezeichnung->findText(name, Qt::MatchFixedString);
            if (i >= 0) Bezeichnung->setCurrentIndex(i);
            // Comes after setCurrentIndex, which would replace the text; a font missing from the
            // list is still named this way.
            Bezeichnung->setEditText(name);
        },
        [this] { BezGroesse->setText(GroessenText(IstGroesse())); },
        [this] {
            const QColor c = FarbeVon(Wahl, Wahl->foregroundRole());
            Lauf[0]->setValue(c.red());
            Lauf[1]->setValue(c.green());
            Lauf[2]->setValue(c.blue());
        },
        [this] {
            const QColor c = FarbeVon(Wahl, Wahl->backgroundRole());
            Lauf[3]->setValue(c.red());
            Lauf[4]->setValue(c.green());
            Lauf[5]->setValue(c.blue());
        },
    });
}

// Steps of a tenth of a point until the font really shows another size; a font offers
// only some sizes (a bitmap font a few, a scalable one whole pixels).
void Schrift::GroessenSchritt(int richtung) {
    common::SchritteUeberspringen({[this, richtung] {
        // Keeps the size asked for, not the size shown, so that giving up at a limit restores the
        // font exactly.
        const double vorher = Wahl->font().pointSizeF();
        const double s0 = IstGroesse();
        for (int k = 1;; ++k) {
            // Computed afresh from s0 and rounded to thousandths, so errors of repeated adding
            // cannot pile up: from 12 upwards it asks for 12.1, 12.2, 12.3. The direction must not
            // be 0, or s would stay at s0 and neither exit be reached.
            const double s = std::round((s0 + 0.1 * richtung * k) * 1000) / 1000;
            if ((richtung < 0 && s < kKleinsteGroesse) || (richtung > 0 && s > kGroessteGroesse)) {
                SetzeGroesse(vorher);
                return;
            }
            SetzeGroesse(s);
            if (std::abs(IstGroesse() - s0) > 1e-6) return;
        }
    }});
}

void Schrift::FarbeGewaehlt(int k) {
    common::SchritteUeberspringen({[this, k] {
        // Box 19 still colours the text, box 20 is the first for the background.
        SetzeFarbe(Wahl, k < kZweiterRing ? Wahl->foregroundRole() : Wahl->backgroundRole(),
                   farben_[k]);
    }});
    // Brings the scroll bars to the new colour, under the guard.
    Auffrischen();
}

void Schrift::LaufGeaendert(int k) {
    if (wirdGefuellt_) return;
    // Bars 0 to 2 are red, green and blue of the text, 3 to 5 those of the background; moving bar
    // 4 reads 3, 4 and 5.
    const int erster = k < 3 ? 0 : 3;
    const QColor c(Lauf[erster]->value(), Lauf[erster + 1]->value(), Lauf[erster + 2]->value());
    SetzeFarbe(Wahl, k < 3 ? Wahl->foregroundRole() : Wahl->backgroundRole(), c);
}

bool Schrift::IstFestbreit(const QString& name) const {
    try {
        QFont f = font();
        f.setFamily(name);
        // Equal widths of a narrow and a wide letter mark a fixed pitch: 8 and 8 pass, 4 and 11 do
        // not.
        return quelle_.breite(f, QStringLiteral("i")) == quelle_.breite(f, QStringLiteral("w"));
    } catch (...) {
        return false;  // a font that cannot be used is left out
    }
}

void Schrift::FestbreitenFilter() {
    auto& bildschirm = platform::screen();
    // Read before clear(), which empties the field as well.
    const QString vorher = Bezeichnung->currentText();
    if (!KeinProportional->isChecked()) {
        common::SchritteUeberspringen({[&] {
            Bezeichnung->clear();
            Bezeichnung->addItems(schriften_);
            Bezeichnung->setCurrentIndex(0);
            const int i = Bezeichnung->findText(vorher, Qt::MatchFixedString);
            if (i >= 0)
                Bezeichnung->setCurrentIndex(i);
            else if (!vorher.isEmpty())
                Bezeichnung->setEditText(vorher);
        }});
        Anwenden();
        return;
    }
    common::SchritteAusfuehren(
        {
            [&] {
                bildschirm.setPointer(platform::PointerHourglass);
                Bezeichnung->clear();
            },
            [&] {
                for (const QString& name : schriften_)
                    if (IstFestbreit(name)) Bezeichnung->addItem(name);
            },
            [&] {
                if (Bezeichnung->count() > 0) {
                    // The first fixed-pitch font is taken even if the former one is in the list
                    // too, and goes straight into the sample.
                    Bezeichnung->setCurrentIndex(0);
                    Anwenden();
                    // Leaves this step alone; the pointer is put back by the step after it.
                    return;
                }
                // The sample keeps its font; the field goes on naming it.
                Bezeichnung->setEditText(vorher);
                // Reset ahead of the box, so that the hourglass does not stand while the user has
                // to answer.
                bildschirm.setPointer(platform::PointerDefault);
                common::Ton("#SystemExclamation");
                bildschirm.messageBox({"Keine »Nicht Proportionalschriften« gefunden.",
                                       "Schriftenauswahl", platform::Buttons::Ok,
                                       platform::Icon::Exclamation});
            },
            [&] { bildschirm.setPointer(platform::PointerDefault); },
        },
        common::MitFehlermeldung(kFehlerFestbreite));
}

}  // namespace windows
