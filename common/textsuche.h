// The text search and count routines of the editor. Texts are UTF-8; every position and
// length counts characters (code points), so "?" matches one character, never one byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// 1-based position of the first match of `suche` in `text` at or after `start`, 0 for none.
// A "?" in `suche` matches any one character; only the letters A-Z match without regard to
// case (other letters, umlauts included, must match exactly). An empty `suche` finds nothing.
std::size_t QInStr2(std::size_t start, std::string_view text, std::string_view suche);

// Number of non-overlapping exact matches of `suche` in `text`; 0 for an empty `suche`.
std::size_t InCount(std::string_view text, std::string_view suche);

// 0-based character positions of the matches that a replace-all replaces: both texts compared
// case-blind (Unicode simple case folding) with "?" as a wildcard, each search going on
// behind the previous match.
std::vector<std::size_t> Fundstellen(const std::string& text, const std::string& suche);

// Every match of `suche` replaced by `ersatz`, both compared in lower case with "?" as a
// wildcard; the search goes on behind each inserted replacement, which is never searched
// again. Built in one pass. `anzahl` receives the number of replacements.
std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz, std::size_t& anzahl);

// The sort of a selected block: `block` followed by CR LF is cut into lines at each CR (a LF
// right after a CR is dropped, other LFs stay in the line). The result is the order of those
// lines in German collation: without regard to letter case, accented letters right after their
// base letters (a-umlaut after a, sharp s as ss), equal lines in their old order.
std::vector<std::string> ZeilenTeilen(const std::string& block);
std::vector<std::size_t> SortierFolge(const std::vector<std::string>& zeilen);
// The sorted lines joined with CR LF, no line end after the last one.
std::string ZeilenSortieren(const std::string& block);

}  // namespace common
