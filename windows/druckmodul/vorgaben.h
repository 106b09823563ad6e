// What a print job starts from: the options the print system keeps for a queue (the
// server's defaults and the user's lpoptions, as name=value pairs) read as the settings a
// printer dialog shows. Names the dialog has no setting for, and values it cannot show, set
// nothing: the printer's own default stays.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace windows::druckmodul {

enum class Seiten { Einseitig, LangeKante, KurzeKante };

struct Vorgaben {
    std::optional<int> kopien;
    std::optional<bool> quer;
    std::optional<Seiten> seiten;
    std::optional<bool> grau;
};

using Optionen = std::vector<std::pair<std::string, std::string>>;

Vorgaben VorgabenAus(const Optionen& optionen);

}  // namespace windows::druckmodul
