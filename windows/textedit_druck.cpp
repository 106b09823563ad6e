#include "windows/textedit.h"

#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "common/druck.h"
#include "common/qt/druck_qt.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/ton.h"
#include "common/zahlen.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "programm.h"
#include "windows/dateidialog.h"
#include "windows/textedit_intern.h"
#include "windows/textedit_text.h"

namespace windows {
namespace {

using namespace editortext;
using namespace editorintern;

// The margin a word processor sets by default: 2 cm on every side, or the printer's own
// unprintable border where that is wider.
constexpr double kRandMm = 20;

void RaenderSetzen(QPrinter& drucker) {
    QPageLayout seite = drucker.pageLayout();
    seite.setUnits(QPageLayout::Millimeter);
    const QMarginsF mindestens = seite.minimumMargins();
    seite.setMargins(
        QMarginsF(std::max(kRandMm, mindestens.left()), std::max(kRandMm, mindestens.top()),
                  std::max(kRandMm, mindestens.right()), std::max(kRandMm, mindestens.bottom())));
    drucker.setPageLayout(seite);
}

}  // namespace

QPrinter& TextEdit::Drucker() {
    if (!drucker_) drucker_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *drucker_;
}

void TextEdit::Drucken() {
    const std::string text = Spiegeln(AnzeigeText()).text;
    if (text.empty()) return;
    auto& bildschirm = platform::screen();
    bildschirm.setPointer(platform::PointerHourglass);
    QPrinter& drucker = Drucker();
    DruckerDialog::Vorbereiten(drucker);
    RaenderSetzen(drucker);
    QPainter maler;
    if (!maler.begin(&drucker)) {
        bildschirm.setPointer(platform::PointerDefault);
        common::Ton("#SystemExclamation");
        Box("Der Text konnte nicht gedruckt werden: kein Drucker bereit.", programm::kAnzeigeName,
            platform::Buttons::Ok, platform::Icon::Exclamation);
        return;
    }
    common::QtDrucker seite(maler, drucker, QFont(QStringLiteral("Liberation Sans"), 10));
    const std::string datum = common::KurzesDatum(platform::localNow());
    const std::string datei = common::VonQt(Datei->text());
    std::string rest = text;
    for (int nummer = 1; !rest.empty(); ++nummer) {
        if (nummer > 1) common::SchritteUeberspringen({[&] { seite.neueSeite(); }});
        common::SchritteUeberspringen({
            [&] {
                seite.druckeZeile(datei + " vom " + datum + " , Seite " + std::to_string(nummer) +
                                  " ");
            },
            [&] { seite.druckeZeile(""); },
        });
        std::string weiter = common::DruckeUmbrochen(seite, rest, -1, -1, -1, -1);
        // A page that takes nothing would be followed by the same page for ever.
        if (weiter == rest) break;
        rest = std::move(weiter);
    }
    maler.end();
    bildschirm.setPointer(platform::PointerDefault);
}

void TextEdit::DruckerEinrichten() {
    common::SchritteUeberspringen({[&] { DruckerDialog::Einrichten(this, Drucker()); }});
}

}  // namespace windows
