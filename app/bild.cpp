/*
 * Renders SVG pictures into icons, either at once or when first needed. The delayed form is an
 * icon engine that keeps path and size, calls the immediate form at the first paint or pixmap
 * request and hands later requests to the icon it got. Questions about size are answered from the
 * stored size, so they cause no drawing.
 */
#include "app/bild.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {
namespace {

// Keeps the path until a paint asks for the picture, then holds the drawn icon, which also
// gives the disabled and selected looks as the style makes them.
class SpaetesBild : public QIconEngine {
  public:
    SpaetesBild(const char* pfad, QSize groesse) : pfad_(pfad), groesse_(groesse) {}

    void paint(QPainter* maler, const QRect& rechteck, QIcon::Mode art,
               QIcon::State zustand) override {
        Gezeichnet().paint(maler, rechteck, Qt::AlignCenter, art, zustand);
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode art, QIcon::State zustand) override {
        return Gezeichnet().pixmap(groesse, art, zustand);
    }
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode art, QIcon::State zustand,
                         qreal faktor) override {
        return Gezeichnet().pixmap(groesse, faktor, art, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode, QIcon::State) override {
        // Shrinks but does not enlarge: a 24x24 picture asked for at 48x16 gives 16x16, at 48x48
        // it stays 24x24.
        return groesse_.scaled(groesse, Qt::KeepAspectRatio).boundedTo(groesse_);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {groesse_}; }
    QIconEngine* clone() const override { return new SpaetesBild(*this); }
    QString key() const override { return QStringLiteral("memorato-spaetes-bild"); }

  private:
    QIcon& Gezeichnet() {
        if (!gesucht_) {
            gesucht_ = true;  // an unreadable picture is not looked for at every paint
            bild_ = Bild(pfad_.constData(), groesse_);
        }
        return bild_;
    }

    QByteArray pfad_;
    QSize groesse_;
    bool gesucht_ = false;
    QIcon bild_;
};

}  // namespace

QIcon Bild(const char* pfad, QSize groesse) {
    QSvgRenderer zeichner(QString::fromLatin1(pfad));
    QIcon bild;
    if (!zeichner.isValid()) return bild;
    const qreal verhaeltnis = qApp ? qApp->devicePixelRatio() : 1.0;
    // One pixmap for ratio 1 and one for the screen's: 24x24 at ratio 2 has 48x48 pixels. The
    // ratio is set before the painter starts, so the drawing below keeps using logical
    // coordinates.
    for (const qreal faktor : {1.0, verhaeltnis}) {
        QPixmap pixel(groesse * faktor);
        pixel.setDevicePixelRatio(faktor);
        pixel.fill(Qt::transparent);
        QPainter maler(&pixel);
        maler.setRenderHint(QPainter::Antialiasing);
        zeichner.render(&maler, QRectF(QPointF(0, 0), QSizeF(groesse)));
        // Painting has to be finished before the pixmap is copied into the icon.
        maler.end();
        bild.addPixmap(pixel);
        if (verhaeltnis == 1.0) break;
    }
    return bild;
}

QIcon BildBeimZeigen(const char* pfad, QSize groesse) {
    // QIcon takes ownership of the engine.
    return QIcon(new SpaetesBild(pfad, groesse));
}

}  // namespace app
