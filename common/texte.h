// Text functions shared by every window. Texts are Windows-1252 bytes.
#pragma once

#include <string>

namespace common {

// Every occurrence of `suche` (never empty) replaced by `ersatz`, letter case ignored in the
// search; the search goes on behind the inserted text. Linear in the text size.
std::string ErsetzeAlle(const std::string& text, const std::string& suche, const std::string& ersatz);

std::string WortAnfaengeGross(const std::string& text);

// DOS letters 132 148 129 225 142 153 154 to ä ö ü ß Ä Ö Ü; the length stays.
std::string WandleUmlaute(const std::string& text);

// The message-text convention: every "~" becomes CR LF just before a text is shown.
// Every message box of the program passes its text through this.
std::string MeldungsText(const std::string& text);
// Outside texts (folder names) joined into a message: their own "~" become "|" first.
std::string AussenText(const std::string& text);

}  // namespace common
