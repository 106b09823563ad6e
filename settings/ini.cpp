#include "settings/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"
#include "programm.h"

namespace settings {
namespace {

constexpr const char* kFamilienName = "Ranova16.ini";
constexpr const char* kAlteFamilienDatei = "Ranova.ini";

struct Zustand {
    bool bestimmt = false;
    std::string ordner;
    StartZaehler zaehler = nullptr;
    Protokoll protokoll = nullptr;
    // Fixing the folder on a thread of its own (IniOrdnerImHintergrundBestimmen): while it
    // runs, that thread alone touches this state.
    std::future<void> hintergrund;
};

Zustand& zustand() {
    static Zustand z;
    return z;
}

// The thread that fixes the folder in the background: its own settings calls are the work
// being waited for, and must not wait for themselves.
std::atomic<std::thread::id> hintergrundFaden{};
// Held while that work is started and by the one thread that waits for it: another thread's
// first call waits behind it.
std::mutex hintergrundSperre;
// The folder fixed and nothing left to wait for: the one check a settings call makes once
// the start is behind it.
std::atomic<bool> fertigBestimmt{false};

// Every settings call of the program's other threads starts here, so none of them sees the
// folder, the copied family file or the start count half done; an error the background work
// raised reaches the first call, as it would have reached the first access.
void hintergrundAbwarten() {
    if (hintergrundFaden.load(std::memory_order_relaxed) == std::this_thread::get_id()) return;
    const std::lock_guard sperre(hintergrundSperre);
    Zustand& z = zustand();
    // Never started, or waited for already by the thread that had the lock before.
    if (!z.hintergrund.valid()) return;
    std::future<void> arbeit = std::move(z.hintergrund);
    arbeit.wait();
    hintergrundFaden.store(std::thread::id(), std::memory_order_relaxed);
    arbeit.get();
}

std::string ohneEndLeerzeichen(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A line break becomes "**" so that a value stays one line of the file. Line feeds and
// carriage returns on their own count as line breaks too: texts from Unix sources carry
// them, and written raw they would split the line.
std::string zeilenumbruecheKodieren(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "**";
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            out += "**";
        } else {
            out += text[i];
        }
    }
    return out;
}

// A value as the settings file stores it: without trailing blanks, line breaks encoded.
std::string wertKodieren(const std::string& wert) {
    std::string kodiert = ohneEndLeerzeichen(wert);
    return kodiert.empty() ? kodiert : zeilenumbruecheKodieren(kodiert);
}

// The folder as fixed, for the calls that have fixed it (or waited for it) already.
const std::string& ordnerBestimmt() {
    return zustand().ordner;
}

// The settings folder of the family file, made when it is not there yet.
void familienOrdnerAnlegen() {
    if (ordnerBestimmt().empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(ordnerBestimmt(), ec);
}

std::string zeilenumbruecheHerstellen(const std::string& text) {
    if (text.find("**") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The file a call works on: empty is the family file; without an extension ".ini" is
// appended. WIN.INI, SYSTEM.INI and every other bare name lie in the Windows folder,
// which the profile functions resolve themselves.
// The profile functions find the family file's spelling on disk themselves.
const std::string& familienPfad() {
    // Fixed with the settings folder for the whole run; every access of a run asks for it.
    thread_local std::string ordner, pfad;
    if (pfad.empty() || ordner != ordnerBestimmt()) {
        ordner = ordnerBestimmt();
        pfad = ordner + "/" + kFamilienName;
    }
    return pfad;
}

std::string dateiBestimmen(const std::string& datei, const char* endung) {
    std::string name = ohneEndLeerzeichen(datei);
    if (name.empty()) return familienPfad();
    // File names are capitals, so a new file gets NOTES.INI whatever the caller wrote. The
    // folders of a path keep their spelling: here letter case is part of a folder's name.
    const std::size_t ordnerEnde = name.rfind('/');
    const std::size_t nameAnfang = ordnerEnde == std::string::npos ? 0 : ordnerEnde + 1;
    name = name.substr(0, nameAnfang) + platform::unicode::upper(name.substr(nameAnfang));
    // The fourth character from the end, counted in characters.
    const std::u32string zeichen = platform::utf8::toCodePoints(name);
    const std::size_t pruefStelle = zeichen.size() >= 4 ? zeichen.size() - 4 : 0;
    if (zeichen[pruefStelle] != U'.') name += endung;
    return name;
}

bool nurAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string abschnittBestimmen(const std::string& abschnitt) {
    std::string name = abschnitt.empty() ? std::string(programm::kModulName) : abschnitt;
    if (!nurAscii(name)) return platform::unicode::capitalized(name);
    // ASCII letters have one case mapping everywhere; every call of a run passes here.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i == 0 && c >= 'a' && c <= 'z') name[i] = static_cast<char>(c - 'a' + 'A');
        if (i > 0 && c >= 'A' && c <= 'Z') name[i] = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

void protokollieren(const std::string& text) {
    if (!zustand().protokoll) return;
    // The journal is a courtesy here: the run goes on without the line.
    try {
        zustand().protokoll(text);
    } catch (const platform::RuntimeError&) {
    }
}

// The older family file whole, as the engine would accept it; nothing when it is larger
// than the engine's cap, since a family file the engine refuses would lose every setting
// written afterwards.
bool alteDateiLesen(const std::string& pfad, std::string& inhalt, mode_t& modus) {
    const platform::FileDescriptor quelle(platform::openRegular(pfad, O_RDONLY));
    if (!quelle.valid()) platform::throwFileError(pfad);
    struct stat st {};
    modus = ::fstat(quelle.get(), &st) == 0 ? (st.st_mode & 0666) : 0600;
    bool zuGross = false;
    if (!platform::readBounded(quelle.get(), platform::kMaxProfileFileSize, inhalt, &zuGross))
        platform::throwFileError(pfad);
    if (!zuGross) return true;
    protokollieren(std::string(kAlteFamilienDatei) + " nicht kopiert: " + pfad + " hat mehr als " +
                   std::to_string(platform::kMaxProfileFileSize) + " Bytes");
    return false;
}

// Copies the older family file so that nobody's values are overwritten: the copy only
// comes into place when no family file exists by then.
void alteFamilienDateiKopieren(const std::string& ordner) {
    const std::string familie = ordner.empty() ? "/" : ordner;
    if (platform::findNoCase(familie, kFamilienName)) return;
    const auto alt = platform::findNoCase(platform::windowsFolder(), kAlteFamilienDatei);
    if (!alt) return;
    std::string inhalt;
    mode_t modus = 0600;
    if (!alteDateiLesen(*alt, inhalt, modus)) return;

    std::error_code ec;
    std::filesystem::create_directories(familie, ec);
    const std::string ziel = platform::resolveNoCase(familie, kFamilienName);
    platform::ReplaceOptions neu;
    neu.newMode = modus ? modus : 0600;
    // A family file that appeared meanwhile wins over the copy.
    neu.onlyIfAbsent = true;
    const int fehler = platform::replaceFile(ziel, inhalt, neu);
    if (fehler == 0 || fehler == EEXIST) return;
    errno = fehler;
    platform::throwFileError(ziel);
}

void keinSchluesselMelden(const std::string& datei, const std::string& abschnitt,
                          const std::string& schluessel, const std::string& wert) {
    platform::MessageBox box;
    box.text =
        "Kein Schl\u00FC"
        "ssel definiert beim Schreiben der Inidatei\r|" +
        datei + "|" + abschnitt + "|" + schluessel + "|" + wert;
    box.title = programm::kAnzeigeName;
    box.buttons = platform::Buttons::Ok;
    box.icon = platform::Icon::None;
    platform::screen().messageBox(box);
}

}  // namespace

void IniOrdnerBestimmen() {
    if (fertigBestimmt.load(std::memory_order_acquire)) return;
    hintergrundAbwarten();
    Zustand& z = zustand();
    if (!z.bestimmt) {
        z.bestimmt = true;
        std::string ordner = platform::settingsFolder();
        if (ordner.size() > 1 && (ordner.back() == '/' || ordner.back() == '\\')) ordner.pop_back();
        z.ordner = ordner;
        alteFamilienDateiKopieren(z.ordner);
        if (z.zaehler) z.zaehler();
    }
    // The background work's own calls find it unfinished: it is finished when waited for.
    if (hintergrundFaden.load(std::memory_order_relaxed) != std::this_thread::get_id())
        fertigBestimmt.store(true, std::memory_order_release);
}

void IniOrdnerImHintergrundBestimmen() {
    // Another thread's call waits here until the work's future is in place.
    const std::lock_guard sperre(hintergrundSperre);
    Zustand& z = zustand();
    if (z.bestimmt || z.hintergrund.valid()) return;
    try {
        z.hintergrund = std::async(std::launch::async, [] {
            hintergrundFaden.store(std::this_thread::get_id(), std::memory_order_relaxed);
            IniOrdnerBestimmen();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first access fixes the folder itself, as it always could.
    }
}

void IniHintergrundAbwarten() {
    hintergrundAbwarten();
}

const std::string& IniOrdner() {
    hintergrundAbwarten();
    return zustand().ordner;
}

std::string FamilienDatei() {
    const std::string& ordner = IniOrdner();
    return platform::resolveNoCase(ordner.empty() ? "/" : ordner, kFamilienName);
}

void SetzeStartZaehler(StartZaehler zaehler) {
    zustand().zaehler = zaehler;
}

void SetzeProtokoll(Protokoll protokoll) {
    zustand().protokoll = protokoll;
}

void IniZuruecksetzen() {
    try {
        hintergrundAbwarten();
    } catch (const platform::RuntimeError&) {
    }
    Zustand& z = zustand();
    fertigBestimmt.store(false, std::memory_order_relaxed);
    z.bestimmt = false;
    z.ordner.clear();
}

std::string IniLesen(const std::string& datei, const std::string& abschnitt,
                     const std::string& schluessel, const std::string& vorgabe) {
    IniOrdnerBestimmen();
    std::string andereDatei;
    const bool familie = datei.find_first_not_of(' ') == std::string::npos;
    if (!familie) andereDatei = dateiBestimmen(datei, ".ini");
    const std::string& datei2 = familie ? familienPfad() : andereDatei;
    const std::string abschnitt2 = abschnittBestimmen(abschnitt);
    const std::string schluessel2 = ohneEndLeerzeichen(schluessel);
    std::string vorgabe2 = ohneEndLeerzeichen(vorgabe);
    if (vorgabe2.find_first_of("\r\n") != std::string::npos)
        vorgabe2 = zeilenumbruecheKodieren(vorgabe2);

    // The buffer holds kLesePuffer characters of up to four bytes, and the closing NUL; the
    // value is then cut to kLesePuffer characters.
    constexpr int kBytes = 4 * kLesePuffer + 1;
    // One buffer per thread, not cleared first: the call fills what it reports.
    thread_local std::array<char, kBytes> roh;
    const int n =
        platform::GetPrivateProfileString(abschnitt2.c_str(), schluessel2.c_str(), vorgabe2.c_str(),
                                          roh.data(), kBytes, datei2.c_str());
    std::string puffer(roh.data(), static_cast<std::size_t>(n > 0 ? n : 0));
    // A value of no more bytes than the buffer has characters needs no cut.
    if (puffer.size() > static_cast<std::size_t>(kLesePuffer))
        puffer.resize(platform::utf8::offsetOf(puffer, kLesePuffer));
    if (!puffer.empty()) puffer = zeilenumbruecheHerstellen(puffer);
    return puffer;
}

std::string IniSchreiben(const std::string& datei, const std::string& abschnitt,
                         const std::string& schluessel, const std::string& wert) {
    IniOrdnerBestimmen();
    const std::string schluessel2 = ohneEndLeerzeichen(schluessel);
    if (schluessel2.empty()) {
        keinSchluesselMelden(datei, abschnitt, schluessel, wert);
        return {};
    }
    const std::string datei2 = dateiBestimmen(datei, ".INI");
    const std::string abschnitt2 = abschnittBestimmen(abschnitt);
    std::string wert2 = wertKodieren(wert);
    if (ohneEndLeerzeichen(datei).empty()) familienOrdnerAnlegen();
    // A write the file system refuses leaves the old file as it was and is the caller's
    // run-time error, naming the file and the reason.
    if (!platform::WritePrivateProfileString(abschnitt2.c_str(), schluessel2.c_str(), wert2.c_str(),
                                             datei2.c_str()))
        platform::throwFileError(datei2);
    return wert2;
}

void IniSchreibenMehrere(const std::string& abschnitt,
                         const std::vector<std::pair<std::string, std::string>>& werte) {
    IniOrdnerBestimmen();
    const std::string datei = dateiBestimmen("", ".INI");
    std::vector<std::pair<std::string, std::string>> kodiert;
    for (const auto& [schluessel, wert] : werte) {
        std::string schluessel2 = ohneEndLeerzeichen(schluessel);
        if (schluessel2.empty()) {
            keinSchluesselMelden("", abschnitt, schluessel, wert);
            return;
        }
        kodiert.emplace_back(std::move(schluessel2), wertKodieren(wert));
    }
    familienOrdnerAnlegen();
    if (!platform::WritePrivateProfileStrings(abschnittBestimmen(abschnitt).c_str(), kodiert,
                                              datei.c_str()))
        platform::throwFileError(datei);
}

bool IniUnterSperre(const std::function<void()>& arbeit) {
    IniOrdnerBestimmen();
    familienOrdnerAnlegen();
    return platform::WithProfileLock(familienPfad().c_str(), arbeit);
}

std::string IniWert(int lesen, const std::string& schluessel, const std::string& wert) {
    if (lesen != 0) return IniLesen("", "", schluessel, wert);
    return IniSchreiben("", "", schluessel, wert);
}

}  // namespace settings
