// The editor's save and its rescue copy make their file durable as the settings writes do:
// the new file is synced, put in place, and then its folder is synced. The test watches the
// calls by defining fsync, rename and link itself; its definitions pass every call on.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "env/nurlesen.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "windows/textedit.h"

namespace {

struct Call {
    std::string what;  // "put" (rename or link into a folder) or "fsync"
    ino_t inode;       // the synced object, or the folder the file went into
    bool folder;
};
std::vector<Call> gCalls;
bool gWatching = false;

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void put(const char* to) {
    if (!gWatching) return;
    const std::filesystem::path folder = std::filesystem::path(to).parent_path();
    gCalls.push_back({"put", inodeOf(folder.empty() ? "." : folder.string()), true});
}

}  // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (gWatching && fstat(fd, &st) == 0)
        gCalls.push_back({"fsync", st.st_ino, S_ISDIR(st.st_mode)});
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    const int r = real(from, to);
    if (r == 0) put(to);
    return r;
}

extern "C" int link(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "link"));
    const int r = real(from, to);
    if (r == 0) put(to);
    return r;
}

namespace {

using testing_support::ScriptedScreen;
using testing_support::TempHome;

// The file was synced before it went into the folder, and the folder after.
QString durable(ino_t folder) {
    std::size_t placed = gCalls.size();
    for (std::size_t i = 0; i < gCalls.size(); ++i)
        if (gCalls[i].what == "put" && gCalls[i].inode == folder) placed = i;
    if (placed == gCalls.size()) return QStringLiteral("no file was put into the folder");
    bool before = false, after = false;
    for (std::size_t i = 0; i < placed; ++i)
        before = before || (gCalls[i].what == "fsync" && !gCalls[i].folder);
    for (std::size_t i = placed + 1; i < gCalls.size(); ++i)
        after =
            after || (gCalls[i].what == "fsync" && gCalls[i].folder && gCalls[i].inode == folder);
    if (!before) return QStringLiteral("the file was not synced before");
    if (!after) return QStringLiteral("the folder was not synced after");
    return {};
}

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
        auto editor = std::make_unique<windows::TextEdit>(&training);
        TempHome::write(home.work() / "Daten.Txt", "alt");
        editor->Datei->setText(QStringLiteral("Daten.Txt"));
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTRY_COMPARE(editor->Geladen(), 1);
        QTRY_VERIFY(editor->windowTitle().startsWith(QStringLiteral("Bearbeite")));
        auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("Text"));
        text->setFocus();
        const ino_t folder = inodeOf(home.work());

        QTest::keyClick(text, Qt::Key_X);
        gCalls.clear();
        gWatching = true;
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        gWatching = false;
        QCOMPARE(TempHome::read(home.work() / "Daten.Txt"), std::string("xalt"));
        QCOMPARE(durable(folder), QString());

        QTest::keyClick(text, Qt::Key_Y);
        gCalls.clear();
        gWatching = true;
        const QString gerettet = editor->Retten();
        gWatching = false;
        QCOMPARE(gerettet, QStringLiteral("Daten.Txt.gerettet"));
        QCOMPARE(TempHome::read(home.work() / "Daten.Txt.gerettet"),
                 text->toPlainText().toStdString());
        QCOMPARE(durable(folder), QString());
        editor.reset();
        settings::IniZuruecksetzen();
    }
};

}  // namespace

QTEST_MAIN(TextEditSyncTest)
#include "textedit_sync_qtest.moc"
