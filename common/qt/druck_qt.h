// The printer interface of the word-wrapped printing on a QPainter that paints on a
// printer (any paged device: QPrinter, QPdfWriter), in centimetres from the top left
// corner of the printable area.
#pragma once

#include <QFont>
#include <QFontMetricsF>

#include "common/druck.h"

class QPainter;
class QPagedPaintDevice;

namespace common {

class QtDrucker : public Drucker {
  public:
    QtDrucker(QPainter& maler, QPagedPaintDevice& drucker, const QFont& schrift);

    double x() const override { return x_; }
    double y() const override { return y_; }
    void setzeX(double x) override { x_ = x; }
    void setzeY(double y) override { y_ = y; }
    double textBreite(const std::string& text) const override;
    double textHoehe(const std::string& text) const override;
    void drucke(const std::string& text) override;
    void neueZeile() override;
    double seitenBreite() const override { return breite_; }
    double seitenHoehe() const override { return hoehe_; }

    // Prints `text` and goes to the next line.
    void druckeZeile(const std::string& text);
    // Ends the page; the position goes back to the top left corner.
    void neueSeite();

  private:
    QPainter& maler_;
    QPagedPaintDevice& drucker_;
    QFontMetricsF metrik_;
    double punkteProCm_;
    double breite_, hoehe_;
    double x_ = 0, y_ = 0;
};

}  // namespace common
