// Speed of the question cycle: picking and reading a question from a file of 32767 lines,
// beside a plain scan of the same bytes for the same line; and the whole start of the real
// program (build/bin/memorato) up to its first memorise window, in a real X server, beside a
// plain Qt Widgets program that lays out and shows the same windows: a main window with an
// entry field, and a dialog with the same word-wrapped text in the same font.
// The start-up needs an X server: xvfb-run -a build/bench/training_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/fragendatei.h"
#include "app/fragerunde.h"
#include "app/hauptfenster.h"
#include "platform/encoding.h"
#include "temp_home.h"
#include "vergleich.h"

namespace {

using testing_support::TempHome;
using Uhr = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kZeilen = 32767;

// 60 characters per line (before CR LF), each line a sentence with blanks. With `kommentare`,
// all lines but every hundredth are comments: the random draws mostly miss.
std::string GrosseDatei(int zeilen, bool kommentare = false) {
    std::string bytes;
    bytes.reserve(std::size_t(zeilen) * 62);
    char zeile[64];
    for (int i = 1; i <= zeilen; ++i) {
        const bool frage = !kommentare || i % 100 == 50;
        std::snprintf(zeile, sizeof zeile,
                      "%sZeile %05d: Der fr\xFChe Vogel f\xE4ngt den Wurm, sagt man.",
                      frage ? "" : ". ", i);
        std::string z = zeile;
        z.resize(60, '.');
        bytes += z + "\r\n";
    }
    return bytes;
}

// The question files of every size, in one temporary home for the whole run.
const std::string& Datei(int zeilen, bool kommentare = false) {
    static TempHome home;
    static std::map<std::pair<int, bool>, std::string> dateien;
    std::string& pfad = dateien[{zeilen, kommentare}];
    if (pfad.empty()) {
        const fs::path p =
            home.work() / ("Daten_" + std::to_string(zeilen) + (kommentare ? "_k" : "") + ".Txt");
        TempHome::write(p, GrosseDatei(zeilen, kommentare));
        pfad = p.string();
    }
    return pfad;
}

std::vector<int> Nummern(int zeilen) {
    std::mt19937 zufall(4711);
    std::uniform_int_distribution<int> n(2, zeilen);
    std::vector<int> v(997);
    for (int& x : v) x = n(zufall);
    return v;
}

// The baseline: the same bytes, read in blocks, lines counted with memchr, the wanted one
// decoded and trimmed as a question is.
std::string BlosserScan(const std::string& pfad, int gesucht) {
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    std::vector<char> puffer(1 << 16);
    int zeile = 1;
    std::string text;
    while (const std::size_t n = std::fread(puffer.data(), 1, puffer.size(), f)) {
        const char* p = puffer.data();
        const char* ende = p + n;
        while (p < ende) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', ende - p));
            if (zeile == gesucht) text.append(p, lf ? lf : ende);
            if (!lf) break;
            if (zeile == gesucht) {
                std::fclose(f);
                if (!text.empty() && text.back() == '\r') text.pop_back();
                return app::OhneRandLeerzeichen(
                    platform::decodeText(text, platform::Encoding::Windows1252));
            }
            ++zeile;
            p = lf + 1;
        }
    }
    std::fclose(f);
    return text;
}

// The baseline of the fallback: one plain pass that decodes every line and keeps one of the
// qualifying lines, each with the same chance.
std::string BlosserDurchgang(const std::string& pfad, std::mt19937& zufall) {
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    std::vector<char> puffer(1 << 16);
    int zeile = 1, gezaehlt = 0;
    std::string teil, gewaehlt;
    const auto pruefen = [&](std::string roh) {
        if (!roh.empty() && roh.back() == '\r') roh.pop_back();
        std::string text =
            app::OhneRandLeerzeichen(platform::decodeText(roh, platform::Encoding::Windows1252));
        if (zeile++ < 2 || !app::IstFrage(text, 1)) return;
        if (std::uniform_int_distribution<int>(1, ++gezaehlt)(zufall) == 1)
            gewaehlt = std::move(text);
    };
    while (const std::size_t n = std::fread(puffer.data(), 1, puffer.size(), f)) {
        const char* p = puffer.data();
        const char* ende = p + n;
        while (p < ende) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', ende - p));
            if (!lf) {
                teil.append(p, ende);
                break;
            }
            if (teil.empty()) {
                pruefen(std::string(p, lf));
            } else {
                pruefen(teil.append(p, lf));
                teil.clear();
            }
            p = lf + 1;
        }
    }
    if (!teil.empty()) pruefen(teil);
    std::fclose(f);
    return gewaehlt;
}

void ScanGleicheZeile(benchmark::State& state, int zeilen) {
    const auto nummern = Nummern(zeilen);
    const std::string& pfad = Datei(zeilen);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BlosserScan(pfad, nummern[i++ % nummern.size()]));
}

// What a question reads: line n of the file, converted and trimmed.
void FrageZeileLesen(benchmark::State& state, int zeilen) {
    app::FragenDatei datei(Datei(zeilen));
    datei.ZeilenZaehlen();
    const auto nummern = Nummern(zeilen);
    std::size_t i = 0;
    for (auto _ : state) {
        auto text = datei.Zeile(nummern[i++ % nummern.size()]);
        benchmark::DoNotOptimize(app::IstFrage(*text, 1));
    }
}
BENCHMARK_CAPTURE(ScanGleicheZeile, 1k, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrageZeileLesen, 1k, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScanGleicheZeile, 8k, 8000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrageZeileLesen, 8k, 8000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScanGleicheZeile, 32767, kZeilen)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrageZeileLesen, 32767, kZeilen)->Unit(benchmark::kMicrosecond);

// The whole draw of a new question as the series makes it.
void FrageZiehenUndLesen(benchmark::State& state, int zeilen, bool kommentare) {
    app::Fragerunde runde(Datei(zeilen, kommentare));
    runde.Mischen(4711);
    runde.ZeilenZaehlen();
    for (auto _ : state) {
        runde.ZeilenNr = 0;
        benchmark::DoNotOptimize(runde.NeueFrage());
    }
}
BENCHMARK_CAPTURE(FrageZiehenUndLesen, 32767, kZeilen, false)->Unit(benchmark::kMicrosecond);

void DurchgangZiehen(benchmark::State& state, int zeilen) {
    const std::string& pfad = Datei(zeilen, true);
    std::mt19937 zufall(4711);
    for (auto _ : state) benchmark::DoNotOptimize(BlosserDurchgang(pfad, zufall));
}
// 1 % of the lines qualify: the random draws miss, the draw falls back to its pass.
BENCHMARK_CAPTURE(FrageZiehenUndLesen, 32767_1prozent, kZeilen, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DurchgangZiehen, 32767_1prozent, kZeilen)->Unit(benchmark::kMicrosecond);

// --- The whole start, in a real X server ---------------------------------------------------

constexpr const char* kMerkTitel = "Diesen Text gut merken!";
constexpr const char* kMerkText =
    "Satz Nummer 2 zum Merken, ein Text von der Art, wie ihn die "
    "Fragendatei h\xC3\xA4lt, lang genug, um umbrochen zu werden.";

std::string& Selbst() {
    static std::string pfad;
    return pfad;
}

// The window name a client gave a top-level window (_NET_WM_NAME, UTF-8).
std::string Fenstername(Display* anzeige, Window fenster) {
    const Atom name = XInternAtom(anzeige, "_NET_WM_NAME", False);
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    std::string ergebnis;
    if (XGetWindowProperty(anzeige, fenster, name, 0, 256, False, AnyPropertyType, &typ, &format,
                           &anzahl, &rest, &daten) == Success &&
        daten != nullptr) {
        if (format == 8) ergebnis.assign(reinterpret_cast<char*>(daten), anzahl);
        XFree(daten);
    }
    return ergebnis;
}

// Whether the window or one of its descendants (a window manager maps its frame, with the
// client inside) carries the name.
bool TraegtNamen(Display* anzeige, Window fenster, const std::string& name, int tiefe) {
    if (Fenstername(anzeige, fenster) == name) return true;
    if (tiefe == 0) return false;
    Window wurzel = 0, eltern = 0;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(anzeige, fenster, &wurzel, &eltern, &kinder, &anzahl)) return false;
    bool gefunden = false;
    for (unsigned int i = 0; i < anzahl && !gefunden; ++i)
        gefunden = TraegtNamen(anzeige, kinder[i], name, tiefe - 1);
    if (kinder) XFree(kinder);
    return gefunden;
}

// Waits until a top-level window named kMerkTitel is mapped; false after the time limit.
bool MerkfensterAbwarten(Display* anzeige, std::chrono::seconds grenze) {
    const auto ende = Uhr::now() + grenze;
    while (Uhr::now() < ende) {
        while (XPending(anzeige) > 0) {
            XEvent e;
            XNextEvent(anzeige, &e);
            if (e.type == MapNotify && TraegtNamen(anzeige, e.xmap.window, kMerkTitel, 3))
                return true;
        }
        pollfd warten{ConnectionNumber(anzeige), POLLIN, 0};
        ::poll(&warten, 1, 50);
    }
    return false;
}

struct Start {
    std::vector<std::string> argumente;
    fs::path ordner;
    std::vector<std::string> umgebung;  // replaced or added variables, NAME=value
    // On Qt's offscreen platform no X server sees the window: the probe preloaded into the
    // program reports it through a pipe instead.
    bool offscreen = false;
};

// The descriptor the probe writes to in the started program.
constexpr int kSondeFd = 3;

// The same start on Qt's offscreen platform, with the probe preloaded.
Start Offscreen(Start start) {
    start.offscreen = true;
    std::erase_if(start.umgebung,
                  [](const std::string& v) { return v.starts_with("QT_QPA_PLATFORM="); });
    start.umgebung.push_back("QT_QPA_PLATFORM=offscreen");
    start.umgebung.push_back("LD_PRELOAD=" MEMORATO_STARTSONDE);
    start.umgebung.push_back("MEMORATO_SONDE_FD=" + std::to_string(kSondeFd));
    start.umgebung.push_back(std::string("MEMORATO_SONDE_TITEL=") + kMerkTitel);
    return start;
}

// Waits until the probe reports the memorise window; false after the time limit or when the
// program ended without it.
bool SondeAbwarten(int lesen, std::chrono::seconds grenze) {
    pollfd warten{lesen, POLLIN, 0};
    char gezeigt = 0;
    return ::poll(&warten, 1, int(std::chrono::milliseconds(grenze).count())) == 1 &&
           ::read(lesen, &gezeigt, 1) == 1;
}

// The environment of the parent with the given variables replaced.
std::vector<std::string> Umgebung(const std::vector<std::string>& ersetzt) {
    std::vector<std::string> ergebnis;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        bool bleibt = true;
        for (const std::string& r : ersetzt)
            if (v.compare(0, r.find('=') + 1, r, 0, r.find('=') + 1) == 0) bleibt = false;
        if (bleibt) ergebnis.push_back(v);
    }
    ergebnis.insert(ergebnis.end(), ersetzt.begin(), ersetzt.end());
    return ergebnis;
}

// Spawns the program, times it until its memorise window is mapped, then ends it by its PID.
void ProgrammStart(benchmark::State& state, const Start& start) {
    Display* anzeige = start.offscreen ? nullptr : XOpenDisplay(nullptr);
    if (anzeige == nullptr && !start.offscreen) {
        state.SkipWithError("needs an X server: xvfb-run -a build/bench/training_bench");
        return;
    }
    if (anzeige) {
        XSelectInput(anzeige, DefaultRootWindow(anzeige), SubstructureNotifyMask);
        XSync(anzeige, True);
    }
    std::vector<std::string> umgebung = Umgebung(start.umgebung);
    for (auto _ : state) {
        std::vector<std::string> argumente = start.argumente;
        std::vector<char*> argv, envp;
        for (auto& a : argumente) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& u : umgebung) envp.push_back(u.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addchdir_np(&aktionen, start.ordner.c_str());
        posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        int sonde[2] = {-1, -1};
        if (start.offscreen) {
            if (::pipe2(sonde, O_CLOEXEC) != 0) {
                state.SkipWithError("no pipe for the probe");
                break;
            }
            posix_spawn_file_actions_adddup2(&aktionen, sonde[1], kSondeFd);
        }
        const auto anfang = Uhr::now();
        pid_t pid = 0;
        const int fehler = posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&aktionen);
        if (sonde[1] >= 0) ::close(sonde[1]);
        if (fehler != 0) {
            if (sonde[0] >= 0) ::close(sonde[0]);
            state.SkipWithError("cannot start the program");
            break;
        }
        const bool gezeigt = start.offscreen
                                 ? SondeAbwarten(sonde[0], std::chrono::seconds(30))
                                 : MerkfensterAbwarten(anzeige, std::chrono::seconds(30));
        const auto dauer = Uhr::now() - anfang;
        if (sonde[0] >= 0) ::close(sonde[0]);
        ::kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) ::usleep(50'000);
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        if (anzeige) XSync(anzeige, True);  // the windows of this run are gone; forget their events
        if (!gezeigt) {
            state.SkipWithError("no memorise window within 30 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(dauer).count());
    }
    if (anzeige) XCloseDisplay(anzeige);
}

// A fresh user: a working folder with a question file, empty settings and Windows folders,
// and a copy of the program, so that its usage journal is written there and not into the
// build tree. With `titelAus`, the settings switch the title window off.
struct Benutzer {
    explicit Benutzer(bool titelAus, const std::string& programm = MEMORATO_PROGRAMM) {
        char muster[] = "/tmp/memorato-start-XXXXXX";
        wurzel = ::mkdtemp(muster);
        for (const char* ordner : {"work", "appdata", "windows", "config", "bin"})
            fs::create_directories(wurzel / ordner);
        std::string fragen = "Kopfzeile\r\n";
        for (int i = 2; i <= 60; ++i)
            fragen += std::string(kMerkText) + " " + std::to_string(i) + "\r\n";
        TempHome::write(wurzel / "work" / "Daten.Txt", fragen);
        if (titelAus)
            TempHome::write(wurzel / "appdata" / "Ranova16.ini", "[Memorato]\r\nTitelAus=1\r\n");
        fs::copy_file(programm, wurzel / "bin" / "memorato");
    }
    ~Benutzer() {
        std::error_code ec;
        fs::remove_all(wurzel, ec);
    }
    Start start() const {
        return {
            {(wurzel / "bin" / "memorato").string()},
            wurzel / "work",
            {"QT_QPA_PLATFORM=xcb", "HOME=" + wurzel.string(),
             "APPDATA=" + (wurzel / "appdata").string(), "WINDIR=" + (wurzel / "windows").string(),
             "XDG_CONFIG_HOME=" + (wurzel / "config").string()}};
    }
    fs::path wurzel;
};

// On a loaded machine the fastest repetition shows the cost of the work best.
double Kleinste(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Every start benchmark: the time the program took to its memorise window, in milliseconds,
// 10 starts a repetition, with the fastest repetition beside the median.
void WieEinStart(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->ComputeStatistics("min", Kleinste);
}

// The plain Qt program of this benchmark (`art` "qt" or "qt-schlicht") for the same user.
Start QtStart(const Benutzer& benutzer, const char* art) {
    Start start = benutzer.start();
    start.argumente = {Selbst(), std::string("--kind=") + art};
    return start;
}

// The real program as the desktop starts it, with the title window switched off: the work
// of loading, without the title's deliberate display time.
void BM_Start_Memorato_ohneTitel(benchmark::State& state) {
    const Benutzer benutzer(true);
    ProgrammStart(state, benutzer.start());
}
BENCHMARK(BM_Start_Memorato_ohneTitel)->Apply(WieEinStart);

// The same with the title window as it comes: what a user waits for at every start.
void BM_Start_Memorato_mitTitel(benchmark::State& state) {
    const Benutzer benutzer(false);
    ProgrammStart(state, benutzer.start());
}
BENCHMARK(BM_Start_Memorato_mitTitel)->Apply(WieEinStart);

// Another build of the program (MEMORATO_VORHER names its executable, e.g. one built from
// an earlier commit), started the same way in the same run: what a change costs at start.
void BM_Start_Memorato_vorher(benchmark::State& state) {
    const char* vorher = std::getenv("MEMORATO_VORHER");
    if (vorher == nullptr || *vorher == '\0') {
        state.SkipWithError("MEMORATO_VORHER names no other build of memorato");
        return;
    }
    const Benutzer benutzer(true, vorher);
    ProgrammStart(state, benutzer.start());
}
BENCHMARK(BM_Start_Memorato_vorher)->Apply(WieEinStart);

// openbox started for the benchmarks that run under a window manager, ended by its PID.
class Fensterverwalter {
  public:
    Fensterverwalter() {
        char* argv[] = {const_cast<char*>("openbox"), nullptr};
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "openbox", &aktionen, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&aktionen);
        // Ready once it announces itself on the root window.
        Display* anzeige = XOpenDisplay(nullptr);
        for (int i = 0; anzeige && pid_ > 0 && i < 100 && !Angemeldet(anzeige); ++i)
            ::usleep(50'000);
        if (anzeige) XCloseDisplay(anzeige);
    }
    ~Fensterverwalter() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool laeuft() const { return pid_ > 0; }

  private:
    static bool Angemeldet(Display* anzeige) {
        const Atom pruefung = XInternAtom(anzeige, "_NET_SUPPORTING_WM_CHECK", False);
        Atom typ = None;
        int format = 0;
        unsigned long anzahl = 0, rest = 0;
        unsigned char* daten = nullptr;
        const bool da =
            XGetWindowProperty(anzeige, DefaultRootWindow(anzeige), pruefung, 0, 1, False,
                               XA_WINDOW, &typ, &format, &anzahl, &rest, &daten) == Success &&
            anzahl == 1;
        if (daten) XFree(daten);
        return da;
    }
    pid_t pid_ = -1;
};

void UnterOpenbox(benchmark::State& state, const Start& start) {
    const Fensterverwalter openbox;
    if (!openbox.laeuft()) {
        state.SkipWithError("openbox could not be started");
        return;
    }
    ProgrammStart(state, start);
}

void BM_Start_Memorato_openbox(benchmark::State& state) {
    const Benutzer benutzer(true);
    UnterOpenbox(state, benutzer.start());
}
BENCHMARK(BM_Start_Memorato_openbox)->Apply(WieEinStart);

void BM_Start_QtProgramm_openbox(benchmark::State& state) {
    const Benutzer benutzer(true);
    UnterOpenbox(state, QtStart(benutzer, "qt"));
}
BENCHMARK(BM_Start_QtProgramm_openbox)->Apply(WieEinStart);

void BM_Start_QtProgramm(benchmark::State& state) {
    const Benutzer benutzer(true);
    ProgrammStart(state, QtStart(benutzer, "qt"));
}
BENCHMARK(BM_Start_QtProgramm)->Apply(WieEinStart);

// Both programs on Qt's offscreen platform: no X server and no window manager at all.
void BM_Start_Memorato_offscreen(benchmark::State& state) {
    const Benutzer benutzer(true);
    ProgrammStart(state, Offscreen(benutzer.start()));
}
BENCHMARK(BM_Start_Memorato_offscreen)->Apply(WieEinStart);

void BM_Start_QtProgramm_offscreen(benchmark::State& state) {
    const Benutzer benutzer(true);
    ProgrammStart(state, Offscreen(QtStart(benutzer, "qt")));
}
BENCHMARK(BM_Start_QtProgramm_offscreen)->Apply(WieEinStart);

// Another build on the offscreen platform, for a change's cost at start without any X server.
void BM_Start_Memorato_vorher_offscreen(benchmark::State& state) {
    const char* vorher = std::getenv("MEMORATO_VORHER");
    if (vorher == nullptr || *vorher == '\0') {
        state.SkipWithError("MEMORATO_VORHER names no other build of memorato");
        return;
    }
    const Benutzer benutzer(true, vorher);
    ProgrammStart(state, Offscreen(benutzer.start()));
}
BENCHMARK(BM_Start_Memorato_vorher_offscreen)->Apply(WieEinStart);

// The plain Qt Widgets program with the same two windows: the menu bar and its menus, the
// answer box, the four labels and the two picture buttons, the memorise window with its
// text and its picture OK button, in the same fonts and sizes, the pictures taken from their
// SVG files the plain way (QIcon). Nothing is read and nothing is written.
QPushButton* Knopf(QWidget* eltern, const char* bild, const QString& text, QRect lage) {
    auto* knopf = new QPushButton(text, eltern);
    knopf->setGeometry(lage);
    knopf->setIcon(QIcon(QStringLiteral(MEMORATO_BILDER "/") + QString::fromLatin1(bild)));
    knopf->setIconSize(QSize(24, 24));
    return knopf;
}

QLabel* Bezeichnung(QWidget* eltern, const QString& text, QRect lage, double punkte) {
    auto* label = new QLabel(text, eltern);
    label->setGeometry(lage);
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPointSizeF(punkte);
    label->setFont(schrift);
    return label;
}

int QtProgramm(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Memorato"));
    QMenu* fragen = fenster.menuBar()->addMenu(QStringLiteral("&Fragen"));
    for (const char* eintrag : {"Frage noch einmal sehen...", "Fragen bearbeiten...",
                                "Lernstand...", "Fehler üben", "", "Einstellungen...", "Ende"}) {
        if (*eintrag == '\0')
            fragen->addSeparator();
        else
            fragen->addAction(QString::fromUtf8(eintrag));
    }
    QMenu* hilfe = fenster.menuBar()->addMenu(QStringLiteral("&Hilfe"));
    hilfe->addAction(QStringLiteral("Anleitung..."));
    hilfe->addAction(QStringLiteral("Info..."));
    auto* flaeche = new QWidget;
    flaeche->setFixedSize(544, 296);
    fenster.setCentralWidget(flaeche);
    auto* eingabe = new QLineEdit(flaeche);
    eingabe->setGeometry(16, 120, 513, 28);
    QFont zwoelf(QStringLiteral("Liberation Sans"));
    zwoelf.setPointSizeF(12);
    eingabe->setFont(zwoelf);
    Bezeichnung(flaeche, QStringLiteral("00:00"), {448, 16, 81, 17}, 8.25);
    Bezeichnung(flaeche, QStringLiteral("Hinweis"), {16, 72, 513, 25}, 9.75);
    Bezeichnung(flaeche, QStringLiteral("Note: 1+"), {216, 8, 113, 25}, 12);
    Bezeichnung(flaeche, QStringLiteral("Die 1. Frage"), {16, 48, 513, 16}, 8.25);
    Knopf(flaeche, "nochmal.svg", QStringLiteral("noch einmal"), {8, 248, 105, 41});
    Knopf(flaeche, "abbruch.svg", QString::fromUtf8("Tschüß"), {424, 248, 105, 41});
    fenster.show();

    QDialog merken(&fenster);
    merken.setWindowTitle(QString::fromUtf8(kMerkTitel));
    merken.setFixedSize(483, 159);
    auto* text = new QLabel(QString::fromUtf8(kMerkText), &merken);
    text->setGeometry(8, 24, 465, 73);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(zwoelf);
    Knopf(&merken, "ok_merken.svg", QString(), {200, 96, 73, 49})->setIconSize(QSize(39, 39));
    merken.show();
    return anwendung.exec();
}

// The plain program as it was first written: one line edit and a dialog of a label and a
// button, no menus, no pictures. Kept beside the same-windows program to show what the
// windows themselves cost.
int QtProgrammSchlicht(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Memorato"));
    fenster.setCentralWidget(new QLineEdit);
    fenster.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    fenster.resize(544, 296);
    fenster.show();
    QDialog merken(&fenster);
    merken.setWindowTitle(QString::fromUtf8(kMerkTitel));
    auto* text = new QLabel(QString::fromUtf8(kMerkText));
    text->setWordWrap(true);
    text->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* anordnung = new QVBoxLayout(&merken);
    anordnung->addWidget(text);
    anordnung->addWidget(ok);
    merken.resize(485, 180);
    merken.show();
    return anwendung.exec();
}

void BM_Start_QtProgramm_schlicht(benchmark::State& state) {
    const Benutzer benutzer(true);
    ProgrammStart(state, QtStart(benutzer, "qt-schlicht"));
}
BENCHMARK(BM_Start_QtProgramm_schlicht)->Apply(WieEinStart);

const bool paare =
    vergleich::Vergleichen("FrageZeileLesen/1k", "ScanGleicheZeile/1k") &&
    vergleich::Vergleichen("FrageZeileLesen/8k", "ScanGleicheZeile/8k") &&
    vergleich::Vergleichen("FrageZeileLesen/32767", "ScanGleicheZeile/32767") &&
    vergleich::Vergleichen("FrageZiehenUndLesen/32767", "ScanGleicheZeile/32767") &&
    vergleich::Vergleichen("FrageZiehenUndLesen/32767_1prozent",
                           "DurchgangZiehen/32767_1prozent") &&
    vergleich::Vergleichen("BM_Start_Memorato_ohneTitel", "BM_Start_QtProgramm") &&
    vergleich::Vergleichen("BM_Start_Memorato_openbox", "BM_Start_QtProgramm_openbox") &&
    vergleich::Vergleichen("BM_Start_Memorato_offscreen", "BM_Start_QtProgramm_offscreen") &&
    vergleich::Vergleichen("BM_Start_Memorato_offscreen", "BM_Start_Memorato_vorher_offscreen") &&
    vergleich::Vergleichen("BM_Start_Memorato_mitTitel", "BM_Start_QtProgramm") &&
    vergleich::Vergleichen("BM_Start_Memorato_ohneTitel", "BM_Start_Memorato_vorher") &&
    vergleich::Vergleichen("BM_Start_Memorato_ohneTitel", "BM_Start_QtProgramm_schlicht");

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--kind=qt") == 0) return QtProgramm(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--kind=qt-schlicht") == 0)
        return QtProgrammSchlicht(argc, argv);
    char pfad[4096];
    const ssize_t n = ::readlink("/proc/self/exe", pfad, sizeof pfad - 1);
    Selbst() = std::string(pfad, n > 0 ? std::size_t(n) : 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    app::SchriftenEinrichten();
    return vergleich::Ausfuehren(argc, argv);
}
