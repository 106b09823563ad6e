/*
 * Checks that loading Qt's translation for a German locale makes the standard dialog buttons
 * German, and that an English locale leaves them alone. Both tests work on the one application
 * object and Qt Test runs them in the order they are declared. The English one has to stay first,
 * since a translator installed by the German one could still be in place.
 */
#include "common/qt/uebersetzung.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

// The standard buttons read "Abbrechen", "Wiederholen", "Ignorieren", "Ja", "Nein" once the
// German translation is in; other languages keep Qt's English texts.
class UebersetzungTest : public QObject {
    Q_OBJECT
  private slots:
    void englishSystemKeepsQtTexts() {
        // False means that nothing was loaded, which is the normal result for English.
        QVERIFY(!common::QtUebersetzungLaden(*qApp, QLocale(QLocale::English)));
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    }
    void germanSystemGetsGermanButtons() {
        QVERIFY(common::QtUebersetzungLaden(*qApp, QLocale(QLocale::German, QLocale::Germany)));
        QDialogButtonBox box(QDialogButtonBox::Abort | QDialogButtonBox::Retry |
                             QDialogButtonBox::Ignore | QDialogButtonBox::Yes |
                             QDialogButtonBox::No | QDialogButtonBox::Cancel);
        auto text = [&](QDialogButtonBox::StandardButton b) {
            // Button texts may carry an ampersand marking the shortcut letter; it is dropped so
            // that only the word is compared.
            return box.button(b)->text().remove(QLatin1Char('&'));
        };
        QCOMPARE(text(QDialogButtonBox::Cancel), QStringLiteral("Abbrechen"));
        QCOMPARE(text(QDialogButtonBox::Retry), QStringLiteral("Wiederholen"));
        QCOMPARE(text(QDialogButtonBox::Ignore), QStringLiteral("Ignorieren"));
        QCOMPARE(text(QDialogButtonBox::Yes), QStringLiteral("Ja"));
        QCOMPARE(text(QDialogButtonBox::No), QStringLiteral("Nein"));
    }
};

QTEST_MAIN(UebersetzungTest)
#include "uebersetzung_qtest.moc"
