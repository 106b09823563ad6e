// Helpers shared by the parts of the text editor window.
#pragma once

#include <string>

#include "common/texte.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"

namespace windows::editorintern {

constexpr const char* kSucheNachLeer = "SucheNach";

// Names and search texts joined into a message go through common::AussenText first, so that
// their own "~" is not taken for a line break.
inline std::string Meldung(const std::string& text) {
    return common::MeldungsText(text);
}

inline int Box(const std::string& text, const std::string& titel, platform::Buttons knoepfe,
               platform::Icon symbol) {
    platform::MessageBox box;
    box.text = Meldung(text);
    box.title = titel;
    box.buttons = knoepfe;
    box.icon = symbol;
    return platform::screen().messageBox(box);
}

inline std::string Klein(const std::string& s) {
    return platform::unicode::lower(s);
}

}  // namespace windows::editorintern
