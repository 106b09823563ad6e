/*
 * Checks when env::HintergrundWeiss turns pale yellow control backgrounds white. That depends on
 * the colour depth, which the tests preset, on entries in the family file, and on whether the
 * program itself gave the control its colour. The tests build windows with coloured controls, call
 * the function and read the colours back from the palettes. Depth and settings outlast a single
 * test, so they are reset after each one.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "env/qt/hintergrund.h"
#include "settings/ini.h"
#include "temp_home.h"

namespace {

// A colour number red + 256 green + 65536 blue as Qt's colour.
QColor Farbe(long nummer) {
    // The lowest byte is red, the reverse of the usual web notation: 0xE0FFFF is red 255, green
    // 255, blue 224, a pale yellow, while 0xFFFFE0 is a pale blue.
    return QColor(static_cast<int>(nummer & 0xFF), static_cast<int>((nummer >> 8) & 0xFF),
                  static_cast<int>((nummer >> 16) & 0xFF));
}

// Changing a copy and setting it back marks this role as the widget's own, which sets it apart
// from a colour inherited from the parent or the system.
void Faerben(QWidget* w, QPalette::ColorRole rolle, long nummer) {
    QPalette p = w->palette();
    p.setColor(rolle, Farbe(nummer));
    w->setPalette(p);
}

// The group is named outright, so the answer does not depend on whether the window is active at
// the moment.
QColor Hintergrund(const QWidget* w, QPalette::ColorRole rolle) {
    return w->palette().color(QPalette::Active, rolle);
}

const QColor kWeiss = Qt::white;

// A window with the kinds of controls the rule meets, each with a background the program set.
struct Fenster {
    // The controls already exist here, because member initialisers run before the constructor
    // body. Adding them to the layout makes them children of the window, which deletes them with
    // itself.
    Fenster() {
        auto* layout = new QVBoxLayout(&fenster);
        for (QWidget* w : std::initializer_list<QWidget*>{gelbesFeld, grauesFeld, blauesFeld,
                                                          gelberText, gelbeListe, gelbesEtikett,
                                                          durchsichtigesEtikett, gelberKnopf})
            layout->addWidget(w);
        Faerben(gelbesFeld, QPalette::Base, 0xE0FFFF);
        Faerben(grauesFeld, QPalette::Base, 0xC0C0C0);
        Faerben(blauesFeld, QPalette::Base, 0xFFFFE0);
        Faerben(gelberText, QPalette::Base, 0xF0FFFF);
        // A label paints its own background only with this switch on. The transparent label gets
        // the same yellow without it and is expected to keep that colour.
        gelbesEtikett->setAutoFillBackground(true);
        Faerben(gelbesEtikett, QPalette::Window, 0xE0FFFF);
        Faerben(durchsichtigesEtikett, QPalette::Window, 0xE0FFFF);
        Faerben(gelbeListe, QPalette::Base, 0xE0FFFF);
        gelberKnopf->setAutoFillBackground(true);
        Faerben(gelberKnopf, QPalette::Button, 0xE0FFFF);
    }

    QWidget fenster;
    QLineEdit* gelbesFeld = new QLineEdit;
    QLineEdit* grauesFeld = new QLineEdit;
    QLineEdit* blauesFeld = new QLineEdit;
    QTextEdit* gelberText = new QTextEdit;
    QLabel* gelbesEtikett = new QLabel(QStringLiteral("Etikett"));
    QLabel* durchsichtigesEtikett = new QLabel(QStringLiteral("ohne eigenen Grund"));
    QComboBox* gelbeListe = new QComboBox;
    QPushButton* gelberKnopf = new QPushButton(QStringLiteral("Knopf"));
};

}  // namespace

class HintergrundFensterTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init before and cleanup after each test function and each data row, so every
    // row starts with a new home and fresh settings.
    void init() {
        home = std::make_unique<testing_support::TempHome>();
        settings::IniZuruecksetzen();
    }
    void cleanup() {
        // The preset depth would otherwise carry over into the next test.
        env::FarbtiefeVorgeben(env::kEchteFarbtiefe);
        settings::IniZuruecksetzen();
        home.reset();
    }

    // The depth is given in bits per pixel: 4 and 8 bits turn yellow to white, 16 bits do not. The
    // second column is text for the [Allgemein] section: ImmerWeiss=1 forces white even at 16
    // bits, and Ignore256=1 leaves the colours alone at 8.
    void paleYellowBecomesWhite_data() {
        QTest::addColumn<int>("tiefe");
        QTest::addColumn<QByteArray>("allgemein");
        QTest::addColumn<bool>("weiss");
        QTest::addRow("16_colours") << 4 << QByteArray() << true;
        QTest::addRow("256_colours") << 8 << QByteArray() << true;
        QTest::addRow("65536_colours") << 16 << QByteArray() << false;
        QTest::addRow("65536_colours_always_white") << 16 << QByteArray("ImmerWeiss=1\r\n") << true;
        QTest::addRow("256_colours_ignore_256") << 8 << QByteArray("Ignore256=1\r\n") << false;
        QTest::addRow("unreadable_depth") << 0 << QByteArray() << false;
        QTest::addRow("real_screen") << env::kEchteFarbtiefe << QByteArray() << false;
    }
    void paleYellowBecomesWhite() {
        QFETCH(int, tiefe);
        QFETCH(QByteArray, allgemein);
        QFETCH(bool, weiss);
        testing_support::TempHome::write(home->familyFile(),
                                         "[Allgemein]\r\n" + allgemein.toStdString());
        env::FarbtiefeVorgeben(tiefe);
        Fenster f;

        env::HintergrundWeiss(&f.fenster);

        // Comparing the test for white with the expected flag covers both outcomes in one line.
        // The grey, the pale blue and the transparent label further down must keep their colours
        // in every row.
        QCOMPARE(Hintergrund(f.gelbesFeld, QPalette::Base) == kWeiss, weiss);
        QCOMPARE(Hintergrund(f.gelberText, QPalette::Base) == kWeiss, weiss);
        QCOMPARE(Hintergrund(f.gelbesEtikett, QPalette::Window) == kWeiss, weiss);
        QCOMPARE(Hintergrund(f.gelbeListe, QPalette::Base) == kWeiss, weiss);
        QCOMPARE(Hintergrund(f.gelberKnopf, QPalette::Button) == kWeiss, weiss);
        QCOMPARE(Hintergrund(f.grauesFeld, QPalette::Base), Farbe(0xC0C0C0));
        QCOMPARE(Hintergrund(f.blauesFeld, QPalette::Base), Farbe(0xFFFFE0));
        QCOMPARE(Hintergrund(f.durchsichtigesEtikett, QPalette::Window), Farbe(0xE0FFFF));
    }

    // Colours the control did not get from the program are the system's and its parent's.
    void inheritedAndSystemColoursStay() {
        env::FarbtiefeVorgeben(4);
        const QPalette vorher = QApplication::palette();
        QPalette system = vorher;
        system.setColor(QPalette::Base, Farbe(0xE8FFFF));
        QApplication::setPalette(system);

        QWidget fenster;
        auto* vomSystem = new QLineEdit(&fenster);
        auto* innen = new QWidget(&fenster);
        Faerben(innen, QPalette::Base, 0xE0FFFF);
        // This field sets no colour itself and takes the yellow from its parent's palette.
        auto* geerbt = new QLineEdit(innen);
        env::HintergrundWeiss(&fenster);
        // Both colours are read before the old palette returns, since that would change the first
        // field. The comparisons come last because a failing QCOMPARE leaves the function at once
        // and would skip the restore.
        const QColor systemFarbe = Hintergrund(vomSystem, QPalette::Base);
        const QColor geerbteFarbe = Hintergrund(geerbt, QPalette::Base);
        QApplication::setPalette(vorher);

        QCOMPARE(systemFarbe, Farbe(0xE8FFFF));
        QCOMPARE(geerbteFarbe, Farbe(0xE0FFFF));
    }

    void controlsOfAnOwnedDialogBelongToTheDialog() {
        env::FarbtiefeVorgeben(4);
        Fenster f;
        // The dialog is a child of the window in the object tree but a window of its own, so the
        // first call must stop at it and only the second may change its field.
        auto* dialog = new QDialog(&f.fenster);
        auto* feldImDialog = new QLineEdit(dialog);
        Faerben(feldImDialog, QPalette::Base, 0xE0FFFF);

        env::HintergrundWeiss(&f.fenster);
        QCOMPARE(Hintergrund(f.gelbesFeld, QPalette::Base), kWeiss);
        QCOMPARE(Hintergrund(feldImDialog, QPalette::Base), Farbe(0xE0FFFF));

        env::HintergrundWeiss(dialog);
        QCOMPARE(Hintergrund(feldImDialog, QPalette::Base), kWeiss);
    }

    void worksOnTheActiveWindow() {
        env::FarbtiefeVorgeben(4);
        Fenster aktiv, anderes;
        anderes.fenster.show();
        aktiv.fenster.show();
        aktiv.fenster.activateWindow();
        // Activation happens asynchronously, and the call without an argument picks the window
        // that is active at that time.
        QVERIFY(QTest::qWaitForWindowActive(&aktiv.fenster));

        env::HintergrundWeiss();

        QCOMPARE(Hintergrund(aktiv.gelbesFeld, QPalette::Base), kWeiss);
        QCOMPARE(Hintergrund(anderes.gelbesFeld, QPalette::Base), Farbe(0xE0FFFF));
    }

    void noActiveWindowChangesNothing() {
        env::FarbtiefeVorgeben(4);
        Fenster f;
        // An earlier test may have left a window active, so this is cleared and verified before
        // the call.
        QApplication::setActiveWindow(nullptr);
        QVERIFY(QApplication::activeWindow() == nullptr);
        env::HintergrundWeiss();
        QCOMPARE(Hintergrund(f.gelbesFeld, QPalette::Base), Farbe(0xE0FFFF));
    }

  private:
    // Held by pointer because one test object serves all test functions, while each of them needs
    // a folder of its own.
    std::unique_ptr<testing_support::TempHome> home;
};

// Supplies main with a QApplication, which widgets need. The moc file is included because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(HintergrundFensterTest)
#include "hintergrund_fenster.moc"
