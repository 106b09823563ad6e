// The three small windows of a question: memorise, right answer, wrong answer. One
// behaviour serves all three: centred over the training window, hidden by the OK button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace app {

class MeldungsFenster : public QDialog {
    Q_OBJECT
  public:
    enum class Art { InfoText, InfoRichtig, InfoFalsch };

    MeldungsFenster(Art art, QWidget* hauptfenster);

    // The message label; the training window sets the memorise window's text and font here.
    QLabel* const BezEingabe;

  protected:
    void showEvent(QShowEvent* ereignis) override;

  private:
    void Aufbauen();
    void Zentrieren();
    void PlatzFuerText();
    void Rollbar(bool rollen, const QRect& lage, const QSize& textGroesse);

    Art art_;
    QWidget* hauptfenster_;
    QPushButton* befOk_ = nullptr;
    QScrollArea* rolle_ = nullptr;  // holds the label while its text is larger than the screen
    QSize grundGroesse_;
    QRect grundLabel_;
    QRect grundKnopf_;
};

}  // namespace app
