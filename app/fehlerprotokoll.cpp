#include "app/fehlerprotokoll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "common/zahlen.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"

namespace app {
namespace {

struct Log {
    bool vorhanden = false;
    platform::EncodingDetector kodierung;
};

// A descriptor closed on every way out, keeping the errno of the failure that led there.
struct Datei {
    int fd;
    explicit Datei(int f) : fd(f) {}
    ~Datei() {
        if (fd < 0) return;
        const int fehler = errno;
        ::close(fd);
        errno = fehler;
    }
    Datei(const Datei&) = delete;
    Datei& operator=(const Datei&) = delete;
};

// Hands the file's contents to `block` piece by piece, so that no log is held whole.
template <typename Block>
void Durchlesen(const Datei& datei, const std::string& pfad, Block block) {
    char puffer[65536];
    for (;;) {
        const ssize_t n = ::read(datei.fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) platform::throwFileError(pfad);
        if (n == 0) return;
        block(std::string_view(puffer, std::size_t(n)));
    }
}

// Reads the log through, for its encoding.
Log Untersuchen(const std::string& pfad) {
    Log log;
    const Datei datei(platform::openRegular(pfad, O_RDONLY));
    if (datei.fd < 0) {
        if (errno == ENOENT) return log;
        platform::throwFileError(pfad);
    }
    log.vorhanden = true;
    Durchlesen(datei, pfad, [&](std::string_view teil) { log.kodierung.feed(teil); });
    return log;
}

void AllesSchreiben(int fd, std::string_view text, const std::string& pfad) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) platform::throwFileError(pfad);
        text.remove_prefix(std::size_t(n));
    }
}

// Copies the log into `ziel` as UTF-8; Windows-1252 has one byte per character, so a
// block boundary never splits one.
void AlsUtf8Kopieren(const std::string& pfad, int ziel) {
    const Datei quelle(platform::openRegular(pfad, O_RDONLY | O_NOFOLLOW));
    if (quelle.fd < 0) platform::throwFileError(pfad);
    Durchlesen(quelle, pfad, [&](std::string_view teil) {
        AllesSchreiben(ziel, platform::cp1252::decode(teil), pfad);
    });
}

// A Windows-1252 log that must take a character Windows-1252 cannot hold becomes UTF-8 as a
// whole, so that neither its old letters nor the new ones are lost or mixed. A log that is
// a link is left as it is (the new entry goes on in UTF-8): replacing it would turn the
// link into a file of its own.
void NachUtf8Umstellen(const std::string& pfad) {
    struct stat st {};
    if (::lstat(pfad.c_str(), &st) != 0) platform::throwFileError(pfad);
    if (!S_ISREG(st.st_mode)) return;
    const auto schraegstrich = pfad.rfind('/');
    std::string muster =
        (schraegstrich == std::string::npos ? std::string() : pfad.substr(0, schraegstrich + 1)) +
        ".fehler.txt.XXXXXX";
    Datei neu(::mkstemp(muster.data()));
    if (neu.fd < 0) platform::throwFileError(pfad);
    // Whatever fails before the rename, the half-written copy goes again.
    struct Aufraeumen {
        const std::string& name;
        bool umbenannt = false;
        ~Aufraeumen() {
            if (umbenannt) return;
            const int fehler = errno;
            ::unlink(name.c_str());
            errno = fehler;
        }
    } aufraeumen{muster};
    if (::fchmod(neu.fd, st.st_mode & 07777) != 0) platform::throwFileError(pfad);
    AlsUtf8Kopieren(pfad, neu.fd);
    if (::fsync(neu.fd) != 0) platform::throwFileError(pfad);
    const int fd = std::exchange(neu.fd, -1);
    if (::close(fd) != 0 || ::rename(muster.c_str(), pfad.c_str()) != 0)
        platform::throwFileError(pfad);
    aufraeumen.umbenannt = true;
    platform::syncFolder(schraegstrich == std::string::npos
                             ? std::string(".")
                             : pfad.substr(0, std::max<std::size_t>(schraegstrich, 1)));
}

}  // namespace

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

std::string FehlerProtokoll::Kodieren(const std::string& text) const {
    const Log log = Untersuchen(pfad_);
    const bool logUtf8 = log.vorhanden && platform::isUtf8(log.kodierung.result());
    const auto alsAnsi = platform::cp1252::encode(text);
    if (!logUtf8 && !platform::isUtf8(fragen_) && alsAnsi) return *alsAnsi;
    if (log.vorhanden && !logUtf8 && log.kodierung.sawNonAscii()) NachUtf8Umstellen(pfad_);
    return text;
}

// One entry per write to a file opened for appending, so that an entry is never torn apart
// by another program appending at the same time; an entry the disk could not take whole is
// cut off again, and another user's planted link is not followed (platform::appendEntry).
void FehlerProtokoll::Anhaengen(const std::string& text) const {
    if (const int fehler = platform::appendEntry(pfad_, Kodieren(text), 0644); fehler != 0) {
        errno = fehler;
        platform::throwFileError(pfad_);
    }
}

std::string FehlerProtokollPfad() {
    return platform::resolveNoCase(".", "Fehler.Txt");
}

}  // namespace app
