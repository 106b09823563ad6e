// The help window opens centred over the window that asked for it, not at a screen corner.
#include <QAction>
#include <QApplication>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

#include "app/hauptfenster.h"
#include "common/qt/hilfe.h"
#include "env/nurlesen.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;

class HilfeLageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { app::SchriftenEinrichten(); }

    void helpOpensCentredOverTheTrainingWindow() {
        TempHome home;
        ScriptedScreen screen;
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
        app::Main main{std::string()};
        // Minimised, so that no question starts: without a question file the run would end
        // and take its window away before the help is asked for.
        main.showMinimized();
        main.move(260, 140);
        QApplication::processEvents();
        QAction* anleitung = main.findChild<QAction*>(QStringLiteral("PulAnleitung"));
        QVERIFY(anleitung);
        anleitung->trigger();
        QWidget* hilfe = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("Hilfe") && w->isVisible()) hilfe = w;
        QVERIFY(hilfe);
        const QPoint abstand = hilfe->frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(abstand.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("help at %1,%2, training window at %3,%4")
                                .arg(hilfe->x())
                                .arg(hilfe->y())
                                .arg(main.x())
                                .arg(main.y())));
        common::HilfeBeenden();
        settings::IniZuruecksetzen();
    }

    // The help explains each mark of the wrong-answer window and what a screen reader says,
    // and tells what the editor's status line really shows.
    void helpDocumentExplainsTheMarksAndTheStatusLine() {
        common::HilfeInhalt(nullptr);
        QTextBrowser* hilfe = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("Hilfe")) hilfe = qobject_cast<QTextBrowser*>(w);
        QVERIFY(hilfe);
        const QString text = hilfe->toPlainText();
        for (const char* stelle :
             {"durchgestrichen", "unterstrichen", "Wellenlinie", "\u2038", "\u2423",
              "Bildschirmleser", "kleines d statt gro\u00DFes D", "Komma fehlt", "Tabulatortaste",
              "Stelle der Schreibmarke im ganzen Text"})
            QVERIFY2(text.contains(QString::fromUtf8(stelle)), stelle);
        QVERIFY(!text.contains(QStringLiteral("Zeile und Spalte")));
        common::HilfeBeenden();
    }
};

QTEST_MAIN(HilfeLageTest)
#include "hilfe_lage_qtest.moc"
