// The fonts and colours window: the user picks font, size, attributes, text and background
// colour on the window's own sample field; the caller copies the real field's description
// into the sample before the modal display and back afterwards unless cancelled.
#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace windows {

// Where the window takes its font names from and how it measures a text in a font. The
// program uses the system's fonts; tests put in lists of their own.
struct Schriftquelle {
    std::function<QStringList()> schriften;
    // May throw for a font that cannot be used; such a font is left out.
    std::function<int(const QFont& schrift, const QString& text)> breite;
};
Schriftquelle SystemSchriften();

// One entry per family: a family that several foundries offer comes once, without the
// foundry fontconfig adds in brackets ("C059 [urw]" is "C059").
QStringList EineJeFamilie(const QStringList& schriften);

class Schrift : public QDialog {
    Q_OBJECT

  public:
    explicit Schrift(QWidget* trainingsfenster, Schriftquelle quelle = SystemSchriften());

    // What the caller reads and writes: the sample and the cancel mark (ticked = cancelled).
    QLineEdit* Wahl = nullptr;
    QCheckBox* Abbruch = nullptr;

    int exec() override;
    void setVisible(bool visible) override;

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

  private:
    void SchriftartBauen();
    void GroesseBauen();
    void AttributeBauen();
    void FarbenBauen();
    void BeispielBauen();
    void BefehleBauen();

    bool Anzeigebereit();
    void Laden();
    void Anwenden();
    void ListeVerbreitern();
    void Auffrischen();
    QString SchriftName() const;
    double IstGroesse() const;
    void GroessenSchritt(int richtung);
    void SetzeGroesse(double punkte);
    void FarbeGewaehlt(int k);
    void LaufGeaendert(int k);
    void FestbreitenFilter();
    bool IstFestbreit(const QString& name) const;
    void Schliessen(bool abgebrochen);

    Schriftquelle quelle_;
    QStringList schriften_;
    bool geladen_ = false;
    bool keineSchriften_ = false;
    bool anzeigeGeprueft_ = false;
    bool wirdGefuellt_ = false;  // the guard: controls are being filled from the sample

    QComboBox* Bezeichnung = nullptr;
    QCheckBox* KeinProportional = nullptr;
    QLabel* BezGroesse = nullptr;
    std::array<QPushButton*, 3> BefGroesse{};
    QCheckBox* Fett = nullptr;
    QCheckBox* kursiv = nullptr;
    QCheckBox* unterstrichen = nullptr;
    std::array<QPushButton*, 40> Farbe{};
    std::array<QColor, 40> farben_{};
    std::array<QScrollBar*, 6> Lauf{};
    QPushButton* BefOk = nullptr;
    QPushButton* BefAbbruch = nullptr;
};

}  // namespace windows
