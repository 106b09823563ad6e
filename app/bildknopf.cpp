#include "app/bildknopf.h"

#include "app/bild.h"

#include "common/qt/twips.h"
#include "common/qt/ui_text.h"

namespace app {
namespace {

// The size of a button is designed; its caption takes the desktop's font. When that font
// is larger than the button was made for, the caption shrinks until it fits again, so it
// is never cut off ("noch einmal" under a 15-point desktop font).
class Bildknopf_ : public QPushButton {
  public:
    Bildknopf_(const QString& text, QWidget* eltern) : QPushButton(text, eltern) {}

    void Einpassen() {
        if (text().isEmpty() || einpassen_) return;
        einpassen_ = true;
        if (grund_ <= 0) grund_ = font().pointSizeF();
        QFont schrift = font();
        for (double groesse = grund_; groesse >= 6; groesse -= 0.5) {
            schrift.setPointSizeF(groesse);
            setFont(schrift);
            if (sizeHint().width() <= width()) break;
        }
        einpassen_ = false;
    }

  protected:
    void paintEvent(QPaintEvent* ereignis) override {
        if (text() != eingepasst_) {  // a new caption (the end button counts down)
            eingepasst_ = text();
            Einpassen();
        }
        QPushButton::paintEvent(ereignis);
    }

  private:
    double grund_ = 0;
    bool einpassen_ = false;
    QString eingepasst_;
};

}  // namespace

QPushButton* Bildknopf(QWidget* eltern, const char* name, const std::string& text, const char* bild,
                       const QRect& twips) {
    auto* knopf = new Bildknopf_(common::ZuQt(text), eltern);
    knopf->setObjectName(QString::fromLatin1(name));
    knopf->setGeometry(common::PxRect(twips.x(), twips.y(), twips.width(), twips.height()));
    const int seite = std::min(knopf->height() - 10, text.empty() ? 40 : 24);
    knopf->setIconSize(QSize(seite, seite));
    knopf->setIcon(BildBeimZeigen(bild, knopf->iconSize()));
    knopf->Einpassen();
    // Enter presses the button that has the focus, as Space does.
    knopf->setAutoDefault(true);
    return knopf;
}

}  // namespace app
