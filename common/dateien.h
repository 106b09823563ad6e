// Folder and file helpers.
#pragma once

#include <string>

namespace common {

// The program's folder and the Windows folder, without a trailing separator. They keep the
// letter case of the real folder: an upper-cased path names no folder on this file system.
std::string Programmordner();
std::string WindowsOrdner();

// True when the file can be opened for reading; a name with "*" or "?" never exists; a
// name without a folder is taken relative to the current folder.
bool DateiVorhanden(const std::string& name);

// One part of a DOS path text (teil -1, 0, 1, 2, 3), exactly on the text as written.
std::string PfadTeil(const std::string& pfad, int teil);

}  // namespace common
