/*
 * Opens the real help window and checks its contents, its links, its reuse and its closing. The
 * window belongs to the help module and outlasts a call, so the tests look it up among the
 * top-level widgets and close it after each test.
 */
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "common/qt/hilfe.h"

namespace {

// Matches visible windows only, so a null result also means that the help has been closed.
QTextBrowser* Hilfefenster() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Hilfe") && w->isVisible())
            return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}

// Clicks the link with this text in the help window, as the user would.
void LinkAnklicken(QTextBrowser* hilfe, const QString& text) {
    // Finds the first occurrence, which is the link in the contents when the heading further down
    // has the same words. A failed check leaves only this helper; the calling test runs on,
    // already marked as failed.
    const QTextCursor fund = hilfe->document()->find(text);
    QVERIFY2(!fund.isNull(), qPrintable(text));
    QTextCursor mitte(hilfe->document());
    // Aims at the middle of the text, since a click on its edge could miss the link. cursorRect
    // uses viewport coordinates, so the click goes to the viewport.
    mitte.setPosition((fund.selectionStart() + fund.selectionEnd()) / 2);
    const QPoint punkt = hilfe->cursorRect(mitte).center();
    QTest::mouseClick(hilfe->viewport(), Qt::LeftButton, {}, punkt);
}

}  // namespace

class HilfeTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { common::HilfeBeenden(); }

    void opensTheGermanDocumentAtItsContents() {
        QWidget besitzer;
        besitzer.show();
        common::HilfeInhalt(&besitzer);
        QTextBrowser* hilfe = Hilfefenster();
        QVERIFY(hilfe);
        // Holds although an owner is passed: the help is a window of its own, not embedded in it.
        QVERIFY(hilfe->isWindow());
        QCOMPARE(hilfe->windowTitle(), QStringLiteral("Memorato \u2013 Hilfe"));
        QCOMPARE(hilfe->source().fileName(), QStringLiteral("memorato.html"));
        QCOMPARE(hilfe->verticalScrollBar()->value(), 0);
        const QString text = hilfe->toPlainText();
        for (const char* thema :
             {"So wird trainiert", "Groß/Kleinschrift beachten", "Satzzeichen beachten",
              "Leerzeichen beachten", "Die Pflichtserie", "Texteditor", "Schriften und Farben",
              "Daten.Txt", "Fehler.Txt", "Ranova16.ini"})
            QVERIFY2(text.contains(QString::fromUtf8(thema)), thema);
    }

    void contentsLinksLeadToTheirSection() {
        common::HilfeInhalt(nullptr);
        QTextBrowser* hilfe = Hilfefenster();
        QVERIFY(hilfe);
        // Small enough that the document has to scroll; otherwise the scroll bar would stay at 0.
        hilfe->resize(500, 300);
        QVERIFY(QTest::qWaitForWindowExposed(hilfe));
        LinkAnklicken(hilfe, QString::fromUtf8("Die Dateien des Programms"));
        QTRY_VERIFY(hilfe->verticalScrollBar()->value() > 0);
        // The section heading is now at the top of the view.
        const QTextCursor oben = hilfe->cursorForPosition(QPoint(5, 5));
        QVERIFY2(oben.block().text().contains(QStringLiteral("Die Dateien des Programms")),
                 qPrintable(oben.block().text()));
    }

    void opensAgainAtTheContentsInTheSameWindow() {
        common::HilfeInhalt(nullptr);
        QTextBrowser* erstes = Hilfefenster();
        QVERIFY(erstes);
        erstes->resize(500, 300);
        // Moved to the end first, so the 0 below proves that opening again returns to the
        // contents.
        erstes->verticalScrollBar()->setValue(erstes->verticalScrollBar()->maximum());
        common::HilfeInhalt(nullptr);
        QCOMPARE(Hilfefenster(), erstes);
        QCOMPARE(erstes->verticalScrollBar()->value(), 0);
    }

    void quitClosesTheWindowAndMayBeRepeated() {
        common::HilfeInhalt(nullptr);
        QVERIFY(Hilfefenster());
        common::HilfeBeenden();
        QVERIFY(!Hilfefenster());
        // No window is left here, so this call must do nothing, and opening must still work
        // afterwards.
        common::HilfeBeenden();
        common::HilfeInhalt(nullptr);
        QVERIFY(Hilfefenster());
    }
};

QTEST_MAIN(HilfeTest)
#include "hilfe_qtest.moc"
