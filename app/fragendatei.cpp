#include "app/fragendatei.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Small enough for the allocator to hand out the same memory again at every question.
constexpr std::size_t kBlock = 1 << 16;
// The most a file of kHoechstZeilen lines of kHoechstZeilenLaenge bytes, each with CR LF,
// can hold: a file that goes on beyond it (one that never ends) is no question file.
constexpr std::uint64_t kHoechstBytes = std::uint64_t(kHoechstZeilen) * (kHoechstZeilenLaenge + 2);

std::string Grund(int fehler) {
    switch (fehler) {
        case ENOENT:
            return "Die Datei wurde nicht gefunden.";
        case EACCES:
        case EPERM:
            return "Zugriff verweigert.";
        case EISDIR:
            return "Der Name bezeichnet einen Ordner.";
        case EFBIG:
            return "Die Datei ist gr\xC3\xB6\xC3\x9F"
                   "er, als eine Fragendatei sein kann.";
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
platform::FileDescriptor Oeffnen(const std::string& pfad) {
    const int fd = platform::openRegular(pfad, O_RDONLY);
    if (fd < 0) Melden(pfad, errno);
    return platform::FileDescriptor(fd);
}

// The first CR or LF in [p, e), nullptr when there is none.
const char* ZeilenEnde(const char* p, const char* e) {
#if defined(__x86_64__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; e - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int treffer =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (treffer != 0) return p + __builtin_ctz(static_cast<unsigned>(treffer));
    }
#endif
    for (; p < e; ++p)
        if (*p == '\n' || *p == '\r') return p;
    return nullptr;
}

#if defined(__x86_64__)
// One bit per byte of the 64 at p that equal c.
std::uint64_t Maske(const char* p, char c) {
    const __m128i z = _mm_set1_epi8(c);
    const auto teil = [&](int i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        return std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, z))));
    };
    return teil(0) | teil(1) << 16 | teil(2) << 32 | teil(3) << 48;
}

// Line ends among 64 bytes: every LF, and every CR that no LF follows (a CR LF counts
// once, by its LF); `naechstes` is the byte after them.
inline std::uint64_t Enden(std::uint64_t lf, std::uint64_t cr, char naechstes) {
    const std::uint64_t lfDanach = (lf >> 1) | (std::uint64_t(naechstes == '\n') << 63);
    return lf | (cr & ~lfDanach);
}

// The baseline x86-64 has no popcount instruction and the library's routine costs a call.
int Anzahl(std::uint64_t m) {
    m -= (m >> 1) & 0x5555555555555555ULL;
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((m * 0x0101010101010101ULL) >> 56);
}

// Passes over whole 64-byte pieces of [p, e) that end fewer than `anzahl` lines.
const char* Zaehlen64(const char* p, const char* e, int& anzahl) {
    for (; e - p > 64; p += 64) {
        const int n = Anzahl(Enden(Maske(p, '\n'), Maske(p, '\r'), p[64]));
        if (n >= anzahl) break;
        anzahl -= n;
    }
    return p;
}

__attribute__((target("avx2,popcnt"))) const char* Zaehlen64Avx2(const char* p, const char* e,
                                                                 int& anzahl) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    for (; e - p > 64; p += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const std::uint64_t lfs =
            std::uint64_t(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf)))) |
            std::uint64_t(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf))))
                << 32;
        const std::uint64_t crs =
            std::uint64_t(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr)))) |
            std::uint64_t(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr))))
                << 32;
        const int n = __builtin_popcountll(Enden(lfs, crs, p[64]));
        if (n >= anzahl) break;
        anzahl -= n;
    }
    return p;
}

// Lines that are passed over are counted 64 bytes at a time, not one by one.
const char* StueckeZaehlen(const char* p, const char* e, int& anzahl) {
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return avx2 ? Zaehlen64Avx2(p, e, anzahl) : Zaehlen64(p, e, anzahl);
}
#else
const char* StueckeZaehlen(const char* p, const char*, int&) {
    return p;
}
#endif

// Streams the file's lines. A line ends at CR LF, at LF and at a lone CR, as in the editor.
// Lines that are passed over are only counted, never copied. A hole of a sparse file is
// passed over instead of read (its bytes are all zero); the bytes read are bounded.
class ZeilenLeser {
  public:
    explicit ZeilenLeser(const std::string& pfad, platform::EncodingDetector* roh = nullptr)
        : pfad_(pfad),
          datei_(Oeffnen(pfad)),
          bloecke_(datei_.get(), kHoechstBytes, {.blockSize = kBlock, .skipHoles = true}),
          roh_(roh) {}

    // Passes over `anzahl` lines (fewer when the file ends first).
    void Ueberspringen(int anzahl) {
        while (anzahl > 0) {
            if (p_ == e_ && loch_ == 0 && !Fuellen()) return;
            if (loch_ > 0) {
                loch_ = 0;
                continue;
            }
            if (AngefangenesCrLf()) continue;
            p_ = StueckeZaehlen(p_, e_, anzahl);
            const char* ende = ZeilenEnde(p_, e_);
            if (ende == nullptr) {
                p_ = e_;
                continue;
            }
            Abschliessen(ende);
            --anzahl;
        }
    }

    // The next line without its end, cut at kHoechstZeilenLaenge; false at the end of file.
    bool Naechste(std::string& zeile) {
        zeile.clear();
        bool etwas = false;
        for (;;) {
            if (p_ == e_ && loch_ == 0 && !Fuellen()) return etwas;
            etwas = true;
            if (loch_ > 0) {
                zeile.append(std::min(loch_, Platz(zeile)), '\0');
                loch_ = 0;
                continue;
            }
            if (AngefangenesCrLf()) {
                etwas = !zeile.empty();
                continue;
            }
            const char* ende = ZeilenEnde(p_, e_);
            const char* bis = ende ? ende : e_;
            zeile.append(p_, std::min(Platz(zeile), static_cast<std::size_t>(bis - p_)));
            if (ende == nullptr) {
                p_ = e_;
                continue;
            }
            Abschliessen(ende);
            return true;
        }
    }

  private:
    static std::size_t Platz(const std::string& zeile) {
        return kHoechstZeilenLaenge - std::min(zeile.size(), kHoechstZeilenLaenge);
    }

    // The LF of a CR LF whose CR ended the block before belongs to the line already ended.
    bool AngefangenesCrLf() {
        if (!crOffen_) return false;
        crOffen_ = false;
        if (*p_ != '\n') return false;
        ++p_;
        return true;
    }

    void Abschliessen(const char* ende) {
        p_ = ende + 1;
        if (*ende != '\r') return;
        if (p_ == e_)
            crOffen_ = true;
        else if (*p_ == '\n')
            ++p_;
    }

    // The next block, or the next hole in loch_; false at the end of the file.
    bool Fuellen() {
        platform::BlockReader::Block block;
        const bool weiter = bloecke_.next(block);
        if (bloecke_.cut()) Melden(pfad_, EFBIG);
        if (!weiter) {
            if (bloecke_.error() != 0) Melden(pfad_, bloecke_.error());
            return false;
        }
        if (block.hole > 0) {
            loch_ = static_cast<std::size_t>(block.hole);
            if (roh_) roh_->feedZeros(loch_);
            crOffen_ = false;
            return true;
        }
        p_ = block.data.data();
        e_ = p_ + block.data.size();
        if (roh_) roh_->feed(block.data);
        return true;
    }

    const std::string& pfad_;
    platform::FileDescriptor datei_;
    platform::BlockReader bloecke_;
    platform::EncodingDetector* roh_;
    const char* p_ = nullptr;
    const char* e_ = nullptr;
    std::size_t loch_ = 0;
    bool crOffen_ = false;
};

}  // namespace

FragenDatei::FragenDatei(std::string pfad) : pfad_(std::move(pfad)) {}

// One streaming pass: memory stays a block and a line, whatever the file's size. Lines that
// are not valid UTF-8 decide between Windows-1252 and the DOS table among themselves.
int FragenDatei::ZeilenZaehlen() {
    platform::EncodingDetector ganz, achtBit;
    ZeilenLeser leser(pfad_, &ganz);
    long zeilen = 0;
    bool utf8Zeilen = false;
    std::string zeile;
    while (zeilen <= kHoechstZeilen && leser.Naechste(zeile)) {
        ++zeilen;
        if (platform::utf8::isUtf8Text(zeile)) {
            utf8Zeilen = true;
        } else if (!platform::utf8::isValid(zeile)) {
            achtBit.feed(zeile);
            achtBit.feed("\r\n");
        }
    }
    if (zeilen > kHoechstZeilen)
        throw platform::RuntimeError(
            6, "Die Fragendatei " + common::AussenText(Anzeigename(pfad_)) + " hat mehr als " +
                   std::to_string(kHoechstZeilen) +
                   " Zeilen.~Bitte teilen Sie sie in kleinere Dateien auf.");
    kodierung_ = ganz.result();
    if (!platform::isUtf8(kodierung_) && utf8Zeilen) kodierung_ = platform::Encoding::Utf8;
    achtBit_ = achtBit.result() == platform::Encoding::Dos ? platform::Encoding::Dos
                                                           : platform::Encoding::Windows1252;
    return static_cast<int>(zeilen);
}

void FragenDatei::Durchgehen(const std::function<bool(int, const std::string&)>& zeile) const {
    ZeilenLeser leser(pfad_);
    std::string text;
    for (int nummer = 1; nummer <= kHoechstZeilen && leser.Naechste(text); ++nummer)
        if (!zeile(nummer, text)) return;
}

bool FragenDatei::Besuchen(const std::vector<int>& nummern,
                           const std::function<bool(int, const std::string&)>& zeile) const {
    ZeilenLeser leser(pfad_);
    std::string text;
    int naechste = 1;
    for (const int n : nummern) {
        if (n < naechste) continue;
        leser.Ueberspringen(n - naechste);
        if (!leser.Naechste(text)) return false;
        naechste = n + 1;
        if (!zeile(n, text)) return true;
    }
    return true;
}

std::optional<std::string> FragenDatei::RoheZeile(int n) const {
    if (n < 1) return std::nullopt;
    std::optional<std::string> gefunden;
    Besuchen({n}, [&](int, const std::string& text) {
        gefunden = text;
        return false;
    });
    return gefunden;
}

std::string FragenDatei::Umwandeln(const std::string& roh) const {
    if (!platform::utf8::isValid(roh)) return platform::decodeText(roh, achtBit_);
    const std::string text = platform::decodeText(roh, platform::Encoding::Utf8);
    return platform::utf8::isUtf8Text(text) ? platform::unicode::nfc(text) : text;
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
