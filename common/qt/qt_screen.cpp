/*
 * Shows the platform's message and input boxes as application-modal Qt dialogs and maps its
 * pointer numbers to Qt's override cursor. For a message box, one table of buttons drives both
 * directions: it decides which buttons are added and translates the clicked one back into an
 * answer. The only state kept between calls is the current pointer number.
 */
#include "common/qt/qt_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "common/qt/ui_text.h"

namespace common {
namespace {

// Pairs a Qt button with the answer the caller gets for it.
struct Knopf {
    QMessageBox::StandardButton qt;
    int antwort;
};

// The order of the entries matters: the box's default button is a position in this list, whatever
// order Qt shows the buttons in.
std::vector<Knopf> KnoepfeVon(platform::Buttons buttons) {
    using B = QMessageBox;
    using namespace platform;
    switch (buttons) {
        case Buttons::Ok:
            return {{B::Ok, IdOk}};
        case Buttons::OkCancel:
            return {{B::Ok, IdOk}, {B::Cancel, IdCancel}};
        case Buttons::AbortRetryIgnore:
            return {{B::Abort, IdAbort}, {B::Retry, IdRetry}, {B::Ignore, IdIgnore}};
        case Buttons::YesNoCancel:
            return {{B::Yes, IdYes}, {B::No, IdNo}, {B::Cancel, IdCancel}};
        case Buttons::YesNo:
            return {{B::Yes, IdYes}, {B::No, IdNo}};
        case Buttons::RetryCancel:
            return {{B::Retry, IdRetry}, {B::Cancel, IdCancel}};
    }
    return {{B::Ok, IdOk}};
}

QMessageBox::Icon SymbolVon(platform::Icon icon) {
    switch (icon) {
        case platform::Icon::Critical:
            return QMessageBox::Critical;
        case platform::Icon::Question:
            return QMessageBox::Question;
        case platform::Icon::Exclamation:
            return QMessageBox::Warning;
        case platform::Icon::Information:
            return QMessageBox::Information;
        case platform::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A box without a cancel button (abort/retry/ignore, yes/no) would let Esc press its
// "reject" button, and would refuse its close box. Here both close the box without a
// button, which the caller reads as cancel.
class Meldungsfenster : public QMessageBox {
  public:
    Meldungsfenster(bool ohneButtonSchliessbar, QWidget* parent)
        : QMessageBox(parent), schliessbar_(ohneButtonSchliessbar) {}

  protected:
    // Esc goes straight to reject(), so no button is recorded as clicked. Other keys keep the
    // normal handling.
    void keyPressEvent(QKeyEvent* e) override {
        if (schliessbar_ && e->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    // Calling QDialog's handler skips QMessageBox's own, which ignores the close when it finds no
    // escape button.
    void closeEvent(QCloseEvent* e) override {
        if (schliessbar_)
            QDialog::closeEvent(e);
        else
            QMessageBox::closeEvent(e);
    }

  private:
    bool schliessbar_;
};

bool HatAbbrechen(const std::vector<Knopf>& knoepfe) {
    for (const auto& k : knoepfe)
        if (k.antwort == platform::IdCancel) return true;
    return false;
}

// Every pointer other than the hourglass is shown as an arrow.
Qt::CursorShape FormVon(int pointer) {
    return pointer == platform::PointerHourglass ? Qt::WaitCursor : Qt::ArrowCursor;
}

}  // namespace

int QtScreen::messageBox(const platform::MessageBox& box) {
    const auto knoepfe = KnoepfeVon(box.buttons);
    // An OK-only box closes with OK on Esc, as before; boxes with a cancel button use it.
    const bool ohneButtonSchliessbar = knoepfe.size() > 1 && !HatAbbrechen(knoepfe);
    Meldungsfenster fenster(ohneButtonSchliessbar, QApplication::activeWindow());
    // Texts are shown as written: a "<" in a file name must not turn the text into markup.
    fenster.setTextFormat(Qt::PlainText);
    fenster.setText(ZuQt(box.text));
    fenster.setWindowTitle(ZuQt(box.title));
    fenster.setIcon(SymbolVon(box.icon));
    fenster.setWindowModality(Qt::ApplicationModal);
    std::vector<QAbstractButton*> buttons;
    for (const auto& k : knoepfe) buttons.push_back(fenster.addButton(k.qt));
    // Position 3 of abort, retry, ignore becomes index 2, ignore. Position 0 would wrap to a huge
    // index, so the next line tests the position itself as well; anything out of range selects the
    // first button.
    const auto vorgabe = static_cast<std::size_t>(box.defaultButton - 1);
    if (box.defaultButton >= 1 && vorgabe < buttons.size())
        fenster.setDefaultButton(static_cast<QPushButton*>(buttons[vorgabe]));
    else
        fenster.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    fenster.exec();
    QAbstractButton* gedrueckt = fenster.clickedButton();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == gedrueckt) return knoepfe[i].antwort;
    // Reached when the box was closed without a button: clickedButton() is then null and matches
    // no entry. The answer is cancel even for a box that offers no cancel button.
    return platform::IdCancel;
}

std::optional<std::string> QtScreen::inputBox(const std::string& prompt, const std::string& title,
                                              const std::string& proposal) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(ZuQt(prompt));
    // Comes after setLabelText, when the label exists. Plain text keeps a "<" in the prompt from
    // being read as markup.
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setWindowTitle(ZuQt(title));
    dialog.setTextValue(ZuQt(proposal));
    dialog.setWindowModality(Qt::ApplicationModal);
    // Cancelling gives no value, which callers can tell apart from an empty text that was
    // confirmed.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return VonQt(dialog.textValue());
}

int QtScreen::pointer() const {
    return pointer_;
}

// Qt keeps override cursors on a stack; this keeps at most one entry of its own there. Going from
// default to hourglass pushes, a further shape replaces the entry, and default pops it. Setting
// default twice pops only once, so a cursor set elsewhere is not removed.
void QtScreen::setPointer(int pointer) {
    const bool aktiv = pointer_ != platform::PointerDefault;
    if (pointer == platform::PointerDefault) {
        if (aktiv) QGuiApplication::restoreOverrideCursor();
    } else if (aktiv) {
        QGuiApplication::changeOverrideCursor(QCursor(FormVon(pointer)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(FormVon(pointer)));
    }
    // The number is kept as given, not the shape, so that pointer() returns a value that can be
    // set again later.
    pointer_ = pointer;
}

void QtScreen::processEvents() {
    QCoreApplication::processEvents();
}

}  // namespace common
