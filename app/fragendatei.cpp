#include "app/fragendatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/vergleich.h"
#include "common/texte.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace app {
namespace {

constexpr std::size_t kBlock = 1 << 18;

// Closes the question file's descriptor on every way out.
class Datei {
  public:
    explicit Datei(int fd) : fd_(fd) {}
    ~Datei() { ::close(fd_); }
    Datei(const Datei&) = delete;
    Datei& operator=(const Datei&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string Grund(int fehler) {
    switch (fehler) {
        case ENOENT:
            return "Die Datei wurde nicht gefunden.";
        case EACCES:
        case EPERM:
            return "Zugriff verweigert.";
        case EISDIR:
            return "Der Name bezeichnet einen Ordner.";
        default:
            return "Die Datei kann nicht gelesen werden.";
    }
}

// A folder name that is not UTF-8 reads as every other window shows it.
std::string Anzeigename(const std::string& pfad) {
    std::error_code ec;
    const auto voll = std::filesystem::absolute(pfad, ec);
    return platform::utf8::fromSystem(ec ? pfad : voll.lexically_normal().string());
}

[[noreturn]] void Melden(const std::string& pfad, int fehler) {
    throw platform::RuntimeError(platform::errorNumberFromErrno(fehler),
                                 "Die Fragendatei " + common::AussenText(Anzeigename(pfad)) +
                                     " kann nicht gelesen werden:~" + Grund(fehler));
}

// A FIFO or a device under the file's name is refused like an unreadable file instead of
// stalling the open or being read for ever.
int Oeffnen(const std::string& pfad) {
    const int fd = platform::openRegular(pfad, O_RDONLY);
    if (fd < 0) Melden(pfad, errno);
    return fd;
}

// Reads the next block; a read error is reported like a missing file. A hole of a sparse
// file is passed over instead of read: its length goes to `loch` (its bytes are all zero)
// and the result is 0. Both 0: end of file.
std::size_t Lesen(int fd, char* puffer, const std::string& pfad, std::size_t& loch) {
    loch = 0;
    if (const off_t hier = ::lseek(fd, 0, SEEK_CUR); hier >= 0) {
        const off_t daten = ::lseek(fd, hier, SEEK_DATA);
        struct stat st {};
        if (daten > hier) {
            loch = static_cast<std::size_t>(daten - hier);
            return 0;
        }
        if (daten < 0 && errno == ENXIO && ::fstat(fd, &st) == 0 && st.st_size > hier) {
            ::lseek(fd, st.st_size, SEEK_SET);
            loch = static_cast<std::size_t>(st.st_size - hier);
            return 0;
        }
        if (daten < 0) ::lseek(fd, hier, SEEK_SET);
    }
    for (;;) {
        const ssize_t n = ::read(fd, puffer, kBlock);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) Melden(pfad, errno);
    }
}

}  // namespace

FragenDatei::FragenDatei(std::string pfad) : pfad_(std::move(pfad)) {}

// One streaming pass: memory stays a block, whatever the file's size.
int FragenDatei::ZeilenZaehlen() {
    Datei f(Oeffnen(pfad_));
    std::vector<char> puffer(kBlock);
    long zeilen = 0;
    bool offeneZeile = false;
    platform::EncodingDetector kodierung;
    for (;;) {
        std::size_t loch = 0;
        const std::size_t n = Lesen(f.get(), puffer.data(), pfad_, loch);
        if (n == 0 && loch == 0) break;
        if (loch > 0) {
            kodierung.feedZeros(loch);
            offeneZeile = true;
            continue;
        }
        kodierung.feed(std::string_view(puffer.data(), n));
        for (const char* p = puffer.data(); p < puffer.data() + n;) {
            const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(puffer.data() + n - p));
            if (!lf) {
                offeneZeile = true;
                break;
            }
            ++zeilen;
            offeneZeile = false;
            p = static_cast<const char*>(lf) + 1;
        }
        if (zeilen > kHoechstZeilen) break;
    }
    if (offeneZeile) ++zeilen;
    if (zeilen > kHoechstZeilen)
        throw platform::RuntimeError(
            6, "Die Fragendatei " + common::AussenText(Anzeigename(pfad_)) + " hat mehr als " +
                   std::to_string(kHoechstZeilen) +
                   " Zeilen.~Bitte teilen Sie sie in kleinere Dateien auf.");
    kodierung_ = kodierung.result();
    return static_cast<int>(zeilen);
}

void FragenDatei::Durchgehen(const std::function<bool(int, const std::string&)>& zeile) const {
    Datei f(Oeffnen(pfad_));
    std::vector<char> puffer(kBlock);
    int nummer = 1;
    std::string text;
    bool offen = false;
    const auto abgeben = [&] {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const bool weiter = zeile(nummer, text);
        text.clear();
        offen = false;
        if (!weiter || nummer == kHoechstZeilen) return false;
        ++nummer;
        return true;
    };
    for (;;) {
        std::size_t loch = 0;
        const std::size_t gelesen = Lesen(f.get(), puffer.data(), pfad_, loch);
        if (gelesen == 0 && loch == 0) break;
        if (loch > 0) {
            text.append(
                std::min(loch, kHoechstZeilenLaenge - std::min(text.size(), kHoechstZeilenLaenge)),
                '\0');
            offen = true;
            continue;
        }
        const char* p = puffer.data();
        const char* ende = p + gelesen;
        while (p < ende) {
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(ende - p)));
            const char* bis = lf ? lf : ende;
            // A line longer than any text can be is kept only up to the limit.
            const std::size_t platz =
                kHoechstZeilenLaenge - std::min(text.size(), kHoechstZeilenLaenge);
            text.append(p, std::min(platz, static_cast<std::size_t>(bis - p)));
            offen = true;
            if (!lf) break;
            if (!abgeben()) return;
            p = lf + 1;
        }
    }
    // The last line may lack its line end.
    if (offen && !text.empty()) abgeben();
}

std::optional<std::string> FragenDatei::RoheZeile(int n) const {
    if (n < 1) return std::nullopt;
    std::optional<std::string> gefunden;
    Durchgehen([&](int nummer, const std::string& text) {
        if (nummer < n) return true;
        gefunden = text;
        return false;
    });
    return gefunden;
}

std::string FragenDatei::Umwandeln(const std::string& roh) const {
    const std::string text = platform::decodeText(roh, kodierung_);
    return IstUtf8() ? platform::unicode::nfc(text) : text;
}

std::optional<std::string> FragenDatei::Zeile(int n) const {
    auto roh = RoheZeile(n);
    if (!roh) return std::nullopt;
    return OhneRandLeerzeichen(Umwandeln(*roh));
}

std::string OhneRandLeerzeichen(const std::string& text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string::npos) return {};
    const auto ende = text.find_last_not_of(' ');
    return text.substr(anfang, ende - anfang + 1);
}

bool IstFrage(const std::string& text, int laenge) {
    if (text.empty() || text.front() == '.' || NichtsEintippbar(text)) return false;
    return laenge != 0 || HatLeerzeichen(text);
}

std::string FragenDateiPfad() {
    return platform::resolveNoCase(".", "Daten.Txt");
}

}  // namespace app
