#include "net/redirect.h"

#include "net/request_checks.h"
#include "net/url_parts.h"

namespace vorbel {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// "https://host:port" of an absolute URL: everything before its path.
std::string_view origin_of(std::string_view url) {
    const std::size_t scheme_end = url.find("://");
    const std::size_t start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
    return url.substr(0, url.find_first_of("/?#", start));
}

// A scheme is letters, digits, '+', '-' or '.' before the first ':', and
// the ':' comes before any '/', '?' or '#'.
bool names_a_scheme(std::string_view location) {
    const std::size_t colon = location.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    return location.find_first_of("/?#") > colon;
}

}  // namespace

std::optional<std::string> redirect_target(std::string_view current, std::string_view location) {
    if (location.empty() || !fits_on_one_line(location)) return std::nullopt;
    std::string target;
    if (starts_with_ignoring_case(location, "https://") || starts_with_ignoring_case(location, "http://")) {
        target = std::string(location);
    } else if (names_a_scheme(location)) {
        return std::nullopt;  // file:, ftp:, javascript: ...
    } else if (location.substr(0, 2) == "//") {
        target = std::string(current.substr(0, current.find(':') + 1)) + std::string(location);
    } else if (location.front() == '/') {
        target = std::string(origin_of(current)) + std::string(location);
    } else {
        // Relative to the current path's folder; the query does not count.
        const std::string_view origin = origin_of(current);
        std::string_view path = current.substr(origin.size());
        path = path.substr(0, path.find_first_of("?#"));
        const std::size_t slash = path.rfind('/');
        const std::string_view folder = slash == std::string_view::npos ? std::string_view("/") : path.substr(0, slash + 1);
        target = std::string(origin) + std::string(folder) + std::string(location);
    }
    if (url_is_https(current) && !url_is_https(target)) return std::nullopt;
    return target;
}

bool redirect_keeps_method(int status) { return status == 307 || status == 308; }

bool is_redirect_status(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace vorbel
