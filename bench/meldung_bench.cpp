// The time from Enter in the answer box to the mapped wrong-answer window, for answers of
// 2,000, 5,000 and 32,000 characters with three mistakes: the training window's own Enter
// handling (counting, the mistakes log, the comparison, the marked fields, the window's
// layout), beside a plain Qt dialog that shows the same two texts unmarked in two
// QTextEdit fields (setPlainText). Needs an X server: xvfb-run -a build/bench/meldung_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <memory>
#include <string>

#include "app/hauptfenster.h"
#include "app/modal.h"
#include "env/nurlesen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "vergleich.h"

namespace {

using testing_support::TempHome;
using Uhr = std::chrono::steady_clock;

struct Paar {
    std::string eingabe, richtig;
};

// A text of `laenge` characters in sentences, and the answer with three mistakes in it:
// a letter, a missing word, a wrong case near the end.
Paar Antwort(int laenge) {
    const std::string satz = "Der fruehe Vogel faengt den Wurm und singt am Morgen. ";
    Paar p;
    while (static_cast<int>(p.richtig.size()) < laenge) p.richtig += satz;
    p.richtig.resize(laenge);
    p.eingabe = p.richtig;
    p.eingabe[5] = 'x';
    p.eingabe.erase(laenge / 2, 4);
    p.eingabe[p.eingabe.size() - 10] = 'Q';
    return p;
}

void Sichtbar(QWidget& fenster) {
    fenster.show();
    while (!fenster.windowHandle() || !fenster.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The training window on a question file of that one text; the memorise window closes at
// once, the wrong-answer window is timed until the X server has mapped and exposed it.
void FalschFenster(benchmark::State& state, int laenge) {
    const Paar p = Antwort(laenge);
    TempHome home;
    std::string datei = "Fragen\r\n";
    for (int i = 2; i <= 20; ++i) datei += (i == 9 ? p.richtig : ". Kommentar") + "\r\n";
    TempHome::write(home.work() / "Daten.Txt", datei);
    settings::IniZuruecksetzen();
    env::NurLesen = 0;
    Uhr::time_point gezeigt;
    bool gefragt = false;
    app::SetzeModalHandler([&](QDialog& d) {
        if (d.objectName() == QLatin1String("InfoFalsch")) {
            Sichtbar(d);
            gezeigt = Uhr::now();
        }
        gefragt = true;
        d.hide();
    });
    auto main = std::make_unique<app::Main>(std::string());
    main->Laden();
    Sichtbar(*main);
    while (!gefragt) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const QString antwort = QString::fromStdString(p.eingabe);
    for (auto _ : state) {
        main->Eingabe->setText(antwort);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        const auto start = Uhr::now();
        QApplication::sendEvent(main->Eingabe, &enter);
        if (gezeigt < start) {
            state.SkipWithError("no wrong-answer window");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(gezeigt - start).count());
    }
    main.reset();
    app::SetzeModalHandler(nullptr);
    settings::IniZuruecksetzen();
}

// The plain way: a dialog with both texts in two fields, unmarked.
void SchlichtesFenster(benchmark::State& state, int laenge) {
    const Paar p = Antwort(laenge);
    for (auto _ : state) {
        const auto start = Uhr::now();
        QDialog d;
        auto* lage = new QVBoxLayout(&d);
        auto* eingabe = new QTextEdit(&d);
        auto* richtig = new QTextEdit(&d);
        eingabe->setReadOnly(true);
        richtig->setReadOnly(true);
        eingabe->setPlainText(QString::fromStdString(p.eingabe));
        richtig->setPlainText(QString::fromStdString(p.richtig));
        lage->addWidget(eingabe);
        lage->addWidget(richtig);
        d.resize(800, 500);
        Sichtbar(d);
        state.SetIterationTime(std::chrono::duration<double>(Uhr::now() - start).count());
    }
}

void Anmelden() {
    for (const int laenge : {2000, 5000, 32000}) {
        const std::string n = std::to_string(laenge);
        benchmark::RegisterBenchmark(("FalschFenster_" + n).c_str(), FalschFenster, laenge)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("SchlichtesFenster_" + n).c_str(), SchlichtesFenster, laenge)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        vergleich::Vergleichen("FalschFenster_" + n, "SchlichtesFenster_" + n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    app::SchriftenEinrichten();
    Anmelden();
    return vergleich::Ausfuehren(argc, argv);
}
