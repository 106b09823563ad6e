// The profile file format on its bytes alone, without any file: parsing a file into lines,
// sections and entries, and the bytes of the file after one change. A parsed file keeps its
// bytes untouched; everything else is offsets into them, so a change rewrites exactly the
// bytes of the line it concerns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::profile {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

inline std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

struct Line {
    std::size_t begin, end, next;  // text [begin, end), line end [end, next)
};

struct Entry {
    std::size_t nameBegin, nameLen;    // trimmed key name
    std::size_t valueBegin, valueLen;  // after "=", trailing blanks removed
    std::size_t line;
};

// Where each name first occurs, for files read again and again (the read cache): names of
// ASCII alone by their lower-case spelling, the few others in order for a full comparison.
struct NameIndex {
    bool built = false;
    std::unordered_map<std::string, std::size_t> ascii;
    std::vector<std::size_t> other;
};

struct Section {
    std::size_t nameBegin, nameLen;
    std::size_t header;       // line index of "[Name]"
    std::size_t lastContent;  // last line of the section that is not blank
    std::size_t endLine;      // first line after the section
    std::vector<Entry> entries;
    NameIndex keys;
};

// Names as the file holds them, each Windows-1252 or UTF-8 (see encodeValue): compared as
// the texts they stand for, letter case ignored.
bool sameName(std::string_view a, std::string_view b);

inline bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

inline std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Parsed {
    std::string bytes;
    std::vector<Line> lines;
    std::vector<Section> sections;
    NameIndex sectionNames;

    std::string_view view(std::size_t b, std::size_t n) const {
        return std::string_view(bytes).substr(b, n);
    }
    std::string_view name(const Section& s) const { return view(s.nameBegin, s.nameLen); }
    std::string_view name(const Entry& e) const { return view(e.nameBegin, e.nameLen); }
    std::string_view value(const Entry& e) const { return view(e.valueBegin, e.valueLen); }

    const Section* findSection(std::string_view wanted) const {
        return find(sections, sectionNames, wanted, [&](const Section& s) { return name(s); });
    }
    const Entry* findEntry(const Section& s, std::string_view wanted) const {
        if (wanted.empty()) return nullptr;
        return find(s.entries, s.keys, wanted, [&](const Entry& e) { return name(e); });
    }

  private:
    template <class T, class NameOf>
    static const T* find(const std::vector<T>& items, const NameIndex& index,
                         std::string_view wanted, NameOf nameOf) {
        std::size_t first = items.size();
        const std::vector<std::size_t>* candidates = nullptr;
        if (index.built && isAscii(wanted)) {
            if (const auto it = index.ascii.find(lowerAscii(wanted)); it != index.ascii.end())
                first = it->second;
            candidates = &index.other;
        }
        if (!candidates) {
            for (const T& item : items)
                if (sameName(nameOf(item), wanted)) return &item;
            return nullptr;
        }
        for (std::size_t i : *candidates) {
            if (i >= first) break;
            if (sameName(nameOf(items[i]), wanted)) return &items[i];
        }
        return first < items.size() ? &items[first] : nullptr;
    }
};

// Fills the name indexes of a parsed file, so that its lookups need not compare every name.
void index(Parsed& p);

// Line ends are CR LF, LF or CR alone; a UTF-8 byte order mark is no part of the first line.
void parse(Parsed& p);

bool hasLineBreak(std::string_view s);

// The form in which sameName compares: two names are the same exactly when their keys are
// equal, so that a list of names needs no comparison of each with every other.
std::string nameKey(std::string_view name);

// The names in their order, each only at its first occurrence.
template <class T, class NameOf>
std::vector<std::string_view> distinctNames(const std::vector<T>& items, NameOf nameOf) {
    std::vector<std::string_view> names;
    std::unordered_set<std::string> seen;
    for (const T& item : items) {
        const std::string_view n = nameOf(item);
        if (seen.insert(nameKey(n)).second) names.push_back(n);
    }
    return names;
}

// The new bytes of the file after one change (key == nullptr deletes the section,
// value == nullptr the key); false when nothing changes.
bool applyChange(const Parsed& p, std::string_view section, const char* key, const char* value,
                 std::string& out);

}  // namespace platform::profile
