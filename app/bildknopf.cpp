#include "app/bildknopf.h"

#include "app/bild.h"

#include "common/qt/twips.h"
#include "common/qt/ui_text.h"

namespace app {

QPushButton* Bildknopf(QWidget* eltern, const char* name, const std::string& text, const char* bild,
                       const QRect& twips) {
    auto* knopf = new QPushButton(common::ZuQt(text), eltern);
    knopf->setObjectName(QString::fromLatin1(name));
    knopf->setGeometry(common::PxRect(twips.x(), twips.y(), twips.width(), twips.height()));
    const int seite = std::min(knopf->height() - 10, text.empty() ? 40 : 24);
    knopf->setIconSize(QSize(seite, seite));
    knopf->setIcon(Bild(bild, knopf->iconSize()));
    // Enter presses the button that has the focus, as Space does.
    knopf->setAutoDefault(true);
    return knopf;
}

}  // namespace app
