/*
 * Checks the conversions between UTF-8 byte strings and QString in both directions. ZuQt also
 * turns CR LF and a lone CR into one newline, so a round trip gives back the same bytes only for
 * text without carriage returns. Neither direction may replace a character or change its composed
 * or decomposed form.
 */
#include "common/qt/ui_text.h"

#include <QtTest>

#include "platform/utf8.h"

class UiTextTest : public QObject {
    Q_OBJECT

  private slots:
    void zuQt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::addRow("umlauts") << QByteArray(
                                        "Grüß"
                                        "e ÄÖÜ")
                                 << QStringLiteral("Grüße ÄÖÜ");
        QTest::addRow("euro_and_quotes") << QByteArray(
                                                "€ „"
                                                "a“")
                                         << QStringLiteral("€ „a“");
        QTest::addRow("crlf_becomes_newline") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
        // The second CR is the last character, so looking for a following LF must stop at the end
        // of the text.
        QTest::addRow("lone_cr_becomes_newline")
            << QByteArray("a\rb\r") << QStringLiteral("a\nb\n");
        QTest::addRow("empty_line_kept") << QByteArray("a\r\n\r\nb") << QStringLiteral("a\n\nb");
    }
    void zuQt() {
        QFETCH(QByteArray, text);
        QFETCH(QString, erwartet);
        QCOMPARE(common::ZuQt(std::string_view(text.constData(), text.size())), erwartet);
    }

    void vonQt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::addRow("umlauts") << QStringLiteral("Tschüß") << QByteArray("Tschüß");
        QTest::addRow("euro") << QStringLiteral("5 €") << QByteArray("5 €");
        QTest::addRow("outside_1252_kept") << QStringLiteral("a中b") << QByteArray("a中b");
        // In a QString the emoji is a surrogate pair; it must come out as one four-byte sequence,
        // not as two encoded halves.
        QTest::addRow("emoji_kept") << QStringLiteral("x😀y") << QByteArray("x😀y");
        // Stays two code points, the bytes 65 CC 81, and is not joined into a single é.
        QTest::addRow("decomposed_kept") << QString::fromUtf8("e\u0301") << QByteArray("e\xCC\x81");
    }
    void vonQt() {
        QFETCH(QString, text);
        QFETCH(QByteArray, erwartet);
        const std::string ergebnis = common::VonQt(text);
        QCOMPARE(QByteArray(ergebnis.data(), static_cast<qsizetype>(ergebnis.size())), erwartet);
    }

    void everyCharacterSurvivesTheRoundTrip() {
        std::string alle;
        // Covers UTF-8 lengths from one byte ('a') to four (the emoji), a combining accent and a
        // control character.
        for (char32_t c : {U'a', U'\u00E4', U'\u0142', U'\u2192', U'\u20AC', U'\U0001F600',
                           U'\u0301', U'\u0081'})
            platform::utf8::append(alle, c);
        QCOMPARE(common::VonQt(common::ZuQt(alle)), alle);
    }
};

QTEST_GUILESS_MAIN(UiTextTest)
#include "ui_text_qtest.moc"
