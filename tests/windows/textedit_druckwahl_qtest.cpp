// The editor's printer set-up against a private CUPS server: the queues and the PDF file are
// offered, and the chosen queue takes the session's print jobs.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "common/qt/ui_text.h"
#include "common/zahlen.h"
#include "editor_umgebung.h"
#include "env/nurlesen.h"
#include "platform/clock.h"
#include "private_cups.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/textedit.h"

using testing_support::TempHome;

// Operates the set-up dialog by keyboard and mouse, prints with Ctrl+P, and tells from the count
// of completed jobs per queue where the print went. Both cases share one server, so counts carry
// over and are compared only as differences from a value read beforehand. The editor is set up
// anew for each case, and each starts with the default queue selected. One case accepts the new
// choice and also reads the printed PDF back; the other abandons it.
class DruckwahlTest : public QObject, private testing_support::EditorBeiCups {
    Q_OBJECT

    QAction* Befehl(const char* name) { return editor->findChild<QAction*>(name); }
    // Set before the choice is made, so it is filled whether the dialog ends with OK or Escape.
    QString titel;  // the caption of the last set-up shown

    void Laden(const std::string& text) {
        TempHome::write(home->work() / "Daten.Txt", text);
        editor->Datei->setText("Daten.Txt");
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // Waits for the load to be counted, so that a print that follows has the text to work on.
        QTRY_COMPARE(editor->Geladen(), 1);
    }
    void DruckenPerTaste() {
        auto* textfeld = editor->findChild<QPlainTextEdit*>("Text");
        editor->activateWindow();
        // The text field gets keyboard focus only in an active window, so this wait comes before
        // setFocus and the key press.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        textfeld->setFocus();
        QTest::keyClick(textfeld, Qt::Key_P, Qt::ControlModifier);
    }

    // lpstat prints one line per completed job, so the newlines are the job count; a queue without
    // jobs gives 0.
    int Auftraege(const char* queue) {
        const std::string liste = cups->output({"lpstat", "-W", "completed", "-o", queue});
        return static_cast<int>(std::count(liste.begin(), liste.end(), '\n'));
    }

    // pdftotext writes to standard output and ends each page with a form feed. Splitting there
    // gives one entry per page, and the empty piece after the last feed is dropped. A run that
    // exceeds 30 seconds gives an empty list.
    QStringList Seiten(const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    }

    // Chooses the queue below the default one in the set-up, by key, and closes it with OK,
    // or with Escape when `abbrechen`.
    void EinrichtungBedienen(QStringList& angeboten, bool abbrechen = false) {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        titel = dialog->windowTitle();
        auto* drucker = dialog->findChild<QComboBox*>("printers");
        QVERIFY(drucker);
        for (int i = 0; i < drucker->count(); ++i) angeboten << drucker->itemText(i);
        // One Down key reaches the other queue only from this starting point, so both positions
        // are checked.
        QCOMPARE(drucker->currentText(), QString("Buero"));
        drucker->setFocus();
        QTest::keyClick(drucker, Qt::Key_Down);
        QCOMPARE(drucker->currentText(), QString("Datei"));
        if (abbrechen) {
            // Escape comes after the selection has moved, so there is a changed choice to discard.
            QTest::keyClick(drucker, Qt::Key_Escape);
            return;
        }
        QPushButton* ok = nullptr;
        // The button is found by its role, not its caption, which leaves the caption to be checked
        // separately below.
        for (auto* knoepfe : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* k : knoepfe->buttons())
                if (knoepfe->buttonRole(k) == QDialogButtonBox::AcceptRole)
                    ok = qobject_cast<QPushButton*>(k);
        QVERIFY(ok);
        QCOMPARE(ok->text(), QString("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
    }

  private slots:
    // One server for all cases: libcups keeps the server it first talked to for the process.
    void initTestCase() {
        cups = std::make_unique<testing_support::PrivateCups>();
        QVERIFY(cups->running());
        QVERIFY(cups->addQueue("Buero"));
        // This queue prints into a file, so a case can read the pages back.
        QVERIFY(cups->addQueue("Datei", "file://" + cups->jobFile("druck.pdf").string()));
        QVERIFY(cups->setServerDefault("Buero"));
    }
    void cleanupTestCase() { cups.reset(); }
    void init() { EditorAnlegen(); }
    void cleanup() { EditorAbbauen(); }

    void chosenQueueTakesTheSessionsPrintJobs() {
        std::string text;
        // A hundred lines are enough to run onto a second page, which the page checks below rely
        // on.
        for (int i = 1; i <= 100; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
        TempHome::write(home->work() / "Daten.Txt", text);
        editor->Datei->setText("Daten.Txt");
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTRY_COMPARE(editor->Geladen(), 1);

        QStringList angeboten;
        // Queued before the trigger because the dialog is modal: the timer fires in the dialog's
        // own event loop, and trigger() returns once the dialog is closed.
        QTimer::singleShot(0, this, [&] { EinrichtungBedienen(angeboten); });
        Befehl("PulDruckerEinrichten")->trigger();
        QVERIFY(angeboten.contains("Buero"));
        QVERIFY(angeboten.contains("Datei"));
        QVERIFY(angeboten.contains("Drucken in Datei (PDF)"));
        QCOMPARE(titel, QString("Druckereinrichtung"));

        const int datei = Auftraege("Datei"), buero = Auftraege("Buero");
        // Two jobs show that the choice lasts beyond the first print. Each is awaited before the
        // next: starting from 0, the count must reach 1, then 2.
        for (int auftrag = 1; auftrag <= 2; ++auftrag) {
            DruckenPerTaste();
            QTRY_COMPARE_WITH_TIMEOUT(Auftraege("Datei"), datei + auftrag, 20000);
        }
        QCOMPARE(Auftraege("Buero"), buero);

        const QStringList seiten = Seiten(QString::fromStdString(cups->jobFile("druck.pdf")));
        // Two pages after two jobs means that the file holds a single job's output, not both in a
        // row.
        QCOMPARE(seiten.size(), 2);
        const QString datum = common::ZuQt(common::KurzesDatum(platform::localNow()));
        QStringList zeilen;
        for (int i = 0; i < seiten.size(); ++i) {
            QStringList z = seiten[i].split(u'\n', Qt::SkipEmptyParts);
            // Taking the heading off each page leaves only text lines in z, so the pages join into
            // one list that must run from 1 to 100 without headings between.
            QCOMPARE(z.takeFirst().trimmed(),
                     "DATEN.TXT vom " + datum + " , Seite " + QString::number(i + 1));
            for (const QString& zeile : z) zeilen << zeile.trimmed();
        }
        QCOMPARE(zeilen.size(), 100);
        QCOMPARE(zeilen.first(), QString("Zeile 1"));
        QCOMPARE(zeilen.last(), QString("Zeile 100"));
    }

    // A set-up left with Escape keeps the printer chosen before: the next job goes there.
    void cancelledSetupKeepsThePreviousChoice() {
        Laden("Zeile\r\n");
        QStringList angeboten;
        QTimer::singleShot(0, this, [&] { EinrichtungBedienen(angeboten, true); });
        Befehl("PulDruckerEinrichten")->trigger();
        const int datei = Auftraege("Datei"), buero = Auftraege("Buero");
        DruckenPerTaste();
        // Waiting on the sum lets a job on either queue end the wait, so a wrong queue shows up in
        // the next check and not as a timeout. With 2 jobs on Datei and 0 on Buero beforehand, it
        // waits for 3, and Datei must still have 2.
        QTRY_COMPARE_WITH_TIMEOUT(Auftraege("Buero") + Auftraege("Datei"), buero + datei + 1,
                                  20000);
        QCOMPARE(Auftraege("Datei"), datei);
        QCOMPARE(titel, QString("Druckereinrichtung"));
    }
};

QTEST_MAIN(DruckwahlTest)
#include "textedit_druckwahl_qtest.moc"
