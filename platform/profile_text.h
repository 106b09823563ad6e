// The profile file format on its bytes alone, without any file: parsing a file into lines,
// sections and entries, and the bytes of the file after one change. A parsed file keeps its
// bytes untouched; everything else is offsets into them, so a change rewrites exactly the
// bytes of the line it concerns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

struct Section {
    std::size_t nameBegin, nameLen;
    std::size_t header;       // line index of "[Name]"
    std::size_t lastContent;  // last line of the section that is not blank
    std::size_t endLine;      // first line after the section
    std::vector<Entry> entries;
};

// Names as the file holds them, each Windows-1252 or UTF-8 (see encodeValue): compared as
// the texts they stand for, letter case ignored.
bool sameName(std::string_view a, std::string_view b);

struct Parsed {
    std::string bytes;
    std::vector<Line> lines;
    std::vector<Section> sections;

    std::string_view view(std::size_t b, std::size_t n) const {
        return std::string_view(bytes).substr(b, n);
    }
    std::string_view name(const Section& s) const { return view(s.nameBegin, s.nameLen); }
    std::string_view name(const Entry& e) const { return view(e.nameBegin, e.nameLen); }
    std::string_view value(const Entry& e) const { return view(e.valueBegin, e.valueLen); }

    const Section* findSection(std::string_view wanted) const {
        for (const Section& s : sections)
            if (sameName(name(s), wanted)) return &s;
        return nullptr;
    }
    const Entry* findEntry(const Section& s, std::string_view wanted) const {
        if (wanted.empty()) return nullptr;
        for (const Entry& e : s.entries)
            if (sameName(name(e), wanted)) return &e;
        return nullptr;
    }
};

// Line ends are CR LF, LF or CR alone; a UTF-8 byte order mark is no part of the first line.
void parse(Parsed& p);

bool hasLineBreak(std::string_view s);

template <class T, class NameOf>
std::vector<std::string_view> distinctNames(const std::vector<T>& items, NameOf nameOf) {
    std::vector<std::string_view> names;
    for (const T& item : items) {
        const std::string_view n = nameOf(item);
        bool seen = false;
        for (std::string_view earlier : names) seen = seen || sameName(earlier, n);
        if (!seen) names.push_back(n);
    }
    return names;
}

// The new bytes of the file after one change (key == nullptr deletes the section,
// value == nullptr the key); false when nothing changes.
bool applyChange(const Parsed& p, std::string_view section, const char* key, const char* value,
                 std::string& out);

}  // namespace platform::profile
