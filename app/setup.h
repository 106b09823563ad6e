// The training settings window: four check boxes the training window fills and reads back,
// and the way to the font and colours of the answer box.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace windows {
class Schrift;
}

namespace app {

class Setup : public QDialog {
    Q_OBJECT
  public:
    // `eingabe`: the training window's answer box, whose font and colours "&Schrift" sets.
    Setup(QWidget* hauptfenster, QWidget* eingabe);

    QCheckBox* const StrgLaenge;
    QCheckBox* const StrgGrossKlein;
    QCheckBox* const StrgSatzzeichen;
    QCheckBox* const StrgLeerzeichen;

  protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

  private slots:
    void BefSchrift_Click();

  private:
    void Aufbauen();
    QCheckBox* Kaestchen(QCheckBox* kaestchen, const char* name, const char* text,
                         const QRect& twips);

    QWidget* eingabe_;
    QPushButton* befOk_ = nullptr;
    QPushButton* befSchrift_ = nullptr;
    windows::Schrift* schrift_ = nullptr;  // loaded on first use, then only hidden
};

}  // namespace app
