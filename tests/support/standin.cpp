#include "tests/support/standin.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace vorbel {

namespace {

// Returns the first number after the quoted name, or 0 when there is none. The closing quote in
// the pattern keeps "https" from matching "https_untrusted".
int port_named(const std::string& json, const std::string& name) {
    const std::regex pattern("\"" + name + "\"\\s*:\\s*([0-9]+)");
    std::smatch match;
    if (!std::regex_search(json, match, pattern)) return 0;
    return std::stoi(match[1].str());
}

}  // namespace

std::optional<StandinPorts> standin_ports() {
    const char* dir = std::getenv("VORBEL_STANDIN_DIR");
    if (!dir || !*dir) return std::nullopt;
    std::ifstream file(std::string(dir) + "/ports.json");
    if (!file) return std::nullopt;
    std::stringstream content;
    content << file.rdbuf();
    StandinPorts ports;
    ports.http = port_named(content.str(), "http");
    ports.https = port_named(content.str(), "https");
    ports.https_untrusted = port_named(content.str(), "https_untrusted");
    ports.https_wrong_name = port_named(content.str(), "https_wrong_name");
    ports.https_second = port_named(content.str(), "https_second");
    // A zero port means that key was absent, and any absent port yields nothing at all, so tests
    // never see a partial set.
    if (ports.http == 0 || ports.https == 0 || ports.https_untrusted == 0 || ports.https_wrong_name == 0 ||
        ports.https_second == 0) {
        return std::nullopt;
    }
    return ports;
}

// Makes the same two checks as standin_ports, telling an unset variable apart from an unreadable
// file.
std::string standin_missing_reason() {
    const char* dir = std::getenv("VORBEL_STANDIN_DIR");
    if (!dir || !*dir) {
        return "VORBEL_STANDIN_DIR is not set: run these tests through ctest (test unit_net_standin), "
               "or start tests/server/standin_ctl.py and point the variable at its folder";
    }
    return std::string("no readable ports.json in ") + dir + ": is the stand-in server running?";
}

std::string standin_request_log() {
    const char* dir = std::getenv("VORBEL_STANDIN_DIR");
    if (!dir || !*dir) return {};
    // The file is not checked after opening, so a missing log reads as an empty string.
    std::ifstream file(std::string(dir) + "/requests.jsonl");
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace vorbel
