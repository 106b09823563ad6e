#include "windows/textedit_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>

#include "common/qt/ui_text.h"
#include "common/textsuche.h"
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
    s.anzeige = anzeige;
    const QByteArray utf8 = anzeige.toUtf8();
    const std::string_view roh(utf8.constData(), std::size_t(utf8.size()));
    s.text.reserve(roh.size() + roh.size() / 16);
    for (std::size_t von = 0; von <= roh.size();) {
        const std::size_t lf = std::min(roh.find('\n', von), roh.size());
        s.text.append(roh, von, lf - von);
        if (lf < roh.size()) s.text += "\r\n";
        von = lf + 1;
    }
    // Every byte that does not continue a sequence begins a character.
    for (const char c : s.text) s.laenge += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return s;
}

int Spiegel::AnzeigePos(std::size_t pos) const {
    std::size_t p = 0;
    for (int i = 0; i < anzeige.size(); ++i) {
        const QChar c = anzeige.at(i);
        if (c.isLowSurrogate() && i > 0 && anzeige.at(i - 1).isHighSurrogate()) continue;
        if (p == pos) return i;
        if (c == u'\n' && p + 1 == pos) return i + 1;  // the LF of CR LF
        p += c == u'\n' ? 2 : 1;
    }
    return static_cast<int>(anzeige.size());
}

namespace {

// Program positions over the text area's text in UTF-8: a line break counts as CR LF.
std::size_t Programmzeichen(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += ((static_cast<unsigned char>(c) & 0xC0) != 0x80) + (c == '\n');
    return n;
}

// The byte where program position `pos` lies; inside a line break, behind it.
std::size_t ByteVon(std::string_view utf8, std::size_t pos) {
    std::size_t p = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (p >= pos) return i;
        p += utf8[i] == '\n' ? 2 : 1;
    }
    return utf8.size();
}

}  // namespace

std::optional<Treffer> Suchen(const QString& anzeige, std::size_t caret, const std::string& suche) {
    // A line break of the text area is one user-perceived character as CR LF is: the text
    // area's text is searched as it is, and only the match's place is counted.
    const QByteArray roh = anzeige.toUtf8();
    const std::string_view text(roh.constData(), std::size_t(roh.size()));
    std::size_t ab = ByteVon(text, caret);
    // Two characters left behind the caret (a line break is two): start one further.
    if (Programmzeichen(text.substr(ab, 8)) >= 2) ab = ByteVon(text, caret + 1);
    const auto Treffen = [&](const common::Fund& f, bool vonVorn) {
        const std::size_t start = Programmzeichen(text.substr(0, f.anfang));
        return Treffer{start, Programmzeichen(text.substr(f.anfang, f.ende - f.anfang)), vonVorn};
    };
    const common::Suchtext erster(text, common::Schreibung::AsciiKlein);
    if (const auto f = erster.Finde(suche, common::Schreibung::AsciiKlein, ab))
        return Treffen(*f, false);
    // Lowering changes no ASCII text: there the pass from the start has only the part before
    // the caret left to read.
    const auto zweiter = erster.NurAscii()
                             ? erster.Finde(suche, common::Schreibung::AsciiKlein, 0, ab)
                             : common::Suchtext(text, common::Schreibung::Klein)
                                   .Finde(suche, common::Schreibung::AsciiKlein);
    if (zweiter) return Treffen(*zweiter, true);
    return std::nullopt;
}

Zeilen Ersetzt(const Zeilen& text, std::string_view standard, const std::string& suche,
               const std::string& ersatz, std::size_t& anzahl) {
    return Aufteilen(common::AllesErsetzen(Zusammenfuegen(text.anzeige, text.enden, standard),
                                           suche, ersatz, anzahl));
}

QString Sortiert(const QString& block) {
    return common::ZuQt(common::ZeilenSortieren(Spiegeln(block).text));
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

namespace {

constexpr std::string_view kEnden[] = {"\r\n", "\n", "\r", "\u2029"};

}  // namespace

Zeilen Aufteilen(std::string_view text) {
    Zeilen z;
    std::string zeilen;
    zeilen.reserve(text.size());
    // The next CR, LF and first byte of U+2029, each found with memchr.
    constexpr char kSuche[] = {'\r', '\n', '\xE2'};
    std::size_t naechste[3];
    for (int k = 0; k < 3; ++k) naechste[k] = std::min(text.find(kSuche[k]), text.size());
    const auto Auffrischen = [&](std::size_t ab) {
        for (int k = 0; k < 3; ++k)
            if (naechste[k] < ab) naechste[k] = std::min(text.find(kSuche[k], ab), text.size());
    };
    for (std::size_t von = 0;;) {
        const std::size_t p = *std::min_element(std::begin(naechste), std::end(naechste));
        zeilen.append(text.substr(von, p - von));
        if (p >= text.size()) break;
        int art = kLf;
        if (text[p] == '\r') art = text.substr(p, 2) == kEnden[kCrLf] ? kCrLf : kCr;
        if (text[p] == '\xE2') {
            if (text.substr(p, 3) != kEnden[kAbsatz]) {  // another character beginning so
                zeilen += text[p];
                von = p + 1;
                Auffrischen(von);
                continue;
            }
            art = kAbsatz;
        }
        z.enden.push_back(art);
        zeilen += '\n';
        von = p + kEnden[art].size();
        Auffrischen(von);
    }
    z.anzeige = QString::fromUtf8(zeilen.data(), qsizetype(zeilen.size()));
    return z;
}

std::string Zusammenfuegen(const QString& anzeige, const std::vector<int>& enden,
                           std::string_view standard) {
    const QByteArray roh = anzeige.toUtf8();
    const std::string_view zeilen(roh.constData(), std::size_t(roh.size()));
    std::string text;
    text.reserve(zeilen.size() + zeilen.size() / 16);
    std::size_t nummer = 0;
    for (std::size_t von = 0;;) {
        const std::size_t lf = zeilen.find('\n', von);
        text.append(zeilen.substr(von, std::min(lf, zeilen.size()) - von));
        if (lf == std::string_view::npos) break;
        const int art = nummer < enden.size() ? enden[nummer] : kNeu;
        text.append(art >= kCrLf && art <= kAbsatz ? kEnden[art] : standard);
        ++nummer;
        von = lf + 1;
    }
    return text;
}

Ladung Entschluesseln(std::string bytes) {
    Ladung l;
    // The editor shows a file as it is: DOS letters change only by the conversion command.
    const platform::Encoding e = platform::detectEncoding(bytes);
    l.utf8 = platform::isUtf8(e);
    l.bom = e == platform::Encoding::Utf8Bom;
    l.zeilenende = ErstesZeilenende(bytes);
    Zeilen z = Aufteilen(platform::decodeText(bytes, l.utf8 ? e : platform::Encoding::Windows1252));
    l.anzeige = std::move(z.anzeige);
    l.enden = std::move(z.enden);
    l.bytes = std::move(bytes);
    return l;
}

Gespeichert DateiBytes(const QString& anzeige, const std::vector<int>& enden,
                       const Ladung* ladung) {
    Gespeichert g;
    g.utf8 = ladung && ladung->utf8;
    if (ladung && anzeige == ladung->anzeige && enden == ladung->enden) {
        g.bytes = ladung->bytes;
        return g;
    }
    const std::string text =
        Zusammenfuegen(anzeige, enden, ladung ? std::string_view(ladung->zeilenende) : "\r\n");
    if (!g.utf8) {
        if (auto ansi = platform::encodeText(text, platform::Encoding::Windows1252)) {
            g.bytes = std::move(*ansi);
            return g;
        }
        g.utf8 = g.umgestellt = true;
    }
    const bool bom = ladung && ladung->bom;
    g.bytes =
        *platform::encodeText(text, bom ? platform::Encoding::Utf8Bom : platform::Encoding::Utf8);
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
