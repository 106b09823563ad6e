#include "env/nurlesen.h"

#include <sys/stat.h>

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

// The marker's lines, each followed by CR; CR LF, LF and a lone CR all end a line.
std::string MarkeLesen(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein) platform::throwFileError(pfad);
    std::string roh{std::istreambuf_iterator<char>(ein), {}};
    if (ein.bad()) platform::throwFileError(pfad);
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

std::string MeldungAusMarke(std::string text) {
    text = common::ErsetzeAlle(text, "~", "\r\n");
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
            if (marke) text = MeldungAusMarke(MarkeLesen(*marke));
        },
        [&] { MarkeZeigen(text); },
    });
}

}  // namespace env
