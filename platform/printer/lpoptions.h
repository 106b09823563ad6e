// The user's own CUPS destinations, the file `lpoptions` keeps: "Default <queue> options" for
// the user's default queue, "Dest <queue> options" for the options of the others. libcups
// rewrites this file in place and takes no lock, so two writers lose each other's changes
// and a reader may find it half written. Here every change is a read-modify-write under an
// exclusive lock on "lpoptions.lock" beside the file, and the new file is renamed into
// place: a reader sees the old file or the new one, and no other queue's line is touched.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::lpoptions {

using Options = std::vector<std::pair<std::string, std::string>>;

// The file libcups reads and writes the user's destinations in: ~/.cups/lpoptions (for
// root too); without a HOME, root's is the server folder's lpoptions (CUPS_SERVERROOT, else
// /etc/cups). Empty when there is none.
std::string userFile();
// The file of every user's defaults, read before the user's own.
std::string systemFile();

// Pure rules on a file's text.

// The queue of the file's "Default" line; empty when there is none.
std::string defaultQueue(std::string_view file);
// The options of the queue's line (without instance); empty when there is none.
Options optionsOf(std::string_view file, std::string_view queue);
// The file with `queue` as the default: the previous "Default" line becomes a "Dest" line
// (dropped when it has nothing else to say), the queue's line becomes "Default". An empty
// queue leaves the file without a default.
std::string withDefault(std::string_view file, std::string_view queue);
// The file with the queue's options changed: `remove` taken out, `set` added or replaced.
std::string withOptions(std::string_view file, std::string_view queue, const Options& set,
                        const std::vector<std::string>& remove);

// The user's file and every user's file as they are now; empty when missing or unreadable.
std::string readUserFile();
std::string readSystemFile();

// Applies `change` to the user's file under its lock and stores the result when it differs.
// Waits for the lock until `deadline`. False when the lock could not be had in time or the
// file could not be read or written; the file is then as it was.
template <typename Change>
bool update(Change change, std::chrono::steady_clock::time_point deadline);

bool updateText(std::string (*change)(std::string_view, const void*), const void* context,
                std::chrono::steady_clock::time_point deadline);

template <typename Change>
bool update(Change change, std::chrono::steady_clock::time_point deadline) {
    return updateText(
        [](std::string_view file, const void* c) { return (*static_cast<const Change*>(c))(file); },
        &change, deadline);
}

}  // namespace platform::lpoptions
