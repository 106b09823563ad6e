#include "common/qt/ui_text.h"

#include <QtTest>

class UiTextTest : public QObject {
    Q_OBJECT

  private slots:
    void zuQt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::addRow("umlauts") << QByteArray(
                                        "Gr\xFC\xDF"
                                        "e \xC4\xD6\xDC")
                                 << QStringLiteral("Grüße ÄÖÜ");
        QTest::addRow("euro_and_quotes") << QByteArray(
                                                "\x80 \x84"
                                                "a\x93")
                                         << QStringLiteral("€ „a“");
        QTest::addRow("crlf_becomes_newline") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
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
        QTest::addRow("umlauts") << QStringLiteral("Tschüß") << QByteArray("Tsch\xFC\xDF");
        QTest::addRow("euro") << QStringLiteral("5 €") << QByteArray("5 \x80");
        QTest::addRow("outside_1252_becomes_question_mark")
            << QStringLiteral("a中b") << QByteArray("a?b");
        QTest::addRow("emoji_one_question_mark") << QStringLiteral("x😀y") << QByteArray("x?y");
    }
    void vonQt() {
        QFETCH(QString, text);
        QFETCH(QByteArray, erwartet);
        const std::string ergebnis = common::VonQt(text);
        QCOMPARE(QByteArray(ergebnis.data(), static_cast<qsizetype>(ergebnis.size())), erwartet);
    }

    void everyByteSurvivesTheRoundTrip() {
        std::string alle;
        for (int b = 1; b < 256; ++b)
            if (b != '\r') alle += static_cast<char>(b);
        QCOMPARE(common::VonQt(common::ZuQt(alle)), alle);
    }
};

QTEST_GUILESS_MAIN(UiTextTest)
#include "ui_text_qtest.moc"
