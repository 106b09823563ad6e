// The training window: the question series with its counters, grade, clock and menu.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/fragerunde.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace windows {
class TextEdit;
}

namespace platform {
class RuntimeError;
}

namespace app {

class MeldungsFenster;
class Setup;
struct Lernstand;

class Main : public QMainWindow {
    Q_OBJECT
  public:
    // `befehlszeile`: the program's arguments joined by blanks.
    explicit Main(std::string befehlszeile, QWidget* eltern = nullptr);
    ~Main() override;

    // The start of a run. Throws platform::RuntimeError when the question file is missing,
    // unreadable or too long; the caller reports it. Afterwards Beendet() tells whether the
    // run has already ended (too few lines).
    void Laden();
    bool Beendet() const { return beendet_; }

    // The session ends (log-out, shutdown, SIGTERM): the close is let through.
    void Herunterfahren();

    const Fragerunde& Runde() const { return runde_; }

    // Tests fix the random generator's seed; otherwise the clock seeds it.
    static std::optional<std::uint32_t>& ZufallsStartwert();

    QLineEdit* const Eingabe;

  protected:
    void showEvent(QShowEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private slots:
    void FrageStellen();
    void AnzeigeAktualisieren();
    void mnuSetup_Click();
    void PulDatei_Oeffnen();
    void PulFragenEdit_Click();
    void PulLernstand_Click();
    void PulFehlerUeben_Click();
    void PulAnleitung_Click();
    void PulInfo_Click();
    void Beenden();
    void TextRetten();

  private:
    void SteuerelementeAnlegen();
    void MenueAnlegen();
    void ZeitgeberAnlegen();

    void WerteLesen();
    void WerteSchreiben();
    void AntwortPruefen();
    void FehlerEintragen();
    void ErsteFrageStarten();
    void RahmenAbwarten();
    void LaufAbbrechen(const std::string& meldung);
    std::optional<Lernstand> LernstandLaden();
    void FehlerUeben(const Lernstand& stand);
    void UebungBeenden();
    void AbschlussEintragen(int fragen);
    void Melden(const std::string& text, const std::string& titel);
    // A mistakes log that could not be written: what failed, why in the program's words
    // (a full disk says so), and the system's detail naming the file.
    void ProtokollFehlerMelden(const platform::RuntimeError& fehler);
    MeldungsFenster& Fenster(std::unique_ptr<MeldungsFenster>& fenster, int art);

    std::string befehlszeile_;
    Fragerunde runde_;
    std::time_t StartZeit = 0;
    bool ErsteAnzeige = false;
    bool herunterfahren_ = false;
    bool geladen_ = false;
    bool beendet_ = false;
    // Centred at load: centred again by its frame once the window manager has framed it.
    bool mittig_ = false;

    QPushButton* nochmal_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    QLabel* bezZeit_ = nullptr;
    QLabel* bezHinweis_ = nullptr;
    QLabel* bezNote_ = nullptr;
    QLabel* bezAnzahl_ = nullptr;
    QTimer* irq_ = nullptr;
    QMenu* pulDatei_ = nullptr;
    QAction* pulFragenEdit_ = nullptr;
    QAction* mnuSetup_ = nullptr;
    QAction* pulFehlerUeben_ = nullptr;

    std::unique_ptr<MeldungsFenster> infoText_, infoRichtig_, infoFalsch_;
    std::unique_ptr<Setup> setup_;
    std::unique_ptr<windows::TextEdit> textEdit_;
};

// "MS Sans Serif" and "Arial" are drawn with Liberation Sans, which has their metrics.
void SchriftenEinrichten();

}  // namespace app
