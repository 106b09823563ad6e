/*
 * Checks the screen built on Qt: message boxes, the input box, the pointer and event processing.
 * messageBox and inputBox block in a modal loop, so each test first arms WennModal, whose timer
 * operates the window from inside that loop. Values seen in the window are copied to local
 * variables and compared once the call has returned.
 */
#include "common/qt/qt_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using platform::Buttons;

// Lets the enum travel through the test data columns; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(platform::Buttons)

namespace {

// Runs `schritt` on the modal window as soon as it is shown; the caller then enters the
// modal loop. Polling keeps the test independent of the moment the box appears.
void WennModal(std::function<void(QWidget*)> schritt) {
    // Has no parent and frees itself once it has found a window. Each call must therefore be
    // followed by a modal window, or the timer would act on one opened later.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, schritt] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // Stopped before the step runs: the step can process events, and a second tick would run
        // it again.
        timer->stop();
        // Deleted later, because this code is still running inside the timer's own signal.
        timer->deleteLater();
        schritt(modal);
        // A failed check above leaves the box open; close it so the test ends.
        QTimer::singleShot(1000, modal, [modal] {
            // The window is also the context of this single shot, so nothing runs if it has been
            // destroyed within the second.
            if (auto* d = qobject_cast<QDialog*>(modal); d && d->isVisible()) d->reject();
        });
    });
    timer->start();
}

// Null if the window is no message box or lacks the button, so callers check before clicking.
QAbstractButton* Knopf(QWidget* box, QMessageBox::StandardButton welcher) {
    auto* mb = qobject_cast<QMessageBox*>(box);
    return mb ? mb->button(welcher) : nullptr;
}

QList<QMessageBox::StandardButton> Knoepfe(QMessageBox* box) {
    QList<QMessageBox::StandardButton> liste;
    for (QAbstractButton* b : box->buttons()) liste << box->standardButton(b);
    // The order of buttons() need not match the order expected by the test; sorting by enum value
    // gives Abort, Retry, Ignore.
    std::sort(liste.begin(), liste.end());
    return liste;
}

}  // namespace

class QtScreenTest : public QObject {
    Q_OBJECT

  private slots:
    // The override cursor is a stack shared by the whole application. Whatever a test leaves there
    // would break the next one that expects none.
    void cleanup() {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }

    void showsTextTitleIconButtonsAndDefault() {
        common::QtScreen screen;
        platform::MessageBox box;
        // The CR LF breaks given here must arrive in the box as plain "\n".
        box.text =
            "Beim Laden:\r\n\r\nDatei nicht gefunden (53).\r\nGrüß"
            "e";
        box.title = "Fehler in MEMORATO";
        box.buttons = Buttons::AbortRetryIgnore;
        box.icon = platform::Icon::Exclamation;
        box.defaultButton = 2;
        box.systemModal = true;
        QString text, titel;
        QMessageBox::Icon symbol = QMessageBox::NoIcon;
        QList<QMessageBox::StandardButton> knoepfe;
        // Both buttons are gone once messageBox returns; the pointers are only compared then,
        // never followed.
        QAbstractButton* vorgabe = nullptr;
        QAbstractButton* wiederholen = nullptr;
        WennModal([&](QWidget* w) {
            auto* mb = qobject_cast<QMessageBox*>(w);
            // A failed check returns from the lambda alone. The box then stays open until the
            // timer in WennModal rejects it.
            QVERIFY(mb);
            text = mb->text();
            titel = mb->windowTitle();
            symbol = mb->icon();
            knoepfe = Knoepfe(mb);
            vorgabe = mb->defaultButton();
            wiederholen = mb->button(QMessageBox::Retry);
            // Ignore is not the default button, so the answer must come from this click.
            QTest::mouseClick(mb->button(QMessageBox::Ignore), Qt::LeftButton);
        });
        const int antwort = screen.messageBox(box);
        QCOMPARE(antwort, int(platform::IdIgnore));
        QCOMPARE(text, QStringLiteral("Beim Laden:\n\nDatei nicht gefunden (53).\nGrüße"));
        QCOMPARE(titel, QStringLiteral("Fehler in MEMORATO"));
        QCOMPARE(symbol, QMessageBox::Warning);
        QCOMPARE(knoepfe, (QList<QMessageBox::StandardButton>{
                              QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}));
        QCOMPARE(vorgabe, wiederholen);
    }

    void markupIsShownAsWritten() {
        common::QtScreen screen;
        platform::MessageBox box;
        box.text = "<b>Datei</b> & <i>mehr</i>";
        // Starts with the opposite value, so the check cannot pass unless the step has really run.
        Qt::TextFormat format = Qt::RichText;
        WennModal([&](QWidget* w) {
            auto* mb = qobject_cast<QMessageBox*>(w);
            QVERIFY(mb);
            format = mb->textFormat();
            // The box sets no buttons, so this also shows that a lone OK is the default set.
            QTest::keyClick(w, Qt::Key_Return);
        });
        QCOMPARE(screen.messageBox(box), int(platform::IdOk));
        QCOMPARE(format, Qt::PlainText);
    }

    // The column names must match the names in QFETCH. Buttons of the box and expected answers are
    // stored as int, so only platform::Buttons needs a declared metatype.
    void clickedButtonGivesItsAnswer_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("knopf");
        QTest::addColumn<int>("antwort");
        QTest::addRow("ok") << Buttons::Ok << int(QMessageBox::Ok) << int(platform::IdOk);
        QTest::addRow("okcancel_cancel")
            << Buttons::OkCancel << int(QMessageBox::Cancel) << int(platform::IdCancel);
        QTest::addRow("abort") << Buttons::AbortRetryIgnore << int(QMessageBox::Abort)
                               << int(platform::IdAbort);
        QTest::addRow("retry") << Buttons::AbortRetryIgnore << int(QMessageBox::Retry)
                               << int(platform::IdRetry);
        QTest::addRow("yesnocancel_no")
            << Buttons::YesNoCancel << int(QMessageBox::No) << int(platform::IdNo);
        QTest::addRow("yesno_yes")
            << Buttons::YesNo << int(QMessageBox::Yes) << int(platform::IdYes);
        QTest::addRow("retrycancel_retry")
            << Buttons::RetryCancel << int(QMessageBox::Retry) << int(platform::IdRetry);
    }
    void clickedButtonGivesItsAnswer() {
        QFETCH(Buttons, buttons);
        QFETCH(int, knopf);
        QFETCH(int, antwort);
        common::QtScreen screen;
        platform::MessageBox box;
        box.buttons = buttons;
        WennModal([&](QWidget* w) {
            auto* b = Knopf(w, QMessageBox::StandardButton(knopf));
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        });
        QCOMPARE(screen.messageBox(box), antwort);
    }

    void enterPressesTheDefaultButton_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("vorgabe");
        QTest::addColumn<int>("antwort");
        // The default button counts from 1 in the order of the set's name: with YesNoCancel, 2 is
        // No.
        QTest::addRow("first") << Buttons::YesNoCancel << 1 << int(platform::IdYes);
        QTest::addRow("second") << Buttons::YesNoCancel << 2 << int(platform::IdNo);
        QTest::addRow("third") << Buttons::YesNoCancel << 3 << int(platform::IdCancel);
        QTest::addRow("ignore_third") << Buttons::AbortRetryIgnore << 3 << int(platform::IdIgnore);
        // YesNo has two buttons, so 3 points past the end and the first one becomes the default.
        QTest::addRow("beyond_buttons_is_first") << Buttons::YesNo << 3 << int(platform::IdYes);
    }
    void enterPressesTheDefaultButton() {
        QFETCH(Buttons, buttons);
        QFETCH(int, vorgabe);
        QFETCH(int, antwort);
        common::QtScreen screen;
        platform::MessageBox box;
        box.buttons = buttons;
        box.defaultButton = vorgabe;
        WennModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        QCOMPARE(screen.messageBox(box), antwort);
    }

    // Closing gives IdCancel even where the box has no such button, which the error report then
    // treats as Abort. A box with OK alone gives IdOk instead.
    void escapeOrCloseBox_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<bool>("schliessen");
        QTest::addColumn<int>("antwort");
        QTest::addRow("abort_retry_ignore_esc")
            << Buttons::AbortRetryIgnore << false << int(platform::IdCancel);
        QTest::addRow("abort_retry_ignore_close")
            << Buttons::AbortRetryIgnore << true << int(platform::IdCancel);
        QTest::addRow("yesno_esc") << Buttons::YesNo << false << int(platform::IdCancel);
        QTest::addRow("okcancel_esc") << Buttons::OkCancel << false << int(platform::IdCancel);
        QTest::addRow("yesnocancel_close")
            << Buttons::YesNoCancel << true << int(platform::IdCancel);
        QTest::addRow("ok_esc_is_ok") << Buttons::Ok << false << int(platform::IdOk);
    }
    void escapeOrCloseBox() {
        QFETCH(Buttons, buttons);
        QFETCH(bool, schliessen);
        QFETCH(int, antwort);
        common::QtScreen screen;
        platform::MessageBox box;
        box.buttons = buttons;
        WennModal([schliessen](QWidget* w) {
            if (schliessen)
                w->close();
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(screen.messageBox(box), antwort);
    }

    void inputBoxReturnsTypedText() {
        common::QtScreen screen;
        QString vorschlag, aufforderung, titel;
        WennModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            QVERIFY(dialog);
            aufforderung = dialog->labelText();
            // Plain labels keep markup in the question visible as written.
            for (QLabel* label : dialog->findChildren<QLabel*>())
                QCOMPARE(label->textFormat(), Qt::PlainText);
            titel = dialog->windowTitle();
            auto* feld = dialog->findChild<QLineEdit*>();
            QVERIFY(feld);
            vorschlag = feld->text();
            // Selects the suggestion so that typing replaces it; otherwise "Hans" would remain
            // part of the result.
            feld->selectAll();
            QTest::keyClicks(feld, QStringLiteral("J"));
            // The umlaut is sent as a key event that carries its text, separately from the plain
            // letters around it.
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_Odiaeresis, QStringLiteral("ö"),
                                Qt::NoModifier);
            QTest::keyClicks(feld, QStringLiteral("rg"));
            auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        const auto ergebnis = screen.inputBox(
            "<b>Ihr</b> Kü"
            "rzel?~",
            "Benutzer", "Hans");
        // Checked before the value is read, because a cancelled box returns nothing.
        QVERIFY(ergebnis);
        // Compares bytes, so the result must be UTF-8, with "ö" taking two of them.
        QCOMPARE(QByteArray::fromStdString(*ergebnis), QByteArray("Jörg"));
        QCOMPARE(vorschlag, QStringLiteral("Hans"));
        // The tilde stays as it is; the error report replaces it in its description, the input box
        // does not.
        QCOMPARE(aufforderung, QStringLiteral("<b>Ihr</b> Kürzel?~"));
        QCOMPARE(titel, QStringLiteral("Benutzer"));
    }

    void inputBoxCancelIsNothing() {
        common::QtScreen screen;
        WennModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        // Cancel is distinct from an empty entry, and the suggestion is not returned either.
        QVERIFY(!screen.inputBox("Frage", "Titel", "Vorschlag"));
    }

    void hourglassIsAnOverrideCursorAndDefaultRestores() {
        common::QtScreen screen;
        // Makes sure that the cursor seen below was set by this test.
        QVERIFY(!QGuiApplication::overrideCursor());
        screen.setPointer(platform::PointerHourglass);
        QCOMPARE(screen.pointer(), int(platform::PointerHourglass));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        screen.setPointer(platform::PointerHourglass);  // twice: still one to restore
        // Replaces the hourglass instead of stacking on it, so the single PointerDefault below
        // leaves no override cursor.
        screen.setPointer(platform::PointerArrow);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        screen.setPointer(platform::PointerDefault);
        QVERIFY(!QGuiApplication::overrideCursor());
        // With nothing left to restore, a further default must change nothing.
        screen.setPointer(platform::PointerDefault);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(screen.pointer(), int(platform::PointerDefault));
    }

    void processEventsDeliversPendingEvents() {
        common::QtScreen screen;
        bool gelaufen = false;
        // A timer of 0 ms fires only when events are processed, so the flag stays false until the
        // call below.
        QTimer::singleShot(0, [&] { gelaufen = true; });
        screen.processEvents();
        QVERIFY(gelaufen);
    }
};

// Creates the application object that widgets need. The moc file is included below because the
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(QtScreenTest)
#include "qt_screen_qtest.moc"
