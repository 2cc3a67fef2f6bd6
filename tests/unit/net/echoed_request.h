// Reading back what a server received: the stand-in's /echo answer (and the
// fake site's imitation of it) holds the request line, each header line as
// sent, an empty line and the body.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "net/transport.h"

namespace vorbel {

struct EchoedRequest {
    std::string request_line;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Every value sent under `name` (letter case ignored).
    std::vector<std::string> values(const std::string& name) const {
        std::vector<std::string> found;
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
            return s;
        };
        for (const auto& [key, value] : headers) {
            if (lower(key) == lower(name)) found.push_back(value);
        }
        return found;
    }
};

// The stand-in's /echo answer: request line, header lines, empty line, body.
inline EchoedRequest parse_echo(const std::string& answer) {
    EchoedRequest echoed;
    const std::size_t head_end = answer.find("\r\n\r\n");
    if (head_end == std::string::npos) return echoed;
    echoed.body = answer.substr(head_end + 4);
    std::size_t at = 0;
    bool first = true;
    while (at < head_end) {
        std::size_t end = answer.find("\r\n", at);
        if (end == std::string::npos || end > head_end) end = head_end;
        const std::string line = answer.substr(at, end - at);
        at = end + 2;
        if (first) {
            echoed.request_line = line;
            first = false;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        echoed.headers.emplace_back(line.substr(0, colon), value);
    }
    return echoed;
}

// Reads everything an exchange delivers, in the transport's own pieces.
inline std::string read_all(HttpExchange& exchange) {
    std::string all;
    char piece[1024];
    while (const std::size_t count = exchange.read(piece, sizeof piece)) all.append(piece, count);
    return all;
}

}  // namespace vorbel
