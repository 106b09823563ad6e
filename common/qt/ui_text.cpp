/*
 * Converts texts to and from QString.
 */
#include "common/qt/ui_text.h"

namespace common {

QString ZuQt(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Pairs go first; otherwise "\r\n" would turn into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string VonQt(const QString& text) {
    return text.toStdString();
}

}  // namespace common
