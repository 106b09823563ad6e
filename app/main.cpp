#include <QApplication>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/abschaltung.h"
#include "app/befehlszeile.h"
#include "app/erststart.h"
#include "app/hauptfenster.h"
#include "app/titel.h"
#include "app/zugang.h"
#include "common/dateien.h"
#include "common/qt/qt_screen.h"
#include "common/qt/uebersetzung.h"
#include "env/statistik.h"
#include "platform/runtime_error.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sound/canberra_sound.h"
#include "settings/ini.h"

namespace {

std::string Befehlszeile(const std::vector<std::string>& argumente) {
    std::string zeile;
    for (const auto& a : argumente) zeile += (zeile.empty() ? "" : " ") + a;
    return zeile;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version are answered, and a missing display reported, before Qt looks for one.
    const std::vector<std::string> befehlszeile(argv + 1, argv + argc);
    const auto umgebung = [](const char* n) { return std::getenv(n); };
    for (const auto& frage : {app::Vorabauskunft, app::AnzeigePruefen})
        if (const auto auskunft = frage(befehlszeile, umgebung)) {
            std::fputs(auskunft->ausgabe.c_str(), stdout);
            std::fputs(auskunft->fehler.c_str(), stderr);
            return auskunft->status;
        }
    QApplication anwendung(argc, argv);
    common::QtUebersetzungLaden(anwendung, QLocale::system());
    app::SchriftenEinrichten();
    app::ZugangEinrichten();
    common::QtScreen bildschirm;
    platform::setScreen(&bildschirm);
    platform::CanberraSound klang;
    platform::setSoundBackend(&klang);
    env::StatistikEinrichten();

    std::vector<std::string> argumente(argv + 1, argv + argc);
    const Qt::WindowStates startzustand = app::StartzustandEntnehmen(argumente);

    // The start is counted in the settings file (a locked write that waits for the disk)
    // while the training window is built; the title's first settings read waits for it.
    settings::IniOrdnerImHintergrundBestimmen();
    app::Main hauptfenster(Befehlszeile(argumente));
    app::AbschaltungEinrichten([&hauptfenster] { hauptfenster.Herunterfahren(); });

    // The title window loads the training window in its step runner and reports what the
    // load throws; the training window is shown only when its run has not already ended, and
    // closes the title as the last step of its loading.
    app::Titel titel([&](Qt::WindowStates zustand) {
        try {
            hauptfenster.Laden();
        } catch (const platform::RuntimeError& fehler) {
            throw app::MitBeispielHinweis(fehler, app::BeispielDatei(common::Programmordner()));
        }
        if (hauptfenster.Beendet()) return;
        app::GeretteteMelden();
        hauptfenster.setWindowState(zustand);
        hauptfenster.show();
        titel.close();
    });
    // Queued: with the title switched off this is emitted before the event loop runs.
    QObject::connect(
        &titel, &app::Titel::ProgrammEnde, &anwendung,
        [](int status) { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    titel.Starten(startzustand);

    int ergebnis = titel.Endstatus();
    if (ergebnis == 0 && !hauptfenster.Beendet()) ergebnis = anwendung.exec();
    // Closing the last window quits with 0 first; a start that left no window is a failure.
    ergebnis = std::max(ergebnis, titel.Endstatus());
    // Only a start that never read a setting gets here with the count still being written;
    // its error was the first access's, and there was none.
    try {
        settings::IniHintergrundAbwarten();
    } catch (const platform::RuntimeError&) {
    }
    platform::setSoundBackend(nullptr);
    platform::setScreen(nullptr);
    return ergebnis;
}
