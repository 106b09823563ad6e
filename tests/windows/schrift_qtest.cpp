// The fonts and colours window driven by real clicks: size steps, colour boxes and scroll
// bars, the fixed-pitch filter, cancel and the close box.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstring>
#include <stdexcept>

#include "common/qt/schrift.h"
#include "platform/locale.h"
#include "platform/runtime_error.h"
#include "scripted_screen.h"
#include "temp_home.h"
#include "ton_vor_box.h"
#include "windows/schrift.h"

using testing_support::ScriptedScreen;
using windows::Schrift;
using windows::Schriftquelle;

namespace {

// Part of several control names, such as the three size buttons; the umlaut is in the object names
// themselves, so a lookup without it finds nothing.
const QString kGroesse = QStringLiteral("Gr\u00f6\u00dfe");

// A raster font in the Windows 3.0 format: printable ASCII, every glyph 8 pixels wide, one
// file per pixel height, so that a family offers exactly the sizes added.
QByteArray RasterSchrift(int pixel, int punkte, const char* familie) {
    const int erstes = 32, letztes = 126, anzahl = letztes - erstes + 1, breite = 8;
    // All offsets follow from these sizes. For 16 pixels the glyph table has 96 entries of 4
    // bytes, the images start at 118 + 384 = 502, and the name starts at 502 + 16 * 96 = 2038.
    const int kopf = 118, tabelle = (anzahl + 1) * 4, bilder = kopf + tabelle;
    const int name = bilder + pixel * (anzahl + 1);
    const int gesamt = name + static_cast<int>(std::strlen(familie)) + 1;
    QByteArray daten;
    QDataStream s(&daten, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while this font format wants the low
    // byte first.
    s.setByteOrder(QDataStream::LittleEndian);
    // The initialiser fills the rest of the 60 bytes with zeros, so the whole array can be written
    // out.
    char rechte[60] = "test";
    s << quint16(0x200) << quint32(gesamt);
    s.writeRawData(rechte, sizeof rechte);
    // The widths of these fields, with the 66 bytes already written, add up to the 118 of kopf. A
    // field added or given another type shifts everything behind it, and the stored offsets would
    // no longer point at the table's end and the images.
    s << quint16(0) << quint16(punkte) << quint16(96) << quint16(96) << quint16(pixel - 2)
      << quint16(0) << quint16(0) << quint8(0) << quint8(0) << quint8(0) << quint16(400)
      << quint8(0) << quint16(0) << quint16(pixel) << quint8(0x31) << quint16(breite)
      << quint16(breite) << quint8(erstes) << quint8(letztes) << quint8(0) << quint8(0)
      << quint16(2) << quint32(0) << quint32(name) << quint32(0) << quint32(bilder) << quint8(0);
    // Runs to anzahl inclusive: 95 characters and one closing entry. The offsets are 16 bits wide,
    // which is enough here, as the last one for 24 pixels is 502 + 95 * 24 = 2782.
    for (int i = 0; i <= anzahl; ++i) s << quint16(breite) << quint16(bilder + i * pixel);
    // One byte is one row of a glyph. 0x7E sets the six middle pixels, so every character is a
    // solid block with an empty column on either side.
    const QByteArray muster(pixel * (anzahl + 1), char(0x7E));
    s.writeRawData(muster.constData(), static_cast<int>(muster.size()));
    // The ending zero is written too; gesamt counts it.
    s.writeRawData(familie, static_cast<int>(std::strlen(familie)) + 1);
    return daten;
}

// Width by letter: proportional fonts have a narrow "i"; "Kaputt" cannot be used at all.
int GemesseneBreite(const QFont& f, const QString& text) {
    // Throws as soon as this family is measured, which shows that one unusable font is passed over
    // and does not stop the filter.
    if (f.family() == QLatin1String("Kaputt")) throw std::runtime_error("unbrauchbar");
    // The same width for every text makes this the one fixed-pitch family; the others give 3 for
    // "i" and 9 for the rest.
    if (f.family() == QLatin1String("Liberation Mono")) return 7;
    return text == QLatin1String("i") ? 3 : 9;
}

// The raster font has no outlines, so Qt cannot compute its bearings and says so on every
// use; nothing else is held back.
QtMessageHandler weiter = nullptr;
void OhneLagerWarnung(QtMsgType typ, const QMessageLogContext& ort, const QString& text) {
    if (!text.contains(QLatin1String("minimum bearings"))) weiter(typ, ort, text);
}

}  // namespace

// There is no init or cleanup here: a test sets up its own scripted screen before it builds the
// window, so message boxes are recorded there and nothing carries over. What all tests share is
// the locale, the message filter and the raster font from initTestCase.
class SchriftTest : public QObject {
    Q_OBJECT

  private:
    // Looks a control up by its object name and ends the run with that name if there is none, so
    // callers use the pointer unchecked.
    template <class T>
    static T* Control(const QWidget& w, const QString& name) {
        T* c = w.findChild<T*>(name);
        if (!c) qFatal("control %s missing", qPrintable(name));
        return c;
    }
    // The fields are family, size, bold, italic, underlined, text colour and background colour. An
    // attribute is 0 or -1, and a colour is red + 256 * green + 65536 * blue.
    static QString Beschreibung(const QWidget* feld) {
        return QString::fromLatin1(common::SchriftText(feld));
    }
    // A check box toggles on a click on its box or caption, not on the blank beside them.
    static void Ankreuzen(QCheckBox* k) {
        QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(6, k->height() / 2));
    }
    // Asks for the size of the font that Qt really uses. The raster family exists in two sizes
    // only, so the size requested in QFont could differ from what is drawn.
    static double IstGroesse(const Schrift& s) { return QFontInfo(s.Wahl->font()).pointSizeF(); }

  private slots:
    void initTestCase() {
        QVERIFY(platform::setRegionalSettings("de_DE.UTF-8"));
        // Returns the handler that was active before, which OhneLagerWarnung calls for all other
        // messages.
        weiter = qInstallMessageHandler(OhneLagerWarnung);
        // At 96 dots per inch 16 pixels are 12 points and 24 pixels are 18 points. Both files
        // carry the same family name, so the family offers just these two sizes.
        for (auto [pixel, punkte] : {std::pair{16, 12}, std::pair{24, 18}})
            QVERIFY(QFontDatabase::addApplicationFontFromData(
                        RasterSchrift(pixel, punkte, "MemoRaster")) >= 0);
    }

    void captions() {
        ScriptedScreen screen;
        Schrift s(nullptr);
        QCOMPARE(s.windowTitle(), QStringLiteral("Schriften und Farben"));
        const std::vector<std::pair<QString, QString>> rahmen = {
            {"TTFSchriftart", "True-Type-Schriftart"},
            {"Schrift" + kGroesse.toLower(), QString::fromUtf8("Schriftgröße")},
            {"Schriftattribute", "Schriftattribute"},
            {"SchriftVordergrundfarbe", "Vordergrundfarbe"},
            {"SchriftHintergrundfarbe", "Hintergrundfarbe"},
            {"Schriftbeispiel", "Schriftbeispiel"}};
        for (const auto& [name, text] : rahmen)
            QCOMPARE(Control<QGroupBox>(s, name)->title(), text);
        const std::vector<std::pair<QString, QString>> knoepfe = {{"BefOk", "&Ok"},
                                                                  {"BefAbbruch", "&Abbrechen"},
                                                                  {"Bef" + kGroesse + "0", "-"},
                                                                  {"Bef" + kGroesse + "1", "+"},
                                                                  {"Bef" + kGroesse + "2", "12"}};
        for (const auto& [name, text] : knoepfe)
            QCOMPARE(Control<QPushButton>(s, name)->text(), text);
        const std::vector<std::pair<QString, QString>> kaesten = {
            {"KeinProportional", "keine &Proportional"},
            {"Fett", "fett"},
            {"kursiv", "kursiv"},
            {"unterstrichen", "unterstrichen"},
            {"Abbruch", "Abbruch"}};
        for (const auto& [name, text] : kaesten)
            QCOMPARE(Control<QCheckBox>(s, name)->text(), text);
        // The numbers of the second group run backwards: 6 is red, 5 green and 4 blue.
        const std::vector<std::pair<QString, QString>> bezeichnungen = {
            {"Bezeichnung1", "rot "},
            {"Bezeichnung2", QString::fromUtf8("grün ")},
            {"Bezeichnung3", "blau "},
            {"Bezeichnung6", "rot "},
            {"Bezeichnung5", QString::fromUtf8("grün ")},
            {"Bezeichnung4", "blau "}};
        for (const auto& [name, text] : bezeichnungen)
            QCOMPARE(Control<QLabel>(s, name)->text(), text);
        QCOMPARE(s.Wahl->text(), QStringLiteral("Schrift-Demo"));
        // The colour bars: one colour component each, in steps of 3 and of 10.
        for (int k = 0; k < 6; ++k) {
            // Bars 0 to 2 are red, green and blue of the text colour, bars 3 to 5 the same for the
            // background.
            const auto* lauf = Control<QScrollBar>(s, QStringLiteral("Lauf%1").arg(k));
            QCOMPARE(lauf->minimum(), 0);
            QCOMPARE(lauf->maximum(), 255);
            QCOMPARE(lauf->singleStep(), 3);
            QCOMPARE(lauf->pageStep(), 10);
        }
        s.show();
        // The palette boxes of both rows, and the light colours behind them.
        const auto farbe = [&](int k) {
            QTest::mouseClick(Control<QPushButton>(s, QStringLiteral("Farbe%1").arg(k)),
                              Qt::LeftButton);
            // Boxes below 20 set the text colour, those from 20 on the background, so the number
            // decides which palette role has to be read back.
            return k < 20 ? s.Wahl->palette().color(QPalette::Text)
                          : s.Wahl->palette().color(QPalette::Base);
        };
        QCOMPARE(farbe(1), QColor(0, 0, 128));
        QCOMPARE(farbe(7), QColor(192, 192, 192));
        QCOMPARE(farbe(14), QColor(255, 255, 0));
        QCOMPARE(farbe(19), QColor(255, 192, 255));
        QCOMPARE(farbe(28), QColor(128, 128, 128));
        QCOMPARE(farbe(36), QColor(255, 255, 224));
        QCOMPARE(farbe(38), QColor(192, 192, 255));
    }

    void groessenschritte_data() {
        QTest::addColumn<QString>("familie");
        QTest::addColumn<double>("anfang");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<double>("erwartet");
        QTest::addColumn<QString>("anzeige");
        // The raster rows can only move between 12 and 18 points, and at either end a further step
        // changes nothing.
        QTest::addRow("raster_plus_jumps_to_next_size")
            << "MemoRaster" << 12.0 << "1" << 18.0 << "18";
        QTest::addRow("raster_plus_at_largest_size") << "MemoRaster" << 18.0 << "1" << 18.0 << "18";
        QTest::addRow("raster_minus_jumps_back") << "MemoRaster" << 18.0 << "0" << 12.0 << "12";
        QTest::addRow("raster_minus_at_smallest_size")
            << "MemoRaster" << 12.0 << "0" << 12.0 << "12";
        QTest::addRow("scalable_minus_at_8_25")
            << "Liberation Sans" << 8.25 << "0" << 8.25 << "8,25";
        QTest::addRow("scalable_plus_beyond_50")
            << "Liberation Sans" << 50.25 << "1" << 50.25 << "50,25";
        // A scalable font moves by one pixel, which is 0.75 points at 96 dots per inch: 12 becomes
        // 12.75. The rows above show the ends of that range, where 8.25 goes no lower and 50.25 no
        // higher.
        QTest::addRow("scalable_plus_next_pixel")
            << "Liberation Sans" << 12.0 << "1" << 12.75 << "12,75";
        QTest::addRow("button_12") << "MemoRaster" << 18.0 << "2" << 12.0 << "12";
    }
    void groessenschritte() {
        QFETCH(QString, familie);
        QFETCH(double, anfang);
        QFETCH(QString, knopf);
        QFETCH(double, erwartet);
        QFETCH(QString, anzeige);
        ScriptedScreen screen;
        Schrift s(nullptr);
        QFont f(familie);
        f.setPointSizeF(anfang);
        s.Wahl->setFont(f);
        s.show();
        // Read after show(), so the later comparison covers the click alone and not a change made
        // by opening the window.
        const double vorher = s.Wahl->font().pointSizeF();

        QTest::mouseClick(Control<QPushButton>(s, "Bef" + kGroesse + knopf), Qt::LeftButton);

        QCOMPARE(IstGroesse(s), erwartet);
        // The label shows the size with a German decimal comma and without needless places: 12 and
        // 12,75.
        QCOMPARE(Control<QLabel>(s, "Bez" + kGroesse)->text(), anzeige);
        // At a bound the sample keeps exactly the size it had.
        if (erwartet == anfang && knopf != "2") QCOMPARE(s.Wahl->font().pointSizeF(), vorher);
        QCOMPARE(s.Wahl->font().family(), familie);
    }

    void lower_light_box_moves_lower_scroll_bars() {
        ScriptedScreen screen;
        Schrift s(nullptr);
        // The two colours are 128, which is the dark red (128, 0, 0), and 16777215, which is
        // white. All three background bars therefore start at 255.
        common::SetzeSchrift(s.Wahl, "Liberation Sans;12;0;0;0;128;16777215;", "Alles");
        s.show();
        QCOMPARE(Control<QScrollBar>(s, "Lauf3")->value(), 255);

        QTest::mouseClick(Control<QPushButton>(s, "Farbe37"), Qt::LeftButton);  // (192,255,192)

        QCOMPARE(s.Wahl->palette().color(QPalette::Base), QColor(192, 255, 192));
        QCOMPARE(Control<QScrollBar>(s, "Lauf3")->value(), 192);
        QCOMPARE(Control<QScrollBar>(s, "Lauf4")->value(), 255);
        QCOMPARE(Control<QScrollBar>(s, "Lauf5")->value(), 192);
        QCOMPARE(Control<QScrollBar>(s, "Lauf0")->value(), 128);  // text colour untouched
        QCOMPARE(s.Wahl->palette().color(QPalette::Text), QColor(128, 0, 0));

        // A step of the red bar of the text colour is 3.
        auto* rot = Control<QScrollBar>(s, "Lauf0");
        // Four pixels from the right end is the bar's arrow button, so the click is a single step:
        // 128 becomes 131.
        QTest::mouseClick(rot, Qt::LeftButton, {}, QPoint(rot->width() - 4, rot->height() / 2));
        QCOMPARE(s.Wahl->palette().color(QPalette::Text), QColor(131, 0, 0));
        // The background number is 192 + 256 * 255 + 65536 * 192 = 12648384; the text colour has
        // red alone and is simply 131.
        QCOMPARE(Beschreibung(s.Wahl), QString("Liberation Sans;12;0;0;0;131;12648384;"));
        // The arrow keys go the way the arrows point; a page is 10.
        QTest::keyClick(rot, Qt::Key_Right);
        QCOMPARE(rot->value(), 134);
        // Page down lowers the value, 134 - 10 = 124.
        QTest::keyClick(rot, Qt::Key_PageDown);
        QCOMPARE(rot->value(), 124);
        QCOMPARE(s.Wahl->palette().color(QPalette::Text), QColor(124, 0, 0));
    }

    void palette_boxes_and_attributes() {
        ScriptedScreen screen;
        Schrift s(nullptr);
        common::SetzeSchrift(s.Wahl, "Liberation Sans;12;0;0;0;0;16777215;", "Alles");
        s.show();
        QTest::mouseClick(Control<QPushButton>(s, "Farbe12"), Qt::LeftButton);  // red text
        Ankreuzen(Control<QCheckBox>(s, "Fett"));
        Ankreuzen(Control<QCheckBox>(s, "unterstrichen"));
        // Bold and underlined are -1 and italic between them stays 0; 255 is pure red, which also
        // puts the first bar at its end.
        QCOMPARE(Beschreibung(s.Wahl), QString("Liberation Sans;12;-1;0;-1;255;16777215;"));
        QCOMPARE(Control<QScrollBar>(s, "Lauf0")->value(), 255);
    }

    void fixed_pitch_filter_without_fixed_fonts() {
        ScriptedScreen screen;
        const QStringList alle = {"Liberation Sans", "Kaputt", "Liberation Serif"};
        // The source supplies both the family names and the measuring, so the result does not
        // depend on the fonts installed. The lambda refers to alle, which must therefore outlive
        // the window.
        Schrift s(nullptr, Schriftquelle{[&] { return alle; }, GemesseneBreite});
        common::SetzeSchrift(s.Wahl, "Liberation Serif;12;0;0;0;0;16777215;", "Alles");
        s.show();
        auto* liste = Control<QComboBox>(s, "Bezeichnung");
        auto* filter = Control<QCheckBox>(s, "KeinProportional");
        // Without the filter the unusable family is listed as well; it drops out only when widths
        // matter.
        QCOMPARE(liste->count(), 3);
        QCOMPARE(liste->currentText(), QStringLiteral("Liberation Serif"));

        // Two families have a narrow "i" and the third throws, so none is left: the list empties
        // and a box says so, but the sample has to keep its font.
        Ankreuzen(filter);

        QCOMPARE(liste->count(), 0);
        QCOMPARE(screen.boxes.size(), std::size_t(1));
        QCOMPARE(screen.boxes[0].text,
                 std::string("Keine »Nicht Proportionalschriften« gefunden."));
        QCOMPARE(screen.boxes[0].title, std::string("Schriftenauswahl"));
        QCOMPARE(screen.boxes[0].icon, platform::Icon::Exclamation);
        QCOMPARE(screen.pointer(), int(platform::PointerDefault));
        QCOMPARE(s.Wahl->font().family(), QStringLiteral("Liberation Serif"));

        Ankreuzen(filter);

        QCOMPARE(liste->count(), 3);
        // With the filter off again the entry that matches the sample is selected, not simply the
        // first in the list.
        QCOMPARE(liste->currentText(), QStringLiteral("Liberation Serif"));
        QCOMPARE(s.Wahl->font().family(), QStringLiteral("Liberation Serif"));
    }

    void fixed_pitch_filter_selects_first_fixed_font() {
        ScriptedScreen screen;
        const QStringList alle = {"Liberation Sans", "Liberation Mono", "Kaputt"};
        Schrift s(nullptr, Schriftquelle{[&] { return alle; }, GemesseneBreite});
        common::SetzeSchrift(s.Wahl, "Liberation Sans;12;0;0;0;0;16777215;", "Alles");
        s.show();
        auto* liste = Control<QComboBox>(s, "Bezeichnung");

        Ankreuzen(Control<QCheckBox>(s, "KeinProportional"));

        // The family used so far is not fixed-pitch and leaves the list, so the sample has to
        // change to the first one that remains.
        QCOMPARE(liste->count(), 1);
        QCOMPARE(liste->itemText(0), QStringLiteral("Liberation Mono"));
        QCOMPARE(s.Wahl->font().family(), QStringLiteral("Liberation Mono"));
        QVERIFY(screen.boxes.empty());
    }

    void without_fonts_the_window_is_not_shown() {
        ScriptedScreen screen;
        testing_support::TonVorBox ton(screen);
        Schrift s(nullptr, Schriftquelle{[] { return QStringList(); }, GemesseneBreite});
        // exec() has to come back by itself here; nothing in this test would close the window, and
        // a real modal loop would wait for ever.
        QCOMPARE(s.exec(), int(QDialog::Rejected));
        QVERIFY((ton.alerts ==
                 std::vector<std::pair<platform::Alert, std::size_t>>{{platform::Alert::Hand, 0}}));
        QVERIFY(!s.isVisible());
        // Callers look at this box and not at the result of exec(), so it must be ticked for them
        // to leave their own font alone.
        QVERIFY(s.Abbruch->isChecked());
        QCOMPARE(screen.boxes.size(), std::size_t(1));
        QCOMPARE(screen.boxes[0].text, std::string("Es sind keine Druckerschriften installiert!"));
        QCOMPARE(screen.boxes[0].title, std::string("Schriftauswahl"));
        QCOMPARE(screen.boxes[0].buttons, platform::Buttons::Ok);
    }

    void error_while_collecting_fonts_goes_to_the_report() {
        ScriptedScreen screen;
        testing_support::TempHome home;
        screen.answerNext(platform::IdIgnore);
        // The return type is written out because the body does nothing but throw, and the source
        // needs a function that yields a QStringList.
        Schrift s(nullptr, Schriftquelle{[]() -> QStringList { throw platform::RuntimeError(7); },
                                         GemesseneBreite});
        s.show();
        QCOMPARE(screen.boxes.size(), std::size_t(1));
        QVERIFY(screen.boxes[0].text.rfind("Fehler beim Zusammenstellen der Schriften.", 0) == 0);
        QCOMPARE(screen.boxes[0].buttons, platform::Buttons::AbortRetryIgnore);
        // Ignore goes on: the window opens with an empty list and the normal pointer.
        QVERIFY(s.isVisible());
        QCOMPARE(Control<QComboBox>(s, "Bezeichnung")->count(), 0);
        QCOMPARE(screen.pointer(), int(platform::PointerDefault));
    }

    void kept_on_the_screen() {
        ScriptedScreen screen;
        QMainWindow training;
        training.setGeometry(600, 650, 300, 200);  // reaching past the screen's corner
        training.show();
        // Centred over its parent, the window would stick out on the right and at the bottom. It
        // must be pushed back just far enough for both edges to meet those of the available area,
        // window frame included.
        Schrift s(&training);
        s.show();
        const QRect schirm = s.screen()->availableGeometry();
        QVERIFY(schirm.contains(s.frameGeometry()));
        QCOMPARE(s.frameGeometry().right(), schirm.right());
        QCOMPARE(s.frameGeometry().bottom(), schirm.bottom());
    }

    void empty_sample_shows_demo_and_passes_focus_on() {
        ScriptedScreen screen;
        Schrift s(nullptr);
        s.Wahl->clear();
        s.show();
        // In an inactive window hasFocus() is false in any case, and the check below would then
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QCOMPARE(s.Wahl->text(), QStringLiteral("Schrift-Demo"));
        s.Wahl->setFocus(Qt::TabFocusReason);
        QVERIFY(!s.Wahl->hasFocus());
        QVERIFY(s.focusWidget() != s.Wahl);
    }

    // The caller's protocol: the answer box's description into the sample, the modal
    // display, and back only when not cancelled.
    void cancel_ok_and_close_box_data() {
        QTest::addColumn<QString>("ende");
        QTest::addColumn<bool>("abgebrochen");
        // The column holds the name of the button to click; the empty text stands for close() and
        // "Esc" for the key.
        QTest::addRow("ok") << "BefOk" << false;
        QTest::addRow("cancel_button") << "BefAbbruch" << true;
        QTest::addRow("close_box") << "" << true;
        QTest::addRow("escape") << "Esc" << true;
    }
    void cancel_ok_and_close_box() {
        QFETCH(QString, ende);
        QFETCH(bool, abgebrochen);
        ScriptedScreen screen;
        QMainWindow training;
        training.setGeometry(100, 100, 600, 400);
        // Declared after its parent, so it is destroyed first and takes itself off the parent's
        // list; the other way round the parent would try to delete an object on the stack.
        QLineEdit eingabe(&training);
        common::SetzeSchrift(&eingabe, "Liberation Sans;12;0;0;0;0;14745599;", "Alles");
        const std::string vorher = common::SchriftText(&eingabe);
        training.show();

        Schrift s(&training);
        common::SetzeSchrift(s.Wahl, common::SchriftText(&eingabe), "Alles");
        // exec() does not return until the window closes, so the clicks are queued beforehand and
        // run once its event loop is turning.
        QTimer::singleShot(0, &s, [&] {
            // Italic is switched on in every row. Only then is there a change that the cancelling
            // rows must throw away and the Ok row must carry over.
            Ankreuzen(Control<QCheckBox>(s, "kursiv"));
            if (ende == "Esc")
                QTest::keyClick(&s, Qt::Key_Escape);
            else if (ende.isEmpty())
                s.close();
            else
                QTest::mouseClick(Control<QPushButton>(s, ende), Qt::LeftButton);
        });
        s.exec();
        if (!s.Abbruch->isChecked())
            common::SetzeSchrift(&eingabe, common::SchriftText(s.Wahl), "Alles");

        QVERIFY(!s.isVisible());
        QCOMPARE(s.Abbruch->isChecked(), abgebrochen);
        // After Ok the fourth field, italic, is -1; in the three cancelling rows the text is the
        // one taken before the window was opened.
        QCOMPARE(common::SchriftText(&eingabe),
                 abgebrochen ? vorher : std::string("Liberation Sans;12;0;-1;0;0;14745599;"));
        // Centred over the training window.
        QVERIFY(
            (s.frameGeometry().center() - training.frameGeometry().center()).manhattanLength() <=
            4);
    }

    // Reached by Tab, a colour box shows that it has the focus, on a dark and a light colour.
    void colour_box_shows_the_keyboard_focus_data() {
        QTest::addColumn<QString>("kasten");
        QTest::addRow("dark_red") << QStringLiteral("Farbe4");
        QTest::addRow("light_yellow") << QStringLiteral("Farbe36");
    }
    void colour_box_shows_the_keyboard_focus() {
        QFETCH(QString, kasten);
        ScriptedScreen screen;
        Schrift s(nullptr);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        auto* box = Control<QPushButton>(s, kasten);
        // Taken before any Tab is pressed, as the picture of the box without the focus.
        const QImage ohne = box->grab().toImage();
        // Each key goes to the control that has the focus, or to the window if none has it. The
        // limit of 120 makes an unreachable box fail in the comparison below instead of looping
        // for ever.
        for (int i = 0; i < 120 && QApplication::focusWidget() != box; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget*>(&s),
                            Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box);
        const QImage mit = box->grab().toImage();
        QVERIFY(mit != ohne);
        // The frame has black and white in it, so it shows on every colour; the colour stays.
        bool schwarz = false, weiss = false;
        for (int x = 0; x < mit.width(); ++x) {
            // Scans one row across the whole width; both colours must occur somewhere in it, in
            // whatever pattern.
            const QColor c = mit.pixelColor(x, 2);  // the frame's top line
            schwarz |= c == QColor(Qt::black);
            weiss |= c == QColor(Qt::white);
        }
        QVERIFY(schwarz && weiss);
        // The middle pixel is the same with and without the focus, so the mark stays at the edge
        // and does not tint the colour being offered.
        QCOMPARE(mit.pixelColor(mit.width() / 2, mit.height() / 2),
                 ohne.pixelColor(ohne.width() / 2, ohne.height() / 2));
    }

    // By keyboard alone: Tab reaches each of the six colour scroll bars, the arrow keys move
    // them and the sample takes the colour; the bars are named for a screen reader.
    void colour_scroll_bars_by_keyboard() {
        ScriptedScreen screen;
        Schrift s(nullptr);
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // A name joins the caption of the group with the colour, since "rot" alone would occur
        // twice.
        const QStringList namen = {"Vordergrundfarbe rot",  "Vordergrundfarbe grün",
                                   "Vordergrundfarbe blau", "Hintergrundfarbe rot",
                                   "Hintergrundfarbe grün", "Hintergrundfarbe blau"};
        for (int k = 0; k < 6; ++k) {
            auto* lauf = Control<QScrollBar>(s, QStringLiteral("Lauf%1").arg(k));
            // The search goes on from the bar reached last, not from the start of the window.
            for (int i = 0; i < 120 && QApplication::focusWidget() != lauf; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : static_cast<QWidget*>(&s),
                                Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), lauf);
            QCOMPARE(lauf->accessibleName(), namen[k]);
            // A known start makes the sums the same for all bars: 100 + 3 = 103, then 103 - 10 =
            // 93.
            lauf->setValue(100);
            QTest::keyClick(lauf, Qt::Key_Right);
            QCOMPARE(lauf->value(), 103);
            QTest::keyClick(lauf, Qt::Key_PageDown);
            QCOMPARE(lauf->value(), 93);
            const QColor c = s.Wahl->palette().color(k < 3 ? s.Wahl->foregroundRole()
                                                           : s.Wahl->backgroundRole());
            const std::array<int, 3> teile = {c.red(), c.green(), c.blue()};
            // The remainder picks the component that the bar controls: for bar 4 it is 1, the
            // green of the background.
            QCOMPARE(teile[k % 3], 93);
        }
    }

    // Going round the window with Tab (and a mouse drag over the sample) leaves no
    // selection in the sample: a highlight would hide the chosen colours.
    void sample_keeps_no_highlight() {
        ScriptedScreen screen;
        Schrift s(nullptr);
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        // A QLineEdit selects its whole text when Tab gives it the focus, so walking through the
        // controls would show a highlight if the sample kept that behaviour.
        for (int i = 0; i < 80; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget*>(&s),
                            Qt::Key_Tab);
        QVERIFY(!s.Wahl->hasSelectedText());
        QTest::mousePress(s.Wahl, Qt::LeftButton, {}, QPoint(4, s.Wahl->height() / 2));
        QTest::mouseMove(s.Wahl, QPoint(s.Wahl->width() - 4, s.Wahl->height() / 2));
        QTest::mouseRelease(s.Wahl, Qt::LeftButton, {},
                            QPoint(s.Wahl->width() - 4, s.Wahl->height() / 2));
        // A double-click normally selects the word under the pointer, a third way to a selection
        // besides Tab and dragging.
        QTest::mouseDClick(s.Wahl, Qt::LeftButton, {}, QPoint(20, s.Wahl->height() / 2));
        QVERIFY(!s.Wahl->hasSelectedText());
    }

    // Fontconfig lists a family once per foundry ("C059 [UKWN]", "C059 [urw]"): the list has
    // each family once, under its plain name, in the order it first came.
    void one_entry_per_family() {
        ScriptedScreen screen;
        // Seven names for four families. "Nimbus Sans" comes with and without a foundry in
        // brackets, so the plain form has to merge with the tagged ones too.
        const QStringList alle = {"C059 [UKWN]",        "DejaVu Sans", "C059 [urw]",
                                  "Nimbus Sans [UKWN]", "Nimbus Sans", "Nimbus Sans [urw]",
                                  "Liberation Mono"};
        Schrift s(nullptr, Schriftquelle{[&] { return alle; }, GemesseneBreite});
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        auto* liste = Control<QComboBox>(s, "Bezeichnung");
        QStringList eintraege;
        for (int i = 0; i < liste->count(); ++i) eintraege << liste->itemText(i);
        QCOMPARE(eintraege, QStringList({"C059", "DejaVu Sans", "Nimbus Sans", "Liberation Mono"}));
    }

    // The open list is as wide as its longest name, though the box is narrow.
    void font_list_popup_shows_whole_names() {
        ScriptedScreen screen;
        // The longest name is in the middle, so a width taken from the first or the last entry
        // would be too small.
        const QStringList alle = {"DejaVu Sans Mono", "DejaVu Sans Condensed Bold Oblique Lang",
                                  "C059"};
        Schrift s(nullptr, Schriftquelle{[&] { return alle; }, GemesseneBreite});
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        auto* liste = Control<QComboBox>(s, "Bezeichnung");
        liste->showPopup();
        QAbstractItemView* ansicht = liste->view();
        QTRY_VERIFY(ansicht->isVisible());
        // Measured with the list's own font and compared with its viewport, which leaves out the
        // frame and a scroll bar.
        const int noetig = ansicht->fontMetrics().horizontalAdvance(alle[1]);
        QVERIFY2(
            ansicht->viewport()->width() >= noetig,
            qPrintable(QStringLiteral("%1 < %2").arg(ansicht->viewport()->width()).arg(noetig)));
        liste->hidePopup();
    }

    // At a large size the sample is wider than its field: it is cut at the end, never at
    // the front.
    void large_sample_shows_its_beginning() {
        ScriptedScreen screen;
        Schrift s(nullptr);
        QFont gross(QStringLiteral("Liberation Sans"));
        gross.setPointSizeF(48);
        s.Wahl->setFont(gross);
        s.Wahl->setText(QStringLiteral("Schrift-Demo"));
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // Makes sure of the premise: if the text fitted into the field, nothing could be cut and
        // the next check would pass for the wrong reason.
        QVERIFY(QFontMetrics(gross).horizontalAdvance(s.Wahl->text()) > s.Wahl->width());
        // Asks which character lies 6 pixels from the left edge. Position 0 means the text starts
        // there; a field scrolled to its end would give a higher number.
        QCOMPARE(s.Wahl->cursorPositionAt(QPoint(6, s.Wahl->height() / 2)), 0);
        // And after a size step, which changes the font while the window is open.
        QTest::mouseClick(Control<QPushButton>(s, "Bef" + kGroesse + "1"), Qt::LeftButton);
        // Lets pending events run, so that work put off until after the font change is done before
        // the position is read again.
        QTest::qWait(20);
        QCOMPARE(s.Wahl->cursorPositionAt(QPoint(6, s.Wahl->height() / 2)), 0);
    }
};

QTEST_MAIN(SchriftTest)
#include "schrift_qtest.moc"
