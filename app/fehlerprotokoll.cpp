#include "app/fehlerprotokoll.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include "common/zahlen.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "platform/utf8.h"

namespace app {
namespace {

// The most an append reads of the log: its first and its last bytes, however long it is.
constexpr std::size_t kKopf = 64 * 1024;
constexpr std::size_t kEnde = 64 * 1024;

bool NurAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What one line says about the log: nothing (ASCII), UTF-8, or Windows-1252.
FehlerProtokoll::Form ZeilenForm(std::string_view zeile) {
    if (NurAscii(zeile)) return FehlerProtokoll::Form::Offen;
    return platform::utf8::isUtf8Text(zeile) ? FehlerProtokoll::Form::Utf8
                                             : FehlerProtokoll::Form::Ansi;
}

// Calls `zeile` for every whole line of `bytes`; a cut first or last line is left out.
template <typename Zeile>
void GanzeZeilen(std::string_view bytes, bool ersteGanz, bool letzteGanz, Zeile zeile) {
    if (!ersteGanz) {
        const auto ende = bytes.find('\n');
        bytes.remove_prefix(ende == std::string_view::npos ? bytes.size() : ende + 1);
    }
    while (!bytes.empty()) {
        const auto ende = bytes.find('\n');
        if (ende == std::string_view::npos && !letzteGanz) return;
        const auto laenge = ende == std::string_view::npos ? bytes.size() : ende;
        if (!zeile(bytes.substr(0, laenge))) return;
        bytes.remove_prefix(std::min(bytes.size(), laenge + 1));
    }
}

std::string Lesen(int fd, off_t ab, std::size_t anzahl) {
    std::string bytes(anzahl, '\0');
    std::size_t da = 0;
    while (da < anzahl) {
        const ssize_t n = ::pread(fd, bytes.data() + da, anzahl - da, ab + off_t(da));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        da += std::size_t(n);
    }
    bytes.resize(da);
    return bytes;
}

// Windows-1252 bytes a line-by-line reader would take for UTF-8 are no Windows-1252 entry.
bool AlsAnsiEindeutig(std::string_view bytes) {
    bool eindeutig = true;
    GanzeZeilen(bytes, true, true, [&](std::string_view zeile) {
        eindeutig = !platform::utf8::isUtf8Text(zeile);
        return eindeutig;
    });
    return eindeutig;
}

}  // namespace

FehlerProtokoll::Form FehlerProtokoll::KopfForm(std::string_view kopf, bool ganzesLog) {
    if (kopf.starts_with(platform::kUtf8Bom)) return Form::Utf8;
    Form form = Form::Offen;
    GanzeZeilen(kopf, true, ganzesLog, [&](std::string_view zeile) {
        form = ZeilenForm(zeile);
        return form == Form::Offen;
    });
    return form;
}

// A log whose head is ASCII: a UTF-8 line near its end keeps it UTF-8, a stray
// Windows-1252 line among them notwithstanding.
FehlerProtokoll::Form FehlerProtokoll::EndeForm(std::string_view ende) {
    Form form = Form::Offen;
    GanzeZeilen(ende, false, true, [&](std::string_view zeile) {
        const Form diese = ZeilenForm(zeile);
        if (diese != Form::Offen) form = diese;
        return form != Form::Utf8;
    });
    return form;
}

FehlerProtokoll::Form FehlerProtokoll::LogForm(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) return Form::Offen;
    const auto groesse = std::size_t(st.st_size);
    const Form kopf = KopfForm(Lesen(fd, 0, std::min(groesse, kKopf)), groesse <= kKopf);
    if (kopf != Form::Offen || groesse <= kKopf) return kopf;
    const std::size_t ab = std::max(kKopf, groesse - kEnde);
    return EndeForm(Lesen(fd, off_t(ab), groesse - ab));
}

std::string FehlerProtokoll::Eintrag(const std::string& text, Form log, platform::Encoding fragen) {
    const bool ansi = log == Form::Ansi || (log == Form::Offen && !platform::isUtf8(fragen));
    if (ansi)
        if (auto bytes = platform::cp1252::encode(text); bytes && AlsAnsiEindeutig(*bytes))
            return *std::move(bytes);
    return text;
}

FehlerProtokoll::FehlerProtokoll(std::string pfad, platform::Encoding fragen)
    : pfad_(std::move(pfad)), fragen_(fragen) {}

std::string FehlerProtokoll::FehlerZeilen(const std::string& antwort, const std::string& frage) {
    return "Falsch :" + antwort + "\r\n" + "Richtig:" + frage + "\r\n";
}

std::string FehlerProtokoll::AbschlussZeilen(int fragen, const platform::LocalTime& jetzt) {
    return "Das waren die " + std::to_string(fragen) + "  Fragen vom " +
           common::KurzesDatum(jetzt) + " " + common::KurzeZeit(jetzt) + "\r\n\r\n";
}

void FehlerProtokoll::Fehler(const std::string& antwort, const std::string& frage) const {
    Anhaengen(FehlerZeilen(antwort, frage));
}

void FehlerProtokoll::Abschluss(int fragen, const platform::LocalTime& jetzt) const {
    Anhaengen(AbschlussZeilen(fragen, jetzt));
}

// The log's form is read and the entry written under the log's lock, so that two appenders
// never decide on different forms; one write per entry, cut back again when the disk could
// not take it whole; another user's planted link is refused before anything is read.
void FehlerProtokoll::Anhaengen(const std::string& text) const {
    const auto eintrag = [&](int fd) { return Eintrag(text, LogForm(fd), fragen_); };
    if (const int fehler = platform::appendComposedEntry(pfad_, eintrag, 0644); fehler != 0) {
        errno = fehler;
        platform::throwFileError(pfad_);
    }
}

constexpr const char* kName = "Fehler.Txt";

// The spelling found on disk is kept for the run while a file of that name is there, so
// that an answer does not read the whole folder again. The name as written still wins, as
// in every look-up, and a log that is not there yet is looked for again at every answer:
// another program may make it in another spelling meanwhile.
std::string FehlerProtokollPfad() {
    static const std::string genau = std::string("./") + kName;
    static std::mutex sperre;
    static std::string gefunden;
    struct stat st {};
    if (::lstat(genau.c_str(), &st) == 0) return genau;
    const std::lock_guard<std::mutex> halten(sperre);
    if (!gefunden.empty() && ::lstat(gefunden.c_str(), &st) == 0) return gefunden;
    gefunden = platform::findNoCase(".", kName).value_or(std::string());
    return gefunden.empty() ? genau : gefunden;
}

}  // namespace app
