// The three small windows of a question: memorise, right answer, wrong answer. One
// behaviour serves all three: centred over the training window, hidden by the OK button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;
class QScrollArea;

namespace app {

struct Unterschied;

class MeldungsFenster : public QDialog {
    Q_OBJECT
  public:
    enum class Art { InfoText, InfoRichtig, InfoFalsch };

    MeldungsFenster(Art art, QWidget* hauptfenster);

    // The message label; the training window sets the memorise window's text and font here.
    QLabel* const BezEingabe;

    // The wrong-answer window: the typed answer against the right text, marked.
    void UnterschiedZeigen(const Unterschied& u);

  protected:
    void showEvent(QShowEvent* ereignis) override;

  private:
    void Aufbauen();
    void Zentrieren();
    void PlatzFuerText();
    void UnterschiedLegen();
    void Ansagen();
    void Rollbar(bool rollen, const QRect& lage);

    Art art_;
    QWidget* hauptfenster_;
    QPushButton* befOk_ = nullptr;
    QTextEdit* eingabeFeld_ = nullptr;
    QTextEdit* richtigFeld_ = nullptr;
    QScrollArea* rolle_ = nullptr;  // holds the label while its text is larger than the screen
    QSize grundGroesse_;
    QRect grundLabel_;
    QRect grundKnopf_;
};

}  // namespace app
