#include "common/dateien.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"
#include "platform/safe_file.h"
#include "platform/unicode/unicode.h"

namespace common {
namespace {

std::string OhneSchlussTrenner(std::string ordner) {
    if (ordner.size() > 1 && ordner.back() == '/') ordner.pop_back();
    return ordner;
}

std::string Getrimmt(const std::string& text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string::npos) return {};
    return text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);
}

// Small letters with a capital first one, as every part of a path is shown.
std::string ErsterGross(const std::string& teil) {
    if (teil.empty()) return teil;
    return platform::unicode::capitalized(teil);
}

}  // namespace

std::string Programmordner() {
    return OhneSchlussTrenner(platform::programFolder());
}

std::string WindowsOrdner() {
    return OhneSchlussTrenner(platform::windowsFolder());
}

bool DateiVorhanden(const std::string& name) {
    if (name.empty() || name.find_first_of("*?") != std::string::npos) return false;
    // A folder, a FIFO or a device opens for reading here, but it is no file.
    const int fd = platform::openRegular(name, O_RDONLY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string PfadTeil(const std::string& pfad, int teil) {
    std::string s = platform::unicode::upper(Getrimmt(pfad));
    // A command line keeps only the program path; switches are dropped.
    s = s.substr(0, s.find(' '));
    s = s.substr(0, s.find('/'));
    const auto laufwerk = s.find(":\\");
    if (laufwerk != std::string::npos && laufwerk > 0) s.erase(0, laufwerk - 1);

    const auto trenner = s.rfind('\\');
    const std::string ordner = trenner == std::string::npos ? "" : s.substr(0, trenner + 1);
    const std::string datei = trenner == std::string::npos ? s : s.substr(trenner + 1);
    const auto punkt = datei.find('.');
    const std::string basis = datei.substr(0, punkt);
    const std::string endung = punkt == std::string::npos ? "" : datei.substr(punkt + 1);

    switch (teil) {
        case -1:
            return ErsterGross(ordner.empty() ? "" : ordner.substr(0, ordner.size() - 1));
        case 0:
            return ErsterGross(ordner);
        case 1:
            return ErsterGross(basis);
        case 2:
            return ErsterGross(endung);
        case 3:
            return ErsterGross(datei);
        default:
            return {};
    }
}

}  // namespace common
