/*
 * Both ways of showing the chart, paintEvent on screen and Bild for a picture, fill the background
 * white and hand over to Zeichnen, so they draw alike. Zeichnen picks the bars that fit and a
 * rounded maximum, then passes both to AchsenZeichnen and BalkenZeichnen; grid lines, dates and
 * bars line up only because the two work from the same values. The bars are read through a pointer
 * to the caller's list, which Setzen exchanges.
 */
#include "app/lernstand_diagramm.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "common/qt/ui_text.h"
#include "common/zahlen.h"

namespace app {
namespace {

// The left margin holds the axis numbers and the turned caption, the top one the title, the bottom
// one the dates with the axis name below them.
constexpr int kRandLinks = 56, kRandRechts = 12, kRandOben = 30, kRandUnten = 44;
constexpr int kMindestBreite = 3;  // pixels per bar; older bars give way when they don't fit
const QColor kBalken(0, 0, 128), kOhneAbschluss(128, 128, 128), kLinie(96, 96, 96);

// A round step for the axis: 1, 2 or 5 times a power of ten, about four lines high.
double Schritt(double hoechst) {
    // `hoechst` must be above 0 for the logarithm. For 1.3, roh is 0.325 and zehner 0.1; 0.1 and
    // 0.2 are too small, so the step is 0.5.
    const double roh = hoechst / 4;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (const double f : {1.0, 2.0, 5.0})
        if (f * zehner >= roh) return f * zehner;
    // Reached when roh is more than five times zehner: for 3, roh is 0.75 and the step becomes 1.
    return 10 * zehner;
}

QString Zahl(double wert) {
    return common::ZuQt(common::Format(wert, wert == std::floor(wert) ? "0" : "0.0"));
}

}  // namespace

QString DiagrammTitel(bool jeTag) {
    return jeTag ? QStringLiteral("Fehler je Frage pro Tag")
                 : QStringLiteral("Fehler je Frage pro Lauf");
}

QString DatumText(const std::optional<platform::LocalTime>& datum, bool mitZeit) {
    if (!datum) return QStringLiteral("ohne Datum");
    std::string text = common::KurzesDatum(*datum);
    if (mitZeit) text += " " + common::KurzeZeit(*datum);
    return common::ZuQt(text);
}

LernDiagramm::LernDiagramm(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("Diagramm"));
    setMinimumSize(320, 180);
    setAccessibleName(DiagrammTitel(false));
    setAccessibleDescription(
        QStringLiteral("Diagramm; dieselben Zahlen stehen in der Tabelle \"Läufe\"."));
}

void LernDiagramm::Setzen(const std::vector<LernBalken>* balken, bool jeTag) {
    // Null selects the chart's own empty list, so balken_ can be dereferenced everywhere without a
    // check.
    balken_ = balken ? balken : &keine_;
    jeTag_ = jeTag;
    setAccessibleName(DiagrammTitel(jeTag_));
    update();
}

// The number of bars follows from the width of `groesse`, not of the widget, so a wider picture
// can show more runs than the screen does.
QImage LernDiagramm::Bild(QSize groesse) const {
    QImage bild(groesse, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setFont(font());
    Zeichnen(maler, bild.rect());
    return bild;
}

void LernDiagramm::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.fillRect(rect(), Qt::white);
    Zeichnen(maler, rect());
}

std::size_t LernDiagramm::ErsterSichtbarer(int breite) const {
    // A field 252 pixels wide takes 84 bars; of 100, the first 16 are left out. At least one is
    // kept however narrow the field gets.
    const std::size_t passen = std::max(1, breite / kMindestBreite);
    return balken_->size() > passen ? balken_->size() - passen : 0;
}

void LernDiagramm::Zeichnen(QPainter& maler, const QRect& flaeche) const {
    maler.setRenderHint(QPainter::Antialiasing, false);
    const QRect feld = flaeche.adjusted(kRandLinks, kRandOben, -kRandRechts, -kRandUnten);
    const std::size_t von = ErsterSichtbarer(feld.width());
    QString titel = DiagrammTitel(jeTag_);
    if (von > 0) titel += QStringLiteral(" (die letzten %1)").arg(balken_->size() - von);
    maler.setPen(Qt::black);
    maler.drawText(flaeche.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, titel);
    // Returning here keeps the bar count above 0 for the divisions in the two drawing methods.
    if (balken_->empty()) {
        maler.drawText(feld, Qt::AlignCenter,
                       QStringLiteral("Noch keine Läufe im Fehlerprotokoll"));
        return;
    }
    double hoechst = 0;
    for (std::size_t i = von; i < balken_->size(); ++i)
        hoechst = std::max(hoechst, (*balken_)[i].FehlerJeFrage());
    // Without a single mistake the scale still needs a positive height, for Schritt and as a
    // divisor.
    hoechst = hoechst > 0 ? hoechst : 1;
    const double schritt = Schritt(hoechst);
    // Rounded up to whole steps, the top grid line meets the field's upper edge: 1.3 with step 0.5
    // becomes 1.5. That is at most four steps, so AchsenZeichnen arrives at the same step from the
    // rounded value.
    hoechst = std::ceil(hoechst / schritt) * schritt;
    AchsenZeichnen(maler, feld, hoechst, von);
    BalkenZeichnen(maler, feld, hoechst, von);
}

void LernDiagramm::AchsenZeichnen(QPainter& maler, const QRect& feld, double hoechst,
                                  std::size_t von) const {
    const QFontMetrics masse(maler.font());
    const double schritt = Schritt(hoechst);
    // The half step of tolerance keeps the top line when repeated adding lands slightly above
    // hoechst.
    for (double wert = 0; wert <= hoechst + schritt / 2; wert += schritt) {
        const int y = feld.bottom() - static_cast<int>(std::lround(wert / hoechst * feld.height()));
        maler.setPen(QColor(220, 220, 220));
        maler.drawLine(feld.left(), y, feld.right(), y);
        maler.setPen(Qt::black);
        maler.drawText(QRect(0, y - masse.height() / 2, feld.left() - 6, masse.height()),
                       Qt::AlignRight | Qt::AlignVCenter, Zahl(wert));
    }
    maler.setPen(kLinie);
    maler.drawLine(feld.bottomLeft(), feld.bottomRight());
    maler.drawLine(feld.bottomLeft(), feld.topLeft());

    // The first and the last date, and some between as far as they fit.
    const std::size_t anzahl = balken_->size() - von;
    const double breite = static_cast<double>(feld.width()) / static_cast<double>(anzahl);
    const int textBreite = masse.horizontalAdvance(DatumText(platform::LocalTime{}, false)) + 12;
    // With dates 70 pixels wide and bars 10 wide, every seventh bar gets a date.
    const std::size_t jede = std::max<std::size_t>(1, std::size_t(std::ceil(textBreite / breite)));
    // Starting a full text width to the left lets the first date through, although it is centred
    // under its bar and may reach past the axis.
    int frei = feld.left() - textBreite;
    for (std::size_t i = 0; i < anzahl; i += jede) {
        const int mitte = feld.left() + static_cast<int>((i + 0.5) * breite);
        if (mitte - textBreite / 2 < frei) continue;
        maler.drawText(QRect(mitte - textBreite / 2, feld.bottom() + 4, textBreite, masse.height()),
                       Qt::AlignHCenter | Qt::AlignTop,
                       DatumText((*balken_)[von + i].Datum, false));
        frei = mitte + textBreite / 2;
    }
    maler.drawText(
        QRect(feld.left(), feld.bottom() + 6 + masse.height(), feld.width(), masse.height()),
        Qt::AlignHCenter | Qt::AlignTop,
        jeTag_ ? QStringLiteral("Tag") : QStringLiteral("Lauf (Datum)"));
    maler.save();
    // The origin moves to the middle of the left edge before the turn; the text then runs upwards,
    // which is why the rectangle's width is the field's height.
    maler.translate(12, feld.center().y());
    maler.rotate(-90);
    maler.drawText(QRect(-feld.height() / 2, -masse.height() / 2, feld.height(), masse.height()),
                   Qt::AlignCenter, QStringLiteral("Fehler je Frage"));
    maler.restore();
}

void LernDiagramm::BalkenZeichnen(QPainter& maler, const QRect& feld, double hoechst,
                                  std::size_t von) const {
    const std::size_t anzahl = balken_->size() - von;
    const double breite = static_cast<double>(feld.width()) / static_cast<double>(anzahl);
    // From 6 pixels per bar a fifth is gap, so 10 gives a bar of 8; narrower bars give up only
    // half a pixel.
    const double luecke = breite >= 6 ? breite * 0.2 : 0.5;
    for (std::size_t i = 0; i < anzahl; ++i) {
        const LernBalken& b = (*balken_)[von + i];
        const double hoehe = b.FehlerJeFrage() / hoechst * feld.height();
        const QRectF rechteck(feld.left() + i * breite + luecke / 2, feld.bottom() - hoehe,
                              std::max(1.0, breite - luecke), hoehe);
        maler.fillRect(rechteck, b.Datum ? kBalken : kOhneAbschluss);
    }
}

}  // namespace app
