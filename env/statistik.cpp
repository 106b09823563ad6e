#include "env/statistik.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/dateien.h"
#include "common/schritte.h"
#include "common/zahlen.h"
#include "env/nurlesen.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "programm.h"
#include "settings/ini.h"

namespace env {
namespace {

// Stored numbers are plain decimal text: no separators, no fraction for whole numbers.
std::string ZahlAlsText(double zahl) {
    char puffer[64];
    if (std::floor(zahl) == zahl)
        std::snprintf(puffer, sizeof puffer, "%.0f", zahl);
    else
        std::snprintf(puffer, sizeof puffer, "%.15g", zahl);
    return puffer;
}

std::string JournalName() {
    return std::string(programm::kModulName) + ".Use";
}

// One entry per line, appended the safe way (see platform::appendEntry): never through
// another user's planted link, and never left half written. Returns 0 or the errno.
int Anhaengen(const std::string& pfad, const std::string& zeile) {
    return platform::appendEntry(pfad, zeile, 0644);
}

bool KeinSchreibrecht(int fehler) {
    return fehler == EACCES || fehler == EPERM || fehler == EROFS;
}

[[noreturn]] void Melden(const std::string& pfad, int fehler) {
    errno = fehler;
    platform::throwFileError(pfad);
}

}  // namespace

bool ProgrammordnerDesSystems(const std::string& ordner) {
    if (ordner == "/usr" || ordner.starts_with("/usr/")) return true;
    struct stat st {};
    return ::stat(ordner.c_str(), &st) != 0 || st.st_uid != ::geteuid();
}

void StartZaehlen() {
    const platform::LocalTime jetzt = platform::localNow();

    // Under the lock, so that programs starting at the same time each count their start; the
    // keys in one write of the file, which every settings call of the start waits for. A
    // settings file that refuses the write costs the statistics, never the start.
    settings::IniUnterSperre([&] {
        common::SchritteUeberspringen({[&] {
            std::vector<std::pair<std::string, std::string>> werte;
            const double starts = common::Zahlwert(settings::IniLesen("", "", "Stat_Starts", "0"));
            werte.emplace_back("Stat_Starts", ZahlAlsText(starts + 1));
            if (!common::DatumLesen(settings::IniLesen("", "", "Stat_StartFirst", "")))
                werte.emplace_back("Stat_StartFirst", common::DatumText(jetzt));
            werte.emplace_back("Stat_StartLast", common::ZeitstempelText(jetzt));
            settings::IniSchreibenMehrere("", werte);
        }});
    });
}

// The journal lies beside the program file. A program installed into a folder the user may
// not write to (a system folder, a write-protected share) or that is not the user's own
// keeps the journal in the user's settings folder instead, so that such an installation
// runs without an error at every start and root leaves no file among the system's; any
// other failure is the caller's run-time error.
void NutzungProtokollieren(const std::string& text) {
    if (NurLesen != 0) return;

    const std::string zeile =
        text.empty() ? "\r\n"
                     : common::ZeitstempelText(platform::localNow()) + "  " + text + "\r\n";

    if (const std::string programmordner = common::Programmordner();
        !ProgrammordnerDesSystems(programmordner)) {
        const std::string imProgrammordner = platform::resolveNoCase(programmordner, JournalName());
        const int fehler = Anhaengen(imProgrammordner, zeile);
        if (fehler == 0) return;
        if (!KeinSchreibrecht(fehler)) Melden(imProgrammordner, fehler);
    }

    // The folder the settings file lives in, by the same rules (a trailing "\\" of APPDATA
    // is dropped there).
    settings::IniOrdnerBestimmen();
    const std::string ordner = settings::IniOrdner();
    std::error_code ec;
    std::filesystem::create_directories(ordner, ec);
    const std::string imEinstellungsordner = platform::resolveNoCase(ordner, JournalName());
    if (const int fehler2 = Anhaengen(imEinstellungsordner, zeile); fehler2 != 0)
        Melden(imEinstellungsordner, fehler2);
}

void StatistikEinrichten() {
    settings::SetzeStartZaehler(&StartZaehlen);
    settings::SetzeProtokoll(&NutzungProtokollieren);
}

}  // namespace env
