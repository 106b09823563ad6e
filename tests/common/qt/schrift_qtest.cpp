/*
 * Checks a widget's font and colours as one string of seven fields, each closed by a semicolon:
 * name, size, bold, italic, underline, text colour and background colour. SetzeSchrift applies
 * such a string and SchriftText reads one back, so the tests mostly set with the first and compare
 * with the second. A flag is -1 for on and 0 for off; a colour is a decimal number with red in the
 * lowest byte, then green, then blue. The text field tests start from Feld(), so its values in an
 * expected string mark fields that were left alone.
 */
#include "common/qt/schrift.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <utility>

namespace {

// Reads the widget's own palette, so it tells which colour was set, not what is painted on the
// screen.
QColor Farbe(const QWidget& w, QPalette::ColorRole rolle) {
    return w.palette().color(rolle);
}

// A text field in a known state: Liberation Sans 10.5 points, black on white.
std::unique_ptr<QLineEdit> Feld() {
    auto feld = std::make_unique<QLineEdit>();
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(10.5);
    feld->setFont(f);
    QPalette p = feld->palette();
    p.setColor(QPalette::Text, Qt::black);
    // White reads back as 255 + 255*256 + 255*65536 = 16777215 and black as 0.
    p.setColor(QPalette::Base, Qt::white);
    feld->setPalette(p);
    return feld;
}

}  // namespace

class SchriftTest : public QObject {
    Q_OBJECT

  private slots:
    void writesTheSevenFields() {
        auto feld = Feld();
        QFont f = feld->font();
        f.setBold(true);
        f.setUnderline(true);
        feld->setFont(f);
        QPalette p = feld->palette();
        // 1 + 2*256 + 3*65536 = 197121. Three different parts expose swapped channels: with red
        // and blue exchanged the number would be 66051.
        p.setColor(QPalette::Text, QColor(1, 2, 3));
        feld->setPalette(p);
        QCOMPARE(QByteArray::fromStdString(common::SchriftText(feld.get())),
                 QByteArray("Liberation Sans;10.5;-1;0;-1;197121;16777215;"));
    }

    void appliesAllFieldsAndKeepsTheStoredName() {
        auto feld = Feld();
        QCOMPARE(common::SetzeSchrift(feld.get(), "Arial;12;-1;-1;0;255;65280;", "Alles"), 0);
        const QFont f = feld->font();
        // The QFont carries the family that draws the text, while SchriftText below must still
        // answer Arial, so the requested name has to be kept apart from the font.
        QCOMPARE(f.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(f.pointSizeF(), 12.0);
        QVERIFY(f.bold());
        QVERIFY(f.italic());
        QVERIFY(!f.underline());
        QCOMPARE(Farbe(*feld, QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(Farbe(*feld, QPalette::Base), QColor(0, 255, 0));
        QCOMPARE(QByteArray::fromStdString(common::SchriftText(feld.get())),
                 QByteArray("Arial;12;-1;-1;0;255;65280;"));
    }

    // A form's font is drawn by the family standing in for it, yet described by its own name;
    // a family that needs no stand-in is described as it is.
    void formFontIsShownByItsStandInAndDescribedByItsName() {
        for (const auto& [name, gezeigt] :
             {std::pair{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
              std::pair{QStringLiteral("Liberation Mono"), QStringLiteral("Liberation Mono")}}) {
            auto feld = Feld();
            // Only name and size are passed, so the flags and colours expected below are those of
            // Feld().
            common::FormSchriftSetzen(feld.get(), name, 12);
            QCOMPARE(feld->font().family(), gezeigt);
            // QFontInfo reports the font the system really matched. The check before it would also
            // pass for a family that is not installed.
            QCOMPARE(QFontInfo(feld->font()).family(), gezeigt);
            QCOMPARE(QByteArray::fromStdString(common::SchriftText(feld.get())),
                     name.toUtf8() + ";12;0;0;0;0;16777215;");
        }
    }

    void roundTripOfAFractionalSize() {
        auto feld = Feld();
        const std::string beschreibung = "MS Sans Serif;8.25;0;0;0;0;16777215;";
        common::SetzeSchrift(feld.get(), beschreibung, "");
        QCOMPARE(QByteArray::fromStdString(common::SchriftText(feld.get())),
                 QByteArray::fromStdString(beschreibung));
    }

    void selectsFieldsByWhat_data() {
        QTest::addColumn<QByteArray>("beschreibung");
        QTest::addColumn<QByteArray>("was");
        QTest::addColumn<QByteArray>("erwartet");
        // Differs from Feld() in name, size, bold and both colours, so each row shows which groups
        // of fields its choice let through.
        const QByteArray alle = "Liberation Serif;14;-1;0;0;255;65280;";
        QTest::addRow("empty_description_changes_nothing")
            << QByteArray() << QByteArray("Alles")
            << QByteArray("Liberation Sans;10.5;0;0;0;0;16777215;");
        QTest::addRow("name_alone") << QByteArray("Liberation Serif") << QByteArray("Alles")
                                    << QByteArray("Liberation Serif;10.5;0;0;0;0;16777215;");
        // Blanks around a field are dropped before it is read, and fields missing at the end stay
        // as they were. The choice in capitals works like "Alles".
        QTest::addRow("blanks_around_fields")
            << QByteArray("  Liberation Mono ; 9 ;  -1 ;") << QByteArray("ALLES")
            << QByteArray("Liberation Mono;9;-1;0;0;0;16777215;");
        QTest::addRow("print_font_without_colours")
            << alle << QByteArray("print") << QByteArray("Liberation Serif;14;-1;0;0;0;16777215;");
        // Naming the colours beside "print" brings back the text colour 255, but the background
        // stays white although the description asks for 65280.
        QTest::addRow("print_with_colours_keeps_background")
            << alle << QByteArray("Alle Farben print")
            << QByteArray("Liberation Serif;14;-1;0;0;255;16777215;");
        QTest::addRow("colours_only")
            << alle << QByteArray("Farbe") << QByteArray("Liberation Sans;10.5;0;0;0;255;65280;");
        QTest::addRow("font_only") << alle << QByteArray("Schrift")
                                   << QByteArray("Liberation Serif;14;-1;0;0;0;16777215;");
        QTest::addRow("unknown_word_changes_nothing")
            << alle << QByteArray("nichts") << QByteArray("Liberation Sans;10.5;0;0;0;0;16777215;");
        QTest::addRow("missing_font_skipped_size_applied")
            << QByteArray("Gibtsnicht Grotesk;16;") << QByteArray("Alles")
            << QByteArray("Liberation Sans;16;0;0;0;0;16777215;");
        // A bad field does not stop those behind it: "gross", "ja", "rot" and -5 leave size, bold
        // and both colours alone, while italic and underline are set. The 1 for underline reads
        // back as -1.
        QTest::addRow("bad_fields_skipped")
            << QByteArray(";gross;ja;-1;1;rot;-5;") << QByteArray("Alles")
            << QByteArray("Liberation Sans;10.5;0;-1;-1;0;16777215;");
        // The field already has 10.5 points, so the row fails only if the comma is misread: a
        // number cut at the comma would give 10.
        QTest::addRow("regional_comma_in_size")
            << QByteArray(";10,5;") << QByteArray("")
            << QByteArray("Liberation Sans;10.5;0;0;0;0;16777215;");
        QTest::addRow("zero_size_skipped") << QByteArray(";0;") << QByteArray("")
                                           << QByteArray("Liberation Sans;10.5;0;0;0;0;16777215;");
    }
    void selectsFieldsByWhat() {
        QFETCH(QByteArray, beschreibung);
        QFETCH(QByteArray, was);
        QFETCH(QByteArray, erwartet);
        auto feld = Feld();
        // The result is 0 for every row, also where fields or the whole description are skipped.
        QCOMPARE(common::SetzeSchrift(feld.get(), beschreibung.toStdString(), was.toStdString()),
                 0);
        QCOMPARE(QByteArray::fromStdString(common::SchriftText(feld.get())), erwartet);
    }

    void labelGetsItsWindowColoursAndFillsItsBackground() {
        QLabel label(QStringLiteral("Beispiel"));
        common::SetzeSchrift(&label, "Arial;10;0;0;0;255;16776960;", "Alles");
        QCOMPARE(Farbe(label, QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(Farbe(label, QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(Farbe(label, QPalette::Window), QColor(0, 255, 255));
        // A label leaves its background unpainted unless this flag is on; without it the Window
        // colour would be set but not seen.
        QVERIFY(label.autoFillBackground());
        QCOMPARE(QByteArray::fromStdString(common::SchriftText(&label)),
                 QByteArray("Arial;10;0;0;0;255;16776960;"));
    }

    void systemColourNumberTakesThePaletteColour() {
        auto feld = Feld();
        // The window background of the system: high bit set, index 5.
        common::SetzeSchrift(feld.get(), ";;;;;0;-2147483643;", "Alles");
        // A default QPalette holds the application's colours, so the number is compared with the
        // live setting. The minus sign alone does not make a system colour: -5 in the table above
        // is skipped.
        QCOMPARE(Farbe(*feld, QPalette::Base), QPalette().color(QPalette::Base));
    }
};

QTEST_MAIN(SchriftTest)
#include "schrift_qtest.moc"
