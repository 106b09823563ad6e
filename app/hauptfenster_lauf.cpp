// The run of the training window: loading, the question cycle, the display, the end.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "app/anzeige.h"
#include "app/fehlerprotokoll.h"
#include "app/fragendatei.h"
#include "app/hauptfenster.h"
#include "app/meldung.h"
#include "app/modal.h"
#include "app/setup.h"
#include "app/unterschied.h"
#include "common/dateien.h"
#include "common/fehlertexte.h"
#include "common/qt/hilfe.h"
#include "common/qt/schrift.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/texte.h"
#include "common/zahlen.h"
#include "env/nurlesen.h"
#include "env/qt/fensterverwaltung.h"
#include "env/qt/platzierung.h"
#include "env/statistik.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"
#include "programm.h"
#include "settings/ini.h"
#include "windows/info.h"
#include "windows/textedit.h"

namespace app {
namespace {

enum { kInfoText, kInfoRichtig, kInfoFalsch };

// Stored numbers carry one leading blank when they are not negative.
std::string Zahl(int wert) {
    return wert < 0 ? std::to_string(wert) : " " + std::to_string(wert);
}

int Lesen(const char* schluessel, const char* vorgabe) {
    return static_cast<int>(common::Zahlwert(settings::IniWert(1, schluessel, vorgabe)));
}

QColor Farbe(unsigned wert) {
    return QColor(static_cast<int>(wert & 0xFF), static_cast<int>((wert >> 8) & 0xFF),
                  static_cast<int>((wert >> 16) & 0xFF));
}

// Wayland lets no client place its windows or learn where they are: there the stored
// position is left as it is, for the next run on a desktop that has one.
bool LageBekannt() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

void Main::Laden() {
    env::NurLesenPruefen(befehlszeile_);
    setWindowTitle(
        common::ZuQt(std::string(programm::kAnzeigeName) + " - mehr unter " + programm::kWebBasis));
    runde_.Mischen(ZufallsStartwert().value_or(
        static_cast<std::uint32_t>(platform::clock().now() ^ platform::clock().tickCount())));
    runde_.Pflichtfragen = PflichtfragenAus(befehlszeile_);
    StartZeit = platform::clock().now();
    WerteLesen();
    AnzeigeAktualisieren();
    env::NutzungProtokollieren("");
    env::NutzungProtokollieren("Start");

    runde_.ZeilenZaehlen();
    geladen_ = true;
    if (!runde_.GenugZeilen()) {
        LaufAbbrechen("Leider nicht genügend Daten vorhanden!");
        return;
    }
    irq_->start();
    platform::screen().processEvents();
    platform::screen().processEvents();
}

void Main::WerteLesen() {
    if (env::NurLesen != 0) {
        runde_.Regeln = Einstellungen{};
        env::BildschirmZentrieren(this);
        mittig_ = true;
        return;
    }
    mittig_ = env::FensterPlatzieren(this, "");
    runde_.Regeln.Level = Lesen("Level", "9");
    runde_.Regeln.GrossKlein = Lesen("GrossKlein", "1");
    runde_.Regeln.Leerzeichen = Lesen("Leerzeichen", "0");
    runde_.Regeln.Satzzeichen = Lesen("Satzzeichen", "0");
    runde_.Regeln.Laenge = Lesen("Laenge", "1");
    common::SetzeSchrift(Eingabe, settings::IniWert(1, "Schrift", ""), "Alles");
}

void Main::showEvent(QShowEvent* ereignis) {
    QMainWindow::showEvent(ereignis);
    ErsteFrageStarten();
}

void Main::changeEvent(QEvent* ereignis) {
    QMainWindow::changeEvent(ereignis);
    if (ereignis->type() == QEvent::WindowStateChange) ErsteFrageStarten();
}

// The first question starts once the window can be seen: a window started minimised
// waits until it is restored.
void Main::ErsteFrageStarten() {
    if (ErsteAnzeige || !isVisible() || isMinimized()) return;
    ErsteAnzeige = true;
    RahmenAbwarten();
}

// The memorise window is centred by the training window's frame, which the window manager
// adds a moment after the window is shown; the first question waits for it.
void Main::RahmenAbwarten() {
    env::NachDemRahmen(this, [this] {
        // A centred window is centred again by the frame it now has.
        if (mittig_ && !isMaximized()) env::BildschirmZentrieren(this);
        FrageStellen();
    });
}

void Main::FrageStellen() {
    if (beendet_) return;
    if (runde_.UebungFertig()) {
        UebungBeenden();
        return;
    }
    if (runde_.ZeilenNr == 0) {
        Eingabe->clear();
        bool gefunden = false;
        try {
            gefunden = runde_.NeueFrage();
        } catch (const platform::RuntimeError& fehler) {
            LaufAbbrechen(fehler.what());
            return;
        }
        if (!gefunden) {
            LaufAbbrechen(
                "In der Fragendatei steht keine Zeile, die abgefragt werden kann.~Die erste "
                "Zeile, leere Zeilen und Zeilen, die mit einem Punkt beginnen, werden nie "
                "abgefragt; ohne \"Ganze Sätze abfragen\" nur Zeilen mit Leerzeichen.");
            return;
        }
    }
    update();
    AnzeigeAktualisieren();
    bezHinweis_->clear();

    MeldungsFenster& merken = Fenster(infoText_, kInfoText);
    common::SetzeSchrift(merken.BezEingabe, common::SchriftText(Eingabe), "Alles");
    merken.BezEingabe->setText(common::ZuQt(runde_.FrageText));
    ModalZeigen(merken);
    if (beendet_) return;

    bezHinweis_->setText(QStringLiteral("Bitte jetzt den gezeigten Text wieder eingeben."));
    Eingabe->setFocus();
}

void Main::AntwortPruefen() {
    if (beendet_ || runde_.FrageText.empty()) return;
    const bool richtig = runde_.Pruefen(common::VonQt(Eingabe->text()));
    // The answer is counted and logged before its window opens, so that a session ending
    // while the window is open loses nothing and the log keeps its order.
    if (!richtig) FehlerEintragen();
    if (richtig) {
        ModalZeigen(Fenster(infoRichtig_, kInfoRichtig));
        Eingabe->clear();
    } else {
        MeldungsFenster& falsch = Fenster(infoFalsch_, kInfoFalsch);
        falsch.UnterschiedZeigen(
            UnterschiedBilden(runde_.Antwort, runde_.FrageText, runde_.Regeln));
        ModalZeigen(falsch);
    }
    if (beendet_) return;
    FrageStellen();
}

void Main::FehlerEintragen() {
    if (env::NurLesen != 0) return;
    try {
        FehlerProtokoll(FehlerProtokollPfad(), runde_.Kodierung())
            .Fehler(runde_.Antwort, runde_.FrageText);
    } catch (const platform::RuntimeError& fehler) {
        ProtokollFehlerMelden(fehler);
    }
}

void Main::AnzeigeAktualisieren() {
    const std::time_t jetzt = platform::clock().now();
    bezZeit_->setText(common::ZuQt(UhrText(jetzt)));

    const QString knopf = common::ZuQt(AbbruchText(runde_.Pflichtfragen));
    if (abbruch_->text() != knopf) {
        abbruch_->setText(knopf);
        abbruch_->setAccessibleName(knopf.simplified());
    }

    bezAnzahl_->setText(common::ZuQt(AnzahlText(runde_.FrageNr, StartZeit, jetzt)));

    const Bewertung note = NoteFuer(runde_.AnzahlRichtig, runde_.AnzahlFalsch);
    bezNote_->setText(common::ZuQt(NotenText(note)));
    QPalette p = bezNote_->palette();
    p.setColor(QPalette::WindowText, note.note ? Farbe(note.farbe) : QColor(Qt::black));
    bezNote_->setPalette(p);
}

void Main::mnuSetup_Click() {
    if (runde_.Pflichtfragen > 0) return;
    if (!setup_) setup_ = std::make_unique<Setup>(this, Eingabe);
    env::UeberFensterZentrieren(setup_.get(), this);
    Einstellungen& r = runde_.Regeln;
    setup_->StrgLaenge->setChecked(r.Laenge != 0);
    setup_->StrgGrossKlein->setChecked(r.GrossKlein != 0);
    setup_->StrgSatzzeichen->setChecked(r.Satzzeichen != 0);
    setup_->StrgLeerzeichen->setChecked(r.Leerzeichen != 0);
    ModalZeigen(*setup_);
    r.Laenge = setup_->StrgLaenge->isChecked() ? 1 : 0;
    r.GrossKlein = setup_->StrgGrossKlein->isChecked() ? 1 : 0;
    r.Satzzeichen = setup_->StrgSatzzeichen->isChecked() ? 1 : 0;
    r.Leerzeichen = setup_->StrgLeerzeichen->isChecked() ? 1 : 0;
    Eingabe->setFocus();
}

// The editor may shorten or lengthen the file, so its lines are counted again afterwards.
void Main::PulFragenEdit_Click() {
    if (runde_.Pflichtfragen > 0) return;
    if (!textEdit_) textEdit_ = std::make_unique<windows::TextEdit>(this);
    // The name as it is spelt on disk: the editor must open and save the file the training
    // reads, not a second one beside it.
    textEdit_->Datei->setText(
        QFile::decodeName(std::filesystem::path(FragenDateiPfad()).filename().c_str()));
    ModalZeigen(*textEdit_);
    if (beendet_) return;
    try {
        runde_.ZeilenZaehlen();
    } catch (const platform::RuntimeError& fehler) {
        LaufAbbrechen(fehler.what());
        return;
    }
    Eingabe->setFocus();
}

void Main::PulAnleitung_Click() {
    common::HilfeInhalt(this, [this](QWidget* hilfe) { env::UeberFensterZentrieren(hilfe, this); });
}

void Main::PulInfo_Click() {
    windows::Info info(this);
    ModalZeigen(info);
    Eingabe->setFocus();
}

void Main::closeEvent(QCloseEvent* ereignis) {
    if (beendet_) {
        ereignis->accept();
        return;
    }
    if (herunterfahren_ || runde_.Pflichtfragen < 1) {
        runde_.Pflichtfragen = 0;
        Beenden();
    }
    if (beendet_)
        ereignis->accept();
    else
        ereignis->ignore();
}

// A run whose load failed has nothing to store: the title window is still reporting the
// error, and the program just ends.
void Main::Herunterfahren() {
    herunterfahren_ = true;
    if (!geladen_) {
        QCoreApplication::exit(0);
        return;
    }
    runde_.Pflichtfragen = 0;
    TextRetten();
    Beenden();
}

// The editor's unsaved text must not go down with the session; the journal says where it is.
void Main::TextRetten() {
    if (!textEdit_) return;
    const QString gerettet = textEdit_->Retten();
    if (gerettet.isEmpty()) return;
    try {
        env::NutzungProtokollieren("Ungespeicherter Text gesichert in " +
                                   common::VonQt(QFileInfo(gerettet).absoluteFilePath()));
    } catch (const platform::RuntimeError&) {
        // The copy is written; a journal that cannot take the line changes nothing about it.
    }
}

void Main::Beenden() {
    if (runde_.Pflichtfragen > 0 || beendet_) return;
    beendet_ = true;
    irq_->stop();
    WerteSchreiben();
    common::HilfeBeenden();
    const int fragen = std::max(0, runde_.FrageNr - 1);
    try {
        env::NutzungProtokollieren("Das waren " + std::to_string(fragen) + " Fragen");
        if (env::NurLesen == 0)
            FehlerProtokoll(FehlerProtokollPfad(), runde_.Kodierung())
                .Abschluss(fragen, platform::localNow());
    } catch (const platform::RuntimeError& fehler) {
        // The session is ending: a box would hold the program until someone answers it.
        if (herunterfahren_)
            std::fprintf(stderr, "%s\n", fehler.what());
        else
            ProtokollFehlerMelden(fehler);
    }
    for (QDialog* d :
         {static_cast<QDialog*>(infoText_.get()), static_cast<QDialog*>(infoRichtig_.get()),
          static_cast<QDialog*>(infoFalsch_.get()), static_cast<QDialog*>(setup_.get()),
          static_cast<QDialog*>(textEdit_.get())})
        if (d) d->hide();
    hide();
    QCoreApplication::exit(0);
}

// A settings file that refuses a write loses that value, never the end of the run.
void Main::WerteSchreiben() {
    if (env::NurLesen != 0) return;
    const QRect flaeche = screen() ? screen()->availableGeometry() : QRect();
    const Einstellungen& r = runde_.Regeln;
    common::SchritteUeberspringen({
        [&] {
            if (LageBekannt())
                settings::IniWert(0, "Form_Links", Zahl(common::Twips(x() - flaeche.left())));
        },
        [&] {
            if (LageBekannt())
                settings::IniWert(0, "Form_Oben", Zahl(common::Twips(y() - flaeche.top())));
        },
        [&] { settings::IniWert(0, "Level", Zahl(r.Level)); },
        [&] { settings::IniWert(0, "GrossKlein", Zahl(r.GrossKlein)); },
        [&] { settings::IniWert(0, "Leerzeichen", Zahl(r.Leerzeichen)); },
        [&] { settings::IniWert(0, "Satzzeichen", Zahl(r.Satzzeichen)); },
        [&] { settings::IniWert(0, "Laenge", Zahl(r.Laenge)); },
        [&] { settings::IniWert(0, "Schrift", common::SchriftText(Eingabe)); },
        [&] {
            settings::IniSchreiben("", "", "Dir",
                                   platform::unicode::lower(common::Programmordner()));
        },
    });
}

// The run cannot go on: the user is told why, and the run ends as at "&Ende".
void Main::LaufAbbrechen(const std::string& meldung) {
    Melden(meldung, "Fehler");
    runde_.Pflichtfragen = 0;
    Beenden();
}

void Main::ProtokollFehlerMelden(const platform::RuntimeError& fehler) {
    Melden("Das Fehlerprotokoll kann nicht geschrieben werden.~" +
               common::SystemText(fehler.nummer()) + "~" + fehler.what(),
           programm::kAnzeigeName);
}

void Main::Melden(const std::string& text, const std::string& titel) {
    platform::MessageBox box;
    box.text = common::MeldungsText(text);
    box.title = titel;
    box.buttons = platform::Buttons::Ok;
    platform::screen().messageBox(box);
}

}  // namespace app
