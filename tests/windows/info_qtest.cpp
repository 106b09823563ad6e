// The information window driven by real keys and clicks: closing, the mail and web lines,
// the statistics on a double-click, the system information.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "platform/clock.h"
#include "platform/launch.h"
#include "platform/locale.h"
#include "programm.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/info.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;

namespace {

// Stands in for the desktop's opener: it registers itself when built and clears the registration
// when destroyed. It has to live as long as clicks may start something, and two at once would not
// work, since the end of one also removes the other.
class AufzeichnenderStarter : public platform::Launcher {
  public:
    AufzeichnenderStarter() { platform::setLauncher(this); }
    ~AufzeichnenderStarter() override { platform::setLauncher(nullptr); }
    // Notes the argument list and reports success without starting a process, so the tests can
    // compare the exact command.
    bool start(const std::vector<std::string>& argv) override {
        aufrufe.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> aufrufe;
};

}  // namespace

// Each test function, and each data row of one, runs between init and cleanup with a new home
// folder, an empty scripted screen and reset settings. The training window is shared by all of
// them and serves as the parent of the window under test.
class InfoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> home_;
    std::unique_ptr<ScriptedScreen> screen_;
    QMainWindow training_;

    // Ends the run with the label's name if there is none, so the result can be used without a
    // null check.
    QLabel* Label(const QWidget& w, const char* name) {
        auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
        if (!l) qFatal("label %s missing", name);
        return l;
    }

  private slots:
    // The statistics text is compared with German separators, as in 12.345 and 10,0. If the locale
    // cannot be set, this check fails and Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(platform::setRegionalSettings("de_DE.UTF-8")); }

    void init() {
        home_ = std::make_unique<TempHome>();
        screen_ = std::make_unique<ScriptedScreen>();
        settings::IniZuruecksetzen();
        // This name comes back in the first line of the system information, which two of the tests
        // compare.
        settings::IniSchreiben("", "Allgemein", "User", "Tester");
        QPixmap bild(32, 32);
        bild.fill(Qt::darkGreen);
        training_.setWindowIcon(QIcon(bild));
        training_.setGeometry(50, 50, 700, 500);
        training_.show();
    }
    void cleanup() {
        screen_.reset();
        home_.reset();
        settings::IniZuruecksetzen();
    }

    void keys_close_the_window_data() {
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("anFokus");
        // Gives six rows, three keys times two targets, named for example escape_window and
        // enter_focus_widget.
        for (bool anFokus : {false, true}) {
            const char* ziel = anFokus ? "focus_widget" : "window";
            QTest::addRow("escape_%s", ziel) << int(Qt::Key_Escape) << anFokus;
            QTest::addRow("enter_%s", ziel) << int(Qt::Key_Return) << anFokus;
            QTest::addRow("space_%s", ziel) << int(Qt::Key_Space) << anFokus;
        }
    }
    void keys_close_the_window() {
        QFETCH(int, taste);
        QFETCH(bool, anFokus);
        windows::Info info(&training_);
        info.show();
        // The window must be active before focusWidget() is asked, so that the opening focus has
        // settled on a control.
        QVERIFY(QTest::qWaitForWindowActive(&info));
        QWidget* ziel = anFokus ? info.focusWidget() : &info;
        QVERIFY(ziel);
        QTest::keyClick(ziel, Qt::Key(taste));
        QVERIFY(!info.isVisible());
        // Accepted is expected for Escape too, where a plain QDialog would end with Rejected.
        QCOMPARE(info.result(), int(QDialog::Accepted));
        QVERIFY(screen_->boxes.empty());
    }

    void close_box_closes_through_ok() {
        windows::Info info(&training_);
        info.show();
        // A plain QDialog takes close() as a rejection; here it has to give the same result as the
        // Ok button.
        info.close();
        QVERIFY(!info.isVisible());
        QCOMPARE(info.result(), int(QDialog::Accepted));
    }

    void opening_fills_caption_emblem_and_system_information() {
        // The folder name holds a tilde on purpose, as the display turns it into a bar: Alte~Daten
        // must appear as Alte|Daten. The folder is made current before the window is built because
        // the texts are read without show(), so the constructor has to fill them.
        const auto ordner = home_->work() / "Alte~Daten";
        std::filesystem::create_directories(ordner);
        std::filesystem::current_path(ordner);
        windows::Info info(&training_);

        QCOMPARE(info.windowTitle(), QString::fromUtf8("Info über Memorato"));
        QVERIFY(!Label(info, "Emblem")->pixmap().isNull());
        QCOMPARE(Label(info, "KontaktEmail")->text(),
                 QString::fromLatin1(windows::kKontaktEmail) + " ");
        // The mail line ends with a blank and the web line begins with one. The blanks belong to
        // the label texts, which is why the screen reader test trims them before it compares
        // names.
        QCOMPARE(Label(info, "KontaktWww")->text(), " " + QString::fromLatin1(programm::kWebBasis));
        const QString hinweis = Label(info, "KontaktHinweis")->text();
        QVERIFY(!hinweis.contains('~'));
        // Each tilde in the constant must have become exactly one line break, so the two counts
        // agree whatever the wording is.
        QCOMPARE(hinweis.count('\n'), QString::fromLatin1(windows::kKontaktHinweis).count('~'));
        QCOMPARE(info.findChild<QPushButton*>("befAbbrechen")->text(), QStringLiteral("Ok"));
        const QStringList zeilen = Label(info, "SysInfo")->text().split('\n');
        // The six lines are the user, a blank line, the current folder, the program folder,
        // another blank line and the version.
        QCOMPARE(zeilen.size(), 6);
        QCOMPARE(zeilen[0], QStringLiteral("Benutzername oder Rechnerstation : Tester"));
        QCOMPARE(zeilen[1], QString());
        QCOMPARE(zeilen[2], "Aktueller-Ordner " +
                                QString::fromStdString(windows::OrdnerText(ordner.string())));
        QVERIFY(zeilen[2].endsWith(QStringLiteral("/Alte|Daten")));
        QVERIFY(zeilen[3].startsWith(QStringLiteral("Programm-Ordner /")));
        QCOMPARE(zeilen[4], QString());
        QCOMPARE(zeilen[5], QString::fromStdString(
                                windows::VersionText(programm::kVersion, programm::kBuildNummer)));
        QVERIFY(screen_->boxes.empty());
    }

    // A failing step goes to the error report; abort keeps what was built, ignore goes on.
    void error_while_opening_data() {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<int>("zeilen");
        // The full text has six lines. After ignore five remain and the last is still the version;
        // after abort the text stops at three pieces, without it.
        QTest::addRow("abort") << int(platform::IdAbort) << 3;
        QTest::addRow("ignore") << int(platform::IdIgnore) << 5;
    }
    void error_while_opening() {
        QFETCH(int, antwort);
        QFETCH(int, zeilen);
        const auto weg = home_->work() / "weg";
        std::filesystem::create_directories(weg);
        // The folder is entered first and removed afterwards: a POSIX system lets it go while the
        // process stands in it, and asking for the current folder then fails.
        std::filesystem::current_path(weg);
        std::filesystem::remove(weg);  // the current folder is gone
        // The answer has to be waiting before the window is built, since the error box already
        // comes up in the constructor.
        screen_->answerNext(antwort);

        windows::Info info(&training_);

        QCOMPARE(screen_->boxes.size(), std::size_t(1));
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // text and leaves the rest of the report open.
        QVERIFY(screen_->boxes[0].text.rfind("Es ist ein Fehler aufgetreten.\r\n\r\n", 0) == 0);
        QCOMPARE(screen_->boxes[0].buttons, platform::Buttons::AbortRetryIgnore);
        const QStringList text = Label(info, "SysInfo")->text().split('\n');
        QCOMPARE(text.size(), zeilen);
        QCOMPARE(text[0], QStringLiteral("Benutzername oder Rechnerstation : Tester"));
        QCOMPARE(text.last().startsWith(QStringLiteral("Version ")), antwort == platform::IdIgnore);
    }

    void mail_and_web_lines_start_the_desktop_opener() {
        // Declared before the window, so it is destroyed after it and stays registered for the
        // window's whole life.
        AufzeichnenderStarter starter;
        windows::Info info(&training_);
        info.show();
        QTest::mouseClick(Label(info, "KontaktEmail"), Qt::LeftButton);
        QTest::mouseClick(Label(info, "KontaktWww"), Qt::LeftButton);
        // Each call is the program and one argument. The web address gets /index.htm added, though
        // the label shows just the base address.
        const std::vector<std::vector<std::string>> erwartet = {
            {"xdg-open", "mailto:info@memorato.example?subject=Memorato"},
            {"xdg-open", std::string(programm::kWebBasis) + "/index.htm"}};
        QVERIFY(starter.aufrufe == erwartet);
        QVERIFY(info.isVisible());
    }

    // Without a mouse: Tab reaches the mail and the web line, Enter or Space opens them; a
    // screen reader finds them as links with a press action.
    void mail_and_web_lines_open_by_keyboard_and_screen_reader() {
        AufzeichnenderStarter starter;
        windows::Info info(&training_);
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        // Starting from the button makes the Tab order definite: one Tab leads to the mail line,
        // the next to the web line.
        info.findChild<QPushButton*>("befAbbrechen")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Label(info, "KontaktEmail"));
        // Enter and Space close the window when they go to the window itself or to the control
        // that has the focus at opening. On these two lines they must open the link instead, hence
        // the check below that the window is still visible.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Label(info, "KontaktWww"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(info.isVisible());
        const std::vector<std::string> mail = {"xdg-open",
                                               "mailto:info@memorato.example?subject=Memorato"};
        const std::vector<std::string> web = {"xdg-open",
                                              std::string(programm::kWebBasis) + "/index.htm"};
        QVERIFY(starter.aufrufe == std::vector<std::vector<std::string>>({mail, web}));

        for (const char* name : {"KontaktEmail", "KontaktWww"}) {
            QAccessibleInterface* verweis =
                QAccessible::queryAccessibleInterface(Label(info, name));
            QVERIFY(verweis);
            QCOMPARE(verweis->role(), QAccessible::Link);
            QCOMPARE(verweis->text(QAccessible::Name), Label(info, name)->text().trimmed());
            QVERIFY(verweis->state().focusable);
            QVERIFY(verweis->actionInterface());
            QVERIFY(verweis->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
            // The press action need not take effect before doAction returns, so the count is then
            // polled with QTRY_COMPARE while events are processed. Two starts by keyboard and two
            // by this loop make four.
            verweis->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTRY_COMPARE(starter.aufrufe.size(), std::size_t(4));
        QVERIFY(starter.aufrufe[2] == mail && starter.aufrufe[3] == web);
    }

    void double_click_on_notice_shows_statistics_data() {
        QTest::addColumn<QString>("starts");
        QTest::addColumn<bool>("box");
        // A count of zero and an empty count both have to leave the double-click without a box.
        QTest::addRow("no_start_counted") << "0" << false;
        QTest::addRow("missing_count") << "" << false;
        QTest::addRow("counted_starts") << "12345" << true;
    }
    void double_click_on_notice_shows_statistics() {
        QFETCH(QString, starts);
        QFETCH(bool, box);
        platform::LocalTime heute;
        heute.day = 11;
        heute.month = 12;
        heute.year = 2026;
        heute.hour = 9;
        // The clock stands at 11.12.2026, ten calendar days after the stored first start. That
        // gives 12345 / 10 = 1234,5 starts and 600 / 10 = 60,0 minutes per day.
        platform::ManualClock uhr(platform::fromLocalTime(heute));
        platform::setClock(&uhr);
        settings::IniSchreiben("", "", "Stat_Starts", starts.toStdString());
        settings::IniSchreiben("", "", "Stat_StartFirst", "01.12.2026");
        settings::IniSchreiben("", "", "Stat_RunMinutes", "600");
        windows::Info info(&training_);
        info.show();

        QTest::mouseDClick(Label(info, "KontaktHinweis"), Qt::LeftButton);
        // Taken out before the first check, because a failing check returns from the function at
        // once and would leave a pointer to the local clock behind.
        platform::setClock(nullptr);

        if (!box) {
            QVERIFY(screen_->boxes.empty());
            return;
        }
        QCOMPARE(screen_->boxes.size(), std::size_t(1));
        const auto& b = screen_->boxes[0];
        QCOMPARE(b.title, std::string("Memorato, Anwender-Statistik"));
        QCOMPARE(b.icon, platform::Icon::Information);
        QCOMPARE(b.buttons, platform::Buttons::Ok);
        // Here the two sentences are parted by two CR LF pairs, while windows::StatistikText
        // itself returns two tildes at that place.
        QCOMPARE(
            QString::fromStdString(b.text),
            QStringLiteral("Seit dem 01.12.2026 wurde das Programm auf diesem Rechner 12.345 "
                           "mal gestartet und lief dabei 10,0 Stunden.\r\n\r\nDas entspricht "
                           "durchschnittlich 1234,5 Starts pro Tag und 60,0 Minuten pro Tag."));
    }
};

QTEST_MAIN(InfoTest)
#include "info_qtest.moc"
