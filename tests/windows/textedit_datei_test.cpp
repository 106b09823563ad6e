// The editor's save among other writers: two editors (two processes) saving the same file
// at once, and a reader looking at the file meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <filesystem>
#include <string>

#include "platform/safe_file.h"
#include "temp_home.h"
#include "windows/textedit_text.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempHome;

std::string Text(char zeichen, int zeilen) {
    std::string bytes;
    for (int i = 0; i < zeilen; ++i) bytes += std::string(60, zeichen) + "\r\n";
    return bytes;
}

std::string Lesen(const fs::path& pfad) {
    std::string bytes;
    const platform::FileDescriptor fd(platform::openRegular(pfad.string(), O_RDONLY));
    if (fd.valid()) platform::readBounded(fd.get(), 1 << 20, bytes);
    return bytes;
}

// Each editor saves its own version again and again while a reader opens the file: the
// reader finds one whole version or the other, never a mix and never an empty file; every
// save succeeds, and afterwards nothing but the file is left in its folder.
TEST(EditorSave, TwoEditorsSavingAtOnceLeaveOneWholeVersion) {
    TempHome home;
    const fs::path pfad = home.work() / "Daten.Txt";
    const std::string eins = Text('a', 400), zwei = Text('b', 300);
    TempHome::write(pfad, eins);
    const QString name = QString::fromStdString(pfad.string());
    constexpr int kSpeichern = 300;
    pid_t editoren[2];
    for (int e = 0; e < 2; ++e) {
        editoren[e] = fork();
        if (editoren[e] == 0) {
            int fehlgeschlagen = 0;
            for (int i = 0; i < kSpeichern; ++i)
                fehlgeschlagen +=
                    windows::editortext::DateiSchreiben(name, e == 0 ? eins : zwei) != 0;
            _exit(fehlgeschlagen > 100 ? 100 : fehlgeschlagen);
        }
        ASSERT_GT(editoren[e], 0);
    }
    int gelesen = 0, gemischt = 0;
    std::string beispiel;
    int status[2] = {};
    bool fertig[2] = {};
    while (!fertig[0] || !fertig[1]) {
        const std::string bytes = Lesen(pfad);
        ++gelesen;
        if (bytes != eins && bytes != zwei && gemischt++ == 0) beispiel = bytes.substr(0, 80);
        for (int e = 0; e < 2; ++e)
            if (!fertig[e]) fertig[e] = waitpid(editoren[e], &status[e], WNOHANG) == editoren[e];
    }
    EXPECT_EQ(gemischt, 0) << "of " << gelesen << " reads, e.g. \"" << beispiel << "\"";
    for (int e = 0; e < 2; ++e) {
        ASSERT_TRUE(WIFEXITED(status[e]));
        EXPECT_EQ(WEXITSTATUS(status[e]), 0) << "failed saves of editor " << e + 1;
    }
    const std::string nachher = TempHome::read(pfad);
    EXPECT_TRUE(nachher == eins || nachher == zwei);
    for (const auto& e : fs::directory_iterator(home.work()))
        EXPECT_EQ(e.path().filename(), "Daten.Txt") << "left behind";
}

}  // namespace
