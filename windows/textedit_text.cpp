#include "windows/textedit_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>

#include "common/qt/ui_text.h"
#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "platform/utf8.h"

namespace windows::editortext {
namespace {

std::string ErstesZeilenende(const std::string& bytes) {
    const auto p = bytes.find_first_of("\r\n");
    if (p == std::string::npos) return "\r\n";
    if (bytes[p] == '\n') return "\n";
    return (p + 1 < bytes.size() && bytes[p + 1] == '\n') ? "\r\n" : "\r";
}

}  // namespace

Spiegel Spiegeln(const QString& anzeige) {
    Spiegel s;
    s.text.reserve(std::size_t(anzeige.size()) + std::size_t(anzeige.size()) / 8);
    s.zuAnzeige.reserve(std::size_t(anzeige.size()) + 1);
    for (int i = 0; i < anzeige.size(); ++i) {
        const QChar c = anzeige.at(i);
        if (c == u'\n') {
            s.text += "\r\n";
            s.zuAnzeige.push_back(i);
            s.zuAnzeige.push_back(i + 1);
            continue;
        }
        s.zuAnzeige.push_back(i);
        char32_t zeichen = c.unicode();
        if (c.isHighSurrogate() && i + 1 < anzeige.size() && anzeige.at(i + 1).isLowSurrogate())
            zeichen = QChar::surrogateToUcs4(c, anzeige.at(++i));
        platform::utf8::append(s.text, zeichen);
    }
    s.zuAnzeige.push_back(static_cast<int>(anzeige.size()));
    return s;
}

std::size_t ProgrammPos(const QString& anzeige, int pos) {
    const int bis = std::min(pos, static_cast<int>(anzeige.size()));
    std::size_t zeichen = 0;
    for (int i = 0; i < bis; ++i) {
        const QChar c = anzeige.at(i);
        // A character outside the BMP is two UTF-16 units and one character; a line break
        // is one unit and the two characters CR LF.
        if (c.isLowSurrogate() && i > 0 && anzeige.at(i - 1).isHighSurrogate()) continue;
        zeichen += c == u'\n' ? 2 : 1;
    }
    return zeichen;
}

QString Zeichenweise(const QString& text, std::string (*regel)(const std::string&)) {
    return QString::fromStdString(regel(text.toStdString()));
}

QString ZeilenendenVereinheitlichen(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

Ladung Entschluesseln(std::string bytes) {
    Ladung l;
    // The editor shows a file as it is: DOS letters change only by the conversion command.
    const platform::Encoding e = platform::detectEncoding(bytes);
    l.utf8 = platform::isUtf8(e);
    l.bom = e == platform::Encoding::Utf8Bom;
    l.zeilenende = ErstesZeilenende(bytes);
    l.anzeige = ZeilenendenVereinheitlichen(QString::fromStdString(
        platform::decodeText(bytes, l.utf8 ? e : platform::Encoding::Windows1252)));
    l.bytes = std::move(bytes);
    return l;
}

Gespeichert DateiBytes(const QString& anzeige, const Ladung* ladung) {
    Gespeichert g;
    g.utf8 = ladung && ladung->utf8;
    if (ladung && anzeige == ladung->anzeige) {
        g.bytes = ladung->bytes;
        return g;
    }
    const std::string ende = ladung ? ladung->zeilenende : "\r\n";
    std::string text;
    const QStringList zeilen = anzeige.split(u'\n');
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (i > 0) text += ende;
        text += zeilen[i].toStdString();
    }
    if (!g.utf8) {
        if (auto ansi = platform::cp1252::encode(text)) {
            g.bytes = std::move(*ansi);
            return g;
        }
        g.utf8 = g.umgestellt = true;
    }
    g.bytes = (ladung && ladung->bom ? std::string(platform::kUtf8Bom) : std::string()) + text;
    return g;
}

std::string DateiLesen(const QString& pfad, bool& zuGross) {
    const QByteArray name = QFile::encodeName(pfad);
    const std::string anzeigeName = common::VonQt(pfad);
    // A FIFO or device in the file's place must not block the open.
    const platform::FileDescriptor fd(platform::openRegular(name.constData(), O_RDONLY));
    if (!fd.valid()) platform::throwFileError(anzeigeName);
    std::string bytes;
    // A file that grows while it is read is too large as well.
    if (!platform::readBounded(fd.get(), kGroessteDatei, bytes, &zuGross))
        platform::throwFileError(anzeigeName);
    if (zuGross) return {};
    return bytes;
}

int DateiSchreiben(const QString& pfad, const std::string& bytes) {
    return platform::replaceFile(QFile::encodeName(pfad).toStdString(), bytes);
}

int DateiNeuAnlegen(const QString& pfad, const std::string& bytes) {
    platform::ReplaceOptions neu;
    neu.onlyIfAbsent = true;
    return platform::replaceFile(QFile::encodeName(pfad).toStdString(), bytes, neu);
}

}  // namespace windows::editortext
