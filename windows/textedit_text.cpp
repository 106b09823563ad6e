#include "windows/textedit_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>

#include "common/qt/ui_text.h"
#include "platform/cp1252.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"

namespace windows::editortext {
namespace {

// Text-area character to Windows-1252 byte, by the one conversion of the program.
const std::vector<short>& ByteTabelle() {
    static const std::vector<short> tabelle = [] {
        std::vector<short> t(65536, -1);
        for (int b = 1; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const QString zeichen = common::ZuQt(byte);
            if (zeichen.size() == 1 && common::VonQt(zeichen) == byte)
                t[zeichen.at(0).unicode()] = static_cast<short>(b);
        }
        return t;
    }();
    return tabelle;
}

std::string ErstesZeilenende(const std::string& bytes) {
    const auto p = bytes.find_first_of("\r\n");
    if (p == std::string::npos) return "\r\n";
    if (bytes[p] == '\n') return "\n";
    return (p + 1 < bytes.size() && bytes[p + 1] == '\n') ? "\r\n" : "\r";
}

}  // namespace

Spiegel Spiegeln(const QString& anzeige) {
    const auto& tabelle = ByteTabelle();
    Spiegel s;
    s.text.reserve(std::size_t(anzeige.size()) + std::size_t(anzeige.size()) / 16);
    s.zuAnzeige.reserve(s.text.capacity() + 1);
    for (int i = 0; i < anzeige.size(); ++i) {
        const char16_t c = anzeige.at(i).unicode();
        if (c == u'\n') {
            s.text += "\r\n";
            s.zuAnzeige.push_back(i);
            s.zuAnzeige.push_back(i + 1);
            continue;
        }
        const short b = tabelle[c];
        s.text += b < 0 ? '?' : static_cast<char>(b);
        s.zuAnzeige.push_back(i);
    }
    s.zuAnzeige.push_back(static_cast<int>(anzeige.size()));
    return s;
}

std::size_t ProgrammPos(const QString& anzeige, int pos) {
    const int bis = std::min(pos, static_cast<int>(anzeige.size()));
    return static_cast<std::size_t>(pos) +
           static_cast<std::size_t>(QStringView(anzeige).left(bis).count(u'\n'));
}

QString Zeichenweise(const QString& text, std::string (*regel)(const std::string&)) {
    const auto& tabelle = ByteTabelle();
    std::array<QChar, 256> neu{};
    for (int b = 1; b < 256; ++b) {
        const QString z = common::ZuQt(regel(std::string(1, static_cast<char>(b))));
        neu[std::size_t(b)] = z.size() == 1 ? z.at(0) : QChar(b);
    }
    QString ergebnis = text;
    for (QChar& c : ergebnis) {
        const short b = tabelle[c.unicode()];
        if (b > 0 && c != u'\n') c = neu[std::size_t(b)];
    }
    return ergebnis;
}

QString ZeilenendenVereinheitlichen(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

Ladung Entschluesseln(std::string bytes) {
    Ladung l;
    l.utf8 = platform::cp1252::isUtf8Text(bytes);
    l.zeilenende = ErstesZeilenende(bytes);
    l.anzeige =
        l.utf8
            ? ZeilenendenVereinheitlichen(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())))
            : common::ZuQt(bytes);
    l.bytes = std::move(bytes);
    return l;
}

std::string DateiBytes(const QString& anzeige, const Ladung* ladung) {
    if (ladung && anzeige == ladung->anzeige) return ladung->bytes;
    const std::string ende = ladung ? ladung->zeilenende : "\r\n";
    const bool utf8 = ladung && ladung->utf8;
    std::string bytes;
    const QStringList zeilen = anzeige.split(u'\n');
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (i > 0) bytes += ende;
        bytes += utf8 ? zeilen[i].toUtf8().toStdString() : common::VonQt(zeilen[i]);
    }
    return bytes;
}

std::string DateiLesen(const QString& pfad, bool& zuGross) {
    const QByteArray name = QFile::encodeName(pfad);
    const std::string anzeigeName = common::VonQt(pfad);
    // A FIFO or device in the file's place must not block the open.
    const int fd = platform::openRegular(name.constData(), O_RDONLY);
    if (fd < 0) platform::throwFileError(anzeigeName);
    struct Schliesser {
        int fd;
        ~Schliesser() { ::close(fd); }
    } schliesser{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) platform::throwFileError(anzeigeName);
    zuGross = static_cast<std::size_t>(info.st_size) > kGroessteDatei;
    if (zuGross) return {};
    std::string bytes;
    char puffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n < 0) platform::throwFileError(anzeigeName);
        if (n == 0) break;
        bytes.append(puffer, static_cast<std::size_t>(n));
        if (bytes.size() > kGroessteDatei) {  // grew while we read it
            zuGross = true;
            return {};
        }
    }
    return bytes;
}

int DateiSchreiben(const QString& pfad, const std::string& bytes) {
    const QFileInfo info(pfad);
    // Without the owner's write permission the file is write-protected, for root as well;
    // renaming a temporary file over it would ignore that.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) return EACCES;
    QSaveFile datei(pfad);
    errno = 0;
    if (!datei.open(QIODevice::WriteOnly)) return errno ? errno : EIO;
    if (info.exists()) datei.setPermissions(info.permissions());
    errno = 0;
    const bool geschrieben =
        datei.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    if (!geschrieben || !datei.commit()) return errno ? errno : EIO;
    return 0;
}

}  // namespace windows::editortext
