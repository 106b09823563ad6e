/*
 * Draws text on a paged device while keeping its own position in centimetres, which is converted
 * to device dots only for drawing. Measuring and drawing share one font metric, so a width used
 * for wrapping matches the advance of x after printing.
 */
#include "common/qt/druck_qt.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "common/qt/ui_text.h"

namespace common {

// At 300 dpi one centimetre is 300 / 2.54, about 118.1 dots.
QtDrucker::QtDrucker(QPainter& maler, QPagedPaintDevice& drucker, const QFont& schrift)
    : maler_(maler),
      drucker_(drucker),
      metrik_(schrift, &drucker),
      punkteProCm_(drucker.logicalDpiX() / 2.54) {
    maler_.setFont(QFont(schrift, &drucker));
    const QRectF flaeche = drucker.pageLayout().paintRect(QPageLayout::Millimeter);
    breite_ = flaeche.width() / 10.0;
    hoehe_ = flaeche.height() / 10.0;
}

double QtDrucker::textBreite(const std::string& text) const {
    return metrik_.horizontalAdvance(ZuQt(text)) / punkteProCm_;
}

double QtDrucker::textHoehe(const std::string&) const {
    return metrik_.height() / punkteProCm_;
}

void QtDrucker::drucke(const std::string& text) {
    const QString t = ZuQt(text);
    // y_ is the top of the line, but drawText expects the baseline, hence the added ascent.
    maler_.drawText(QPointF(x_ * punkteProCm_, y_ * punkteProCm_ + metrik_.ascent()), t);
    x_ += metrik_.horizontalAdvance(t) / punkteProCm_;
}

void QtDrucker::neueZeile() {
    x_ = 0;
    y_ += textHoehe({});
}

void QtDrucker::druckeZeile(const std::string& text) {
    if (!text.empty()) drucke(text);
    neueZeile();
}

void QtDrucker::neueSeite() {
    drucker_.newPage();
    x_ = 0;
    y_ = 0;
}

}  // namespace common
