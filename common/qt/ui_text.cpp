#include "common/qt/ui_text.h"

#include "platform/cp1252.h"

namespace common {

QString ZuQt(std::string_view text) {
    const std::string utf8 = platform::cp1252::toUtf8(text);
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string VonQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return platform::cp1252::fromUtf8(std::string_view(utf8.constData(), utf8.size()));
}

}  // namespace common
