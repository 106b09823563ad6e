// The designed look of the training window, the settings window and the three message
// windows: captions, places and sizes (15 twips to a pixel), fonts, colours, window flags,
// tab order and menu.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/bild.h"
#include "app/hauptfenster.h"
#include "app/meldung.h"
#include "app/modal.h"
#include "app/setup.h"
#include "common/qt/ui_text.h"
#include "env/nurlesen.h"
#include "fenster_umgebung.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

using testing_support::TempHome;

namespace {

// One expected widget per row, looked up by object name and compared by Pruefen.
struct Teil {
    const char* name;
    const char* text;               // Windows-1252
    int links, oben, weite, hoehe;  // twips
    double punkte;                  // 0: not checked
    QColor farbe;                   // text colour; invalid: not checked
    bool mitte;                     // centred
};

// The division is in whole numbers, so twips should be multiples of 15 to lose nothing: 1575 x 615
// gives 105 x 41 pixels.
QRect Px(const Teil& t) {
    return {t.links / 15, t.oben / 15, t.weite / 15, t.hoehe / 15};
}

// Compares one widget below `fenster` with its row. A failed check returns from this helper alone,
// so a caller's loop still goes on to the remaining rows and reports them too.
void Pruefen(const QWidget* fenster, const Teil& t) {
    const auto* w = fenster->findChild<QWidget*>(QString::fromLatin1(t.name));
    QVERIFY2(w, t.name);
    // Geometry is relative to the widget's direct parent, so the row's place holds only if that
    // parent's origin is the window's or surface's own.
    QCOMPARE(w->geometry(), Px(t));
    if (t.punkte > 0) QCOMPARE(w->font().pointSizeF(), t.punkte);
    // Stays empty for a widget that is neither label, button nor line edit, so such a row would
    // need an empty text.
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        text = l->text();
        // Centring is compared for labels alone; `mitte` has no effect in rows for buttons and
        // line edits.
        QCOMPARE(bool(l->alignment() & Qt::AlignHCenter), t.mitte);
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        text = e->text();
    }
    QCOMPARE(text, common::ZuQt(t.text));
    if (t.farbe.isValid()) {
        // A line edit paints its text with the Text role, a label with WindowText. The button rows
        // leave the colour invalid and never get here.
        const QPalette::ColorRole rolle =
            qobject_cast<const QLineEdit*>(w) ? QPalette::Text : QPalette::WindowText;
        QCOMPARE(w->palette().color(rolle), t.farbe);
    }
}

// Fixed size, system menu, and exactly the title-bar buttons the window should have.
void Rahmen(const QWidget* fenster, bool minimieren) {
    const Qt::WindowFlags f = fenster->windowFlags();
    QVERIFY(f & Qt::WindowSystemMenuHint);
    QVERIFY(f & Qt::WindowTitleHint);
    QVERIFY(f & Qt::WindowCloseButtonHint);
    // This hint switches off the default title-bar set, which is what lets the single buttons be
    // chosen one by one.
    QVERIFY(f & Qt::CustomizeWindowHint);
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QCOMPARE(bool(f & Qt::WindowMinimizeButtonHint), minimieren);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(fenster->minimumSize(), fenster->maximumSize());
}

// Finds the widget Tab should reach next by walking the focus ring past those without the Tab
// policy. The ring is closed, so with no other candidate the walk ends at `von` itself. Unlike a
// real Tab key, it does not skip hidden or disabled widgets.
QWidget* Fokusfolge(QWidget* von) {
    QWidget* w = von->nextInFocusChain();
    while (w != von && !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
    return w;
}

}  // namespace

// Every test function and every data row gets a new environment and a new main window from init,
// so nothing changed in one window carries over to the next test.
class GestaltungTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the window so that it is also destroyed after it, matching the order in
    // cleanup.
    std::unique_ptr<testing_support::FensterUmgebung> umgebung_;
    std::unique_ptr<app::Main> main_;

  private slots:
    // Runs once, ahead of the first init, so the fonts are set up before any window is built.
    void initTestCase() { app::SchriftenEinrichten(); }
    void init() {
        umgebung_ = std::make_unique<testing_support::FensterUmgebung>();
        main_ = std::make_unique<app::Main>(std::string());
    }
    void cleanup() {
        // The window has to go while its environment still exists. Clearing the handler keeps the
        // one set in trainingWindow from reaching later tests.
        main_.reset();
        app::SetzeModalHandler(nullptr);
        umgebung_.reset();
    }

    void trainingWindow() {
        QCOMPARE(main_->windowTitle(), QStringLiteral(" Memorato "));
        QCOMPARE(main_->objectName(), QStringLiteral("Main"));
        const QWidget* flaeche = main_->centralWidget();
        // The surface is measured instead of the window, whose height also includes the menu bar:
        // 8160 x 4440 twips are 544 x 296 pixels.
        QCOMPARE(flaeche->size(), QSize(8160 / 15, 4440 / 15));
        QCOMPARE(flaeche->palette().color(QPalette::Window), QColor(192, 192, 192));

        const QColor schwarz(0, 0, 0);
        // These are the texts of a window without a run, so they are compared before Laden is
        // called further down.
        const Teil teile[] = {
            {"Nochmal", "noch einmal", 120, 3720, 1575, 615, 0, {}, false},
            {"Abbruch", "Tschüß", 6360, 3720, 1575, 615, 0, {}, false},
            {"Eingabe", "Eingabe", 240, 1800, 7695, 420, 12, schwarz, false},
            {"BezZeit", "00:00", 6720, 240, 1215, 255, 8.25, QColor(128, 128, 128), false},
            {"BezHinweis", "Hinweis", 240, 1080, 7695, 375, 9.75, schwarz, true},
            {"BezNote", "Note: 1+", 3240, 120, 1695, 375, 12, schwarz, true},
            {"BezAnzahl", "Die 1. Frage", 240, 720, 7695, 240, 8.25, QColor(0, 0, 128), true},
        };
        for (const Teil& t : teile) Pruefen(flaeche, t);
        // QFontInfo gives the family really used, so both sides resolve alike even where the
        // system substitutes another font.
        QCOMPARE(QFontInfo(main_->Eingabe->font()).family(),
                 QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family());
        QCOMPARE(main_->Eingabe->palette().color(QPalette::Base), QColor(255, 255, 224));

        // A run under way: the first memorise window is passed over at once.
        std::string daten;
        // Twenty lines are the fewest that a round accepts as enough.
        for (int i = 1; i <= 20; ++i) daten += "Zeile Nummer " + std::to_string(i) + "\r\n";
        TempHome::write(umgebung_->home.work() / "Daten.Txt", daten);
        // Has to be in place before Laden, since the first memorise window comes up during the
        // start of the run.
        app::SetzeModalHandler([](QDialog&) {});
        main_->Laden();
        main_->show();
        Rahmen(main_.get(), true);

        // The answer box is first; Tab goes on to the two buttons.
        QVERIFY(QTest::qWaitForWindowActive(main_.get()));
        // Focus can arrive a little after activation, so this comparison is retried until it holds
        // or times out.
        QTRY_COMPARE(QApplication::focusWidget(), main_->Eingabe);
        auto* nochmal = flaeche->findChild<QWidget*>(QStringLiteral("Nochmal"));
        auto* abbruch = flaeche->findChild<QWidget*>(QStringLiteral("Abbruch"));
        // The chain is checked first as data, then one real Tab key confirms that the window
        // follows it.
        QCOMPARE(Fokusfolge(main_->Eingabe), nochmal);
        QCOMPARE(Fokusfolge(nochmal), abbruch);
        QTest::keyClick(main_->Eingabe, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), nochmal);
    }

    void trainingMenu() {
        const QList<QAction*> oben = main_->menuBar()->actions();
        // The count comes first, because a failure here returns before the indexes below could run
        // past the list.
        QCOMPARE(oben.size(), 2);
        QCOMPARE(oben[0]->text(), QStringLiteral("&Fragen"));
        QCOMPARE(oben[0]->menu()->objectName(), QStringLiteral("PulDatei"));
        QCOMPARE(oben[1]->text(), QStringLiteral("&Hilfe"));
        QCOMPARE(oben[1]->menu()->objectName(), QStringLiteral("PulHilfe"));

        struct Eintrag {
            const char* name;
            const char* text;
        };
        // Rows stand in menu order and are matched by index; the row with the empty text is the
        // separator at index 4.
        const Eintrag fragen[] = {{"mnuShowAgain", "&Frage noch einmal sehen..."},
                                  {"PulFragenEdit", "&Fragen bearbeiten..."},
                                  {"PulLernstand", "&Lernstand..."},
                                  {"PulFehlerUeben", "Fehler ü&ben"},
                                  {"Striuch", ""},
                                  {"mnuSetup", "&Einstellungen..."},
                                  {"PulEnde", "&Ende"}};
        const QList<QAction*> a = oben[0]->menu()->actions();
        QCOMPARE(a.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(a[i]->objectName(), QString::fromLatin1(fragen[i].name));
            // The captions hold umlauts and need UTF-8 decoding, while the object names are plain
            // ASCII.
            QCOMPARE(a[i]->text(), QString::fromUtf8(fragen[i].text));
        }
        QVERIFY(a[4]->isSeparator());
        QCOMPARE(a[6]->shortcut(), QKeySequence(Qt::Key_F12));

        const QList<QAction*> h = oben[1]->menu()->actions();
        QCOMPARE(h.size(), 2);
        QCOMPARE(h[0]->objectName(), QStringLiteral("PulAnleitung"));
        QCOMPARE(h[0]->text(), QStringLiteral("&Anleitung..."));
        QCOMPARE(h[1]->objectName(), QStringLiteral("PulInfo"));
        QCOMPARE(h[1]->text(), QStringLiteral("&Info..."));
    }

    void settingsWindow() {
        // Built on the stack with the training window as parent; it is destroyed at the end of
        // this test, before cleanup deletes that parent.
        app::Setup setup(main_.get(), main_->Eingabe);
        QCOMPARE(setup.windowTitle(), QStringLiteral("Einstellungen"));
        // Opened with show, which returns at once, so the checks can run while the window is up.
        setup.show();
        Rahmen(&setup, false);
        QCOMPARE(setup.size(), QSize(3240 / 15, 2745 / 15));
        QCOMPARE(setup.palette().color(QPalette::Window), QColor(192, 192, 192));
        const Teil teile[] = {
            {"StrgLaenge", "Ganze Sätze abfragen", 360, 480, 2775, 255, 8.25, {}, false},
            {"StrgGrossKlein", "Groß/Kleinschrift beachten", 360, 840, 2895, 255, 8.25, {}, false},
            {"StrgSatzzeichen", "Satzzeichen beachten", 360, 1200, 2895, 255, 8.25, {}, false},
            {"StrgLeerzeichen", "Leerzeichen beachten", 360, 1560, 2895, 255, 8.25, {}, false},
            {"BefOk", "&Ok", 1680, 2160, 1215, 375, 8.25, {}, false},
            {"BefSchrift", "&Schrift", 360, 2160, 1215, 375, 8.25, {}, false},
        };
        for (const Teil& t : teile) Pruefen(&setup, t);
        // The default button is the one that Enter presses in a dialog.
        QVERIFY(setup.findChild<QPushButton*>(QStringLiteral("BefOk"))->isDefault());

        // Each step starts from the widget found last, so the five names prove one unbroken order
        // from the first check box to the font button.
        QWidget* w = setup.findChild<QWidget*>(QStringLiteral("StrgLaenge"));
        for (const char* naechster :
             {"StrgGrossKlein", "StrgSatzzeichen", "StrgLeerzeichen", "BefOk", "BefSchrift"}) {
            w = Fokusfolge(w);
            QCOMPARE(w->objectName(), QString::fromLatin1(naechster));
        }
        QVERIFY(QTest::qWaitForWindowActive(&setup));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("StrgLaenge"));
    }

    // Supplies the rows for messageWindows. Values must follow the order and exact types of the
    // columns, and QFETCH finds them by column name.
    void messageWindows_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QSize>("groesse");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("labelLage");
        QTest::addColumn<QRect>("knopfLage");
        QTest::addColumn<double>("punkte");
        // Same conversion as Px, for bare numbers: 6975 x 1095 twips become 465 x 73 pixels.
        auto px = [](int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); };
        // The kind travels as an int and is cast back in the test. The closing 0.0 skips the font
        // size check and must be a double, because the column's type is checked.
        QTest::addRow("memorise") << int(app::MeldungsFenster::Art::InfoText)
                                  << "Diesen Text gut merken!" << QSize(7245 / 15, 2385 / 15)
                                  << "BezEingabe"
                                  << "Bezeichnung1" << px(120, 360, 6975, 1095)
                                  << px(3000, 1440, 1095, 735) << 0.0;
        QTest::addRow("right") << int(app::MeldungsFenster::Art::InfoRichtig) << "Memorato"
                               << QSize(4230 / 15, 2235 / 15) << "Bezeichnung1"
                               << "Sehr gut, das ist richtig." << px(120, 240, 3975, 855)
                               << px(1560, 1200, 1095, 855) << 18.0;
        // Differs from the row above in kind, text and label height: 975 twips, or 65 pixels,
        // against 57.
        QTest::addRow("wrong") << int(app::MeldungsFenster::Art::InfoFalsch) << "Memorato"
                               << QSize(4230 / 15, 2235 / 15) << "Bezeichnung1"
                               << "Oh nein, das ist leider falsch." << px(120, 240, 3975, 975)
                               << px(1560, 1200, 1095, 855) << 18.0;
    }
    void messageWindows() {
        QFETCH(int, art);
        QFETCH(QString, titel);
        QFETCH(QSize, groesse);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QRect, labelLage);
        QFETCH(QRect, knopfLage);
        QFETCH(double, punkte);
        app::MeldungsFenster fenster(static_cast<app::MeldungsFenster::Art>(art), main_.get());
        QCOMPARE(fenster.windowTitle(), titel);
        fenster.show();
        Rahmen(&fenster, false);
        QCOMPARE(fenster.size(), groesse);
        QCOMPARE(fenster.palette().color(QPalette::Window), QColor(192, 192, 192));
        // The member is the same for all three kinds, but its object name is not: the memorise
        // window calls it BezEingabe, the other two Bezeichnung1.
        QCOMPARE(fenster.BezEingabe->objectName(), label);
        QCOMPARE(fenster.BezEingabe->text(), text);
        QCOMPARE(fenster.BezEingabe->geometry(), labelLage);
        QVERIFY(fenster.BezEingabe->alignment() & Qt::AlignHCenter);
        if (punkte > 0) QCOMPARE(fenster.BezEingabe->font().pointSizeF(), punkte);
        auto* ok = fenster.findChild<QPushButton*>(QStringLiteral("BefOk"));
        QCOMPARE(ok->geometry(), knopfLage);
        // The button shows a picture and no caption.
        QVERIFY(ok->text().isEmpty());
        QVERIFY(!ok->icon().isNull());
    }

    // A button's picture is drawn when it is first painted, with the pixels of the one drawn
    // at once, in every look the style gives it.
    void aPictureDrawnLaterHasThePixelsOfOneDrawnAtOnce() {
        const QSize seite(24, 24);
        const QIcon sofort = app::Bild(":/pictures/nochmal.svg", seite);
        const QIcon spaeter = app::BildBeimZeigen(":/pictures/nochmal.svg", seite);
        QVERIFY(!sofort.isNull());
        // Asked for 64 x 64, the icon answers 24 x 24: it does not offer to scale its picture up.
        QCOMPARE(spaeter.actualSize(QSize(64, 64)), seite);
        for (const QIcon::Mode art : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            const QImage erwartet = sofort.pixmap(seite, art).toImage();
            QCOMPARE(spaeter.pixmap(seite, art).toImage(), erwartet);
            // Two null images compare equal, so without this the comparison above could pass with
            // nothing drawn.
            QVERIFY(!erwartet.isNull());
        }
        // Shows that the disabled look really differs, so the loop has compared more than one and
        // the same image.
        QVERIFY(sofort.pixmap(seite, QIcon::Disabled).toImage() !=
                sofort.pixmap(seite, QIcon::Normal).toImage());
        // A picture that cannot be read draws nothing, and is not a fault.
        QVERIFY(app::BildBeimZeigen(":/pictures/fehlt.svg", seite).pixmap(seite).isNull());
    }
};

// Creates the application object that widgets need, then runs the private slots as tests.
QTEST_MAIN(GestaltungTest)
#include "gestaltung_qtest.moc"
