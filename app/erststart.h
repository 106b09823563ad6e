// What a start tells a newcomer: where the sample question file lies when there is no
// question file yet, and where the editor's rescued texts of an earlier run lie.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime_error.h"

namespace app {

// The sample question file installed with this program (<prefix>/share/memorato/Daten.Txt
// beside <prefix>/bin), or "" when this installation has none.
std::string BeispielDatei(const std::string& programmordner);

// The error of a load that found no question file, with the sample file and how to start
// with it added to its explanation; any other error as it is.
platform::RuntimeError MitBeispielHinweis(const platform::RuntimeError& fehler,
                                          const std::string& beispiel);

struct Gerettet {
    std::vector<std::string> pfade;  // sorted
    long long neueste = 0;           // modification time of the newest, in seconds
};

// The editor's rescue copies ("<name>.gerettet", "<name>.gerettet2", ...) in `ordner` that
// changed after `gemeldetBis` (seconds since the epoch).
Gerettet GeretteteTexte(const std::string& ordner, long long gemeldetBis);

// Shows one box naming the rescue copies of the current folder not yet reported, and
// remembers them (key "GerettetBis"), so that each is mentioned once.
void GeretteteMelden();

}  // namespace app
