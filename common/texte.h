// Text functions shared by every window. Texts are UTF-8; positions and lengths count
// characters.
#pragma once

#include <string>

namespace common {

std::string WortAnfaengeGross(const std::string& text);

// DOS letters 132 148 129 225 142 153 154, as a text read as Windows-1252 holds them
// („ ” \u0081 á Ž ™ š), to ä ö ü ß Ä Ö Ü; the number of characters stays.
std::string WandleUmlaute(const std::string& text);

// The message-text convention: every "~" becomes CR LF just before a text is shown.
// Every message box of the program passes its text through this. Like every replacement
// (common::AllesErsetzen) it takes whole characters: a "~" joined to an accent stays.
std::string MeldungsText(const std::string& text);
// Outside texts (folder names) joined into a message: their own "~" become "|" first.
std::string AussenText(const std::string& text);

}  // namespace common
