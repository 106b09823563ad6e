#include "app/bild.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {

QIcon Bild(const char* pfad, QSize groesse) {
    QSvgRenderer zeichner(QString::fromLatin1(pfad));
    QIcon bild;
    if (!zeichner.isValid()) return bild;
    const qreal verhaeltnis = qApp ? qApp->devicePixelRatio() : 1.0;
    for (const qreal faktor : {1.0, verhaeltnis}) {
        QPixmap pixel(groesse * faktor);
        pixel.setDevicePixelRatio(faktor);
        pixel.fill(Qt::transparent);
        QPainter maler(&pixel);
        maler.setRenderHint(QPainter::Antialiasing);
        zeichner.render(&maler, QRectF(QPointF(0, 0), QSizeF(groesse)));
        maler.end();
        bild.addPixmap(pixel);
        if (verhaeltnis == 1.0) break;
    }
    return bild;
}

}  // namespace app
