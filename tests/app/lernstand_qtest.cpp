// The window "Lernstand" and the practice of the texts answered wrongly, driven through the
// training window's menu with key and mouse events on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/hauptfenster.h"
#include "app/lernstand_fenster.h"
#include "app/lernstand_tabelle.h"
#include "app/modal.h"
#include "common/qt/ui_text.h"
#include "common/zahlen.h"
#include "env/nurlesen.h"
#include "hostile.h"
#include "modal_lauf.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/dateidialog.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;
using testing_support::Tippen;

namespace {

// Twenty lines: a heading, comments, and three texts to practise in lines 5, 9 and 14.
std::string Fragen() {
    // Builds the question file as raw bytes in Windows-1252: \xE4 is ä, \xFC ü, \xDF ß and \xF6 ö.
    // The heading plus the loop from 2 to 20 gives twenty lines with CRLF ends.
    std::string bytes = "Kopfzeile\r\n";
    for (int i = 2; i <= 20; ++i) {
        // The literals below are split after a hex escape because the next letters, f and e, are
        // hex digits too: written as one literal, "\xE4ft" would take the f into the escape.
        if (i == 5)
            bytes += "Der Hund bellt laut\r\n";
        else if (i == 9)
            bytes +=
                "Die Katze schl\xE4"
                "ft\r\n";
        else if (i == 14)
            bytes +=
                "Gr\xFC\xDF"
                "e aus K\xF6ln\r\n";
        else
            bytes += ". Kommentar " + std::to_string(i) + "\r\n";
    }
    return bytes;
}

// Three runs of older days: the cat three times, Cologne twice, a text since deleted once;
// a line typed by hand and a broken summary are junk.
const std::string kLog =
    "Falsch :die katze\r\nRichtig:Die Katze schl\xE4"
    "ft\r\n"
    "Falsch :gruesse\r\nRichtig:Gr\xFC\xDF"
    "e aus K\xF6ln\r\n"
    "Das waren die 10  Fragen vom 17.12.2026 09:00:00\r\n\r\n"
    "Notiz\r\n"
    "Falsch :katze\r\nRichtig:Die Katze schl\xE4"
    "ft\r\n"
    "Falsch :weg\r\nRichtig:Ein gel\xF6schter Satz\r\n"
    "Das waren die 4  Fragen vom 18.12.2026 18:30:00\r\n\r\n"
    "Das waren die x  Fragen vom 18.12.2026 18:31:00\r\n"
    "Falsch :katz\r\nRichtig:Die Katze schl\xE4"
    "ft\r\n"
    "Falsch :koeln\r\nRichtig:Gr\xFC\xDF"
    "e aus K\xF6ln\r\n"
    "Das waren die 6  Fragen vom 19.12.2026 08:15:00\r\n\r\n";

// The hidden message window stays the application's active window offscreen; shortcuts go
// to the window that is active.
void Aktivieren(QWidget* fenster) {
    // The final wait matters: key events sent before the window is active would miss its
    // shortcuts. If the wait fails, the macro returns from this helper alone, and the calling test
    // goes on with a failure recorded.
    fenster->activateWindow();
    QApplication::setActiveWindow(fenster);
    QTRY_COMPARE(QApplication::activeWindow(), fenster);
}

// One program run in a temporary home. A test queues lambdas in aktionen before it opens a dialog,
// the lambda then works on that dialog and has to close it, and an empty aktionen afterwards shows
// that the step was taken.
class Lauf : public testing_support::ModalLauf {
  public:
    // The callback captures this while the base is being built, when gezeigt does not exist yet.
    // It may therefore run only once dialogs appear, which Laden() and show() in the body bring
    // about at the earliest.
    explicit Lauf(const std::string& log, const std::string& befehlszeile = {})
        : ModalLauf({2026, 12, 20, 10, 15, 0, 0}, 7u, [this](QDialog& d) { Aufzeichnen(d); }) {
        // Both files must lie in the work folder before Laden() runs. An empty log string creates
        // no Fehler.Txt at all, which leaves the name free for a test that puts a folder there.
        TempHome::write(home.work() / "Daten.Txt", Fragen());
        if (!log.empty()) TempHome::write(home.work() / "Fehler.Txt", log);
        main = std::make_unique<app::Main>(befehlszeile);
        main->Laden();
        main->show();
        // The constructor ends once a first dialog has been recorded, so a test can ask Gefragt()
        // straight away.
        QTRY_VERIFY(!gezeigt.empty());
    }
    // The main window goes first, while gezeigt and the base that its dialogs report to are still
    // alive.
    ~Lauf() { main.reset(); }

    // "&Fragen", then the item's access letter, as the user types them.
    void Menue(Qt::Key buchstabe) {
        // Goes through the real menu: Alt+F opens it, and the letter is sent once it is visible.
        // Callers check their results directly after this returns, so a dialog opened by the item
        // has to be finished by its queued lambda.
        Aktivieren(main.get());
        QTest::keyClick(main->Eingabe, Qt::Key_F, Qt::AltModifier);
        QMenu* fragen = main->findChild<QMenu*>(QStringLiteral("PulDatei"));
        QTRY_VERIFY(fragen->isVisible());
        QTest::keyClick(fragen, buchstabe);
    }
    // Clearing first keeps leftovers of an earlier answer out of this one; Return then submits it
    // as a user would.
    void Antworten(const QString& antwort) {
        main->Eingabe->clear();
        Tippen(main->Eingabe, antwort);
        QTest::keyClick(main->Eingabe, Qt::Key_Return);
    }
    // Searches from the newest entry backwards, because other dialogs such as "Lernstand" are
    // recorded in the same list. With entries InfoText, InfoText, Lernstand it gives the text of
    // the second one, and an empty string if no InfoText was shown.
    QString Gefragt() const {
        for (auto it = gezeigt.rbegin(); it != gezeigt.rend(); ++it)
            if (it->first == QStringLiteral("InfoText")) return it->second;
        return {};
    }
    // Returns the bytes as stored, without decoding, so comparisons with it also check the
    // encoding and the line ends.
    std::string Protokoll() const { return TempHome::read(home.work() / "Fehler.Txt"); }

    std::vector<std::pair<QString, QString>> gezeigt;  // window name, memorised text
    std::unique_ptr<app::Main> main;

  private:
    // Runs for a dialog as it is shown. The "Lernstand" window is made active here, since the
    // lambdas send it Alt shortcuts; a dialog without the label BezEingabe is recorded with an
    // empty text.
    void Aufzeichnen(QDialog& d) {
        if (d.objectName() == QStringLiteral("Lernstand")) Aktivieren(&d);
        QLabel* label = d.findChild<QLabel*>(QStringLiteral("BezEingabe"));
        gezeigt.emplace_back(d.objectName(), label ? label->text() : QString());
    }
};

// Reads through the model the view itself uses, so the result follows the row order on display and
// changes after a click on a header.
QStringList Spalte(const QTableView* t, int spalte) {
    QStringList texte;
    for (int z = 0; z < t->model()->rowCount(); ++z)
        texte << t->model()->index(z, spalte).data().toString();
    return texte;
}

// Expected dates come from the program's own short date format, so the checks hold for whichever
// regional setting is in force.
QString Datum(int jahr, int monat, int tag) {
    return common::ZuQt(common::KurzesDatum({jahr, monat, tag, 0, 0, 0, 0}));
}

// The click goes to the viewport, where a header view takes its mouse events.
// sectionViewportPosition already allows for scrolling, and the 5 pixels put the point inside the
// section instead of on its border.
void KopfKlicken(QTableView* t, int spalte) {
    QHeaderView* kopf = t->horizontalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                      QPoint(kopf->sectionViewportPosition(spalte) + 5, kopf->height() / 2));
}

}  // namespace

// Qt Test calls the private slots one after another. The tests build their own Lauf with its own
// home and log, but the regional settings and the file name given to DateiDialog are process-wide
// and carry over, so a test sets the name before it exports.
class LernstandTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Set before any window exists, so that the dates the program formats and those from
        // Datum() follow the same setting.
        platform::setRegionalSettings("de_DE.UTF-8");
        app::SchriftenEinrichten();
    }

    // The totals follow from kLog: 10 + 4 + 6 = 20 questions and 2 + 2 + 2 = 6 wrong answers.
    // Wrong answers count on top of the questions, so the share is 20 of 26, or 77 %. "Notiz" and
    // the summary with x are the two lines not recognised.
    void windowShowsTotalsChartFiguresAndTables() {
        Lauf lauf(kLog);
        const std::string vorher = lauf.Protokoll();
        // A failing QCOMPARE inside the lambda leaves just the lambda. The flag and the queue are
        // checked afterwards so that a window that never opened cannot pass unnoticed.
        bool gesehen = false;
        lauf.aktionen.push_back([&](QDialog& d) {
            gesehen = true;
            QCOMPARE(d.objectName(), QStringLiteral("Lernstand"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Lernstand"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("BezSumme"))->text(),
                     QString::fromUtf8("3 Läufe, 20 Fragen, 6 falsche Antworten, 77 % richtig "
                                       "beantwortet\n2 Zeilen nicht erkannt"));
            auto* fehler = d.findChild<QTableView*>(QStringLiteral("TabFehler"));
            // Before any click the table stands by count, highest first. The date beside a text is
            // that of the latest run that missed it: the cat was missed on all three days and
            // shows the 19th, the deleted sentence shows the 18th.
            QCOMPARE(Spalte(fehler, 0), QStringList({"3", "2", "1"}));
            QCOMPARE(Spalte(fehler, 1),
                     QStringList({Datum(2026, 12, 19), Datum(2026, 12, 19), Datum(2026, 12, 18)}));
            QCOMPARE(Spalte(fehler, 2), QStringList({QString::fromUtf8("Die Katze schläft"),
                                                     QString::fromUtf8("Grüße aus Köln"),
                                                     QString::fromUtf8("Ein gelöschter Satz")}));
            // Sorted by text, then by count ascending and descending, by mouse on the header.
            KopfKlicken(fehler, 2);
            QCOMPARE(Spalte(fehler, 2).first(), QString::fromUtf8("Die Katze schläft"));
            QCOMPARE(Spalte(fehler, 2).last(), QString::fromUtf8("Grüße aus Köln"));
            // The sort has moved to the text column in between, so the first click on the count
            // column starts ascending again, and the second click on the same column turns it
            // round.
            KopfKlicken(fehler, 0);
            QCOMPARE(Spalte(fehler, 0), QStringList({"1", "2", "3"}));
            KopfKlicken(fehler, 0);
            QCOMPARE(Spalte(fehler, 0), QStringList({"3", "2", "1"}));
            // Two texts share the 19th, so their order among themselves is left open and just the
            // first row, the single text of the 18th, is checked.
            KopfKlicken(fehler, 1);
            QCOMPARE(fehler->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
            QCOMPARE(Spalte(fehler, 2).first(), QString::fromUtf8("Ein gelöschter Satz"));

            // Every bar's figures in the table of runs, reached by keyboard.
            auto* reiter = d.findChild<QTabWidget*>(QStringLiteral("Tabellen"));
            QTest::keyClick(&d, Qt::Key_L, Qt::AltModifier);
            QCOMPARE(reiter->currentIndex(), 1);
            auto* laeufe = d.findChild<QTableView*>(QStringLiteral("TabLaeufe"));
            QCOMPARE(Spalte(laeufe, 0), QStringList({Datum(2026, 12, 17) + " 09:00:00",
                                                     Datum(2026, 12, 18) + " 18:30:00",
                                                     Datum(2026, 12, 19) + " 08:15:00"}));
            // Column 1 holds how many runs a row stands for. Three runs fit without being joined
            // by day, so it is 1 in each row.
            QCOMPARE(Spalte(laeufe, 1), QStringList({"1", "1", "1"}));
            QCOMPARE(Spalte(laeufe, 2), QStringList({"10", "4", "6"}));
            QCOMPARE(Spalte(laeufe, 3), QStringList({"2", "2", "2"}));
            // Wrong answers divided by questions: 2/10 = 0.20, 2/4 = 0.50 and 2/6 = 0.33.
            QCOMPARE(Spalte(laeufe, 4), QStringList({"0,20", "0,50", "0,33"}));
            // Sorting by the share puts 6 questions (0.33) before 4 (0.50). The check of column 2
            // shows that whole rows move, not single cells.
            KopfKlicken(laeufe, 4);
            QCOMPARE(Spalte(laeufe, 4), QStringList({"0,20", "0,33", "0,50"}));
            QCOMPARE(Spalte(laeufe, 2), QStringList({"10", "6", "4"}));
            laeufe->setFocus();
            // Ctrl+Home goes to the first cell, two steps right reach the questions column and one
            // step down the second row, which holds 6 after the sort above.
            QTest::keyClick(laeufe, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(laeufe, Qt::Key_Right);
            QTest::keyClick(laeufe, Qt::Key_Right);
            QTest::keyClick(laeufe, Qt::Key_Down);
            QCOMPARE(laeufe->currentIndex().data().toString(), QStringLiteral("6"));
            QCOMPARE(d.findChild<QWidget*>(QStringLiteral("Diagramm"))->accessibleName(),
                     QStringLiteral("Fehler je Frage pro Lauf"));
            // Closes the window; the menu call that opened it can return only after this.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        lauf.Menue(Qt::Key_L);
        QVERIFY(gesehen);
        QVERIFY(lauf.aktionen.empty());
        QCOMPARE(lauf.Protokoll(), vorher);  // the window never writes the log
    }

    // Texts come from the log, which anyone who can write the folder can fill: none of them
    // may reach a spreadsheet as a formula, and the others stay as they are.
    void csvCellsNeverStartAFormula_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("zelle");
        // The apostrophe goes in front of the text first. The cell also holds semicolons and
        // quotes, so it is then wrapped in quotes with the inner ones doubled.
        QTest::addRow("equals_formula")
            << QStringLiteral("=HYPERLINK(\"http://x\";\"y\")")
            << QByteArray("\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"");
        QTest::addRow("plus") << QStringLiteral("+1+2") << QByteArray("'+1+2");
        // The first character alone decides: "-3 Grad" is no formula but still gets the
        // apostrophe, while an equals sign further inside a text, as in "Grüße = Köln", changes
        // nothing.
        QTest::addRow("minus") << QStringLiteral("-3 Grad") << QByteArray("'-3 Grad");
        QTest::addRow("at") << QStringLiteral("@SUMME(A1)") << QByteArray("'@SUMME(A1)");
        QTest::addRow("tab") << QStringLiteral("\t=1") << QByteArray("'\t=1");
        QTest::addRow("plain_text") << QStringLiteral("Grüße = Köln") << QByteArray("Grüße = Köln");
        QTest::addRow("semicolon_quoted") << QStringLiteral("a;b") << QByteArray("\"a;b\"");
    }
    void csvCellsNeverStartAFormula() {
        QFETCH(QString, text);
        QFETCH(QByteArray, zelle);
        // A table of one column and one row, filled by a callback that holds text by reference, so
        // it must not outlive this function. The expected bytes are the BOM, the header line and
        // the one cell, both lines ending in CRLF.
        app::LernTabelle tabelle({QStringLiteral("Text")}, 1, [&](int, int) {
            return app::LernTabelle::Zelle{text, text};
        });
        QCOMPARE(app::LernstandFenster::TabelleAlsCsv(tabelle),
                 QByteArray("\xEF\xBB\xBFText\r\n") + zelle + "\r\n");
    }

    // The picture's name is given without an ending and must come out with ".png" added. The three
    // ways through the file dialog are tried in one window: by access key, cancelled, and by
    // mouse.
    void savesChartAsPngAndTableAsCsvWithBom() {
        Lauf lauf(kLog);
        const QString bild = QString::fromStdString((lauf.home.root() / "lernstand").string());
        const QString tabelle = QString::fromStdString((lauf.home.root() / "fehler.csv").string());
        lauf.aktionen.push_back([&](QDialog& d) {
            // A button's access key clicks it a moment later, as it shows the press.
            windows::DateiDialog::setNextFileName(bild);
            QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);
            QTRY_VERIFY(QFile::exists(bild + ".png"));
            QVERIFY(windows::DateiDialog::letzteWahl().speichern);
            windows::DateiDialog::setNextFileName(tabelle);
            QTest::keyClick(&d, Qt::Key_T, Qt::AltModifier);
            QTRY_VERIFY(QFile::exists(tabelle));
            // The first picture has to go, otherwise the check that cancelling saves nothing would
            // find the old file.
            QFile::remove(bild + ".png");
            windows::DateiDialog::setNextFileName(std::nullopt);  // cancelled: nothing saved
            QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);
            // Waits until the picture dialog has been asked for, recognised by its title since the
            // last request was the table's. A missing file proves something only from then on; the
            // short wait after it leaves time for a late write.
            QTRY_COMPARE(windows::DateiDialog::letzteWahl().titel,
                         QStringLiteral("Bild speichern"));
            QTest::qWait(50);
            QVERIFY(!QFile::exists(bild + ".png"));
            windows::DateiDialog::setNextFileName(bild);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefBild")), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefOk")), Qt::LeftButton);
        });
        lauf.Menue(Qt::Key_L);
        QVERIFY(lauf.aktionen.empty());
        QImage png(bild + ".png", "PNG");
        QCOMPARE(png.size(), QSize(960, 400));
        QCOMPARE(png.pixelColor(2, 2), QColor(Qt::white));
        int balken = 0;  // the three runs' bars, dark blue, in the middle row of the picture
        for (int x = 0; x < png.width(); ++x)
            balken += png.pixelColor(x, png.height() - 50) == QColor(0, 0, 128) ? 1 : 0;
        // Counts pixels, not bars: along one row 50 pixels above the lower edge, more than 100 of
        // the 960 must have exactly the bar colour.
        QVERIFY2(balken > 100, qPrintable(QString::number(balken)));
        QCOMPARE(TempHome::read((lauf.home.root() / "fehler.csv").string()),
                 "\xEF\xBB\xBF"
                 "Anzahl;Zuletzt;Text\r\n"
                 "3;" +
                     common::KurzesDatum({2026, 12, 19}) +
                     ";Die Katze schläft\r\n"
                     "2;" +
                     common::KurzesDatum({2026, 12, 19}) +
                     ";Grüße aus Köln\r\n"
                     "1;" +
                     common::KurzesDatum({2026, 12, 18}) + ";Ein gelöschter Satz\r\n");
        // Saving and cancelling both go without a message box.
        QCOMPARE(lauf.screen.boxes.size(), size_t(0));
    }

    // A log that cannot be read and a file that cannot be written are said so; nothing opens
    // or is written half.
    void unreadableLogAndUnwritableFileAreReported() {
        // With an empty log no Fehler.Txt is written, so a folder can take its name and make the
        // log unreadable.
        Lauf lauf("");
        std::filesystem::create_directory(lauf.home.work() / "Fehler.Txt");
        lauf.Menue(Qt::Key_L);
        QCOMPARE(lauf.screen.boxes.size(), size_t(1));
        QVERIFY(lauf.screen.boxes[0].text.find("Das Fehlerprotokoll kann nicht gelesen werden") ==
                0);
        QCOMPARE(lauf.gezeigt.back().first, QStringLiteral("InfoText"));  // no window opened
        std::filesystem::remove(lauf.home.work() / "Fehler.Txt");

        TempHome::write(lauf.home.work() / "Fehler.Txt", kLog);
        // The parent folder does not exist. The export must report this and not create the folder,
        // which the last check confirms.
        const QString ziel =
            QString::fromStdString((lauf.home.root() / "fehlt" / "bild.png").string());
        lauf.aktionen.push_back([&](QDialog& d) {
            windows::DateiDialog::setNextFileName(ziel);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefBild")), Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        lauf.Menue(Qt::Key_L);
        // The boxes pile up over the whole run, so the message about the picture is the second
        // one, at index 1.
        QCOMPARE(lauf.screen.boxes.size(), size_t(2));
        QVERIFY2(
            lauf.screen.boxes[1].text.find("kann nicht geschrieben werden") != std::string::npos,
            lauf.screen.boxes[1].text.c_str());
        QVERIFY(!std::filesystem::exists(lauf.home.root() / "fehlt"));
    }

    // Another user plants the names the user saves to in a folder everyone may write to, as
    // links to files of the user's (an existing one and one still to come): neither export
    // writes through them, both say the file cannot be written, and the links stay.
    void exportsFollowNoLinkPlantedByAnotherUser() {
        if (!testing_support::secondUserAvailable())
            QSKIP("needs root to act as the second user nobody (runs in CI)");
        namespace fs = std::filesystem;
        Lauf lauf(kLog);
        // The second user must be able to pass through the home to reach the shared folder.
        fs::permissions(lauf.home.root(), fs::perms(0755));
        const fs::path geteilt = lauf.home.root() / "geteilt";
        fs::create_directory(geteilt);
        // Writable for everyone with the sticky bit, as /tmp is: any user may create names there,
        // but may not remove those of others.
        fs::permissions(geteilt, fs::perms(01777));
        const fs::path privat = lauf.home.root() / "privat";
        fs::create_directory(privat);
        // The second user cannot enter this folder, so a change in it could come only from the
        // exports of the test's own user.
        fs::permissions(privat, fs::perms(0700));
        const fs::path opfer = privat / "notizen.txt", neu = privat / "autostart.sh";
        TempHome::write(opfer, "meine Notizen\n");
        fs::permissions(opfer, fs::perms(0600));
        const fs::path tabelle = geteilt / "fehler.csv", bild = geteilt / "lernstand.png";
        // Creating a link needs no access to its target, so this works although privat is closed.
        // The exit codes 2 and 3 tell which link failed; the test goes on only after code 0, when
        // both links are in place.
        testing_support::NobodyInBackground angreifer([&](const std::function<void()>& fertig) {
            if (symlink(opfer.c_str(), tabelle.c_str()) != 0) _exit(2);
            if (symlink(neu.c_str(), bild.c_str()) != 0) _exit(3);
            fertig();
        });
        QVERIFY(angreifer.ready());
        QCOMPARE(angreifer.wait(), 0);
        lauf.aktionen.push_back([&](QDialog& d) {
            windows::DateiDialog::setNextFileName(QString::fromStdString(tabelle.string()));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefTabelle")),
                              Qt::LeftButton);
            windows::DateiDialog::setNextFileName(QString::fromStdString(bild.string()));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefBild")), Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        lauf.Menue(Qt::Key_L);
        QVERIFY(lauf.aktionen.empty());
        QCOMPARE(TempHome::read(opfer), std::string("meine Notizen\n"));
        // The second link led to a file that did not exist; opening it for writing through the
        // link would have created it.
        QVERIFY(!fs::exists(neu));
        QVERIFY(fs::is_symlink(tabelle));
        QVERIFY(fs::is_symlink(bild));
        QCOMPARE(lauf.screen.boxes.size(), size_t(2));
        for (const auto& box : lauf.screen.boxes)
            QVERIFY2(box.text.find("kann nicht geschrieben werden") != std::string::npos,
                     box.text.c_str());
    }

    // The user's own link, in a folder of the user's, is followed as before: the export
    // replaces the file it leads to and the link stays a link.
    void exportFollowsTheUsersOwnLink() {
        namespace fs = std::filesystem;
        Lauf lauf("Falsch :x\r\nRichtig:Y\r\n");
        const fs::path ziel = lauf.home.root() / "tabellen" / "fehler.csv";
        TempHome::write(ziel, "alt\r\n");
        const fs::path link = lauf.home.root() / "fehler.csv";
        fs::create_symlink(ziel, link);
        lauf.aktionen.push_back([&](QDialog& d) {
            windows::DateiDialog::setNextFileName(QString::fromStdString(link.string()));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefTabelle")),
                              Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        lauf.Menue(Qt::Key_L);
        // The old content is gone entirely. The log has no summary line, so the last column of
        // dates reads "ohne Datum".
        QCOMPARE(TempHome::read(ziel), std::string("\xEF\xBB\xBF"
                                                   "Anzahl;Zuletzt;Text\r\n1;ohne Datum;Y\r\n"));
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(lauf.screen.boxes.size(), size_t(0));
    }

    // A text holding the separator or a quote is quoted as spreadsheets expect.
    void csvQuotesSeparatorsAndQuotes() {
        Lauf lauf("Falsch :x\r\nRichtig:Er sagte \"ja; nein\"\r\n");
        const QString tabelle = QString::fromStdString((lauf.home.root() / "t.csv").string());
        lauf.aktionen.push_back([&](QDialog& d) {
            // A run without a summary counts its missed text as one question, so one question and
            // one wrong answer give 1 of 2, or 50 %. The line also shows the singular forms.
            QCOMPARE(
                d.findChild<QLabel*>(QStringLiteral("BezSumme"))->text(),
                QStringLiteral("1 Lauf, 1 Frage, 1 falsche Antwort, 50 % richtig beantwortet"));
            windows::DateiDialog::setNextFileName(tabelle);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BefTabelle")),
                              Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        lauf.Menue(Qt::Key_L);
        QCOMPARE(TempHome::read((lauf.home.root() / "t.csv").string()),
                 "\xEF\xBB\xBF"
                 "Anzahl;Zuletzt;Text\r\n1;ohne Datum;\"Er sagte \"\"ja; nein\"\"\"\r\n");
    }

    // From the window: the texts still in the question file, most missed first, each until
    // it is answered right once; then the result and the grade, and a normal series again.
    void practiceAsksTheMissedTextsUntilEachIsRight() {
        // The log names three missed texts, but "Ein gelöschter Satz" is not in the file from
        // Fragen(), so two remain: the cat with 3 misses, then Cologne with 2.
        Lauf lauf(kLog);
        lauf.Antworten(lauf.Gefragt());  // the run so far: one question answered right
        lauf.aktionen.push_back([&](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(!d.isVisible());
        });
        lauf.Menue(Qt::Key_L);
        QCOMPARE(lauf.Gefragt(), QString::fromUtf8("Die Katze schläft"));
        QCOMPARE(lauf.main->findChild<QLabel*>(QStringLiteral("BezAnzahl"))->text(),
                 QStringLiteral("Die 1. Frage"));
        // "ae" for "ä" counts as wrong, so the same text is asked again. The counter moves to 2
        // only with the next text, not with the repeated attempt.
        lauf.Antworten(QStringLiteral("Die Katze schlaeft"));
        QCOMPARE(lauf.Gefragt(), QString::fromUtf8("Die Katze schläft"));
        lauf.Antworten(QString::fromUtf8("Die Katze schläft"));
        QCOMPARE(lauf.Gefragt(), QString::fromUtf8("Grüße aus Köln"));
        QCOMPARE(lauf.main->findChild<QLabel*>(QStringLiteral("BezAnzahl"))->text(),
                 QStringLiteral("Die 2. Frage"));
        QVERIFY(lauf.screen.boxes.empty());
        lauf.Antworten(QString::fromUtf8("Grüße aus Köln"));

        QCOMPARE(lauf.screen.boxes.size(), size_t(1));
        // Two right answers and one wrong one make 2 of 3, or 67 %.
        QCOMPARE(lauf.screen.boxes[0].text,
                 std::string("Fehler üben beendet: alle 2 Texte richtig beantwortet.\r\n1 falsche "
                             "Antworten, 67 % richtig.\r\nNote : 3"));
        QCOMPARE(lauf.gezeigt.back().first, QStringLiteral("InfoText"));  // a normal series
        QVERIFY(!lauf.main->Runde().Uebt());
        QCOMPARE(lauf.main->Runde().AnzahlFalsch, 0);
        QCOMPARE(lauf.main->findChild<QLabel*>(QStringLiteral("BezAnzahl"))->text(),
                 QStringLiteral("Die 1. Frage"));
        // The expected time is read after the entries were written, so the comparison relies on
        // the run's clock still giving the same date and time.
        const auto jetzt = common::KurzesDatum(platform::localNow()) + " " +
                           common::KurzeZeit(platform::localNow());
        const std::string neu = lauf.Protokoll().substr(kLog.size());
        // Compares just what was appended to kLog. The run before the practice is closed first
        // with its one question; then come the wrong answer, in Windows-1252, and a summary that
        // counts the two practised texts and not the three attempts.
        QCOMPARE(neu, "Das waren die 1  Fragen vom " + jetzt +
                          "\r\n\r\n"
                          "Falsch :Die Katze schlaeft\r\nRichtig:Die Katze schl\xE4"
                          "ft\r\n"
                          "Das waren die 2  Fragen vom " +
                          jetzt + "\r\n\r\n");
    }

    void nothingToPractiseSaysSo() {
        // The one missed text is not in the question file, so practice has nothing to ask and the
        // current question must stay.
        Lauf lauf("Falsch :x\r\nRichtig:Ein gel\xF6schter Satz\r\n");
        const QString vorher = lauf.Gefragt();
        lauf.Menue(Qt::Key_B);
        QCOMPARE(lauf.screen.boxes.size(), size_t(1));
        QCOMPARE(lauf.screen.boxes[0].text,
                 std::string("Es gibt keine Fehler zu üben.\r\nKein falsch beantworteter Text aus "
                             "dem Fehlerprotokoll steht noch in der Fragendatei."));
        QCOMPARE(lauf.Gefragt(), vorher);
        QCOMPARE(lauf.main->Runde().Uebt(), false);
    }

    void readOnlyWindowAndPracticeWorkNothingWritten() {
        Lauf lauf(kLog, "readonly");
        lauf.aktionen.push_back([&](QDialog& d) {
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("BefBild"))->isEnabled());
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("BefTabelle"))->isEnabled());
            QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(!d.isVisible());
        });
        lauf.Menue(Qt::Key_L);
        QCOMPARE(lauf.Gefragt(), QString::fromUtf8("Die Katze schläft"));
        // A wrong answer and a finished practice would both add to the log in a normal run; here
        // the closing message still appears, while the log stays the same byte for byte.
        lauf.Antworten(QStringLiteral("falsch"));
        lauf.Antworten(QString::fromUtf8("Die Katze schläft"));
        lauf.Antworten(QString::fromUtf8("Grüße aus Köln"));
        QCOMPARE(lauf.screen.boxes.size(), size_t(1));
        QVERIFY(lauf.screen.boxes[0].text.find("Fehler üben beendet") == 0);
        QCOMPARE(lauf.Protokoll(), kLog);
    }

    // While right answers are still required, practice would ease the series: it is closed.
    void compulsorySeriesKeepsPracticeClosed() {
        Lauf lauf(kLog, "3");
        QMenu* fragen = lauf.main->findChild<QMenu*>(QStringLiteral("PulDatei"));
        // Emits the menu's signal directly, so the items bring their state up to date without the
        // menu being opened.
        QMetaObject::invokeMethod(fragen, "aboutToShow");
        QVERIFY(!lauf.main->findChild<QAction*>(QStringLiteral("PulFehlerUeben"))->isEnabled());
        QVERIFY(lauf.main->findChild<QAction*>(QStringLiteral("PulLernstand"))->isEnabled());
        lauf.aktionen.push_back([&](QDialog& d) {
            // The button in the window must be closed as well, or it would be a way round the
            // disabled menu item.
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("BefUeben"))->isEnabled());
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        lauf.Menue(Qt::Key_L);
        QVERIFY(lauf.aktionen.empty());
        QVERIFY(!lauf.main->Runde().Uebt());
    }
};

// Supplies main() with the QApplication the widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LernstandTest)
#include "lernstand_qtest.moc"
