/*
 * Carries out the commands that copy, insert or rewrite text in the editor. A command asks
 * Schreibbar() before it alters the document. Rewriting existing lines runs inside
 * ZeilenendenBehalten(), because the line ends are kept as block states, which replaced text would
 * lose. A QTextCursor is a copy, so the commands work on theirs and hand it back to Text to place
 * the visible caret.
 */
#include "windows/textedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "common/qt/ui_text.h"
#include "common/texte.h"
#include "common/textsuche.h"
#include "common/ton.h"
#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/screen.h"
#include "programm.h"
#include "windows/dateidialog.h"
#include "windows/textedit_intern.h"
#include "windows/textedit_text.h"

namespace windows {
namespace {

using namespace editortext;
using namespace editorintern;

std::string Umlaute(const std::string& s) {
    return common::WandleUmlaute(s);
}

// Qt separates the lines of a selection with U+2029, not a newline. The swap is one character for
// one, so lengths and positions stay valid.
QString Markierung(const QTextCursor& c) {
    QString t = c.selectedText();
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

}  // namespace

// The clipboard is filled before the write check, so in a text that may not be changed this still
// works as a copy.
void TextEdit::Ausschneiden() {
    QTextCursor c = Text->textCursor();
    QClipboard* ablage = QGuiApplication::clipboard();
    ablage->clear();
    ablage->setText(Markierung(c));
    if (!Schreibbar()) return;
    c.removeSelectedText();
    Text->setTextCursor(c);
}

void TextEdit::Kopieren() {
    QClipboard* ablage = QGuiApplication::clipboard();
    ablage->clear();
    ablage->setText(Markierung(Text->textCursor()));
}

void TextEdit::Einfuegen() {
    QClipboard* ablage = QGuiApplication::clipboard();
    const QString einfuegen = ZeilenendenVereinheitlichen(ablage->text());
    if (einfuegen.isEmpty() || !Schreibbar()) return;
    QTextCursor c = Text->textCursor();
    const int anfang = c.selectionStart();
    // Dropping the selection first keeps the marked text: the insertion goes in front of it
    // instead of replacing it.
    c.setPosition(anfang);
    c.insertText(einfuegen);
    c.setPosition(anfang + int(einfuegen.size()));
    Text->setTextCursor(c);
    Text->setFocus();
    // The clipboard is emptied after a paste, so a second paste inserts nothing. The early return
    // above leaves it filled.
    ablage->clear();
}

void TextEdit::DateinameEinfuegen() {
    DateiWahl wahl;
    wahl.titel = common::ZuQt("Wähle Sie eine Datei");
    wahl.filter = {QStringLiteral("Alles (*)"), QStringLiteral("Programme (*.exe *.com *.bat)"),
                   QStringLiteral("Ton (*.wav *.mid *.voc)"),
                   QStringLiteral("Bilder (*.bmp *.ico *.wmf *.pcx *.gif *.tif)")};
    wahl.modus = QFileDialog::ExistingFile;
    wahl.optionen = QFileDialog::ReadOnly;
    const auto name = DateiDialog::DateiOeffnen(this, wahl);
    if (!name || name->isEmpty() || !Schreibbar()) return;
    Text->textCursor().insertText(*name);
}

void TextEdit::DosZuAnsi() {
    if (!Schreibbar()) return;
    // DOS letters are bytes a Windows-1252 reading turned into „ ” á and the like. Only a
    // text that looks like DOS text (such bytes, no Windows-1252 umlauts) is converted: the
    // same characters in a UTF-8 file or beside ä ö ü are typography and stay.
    const auto bytes = platform::cp1252::encode(AnzeigeText().toStdString());
    // The test for missing bytes must come before they are dereferenced; they are missing when the
    // text does not fit Windows-1252.
    if ((ladung_ && ladung_->utf8) || !bytes ||
        platform::detectEncoding(*bytes) != platform::Encoding::Dos) {
        common::Ton("#SystemExclamation");
        Box("Der Text sieht nicht nach DOS-Text aus: Es wurde nichts umgewandelt.",
            programm::kAnzeigeName, platform::Buttons::Ok, platform::Icon::Exclamation);
        return;
    }
    const int caret = Text->textCursor().position();
    ZeilenendenBehalten([&] { Text->setPlainText(Zeichenweise(AnzeigeText(), &Umlaute)); });
    QTextCursor c = Text->textCursor();
    // characterCount() includes the final block separator: 10 characters count as 11, so 10 is the
    // last valid position. setPlainText() put the caret at the start, hence the saved one.
    c.setPosition(std::min(caret, Text->document()->characterCount() - 1));
    Text->setTextCursor(c);
    geaendert_ = 1;
}

void TextEdit::AllesKopieren() {
    Text->selectAll();
    Text->setFocus();
    Kopieren();
}

void TextEdit::Kleinschrift() {
    if (!Schreibbar()) return;
    QTextCursor c = Text->textCursor();
    if (!c.hasSelection()) return;
    const int anfang = c.selectionStart();
    const QString neu = Zeichenweise(Markierung(c), &Klein);
    ZeilenendenBehalten([&] { c.insertText(neu); });
    // insertText() leaves the cursor behind the new text without a selection. Setting the anchor
    // and then the end marks it again: start 4 and 3 characters select 4 to 7.
    c.setPosition(anfang);
    c.setPosition(anfang + int(neu.size()), QTextCursor::KeepAnchor);
    Text->setTextCursor(c);
}

void TextEdit::Sortieren() {
    if (!Schreibbar()) return;
    auto& bildschirm = platform::screen();
    bildschirm.setPointer(platform::PointerHourglass);
    QTextCursor c = Text->textCursor();
    const int anfang = c.selectionStart();
    // The sorted lines take the places of the old ones, each place with its line end.
    ZeilenendenBehalten([&] { c.insertText(Sortiert(Markierung(c))); });
    c.setPosition(anfang);
    Text->setTextCursor(c);
    geaendert_ = 1;
    bildschirm.setPointer(platform::PointerDefault);
}

}  // namespace windows
