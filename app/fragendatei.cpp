#include "app/fragendatei.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/vergleich.h"
#include "common/texte.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "platform/unicode/unicode.h"

namespace app {
namespace {

constexpr std::size_t kBlock = 1 << 16;

struct DateiZu {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Datei = std::unique_ptr<std::FILE, DateiZu>;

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

std::string Anzeigename(const std::string& pfad) {
    std::error_code ec;
    const auto voll = std::filesystem::absolute(pfad, ec);
    return ec ? pfad : voll.lexically_normal().string();
}

[[noreturn]] void Melden(const std::string& pfad, int fehler) {
    throw platform::RuntimeError(platform::errorNumberFromErrno(fehler),
                                 "Die Fragendatei " + common::AussenText(Anzeigename(pfad)) +
                                     " kann nicht gelesen werden:~" + Grund(fehler));
}

Datei Oeffnen(const std::string& pfad) {
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f) Melden(pfad, errno);
    return Datei(f);
}

// Reads the next block; a read error is reported like a missing file.
std::size_t Lesen(std::FILE* f, char* puffer, const std::string& pfad) {
    const std::size_t n = std::fread(puffer, 1, kBlock, f);
    if (n == 0 && std::ferror(f)) Melden(pfad, errno ? errno : EIO);
    return n;
}

}  // namespace

FragenDatei::FragenDatei(std::string pfad) : pfad_(std::move(pfad)) {}

int FragenDatei::ZeilenZaehlen() {
    Datei f = Oeffnen(pfad_);
    std::vector<char> puffer(kBlock);
    long zeilen = 0;
    bool offeneZeile = false;
    platform::EncodingDetector kodierung;
    while (const std::size_t n = Lesen(f.get(), puffer.data(), pfad_)) {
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

std::optional<std::string> FragenDatei::RoheZeile(int n) const {
    if (n < 1) return std::nullopt;
    Datei f = Oeffnen(pfad_);
    std::vector<char> puffer(kBlock);
    int zeile = 1;
    std::string text;
    while (const std::size_t gelesen = Lesen(f.get(), puffer.data(), pfad_)) {
        const char* p = puffer.data();
        const char* ende = p + gelesen;
        while (p < ende) {
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(ende - p)));
            if (zeile == n) text.append(p, lf ? lf : ende);
            if (!lf) break;
            if (zeile == n) {
                if (!text.empty() && text.back() == '\r') text.pop_back();
                return text;
            }
            ++zeile;
            p = lf + 1;
        }
    }
    // The last line may lack its line end; past it the file has no line n.
    if (zeile == n && !text.empty()) {
        if (text.back() == '\r') text.pop_back();
        return text;
    }
    return std::nullopt;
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
    if (text.empty() || text.front() == '.' || NurSteuerzeichen(text)) return false;
    if (laenge == 0 && text.find(' ') == std::string::npos) return false;
    return true;
}

std::string FragenDateiPfad() {
    return platform::resolveNoCase(".", "Daten.Txt");
}

}  // namespace app
