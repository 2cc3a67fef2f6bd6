/*
 * Resolves a Location value against the current URL and screens the result: split_reference cuts
 * both into parts, resolve_reference builds the target from them and joins it back into text, and
 * redirect_target splits that text again to check its scheme, host and user information.
 */
#include "net/redirect.h"

#include "net/request_checks.h"

namespace vorbel {

namespace {

// The five parts of a URI reference (RFC 3986 appendix B); a part that is
// absent differs from one that is present and empty.
struct Reference {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
};

Reference split_reference(std::string_view text) {
    Reference parts;
    // The fragment is cut first, so a '#' can count neither as a scheme colon nor as the start of
    // a query.
    text = text.substr(0, text.find('#'));
    const std::size_t colon = text.find(':');
    // A colon ends a scheme only when it is not first and comes before any '/' or '?': "http:x"
    // has scheme "http", "a/b:c" is all path; with no '/' or '?' the search gives npos, so any
    // later colon qualifies.
    if (colon != std::string_view::npos && colon > 0 && colon < text.find_first_of("/?")) {
        parts.scheme = std::string(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    // The authority runs from "//" to the next '/' or '?', or to the end of the text.
    if (text.substr(0, 2) == "//") {
        text.remove_prefix(2);
        const std::size_t end = text.find_first_of("/?");
        parts.authority = std::string(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    const std::size_t question = text.find('?');
    parts.path = std::string(text.substr(0, question));
    // "p?" gives a present but empty query, while "p" gives none.
    if (question != std::string_view::npos) parts.query = std::string(text.substr(question + 1));
    return parts;
}

// RFC 3986 section 5.2.4.
std::string remove_dot_segments(std::string_view input) {
    std::string output;
    auto drop_last_segment = [&output] {
        const std::size_t slash = output.rfind('/');
        output.resize(slash == std::string::npos ? 0 : slash);
    };
    while (!input.empty()) {
        // Each pass consumes a leading piece of the input: "/a/b/../c" copies "/a" and "/b", then
        // "/../" drops "/b" from the output, leaving "/a/c".
        if (input.substr(0, 3) == "../") {
            input.remove_prefix(3);
        } else if (input.substr(0, 2) == "./") {
            input.remove_prefix(2);
        } else if (input.substr(0, 3) == "/./") {
            // Only "/." goes, so the remaining slash begins the next segment.
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.substr(0, 4) == "/../") {
            // The slash of "/../" is kept as the start of the rest, and the last output segment is
            // dropped together with its slash.
            input.remove_prefix(3);
            drop_last_segment();
        } else if (input == "/..") {
            input = "/";
            drop_last_segment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // The search starts after the first character so that a segment is copied with its
            // leading slash.
            const std::size_t end = input.find('/', 1);
            output += input.substr(0, end);
            input.remove_prefix(end == std::string_view::npos ? input.size() : end);
        }
    }
    return output;
}

// RFC 3986 section 5.2.3.
std::string merge_paths(const Reference& base, std::string_view path) {
    if (base.authority && base.path.empty()) return "/" + std::string(path);
    const std::size_t slash = base.path.rfind('/');
    if (slash == std::string::npos) return std::string(path);
    // The base path is kept up to and including its last slash: "/a/b" with "c" gives "/a/c".
    return base.path.substr(0, slash + 1) + std::string(path);
}

std::string lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string resolve_reference(std::string_view base_text, std::string_view reference_text) {
    const Reference base = split_reference(base_text);
    const Reference reference = split_reference(reference_text);
    Reference target;
    // A reference with its own scheme is taken whole; only its path is normalised.
    if (reference.scheme) {
        target = reference;
        target.path = remove_dot_segments(reference.path);
    } else {
        if (reference.authority) {
            target.authority = reference.authority;
            target.path = remove_dot_segments(reference.path);
            target.query = reference.query;
        } else {
            // An empty reference path, as in "?q" or "", keeps the base path and takes the base
            // query only when the reference has none.
            if (reference.path.empty()) {
                target.path = base.path;
                target.query = reference.query ? reference.query : base.query;
            } else {
                target.path = remove_dot_segments(reference.path.front() == '/' ? reference.path
                                                                                  : merge_paths(base, reference.path));
                target.query = reference.query;
            }
            target.authority = base.authority;
        }
        target.scheme = base.scheme;
    }

    std::string result;
    if (target.scheme) result += *target.scheme + ":";
    if (target.authority) result += "//" + *target.authority;
    result += target.path;
    if (target.query) result += "?" + *target.query;
    return result;
}

std::optional<std::string> redirect_target(std::string_view current, std::string_view location) {
    if (location.empty() || !fits_on_one_line(location)) return std::nullopt;
    const std::string resolved = resolve_reference(current, location);
    Reference target = split_reference(resolved);
    // The resolved URL must name a scheme and a non-empty host; "user@host" is refused outright.
    if (!target.scheme || !target.authority || target.authority->empty()) return std::nullopt;
    if (target.authority->find('@') != std::string::npos) return std::nullopt;
    const std::string scheme = lower_ascii(*target.scheme);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::optional<std::string> current_scheme = split_reference(current).scheme;
    // The scheme test ignores case, so "HTTPS" counts as https here too.
    if (current_scheme && lower_ascii(*current_scheme) == "https" && scheme != "https") return std::nullopt;
    return scheme + resolved.substr(target.scheme->size());
}

bool redirect_keeps_method(int status) { return status == 307 || status == 308; }

bool is_redirect_status(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace vorbel
