// Texts stay readable whatever palette, style or font the desktop sets: the grey windows
// set their text colour with their background, and a picture button's caption fits.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>

#include "app/hauptfenster.h"
#include "app/meldung.h"
#include "app/setup.h"
#include "app/unterschied.h"
#include "env/nurlesen.h"
#include "fenster_umgebung.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

using testing_support::TempHome;

namespace {

// Relative luminance of a colour, from 0 for black to 1 for white. Each channel is first turned
// from its stored sRGB value into linear light, then weighted by how bright the eye sees it, green
// most.
double Leuchtdichte(QRgb c) {
    const auto kanal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(c)) + 0.7152 * kanal(qGreen(c)) + 0.0722 * kanal(qBlue(c));
}

// Ratio from 1 (same colour) to 21 (black on white: 1.05 / 0.05). The lighter colour always goes
// on top, so the order of the arguments does not matter.
double Kontrast(QRgb a, QRgb b) {
    const double la = Leuchtdichte(a), lb = Leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `teil` of window `fenster`: the commonest colour is the
// background, the colour farthest from it the text.
double TextKontrast(QWidget* fenster, QWidget* teil, QRect innen = {}) {
    // `innen` is in the coordinates of `teil`; left out, it is a null rectangle and the whole
    // widget counts.
    if (innen.isNull()) innen = teil->rect();
    // The window is grabbed, not the part alone, so that the background the window paints behind
    // the part is in the picture. RGB32 gives every pixel the same alpha, so equal colours share
    // one key in the map.
    const QImage bild = fenster->grab(innen.translated(teil->mapTo(fenster, QPoint())))
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> anzahl;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) ++anzahl[bild.pixel(x, y)];
    QRgb grund = 0;
    int meist = 0;
    for (const auto& [farbe, n] : anzahl)
        if (n > meist) grund = farbe, meist = n;
    // A picture of one colour, with no text to be seen, stays at 1 and so fails the 4.5 asked for
    // below.
    double best = 1;
    for (const auto& [farbe, n] : anzahl) best = std::max(best, Kontrast(farbe, grund));
    return best;
}

// The caption of a check box, without its box.
QRect Beschriftung(QCheckBox* k) {
    // initFrom takes over state, rectangle and font but not the caption, so the text is set by
    // hand. The box is left out because its frame or tick could supply the contrast that the
    // caption lacks.
    QStyleOptionButton o;
    o.initFrom(k);
    o.text = k->text();
    return k->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, k);
}

// With SCREENSHOTS naming a folder, the window is kept there as a picture.
void Bild(QWidget* fenster, const QString& name) {
    const QString ordner = qEnvironmentVariable("SCREENSHOTS");
    if (!ordner.isEmpty()) fenster->grab().save(ordner + QLatin1Char('/') + name + ".png");
}

// Light text on dark ground: 220 grey on this window colour has a contrast of about 10, but on a
// light grey of 192 only about 1.3. That is what happens when a window sets its background and
// leaves the text colour to the palette. setColor without a group covers active, inactive and
// disabled alike.
QPalette Dunkel() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    return p;
}

}  // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test and each of its data rows.
// Palette and font belong to the whole application, so cleanup puts them back before the next test
// builds its windows.
class LesbarkeitTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testing_support::FensterUmgebung> umgebung_;

  private slots:
    void initTestCase() { app::SchriftenEinrichten(); }
    void init() { umgebung_ = std::make_unique<testing_support::FensterUmgebung>(); }
    void cleanup() {
        QApplication::setPalette(QPalette());
        QApplication::setFont(QFont());
        umgebung_.reset();
    }

    void darkPaletteKeepsTheGreyWindowsReadable_data() {
        QTest::addColumn<QString>("stil");
        QTest::addRow("fusion") << QStringLiteral("Fusion");
        QTest::addRow("windows") << QStringLiteral("Windows");
    }
    void darkPaletteKeepsTheGreyWindowsReadable() {
        QFETCH(QString, stil);
        // setStyle does not take ownership. Declared before the windows, the style is destroyed
        // after them and none is left with a dangling pointer. An unknown style name gives null
        // and ends the test here.
        std::unique_ptr<QStyle> style(QStyleFactory::create(stil));
        QVERIFY(style);
        QApplication::setPalette(Dunkel());

        // The windows get a parent on the stack; being declared later, they are gone before it, so
        // it never deletes them itself.
        QWidget eltern;
        QLineEdit eingabe(&eltern);
        app::Setup setup(&eltern, &eingabe);
        setup.setStyle(style.get());
        // A style set on a widget does not reach its children, so each check box needs it too.
        for (QCheckBox* k : setup.findChildren<QCheckBox*>()) k->setStyle(style.get());
        setup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&setup));
        for (QCheckBox* k :
             {setup.StrgLaenge, setup.StrgGrossKlein, setup.StrgSatzzeichen, setup.StrgLeerzeichen})
            QVERIFY2(TextKontrast(&setup, k, Beschriftung(k)) >= 4.5, qPrintable(k->text()));
        Bild(&setup, "dunkel_einstellungen_" + stil.toLower());

        for (auto art :
             {app::MeldungsFenster::Art::InfoRichtig, app::MeldungsFenster::Art::InfoFalsch}) {
            app::MeldungsFenster f(art, &eltern);
            f.setStyle(style.get());
            // The two texts share their first word and differ in the second, so there is a
            // difference to show.
            f.UnterschiedZeigen(app::UnterschiedBilden("Das Haus", "Das Boot", {}));
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QVERIFY2(TextKontrast(&f, f.BezEingabe) >= 4.5, qPrintable(f.BezEingabe->text()));
            Bild(&f, f.objectName().toLower() + "_dunkel_" + stil.toLower());
        }
    }

    // A memorise text taller than the screen scrolls up and down only: its lines wrap to
    // the view, so no line end is cut off behind a sideways scroll bar.
    void longMemoriseTextWrapsToTheView() {
        QWidget eltern;
        app::MeldungsFenster f(app::MeldungsFenster::Art::InfoText, &eltern);
        QString text;
        while (text.size() < 6000) text += QStringLiteral("Der fruehe Vogel faengt den Wurm. ");
        // 177 sentences of 34 characters without a line break, so every new line on the screen
        // comes from wrapping.
        f.BezEingabe->setText(text);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* rolle = f.findChild<QScrollArea*>();
        QVERIFY(rolle && rolle->isVisible());
        // A maximum above 0 means the content is taller than the view; without this the checks
        // below would prove nothing.
        QVERIFY(rolle->verticalScrollBar()->maximum() > 0);
        QVERIFY(!rolle->horizontalScrollBar()->isVisible());
        QVERIFY(f.BezEingabe->width() <= rolle->viewport()->width());
        // The label is as tall as its wrapped text needs at this width, so the last lines are not
        // cut off.
        QVERIFY(f.BezEingabe->height() >= f.BezEingabe->heightForWidth(f.BezEingabe->width()));
    }

    // A larger desktop font: the captions of the picture buttons still fit.
    void captionsFitWithALargerSystemFont() {
        QFont gross = QApplication::font();
        gross.setPointSizeF(15);
        // Set before the main window is built, so that it is built under the large font.
        QApplication::setFont(gross);
        app::Main main{std::string()};
        main.show();
        QApplication::processEvents();
        for (const char* name : {"Nochmal", "Abbruch"}) {
            auto* knopf = main.findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY(knopf);
            // sizeHint is the room the button asks for with its present font and caption; a button
            // narrower than that cuts the caption off.
            QVERIFY2(knopf->sizeHint().width() <= knopf->width(), name);
        }
        Bild(&main, "training_grosse_schrift");
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(LesbarkeitTest)
#include "lesbarkeit_qtest.moc"
