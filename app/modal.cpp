/*
 * Passes a dialog to the installed handler if there is one, and otherwise runs it
 * application-modal until it is closed.
 */
#include "app/modal.h"

#include <QDialog>

namespace app {
namespace {

ModalHandler& Handler() {
    static ModalHandler handler;
    return handler;
}

}  // namespace

void ModalZeigen(QDialog& fenster) {
    if (Handler()) {
        Handler()(fenster);
        return;
    }
    fenster.setWindowModality(Qt::ApplicationModal);
    fenster.exec();
}

void SetzeModalHandler(ModalHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace app
