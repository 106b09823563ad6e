// The editor's save and its rescue copy make their file durable as the settings writes do:
// the new file is synced, put in place, and then its folder is synced. The test watches the
// calls (sync_watch.h).
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "env/nurlesen.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "sync_watch.h"
#include "temp_home.h"
#include "windows/textedit.h"

namespace {

using testing_support::ScriptedScreen;
using testing_support::TempHome;

// Drives a real editor window through loading, typing, a Ctrl+S save and a direct call of Retten.
// Each write runs inside durableIn, whose string must come back empty, and the file's content is
// then compared separately. The steps build on each other, since the rescue starts from the text
// the save left behind.
class TextEditSyncTest : public QObject {
    Q_OBJECT

  private slots:
    void saveAndRescueSyncTheFolder() {
        TempHome home;
        ScriptedScreen screen;
        settings::IniZuruecksetzen();
        env::NurLesen = 0;
        QWidget training;
        training.setGeometry(100, 80, 720, 540);
        training.show();
        // Declared after training, so it is destroyed first even when a failed check returns
        // early.
        auto editor = std::make_unique<windows::TextEdit>(&training);
        TempHome::write(home.work() / "Daten.Txt", "alt");
        editor->Datei->setText(QStringLiteral("Daten.Txt"));
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTRY_COMPARE(editor->Geladen(), 1);
        QTRY_VERIFY(editor->windowTitle().startsWith(QStringLiteral("Bearbeite")));
        auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("Text"));
        text->setFocus();
        using testing_support::sync_watch::durableIn;

        // The key lands at the start of the loaded text, so "alt" becomes "xalt".
        QTest::keyClick(text, Qt::Key_X);
        QCOMPARE(
            durableIn(home.work(), [&] { QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier); }),
            std::string());
        QCOMPARE(TempHome::read(home.work() / "Daten.Txt"), std::string("xalt"));

        // Changes the text again after the save, so the rescue copy must hold something Daten.Txt
        // does not.
        QTest::keyClick(text, Qt::Key_Y);
        // Filled by reference, because the name is needed after the lambda has ended.
        QString gerettet;
        QCOMPARE(durableIn(home.work(), [&] { gerettet = editor->Retten(); }), std::string());
        QCOMPARE(gerettet, QStringLiteral("Daten.Txt.gerettet"));
        QCOMPARE(TempHome::read(home.work() / "Daten.Txt.gerettet"),
                 text->toPlainText().toStdString());
        editor.reset();
        settings::IniZuruecksetzen();
    }
};

}  // namespace

QTEST_MAIN(TextEditSyncTest)
#include "textedit_sync_qtest.moc"
