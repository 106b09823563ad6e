#include <QApplication>
#include <QLocale>

#include "app/abschaltung.h"
#include "app/hauptfenster.h"
#include "app/titel.h"
#include "common/qt/qt_screen.h"
#include "common/qt/uebersetzung.h"
#include "env/statistik.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sound/canberra_sound.h"

namespace {

std::string Befehlszeile(int argc, char** argv) {
    std::string zeile;
    for (int i = 1; i < argc; ++i) zeile += (i > 1 ? " " : "") + std::string(argv[i]);
    return zeile;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    common::QtUebersetzungLaden(anwendung, QLocale::system());
    app::SchriftenEinrichten();
    common::QtScreen bildschirm;
    platform::setScreen(&bildschirm);
    platform::CanberraSound ton;
    platform::setSoundBackend(&ton);
    env::StatistikEinrichten();

    app::Main hauptfenster(Befehlszeile(argc, argv));
    app::AbschaltungEinrichten([&hauptfenster] { hauptfenster.Herunterfahren(); });

    // The title window loads the training window in its step runner and reports what the
    // load throws; the training window is shown only when its run has not already ended.
    app::Titel titel([&hauptfenster](Qt::WindowStates zustand) {
        hauptfenster.Laden();
        if (hauptfenster.Beendet()) return;
        hauptfenster.setWindowState(zustand);
        hauptfenster.show();
    });
    QObject::connect(&titel, &app::Titel::ProgrammEnde, &anwendung,
                     [](int status) { QCoreApplication::exit(status); });
    titel.Starten();

    int ergebnis = titel.Endstatus();
    if (ergebnis == 0 && !hauptfenster.Beendet()) ergebnis = anwendung.exec();
    platform::setSoundBackend(nullptr);
    platform::setScreen(nullptr);
    return ergebnis;
}
