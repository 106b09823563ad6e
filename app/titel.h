// The title window: the program's start-up window. It shows the name and the emblem while
// the training window loads, hands the start state of the program over to it, and reports
// the errors of that load.
#pragma once

#include <QFont>
#include <QPointF>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace app {

// The display name set in large letters: its font and the left end of its base line.
struct Namenssatz {
    QFont schrift;
    QPointF grundlinie;
};

// Scales `basis` so that `name` fills the window width less 1600 twips, never above
// 55 points, centred horizontally with its vertical middle 1200 twips from the top.
Namenssatz NamenSetzen(const QString& name, int fensterbreitePx, const QFont& basis);

// The program's start state from its arguments: "-iconic", the X toolkit's request to start
// as an icon, means minimised. The option is taken out of `argumente`, since it is no part of
// the training's command line.
Qt::WindowStates StartzustandEntnehmen(std::vector<std::string>& argumente);

// 0 for the 16-colour emblem, 1 for the 256-colour one.
int EmblemFuerFarbtiefe(int bitsProPixel);

class Titel : public QWidget {
    Q_OBJECT

  public:
    // Loads the training window, gives it the window state and shows it. The title window
    // reports what it throws (platform::RuntimeError, or any std::exception).
    using Laden = std::function<void(Qt::WindowStates fensterstatus)>;

    explicit Titel(Laden laden, QWidget* parent = nullptr);

    // Loads the title window and shows it in the program's start state (normal, or
    // minimised when the program was started so). With "TitelAus" = 1, or shortly after the
    // system started, the training window is loaded at once and the title is never seen.
    void Starten(Qt::WindowStates startzustand = Qt::WindowNoState);

    int Schritt() const { return schritt_; }
    Qt::WindowStates Fensterstatus() const { return fensterstatus_; }
    // 0 while the program runs; 1 when the title window closed and no other window of the
    // program remained.
    int Endstatus() const { return endstatus_; }

  signals:
    // No window of the program remains: the program must end with this status.
    void ProgrammEnde(int status);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void SteuerelementeAnlegen();
    void EmblemWaehlen();
    void NamenVorbereiten();
    void InfoSetzen();
    bool TitelUeberspringen() const;

    void ZeitAktion();
    void AnzeigeSpringenLassen();
    void TrainingsfensterZeigen();
    void TitelSchliessen();

    Laden laden_;
    QTimer* Zeit_ = nullptr;
    QLabel* Anzeige_ = nullptr;
    std::array<QLabel*, 2> Emblem_{};
    QLabel* bezInfoDo_ = nullptr;
    Namenssatz name_;

    int schritt_ = 0;
    Qt::WindowStates fensterstatus_ = Qt::WindowNoState;
    bool ersteGroesse_ = false;
    bool inAktion_ = false;
    bool geschlossen_ = false;
    bool fertig_ = false;
    int endstatus_ = 0;
};

}  // namespace app
