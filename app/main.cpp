#include <QApplication>

#include "app/abschaltung.h"
#include "app/hauptfenster.h"
#include "common/qt/qt_screen.h"
#include "common/texte.h"
#include "env/statistik.h"
#include "platform/runtime_error.h"
#include "platform/screen.h"
#include "programm.h"

namespace {

std::string Befehlszeile(int argc, char** argv) {
    std::string zeile;
    for (int i = 1; i < argc; ++i) zeile += (i > 1 ? " " : "") + std::string(argv[i]);
    return zeile;
}

// Until the title window reports load errors, the start reports them itself.
int StartFehler(const platform::RuntimeError& fehler) {
    platform::MessageBox box;
    box.text = common::MeldungsText(std::string("Memorato kann nicht starten.~~") + fehler.what());
    box.title = programm::kAnzeigeName;
    box.icon = platform::Icon::Critical;
    platform::screen().messageBox(box);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    app::SchriftenEinrichten();
    common::QtScreen bildschirm;
    platform::setScreen(&bildschirm);
    env::StatistikEinrichten();

    app::Main hauptfenster(Befehlszeile(argc, argv));
    app::AbschaltungEinrichten([&hauptfenster] { hauptfenster.Herunterfahren(); });
    try {
        hauptfenster.Laden();
    } catch (const platform::RuntimeError& fehler) {
        const int ergebnis = StartFehler(fehler);
        platform::setScreen(nullptr);
        return ergebnis;
    }
    int ergebnis = 0;
    if (!hauptfenster.Beendet()) {
        hauptfenster.show();
        ergebnis = anwendung.exec();
    }
    platform::setScreen(nullptr);
    return ergebnis;
}
