#include "platform/profile_text.h"

#include <algorithm>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/utf8.h"

namespace platform::profile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

namespace {

bool hasHighByte(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (!hasHighByte(a) && !hasHighByte(b)) return cp1252::equalsNoCase(a, b);
    return utf8::equalsNoCase(decodeValue(a), decodeValue(b));
}

std::string nameKey(std::string_view name) {
    if (!hasHighByte(name)) return lowerAscii(name);
    return utf8::foldCase(decodeValue(name));
}

namespace {

void classifyLine(Parsed& p, std::size_t index) {
    const Line& line = p.lines[index];
    const std::string_view text = p.view(line.begin, line.end - line.begin);
    const std::string_view content = trim(text);
    if (content.empty()) return;
    const std::size_t offset = line.begin + (content.data() - text.data());
    if (content.front() == '[') {
        std::string_view inner = content.substr(1);
        if (const auto close = inner.find(']'); close != std::string_view::npos)
            inner = inner.substr(0, close);
        const std::string_view name = trim(inner);
        const std::size_t nameBegin =
            name.empty() ? offset : offset + (name.data() - content.data());
        p.sections.push_back({nameBegin, name.size(), index, index, index + 1, {}, {}});
        return;
    }
    if (!p.sections.empty()) {
        Section& s = p.sections.back();
        s.lastContent = index;
        s.endLine = index + 1;
    }
    if (content.front() == ';' || p.sections.empty()) return;
    const auto eq = content.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view key = trim(content.substr(0, eq));
    if (key.empty()) return;
    // Blanks on both sides of "=" only separate; a rewrite replaces what follows them.
    std::size_t valueBegin = offset + eq + 1;
    while (valueBegin < line.end && isBlank(p.bytes[valueBegin])) ++valueBegin;
    const std::string_view value = trimRight(p.view(valueBegin, line.end - valueBegin));
    p.sections.back().entries.push_back(
        {offset + (key.data() - content.data()), key.size(), valueBegin, value.size(), index});
}

}  // namespace

// Line ends are CR LF, LF or CR alone. The next CR and the next LF are each searched once
// per stretch of the file, so that a long file with one kind of line end stays linear.
void parse(Parsed& p) {
    const char* b = p.bytes.data();
    const std::size_t n = p.bytes.size();
    p.lines.reserve(std::min<std::size_t>(n / 24 + 1, 65536));
    const auto nextOf = [&](char c, std::size_t from) {
        const void* hit = std::memchr(b + from, c, n - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - b) : n;
    };
    // A byte order mark is no part of the first line; it stays in the bytes and so in a rewrite.
    std::size_t pos =
        std::string_view(p.bytes).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::size_t cr = nextOf('\r', pos), lf = nextOf('\n', pos);
    while (pos < n) {
        if (cr < pos) cr = nextOf('\r', pos);
        if (lf < pos) lf = nextOf('\n', pos);
        const std::size_t end = std::min(cr, lf);
        std::size_t next = end;
        if (next < n) next += (b[next] == '\r' && next + 1 < n && b[next + 1] == '\n') ? 2 : 1;
        p.lines.push_back({pos, end, next});
        classifyLine(p, p.lines.size() - 1);
        if (!p.sections.empty()) p.sections.back().endLine = p.lines.size();
        pos = next;
    }
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool applyChange(const Parsed& p, std::string_view section, const char* key, const char* value,
                 std::string& out) {
    const Section* first = p.findSection(section);
    if (!key) {
        if (!first) return false;
        // Every section of that name goes, so that the section reads as missing afterwards.
        std::size_t pos = 0;
        for (const Section& s : p.sections) {
            if (!sameName(p.name(s), section)) continue;
            const std::size_t from = p.lines[s.header].begin;
            const std::size_t to =
                s.endLine < p.lines.size() ? p.lines[s.endLine].begin : p.bytes.size();
            out.append(p.bytes, pos, from - pos);
            pos = to;
        }
        out.append(p.bytes, pos, std::string::npos);
        return true;
    }
    const std::string_view k = trim(key);
    if (!value) {
        if (!first || !p.findEntry(*first, k)) return false;
        std::size_t pos = 0;
        for (const Entry& e : first->entries) {
            if (!sameName(p.name(e), k)) continue;
            const Line& l = p.lines[e.line];
            out.append(p.bytes, pos, l.begin - pos);
            pos = l.next;
        }
        out.append(p.bytes, pos, std::string::npos);
        return true;
    }
    const std::string_view v = value;
    if (first) {
        if (const Entry* e = p.findEntry(*first, k)) {
            // A value that reads back as the stored one changes nothing. Blanks between
            // "=" and the value already stand for the value's own leading blanks, so that
            // writing the same value again gives the same bytes.
            if (p.value(*e) == trim(v)) return false;
            const bool layoutBlanks = isBlank(p.bytes[e->valueBegin - 1]);
            out.append(p.bytes, 0, e->valueBegin);
            out.append(layoutBlanks ? trimLeft(v) : v);
            out.append(p.bytes, p.lines[e->line].end, std::string::npos);
            return true;
        }
        const Line& anchor = p.lines[first->lastContent];
        out.append(p.bytes, 0, anchor.next);
        if (anchor.next == anchor.end) out.append("\r\n");
        out.append(k).append("=").append(v).append("\r\n");
        out.append(p.bytes, anchor.next, std::string::npos);
        return true;
    }
    out = p.bytes;
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append("\r\n");
    out.append("[").append(section).append("]\r\n");
    out.append(k).append("=").append(v).append("\r\n");
    return true;
}

namespace {

template <class T, class NameOf>
void fill(NameIndex& index, const std::vector<T>& items, NameOf nameOf) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view n = nameOf(items[i]);
        if (isAscii(n))
            index.ascii.emplace(lowerAscii(n), i);
        else
            index.other.push_back(i);
    }
    index.built = true;
}

}  // namespace

void index(Parsed& p) {
    fill(p.sectionNames, p.sections, [&](const Section& s) { return p.name(s); });
    for (Section& s : p.sections)
        fill(s.keys, s.entries, [&](const Entry& e) { return p.name(e); });
}

}  // namespace platform::profile
