#include "common/links.h"

#include "common/schritte.h"
#include "platform/launch.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"
#include "programm.h"

namespace common {

std::string SeitenAdresse(const std::string& kennung) {
    // The pages of the family's other programs are not part of this program's table.
    const char* seite = platform::unicode::lower(kennung) == "home" ? "/index.htm" : "\\index.htm";
    return std::string(programm::kWebBasis) + seite;
}

void OeffneSeite(const std::string& kennung) {
    auto& bildschirm = platform::screen();
    int vorher = platform::PointerDefault;
    // Every step that fails is left out; the pointer is put back in any case.
    SchritteUeberspringen({
        [&] { vorher = bildschirm.pointer(); },
        [&] { bildschirm.setPointer(platform::PointerHourglass); },
        [&] { bildschirm.processEvents(); },
        [&] { platform::openAddress(SeitenAdresse(kennung)); },
        [&] { bildschirm.processEvents(); },
        [&] { bildschirm.setPointer(vorher); },
    });
}

}  // namespace common
