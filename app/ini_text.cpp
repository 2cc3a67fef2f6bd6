/*
 * Reads and edits INI text held as code page 936 bytes. Both entry points split the text into
 * lines ending in "\n" or "\r\n". They find the first section whose header matches, ignoring the
 * case of ASCII letters, and scan its lines up to the next header. ini_with_value first checks
 * that the names and value would read back the same, then either replaces a matching key's value
 * in place, appends after the section's last non-blank line, or adds a new section at the end,
 * writing "\r\n" after each line it adds.
 */
#include "app/ini_text.h"

#include <vector>

#include "text/cp936_scan.h"

namespace vorbel {

namespace {

struct Line {
    std::size_t start = 0;  // first byte of the line
    std::size_t end = 0;    // one past its content, before "\r\n" or "\n"
    std::size_t next = 0;   // first byte of the following line
};

std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t feed = text.find('\n', start);
        Line line;
        line.start = start;
        line.next = feed == std::string_view::npos ? text.size() : feed + 1;
        line.end = feed == std::string_view::npos ? text.size() : feed;
        // A "\r" before the "\n" is left out of the content but stays before next, so edits keep
        // the line's own break.
        if (line.end > line.start && text[line.end - 1] == '\r') --line.end;
        lines.push_back(line);
        start = line.next;
    }
    return lines;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t pos = 0; pos < a.size();) {
        const std::size_t length = char_length_at(a, pos);
        // Two-byte characters compare exactly and only single-byte ASCII letters ignore case, so a
        // trail byte that looks like a letter is never folded.
        if (length == 2) {
            if (a.compare(pos, 2, b.substr(pos, 2)) != 0) return false;
        } else if (ascii_lower(a[pos]) != ascii_lower(b[pos])) {
            return false;
        }
        pos += length;
    }
    return true;
}

// The name of a section header line, or nullopt when the line is none.
std::optional<std::string_view> section_name(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = cp936_find(line, "]", 1);
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the "]" is ignored, and "[ Main ]" names Main.
    return trim(line.substr(1, close - 1));
}

struct Entry {
    std::string_view key;    // trimmed
    std::string_view value;  // trimmed, quotes kept
    bool has_value = false;
};

Entry entry_of(std::string_view line) {
    Entry entry;
    const std::size_t equals = cp936_find(line, "=");
    // A line without "=" still has a key but no value; ini_value returns empty text for such a
    // key.
    if (equals == std::string_view::npos) {
        entry.key = trim(line);
        return entry;
    }
    entry.key = trim(line.substr(0, equals));
    entry.value = trim(line.substr(equals + 1));
    entry.has_value = true;
    return entry;
}

std::string_view unquoted(std::string_view value) {
    // Only a matching pair of quotes is removed: "a" gives a, but "a' is kept as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Where a section's lines lie in the list of lines: the header and the
// first line of the next section (or the end).
struct SectionSpan {
    std::size_t header = 0;
    std::size_t end = 0;
};

std::optional<SectionSpan> find_section(std::string_view text, const std::vector<Line>& lines,
                                        std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = section_name(text.substr(lines[i].start, lines[i].end - lines[i].start));
        // Only the first matching header counts; a later section with the same name is never read
        // or written.
        if (!name || !same_name(*name, section)) continue;
        SectionSpan span{i, i + 1};
        while (span.end < lines.size() &&
               !section_name(text.substr(lines[span.end].start,
                                         lines[span.end].end - lines[span.end].start))) {
            ++span.end;
        }
        return span;
    }
    return std::nullopt;
}

std::string_view content_of(std::string_view text, const Line& line) {
    return text.substr(line.start, line.end - line.start);
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A name whose last byte starts a two-byte character would swallow the "]"
// or "=" written after it when the file is read back.
bool ends_inside_character(std::string_view name) {
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t length = char_length_at(name, pos);
        // A byte that starts a two-byte character but was counted as one has no trail byte after
        // it, so the name ends mid-character.
        if (length == 1 && starts_double_byte(static_cast<unsigned char>(name[pos]))) return true;
        pos += length;
    }
    return false;
}

bool storable(std::string_view section, std::string_view key, std::string_view value) {
    // Blank names would give a header "[]" or a line "=x" that no lookup finds, since empty keys
    // are skipped.
    if (trim(section).empty() || trim(key).empty()) return false;
    if (ends_inside_character(section) || ends_inside_character(key)) return false;
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) return false;
    if (cp936_find(section, "]") != std::string_view::npos) return false;
    if (cp936_find(key, "=") != std::string_view::npos) return false;
    // A key starting with "[" would read back as a section header.
    return trim(key).front() != '[';
}

// The text ends in the middle of a line: a line added after it needs a
// line break first.
bool ends_open(std::string_view text) { return !text.empty() && text.back() != '\n'; }

}  // namespace

std::optional<std::string> ini_value(std::string_view file_text, std::string_view section,
                                     std::string_view key) {
    const std::vector<Line> lines = split_lines(file_text);
    const auto span = find_section(file_text, lines, section);
    if (!span) return std::nullopt;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        const Entry entry = entry_of(content_of(file_text, lines[i]));
        // The first matching key wins; blank lines and lines starting with "=" have an empty key
        // and are skipped.
        if (!entry.key.empty() && same_name(entry.key, key)) return std::string(unquoted(entry.value));
    }
    return std::nullopt;
}

std::optional<std::string> ini_with_value(std::string_view file_text, std::string_view section,
                                          std::string_view key, std::string_view value) {
    if (!storable(section, key, value)) return std::nullopt;
    // The key is trimmed and the value kept as given: " x " under "k" writes "k= x ", which reads
    // back as x.
    const std::string new_line = std::string(trim(key)) + "=" + std::string(value);
    const std::vector<Line> lines = split_lines(file_text);
    const auto span = find_section(file_text, lines, section);

    if (!span) {
        std::string result(file_text);
        // Text whose last line has no break gets one before the new section, so the header starts
        // its own line.
        if (ends_open(result)) result += "\r\n";
        result += "[" + std::string(trim(section)) + "]\r\n" + new_line + "\r\n";
        return result;
    }

    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        const std::string_view line = content_of(file_text, lines[i]);
        const Entry entry = entry_of(line);
        if (entry.key.empty() || !same_name(entry.key, key)) continue;
        // Keep the key as the file spells it, with any indentation.
        const std::size_t key_end = static_cast<std::size_t>(entry.key.data() - line.data()) + entry.key.size();
        std::string result(file_text.substr(0, lines[i].start));
        result += line.substr(0, key_end);
        result += "=";
        result += value;
        // Copying from the old content's end keeps the line's own "\r\n" or "\n" and every later
        // line.
        result += file_text.substr(lines[i].end);
        return result;
    }

    // With no non-blank line after the header, last stays the header and the key goes directly
    // under it; blank lines before the next section stay after the new line.
    std::size_t last = span->header;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (!trim(content_of(file_text, lines[i])).empty()) last = i;
    }
    const std::size_t insert_at = lines[last].next;
    std::string result(file_text.substr(0, insert_at));
    // If the section's last line ends the text without a break, one is added before the key.
    if (ends_open(result)) result += "\r\n";
    result += new_line + "\r\n";
    result += file_text.substr(insert_at);
    return result;
}

}  // namespace vorbel
