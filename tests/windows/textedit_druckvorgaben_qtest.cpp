// The editor's print starts from the queue's CUPS defaults, as `lp -d` does: copies,
// orientation, sides and colour stored for the queue with lpoptions reach the job, against a
// private CUPS server whose queue prints into a file.
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <map>
#include <memory>

#include "editor_umgebung.h"
#include "env/nurlesen.h"
#include "private_cups.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/textedit.h"

using testing_support::TempHome;

namespace {

// The job attributes the editor's settings become, in the columns ipptool lists them.
constexpr const char* kSpalten[] = {"job-id", "copies", "orientation-requested", "sides",
                                    "print-color-mode"};

}  // namespace

class DruckvorgabenTest : public QObject, private testing_support::EditorBeiCups {
    Q_OBJECT

    int Auftraege() {
        const std::string liste = cups->output({"lpstat", "-W", "completed", "-o", "Datei"});
        return static_cast<int>(std::count(liste.begin(), liste.end(), '\n'));
    }
    // The lines ipptool lists for one request to the queue on the server's socket, with
    // `operation` as the request's own attributes; the first line names the columns.
    QStringList Ipp(const std::string& operation, const std::string& attribute) {
        const auto test = home->work() / "anfrage.test";
        std::string anfrage = "{\nOPERATION " + operation +
                              "\nGROUP operation-attributes-tag\n"
                              "ATTR charset attributes-charset utf-8\n"
                              "ATTR naturalLanguage attributes-natural-language en\n"
                              "ATTR uri printer-uri $uri\n" +
                              attribute +
                              "ATTR keyword requested-attributes all\n"
                              "STATUS successful-ok\n";
        for (const char* spalte : kSpalten) anfrage += std::string("DISPLAY ") + spalte + "\n";
        TempHome::write(test, anfrage + "}\n");
        std::string uri = "ipp://";
        for (char c : cups->socket().string())
            uri += c == '/' ? std::string("%2F") : std::string(1, c);
        uri += "/printers/Datei";
        return QString::fromStdString(cups->output({"ipptool", "-c", uri, test.string()}))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    // The attributes of the newest completed job, as the server reports them. The job is
    // asked for by its number: a list of jobs leaves out what cupsd has unloaded.
    std::map<std::string, QString> NeuesterAuftrag() {
        int hoechste = 0;
        const QStringList jobs = Ipp("Get-Jobs", "ATTR keyword which-jobs completed\n");
        for (qsizetype z = 1; z < jobs.size(); ++z)
            hoechste = std::max(hoechste, jobs[z].section(u',', 0, 0).toInt());
        if (hoechste == 0) return {};
        const QStringList job =
            Ipp("Get-Job-Attributes", "ATTR integer job-id " + std::to_string(hoechste) + "\n");
        std::map<std::string, QString> werte;
        if (job.size() != 2) return werte;
        const QStringList spalten = job[1].split(u',');
        if (spalten.size() != qsizetype(std::size(kSpalten))) return werte;
        for (std::size_t i = 0; i < std::size(kSpalten); ++i)
            werte[kSpalten[i]] = spalten[qsizetype(i)];
        return werte;
    }
    // "quer" or "hoch" for the first page of a PDF file, by its size.
    static QString Seitenlage(const std::filesystem::path& pdf) {
        QProcess p;
        p.start("pdfinfo", {QString::fromStdString(pdf.string())});
        if (!p.waitForFinished(30000)) return "pdfinfo hangs";
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression groesse("Page size:\\s+([0-9.]+) x ([0-9.]+)");
        const QRegularExpressionMatch m = groesse.match(info);
        if (!m.hasMatch()) return "no page size: " + info;
        return m.captured(1).toDouble() > m.captured(2).toDouble() ? "quer" : "hoch";
    }
    void Pruefen(const std::map<std::string, QString>& job, const char* wer) {
        const auto wert = [&](const char* name) {
            const auto it = job.find(name);
            return it == job.end() || it->second.isEmpty() ? QString("(fehlt)") : it->second;
        };
        QVERIFY2(wert("copies") == "2", qPrintable(QString(wer) + ": copies " + wert("copies")));
        QVERIFY2(wert("sides") == "two-sided-long-edge",
                 qPrintable(QString(wer) + ": sides " + wert("sides")));
        QVERIFY2(wert("print-color-mode") == "monochrome",
                 qPrintable(QString(wer) + ": colour " + wert("print-color-mode")));
    }

    void Laden() {
        TempHome::write(home->work() / "Daten.Txt", "Zeile 1\r\nZeile 2\r\n");
        editor->Datei->setText("Daten.Txt");
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTRY_COMPARE(editor->Geladen(), 1);
        QTRY_COMPARE(editor->findChild<QPlainTextEdit*>("Text")->toPlainText(),
                     QString("Zeile 1\nZeile 2\n"));
    }
    // Ctrl+P, and the job it gives.
    std::map<std::string, QString> DruckenPerTaste() {
        auto* textfeld = editor->findChild<QPlainTextEdit*>("Text");
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor.get())) return {};
        textfeld->setFocus();
        const int vorher = Auftraege();
        QTest::keyClick(textfeld, Qt::Key_P, Qt::ControlModifier);
        if (!QTest::qWaitFor([&] { return Auftraege() == vorher + 1; }, 20000)) return {};
        return NeuesterAuftrag();
    }

  private slots:
    // One server for all cases: libcups keeps the server it first talked to for the process.
    void initTestCase() {
        cups = std::make_unique<testing_support::PrivateCups>();
        QVERIFY(cups->running());
        QVERIFY(cups->addQueue("Datei", "file://" + cups->jobFile("druck.pdf").string()));
        QVERIFY(cups->setServerDefault("Datei"));
        QCOMPARE(cups->run({"lpoptions", "-p", "Datei", "-o", "copies=2", "-o",
                            "orientation-requested=4", "-o", "sides=two-sided-long-edge", "-o",
                            "print-color-mode=monochrome"}),
                 0);
    }
    void cleanupTestCase() { cups.reset(); }
    void init() { EditorAnlegen(); }
    void cleanup() { EditorAbbauen(); }

    // What every CUPS program does, for comparison: lp's job carries the stored options.
    void lpHonoursTheStoredOptions() {
        // The queue's filter takes PDF alone.
        const auto text = home->work() / "lp.pdf";
        {
            QPdfWriter pdf(QString::fromStdString(text.string()));
            QPainter maler(&pdf);
            maler.drawText(100, 100, "Zeile");
        }
        const int vorher = Auftraege();
        QCOMPARE(cups->run({"lp", "-d", "Datei", text.string()}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(Auftraege(), vorher + 1, 20000);
        const auto job = NeuesterAuftrag();
        Pruefen(job, "lp");
        QCOMPARE(job.at("orientation-requested"), QString("landscape"));
    }

    void editorPrintsWithTheQueuesDefaults() {
        Laden();
        const int vorher = Auftraege();
        auto* textfeld = editor->findChild<QPlainTextEdit*>("Text");
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        textfeld->setFocus();
        QTest::keyClick(textfeld, Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Auftraege(), vorher + 1, 20000);
        Pruefen(NeuesterAuftrag(), "editor");
        // Qt lays the pages out across the sheet and says so in the document, not in the
        // job: the page the queue printed is landscape.
        QCOMPARE(Seitenlage(cups->jobFile("druck.pdf")), QString("quer"));
    }

    // The set-up shows the queue's defaults, and what the user changes there holds.
    void setupShowsTheDefaultsAndMayChangeThem() {
        Laden();
        int gezeigt = 0;
        bool zweiseitig = false;
        int gewaehlt = 0;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* kopien = dialog->findChild<QSpinBox*>("copies");
            QVERIFY(kopien);
            gezeigt = kopien->value();
            if (auto* lang = dialog->findChild<QRadioButton*>("duplexLong"))
                zweiseitig = lang->isChecked();
            kopien->setFocus();
            kopien->selectAll();
            QTest::keyClicks(kopien, "3");
            QTest::keyClick(kopien, Qt::Key_Tab);
            gewaehlt = kopien->value();
            for (auto* knoepfe : dialog->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* k : knoepfe->buttons())
                    if (knoepfe->buttonRole(k) == QDialogButtonBox::AcceptRole)
                        QTest::mouseClick(k, Qt::LeftButton);
        });
        editor->findChild<QAction*>("PulDruckerEinrichten")->trigger();
        QCOMPARE(gezeigt, 2);
        QVERIFY(zweiseitig);
        QCOMPARE(gewaehlt, 3);
        const auto job = DruckenPerTaste();
        QCOMPARE(job.count("copies") ? job.at("copies") : QString("(kein Auftrag)"), QString("3"));
        QCOMPARE(job.at("sides"), QString("two-sided-long-edge"));
    }
};

QTEST_MAIN(DruckvorgabenTest)
#include "textedit_druckvorgaben_qtest.moc"
