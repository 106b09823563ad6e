#include "env/nurlesen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "common/schritte.h"
#include "common/texte.h"
#include "common/ton.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"
#include "programm.h"

namespace env {
namespace {

constexpr std::size_t kHoechstLaenge = 300;

bool ProgrammdateiSchreibgeschuetzt() {
    struct stat st {};
    if (::stat(platform::programFile().c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

// A marker is a file: a folder that happens to carry the name is none.
std::optional<std::string> MarkeIn(const std::string& ordner) {
    auto pfad = platform::findNoCase(ordner, "READONLY.TXT");
    std::error_code ec;
    if (pfad && std::filesystem::is_regular_file(*pfad, ec)) return pfad;
    return std::nullopt;
}

std::optional<std::string> MarkeSuchen() {
    if (auto hier = MarkeIn(".")) return hier;
    return MarkeIn("..");
}

// At most 300 characters are shown, and no character takes more than four bytes: what lies
// beyond this never reaches the screen, however large the marker (anyone may create one in
// a parent folder such as /tmp).
constexpr std::size_t kLeseGrenze = 4 * kHoechstLaenge + 64;

// Drops a UTF-8 sequence that the read limit cut in two.
void OhneAngeschnittenesZeichen(std::string& roh) {
    std::size_t anfang = roh.size();
    for (int i = 0; i < 4 && anfang > 0; ++i) {
        const auto c = static_cast<unsigned char>(roh[--anfang]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t laenge = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (anfang + laenge > roh.size()) roh.resize(anfang);
        return;
    }
}

// The marker's lines, each followed by CR; CR LF, LF and a lone CR all end a line.
// *abgeschnitten tells that the marker went on beyond what was read.
std::string MarkeLesen(const std::string& pfad, bool* abgeschnitten) {
    const int fd = platform::openRegular(pfad, O_RDONLY);
    if (fd < 0) platform::throwFileError(pfad);
    std::string roh;
    const bool gelesen = platform::readBounded(fd, kLeseGrenze, roh, abgeschnitten);
    const int fehler = errno;
    ::close(fd);
    if (!gelesen) {
        errno = fehler;
        platform::throwFileError(pfad);
    }
    if (*abgeschnitten) OhneAngeschnittenesZeichen(roh);
    roh = platform::decodeText(roh, platform::detectEncoding(roh));

    std::string text, zeile;
    bool offen = false;
    for (std::size_t i = 0; i < roh.size(); ++i) {
        const char c = roh[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < roh.size() && roh[i + 1] == '\n') ++i;
            text += zeile + '\r';
            zeile.clear();
            offen = false;
        } else {
            zeile += c;
            offen = true;
        }
    }
    if (offen) text += zeile + '\r';
    return text;
}

// Carriage returns at the end are only removed from a marker read to its end: what was read
// of a cut marker is always longer than what is shown, so it ends in "..." as in full.
std::string MeldungAusMarke(std::string text, bool abgeschnitten) {
    text = common::MeldungsText(text);
    if (abgeschnitten) return text;
    while (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

void MarkeZeigen(std::string text) {
    if (text.empty()) return;
    common::Ton("#SystemExclamation");
    // The limit counts characters; a cut never splits one.
    if (platform::utf8::length(text) > kHoechstLaenge)
        text = std::string(platform::utf8::prefix(text, kHoechstLaenge)) + "...";
    platform::MessageBox box;
    box.text = std::move(text);
    box.title = std::string(programm::kAnzeigeName) + ", nur Leserechte";
    box.buttons = platform::Buttons::Ok;
    box.icon = platform::Icon::Information;
    platform::screen().messageBox(box);
}

}  // namespace

// A marker that is present but cannot be read still protects the installation: the mode
// is switched on before its text is read, and only the message is lost.
void NurLesenPruefen(const std::string& befehlszeile) {
    NurLesen = 0;
    std::optional<std::string> marke;
    std::string text;
    common::SchritteUeberspringen({
        [&] {
            if (platform::unicode::lower(befehlszeile).find("readonly") != std::string::npos)
                NurLesen = 1;
        },
        [&] {
            if (ProgrammdateiSchreibgeschuetzt()) NurLesen = 1;
        },
        [&] { marke = MarkeSuchen(); },
        [&] {
            if (marke) NurLesen = 1;
        },
        [&] {
            bool abgeschnitten = false;
            if (marke) text = MarkeLesen(*marke, &abgeschnitten);
            if (marke) text = MeldungAusMarke(std::move(text), abgeschnitten);
        },
        [&] { MarkeZeigen(text); },
    });
}

}  // namespace env
