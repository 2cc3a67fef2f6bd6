#include "services/service_answers.h"

#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/request_checks.h"
#include "text/codepage.h"

namespace vorbel {

namespace {

using Json = nlohmann::json;

// No answer of the services nests deeper than a few levels. Parsing is
// iterative, but walking, printing or comparing a value recurses once per
// level, so a deeply nested answer could exhaust a worker's stack.
constexpr int deepest_answer = 64;

// Whether the JSON text opens more than `limit` arrays or objects inside
// each other. Brackets inside strings do not count; for any text the parser
// accepts, this is exactly the nesting of the value it gives.
bool nested_deeper_than(std::string_view json, int limit) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : json) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The answer as a JSON value; discarded when it is not JSON or nests deeper
// than any answer of the services. The parser reads UTF-8, so the code page
// 936 text is taken back to UTF-8 first (a lossless step for any text that
// came out of UTF-8).
Json parse(std::string_view answer) {
    const std::string utf8 = cp936_to_utf8(answer);
    if (nested_deeper_than(utf8, deepest_answer)) return Json(Json::value_t::discarded);
    return Json::parse(utf8, nullptr, /*allow_exceptions=*/false);
}

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A string member in code page 936, or nothing.
bool string_member(const Json& object, const char* key, Text& out) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return false;
    out = utf8_to_cp936(value->get_ref<const std::string&>());
    return true;
}

// A code as the services write it: a number or a text. Other single
// values are written out as JSON; a list or an object is no code at all.
std::optional<std::string> code_text(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    if (value.is_primitive()) return value.dump();
    return std::nullopt;
}

ServiceFailure unexpected() { return {FailureKind::unexpected_answer, {}, {}}; }

// The recognition and translation services both report errors as
// error_code with error_msg; the translation service also sends its
// success code 52000 that way. An error code that is no code makes the
// whole answer unexpected.
bool error_code_failure(const Json& answer, ServiceFailure& failure) {
    const Json* code = member(answer, "error_code");
    if (!code || code->is_null()) return false;
    const std::optional<std::string> text = code_text(*code);
    if (!text) {
        failure = unexpected();
        return true;
    }
    if (*text == "0" || *text == "52000") return false;
    failure.kind = FailureKind::service_error;
    failure.code = *text;
    string_member(answer, "error_msg", failure.message);
    return true;
}

bool is_space_at(const Text& text, std::size_t at, std::size_t& width) {
    if (text[at] == ' ') {
        width = 1;
        return true;
    }
    if (at + 1 < text.size() && text[at] == '\xA1' && text[at + 1] == '\xA1') {
        width = 2;
        return true;
    }
    return false;
}

// Without ASCII and ideographic (A1 A1) spaces at either end. Walks whole
// characters, so the trail byte of a two-byte character is never taken for
// the start of a space.
Text trim_spaces(const Text& text) {
    std::size_t begin = 0;
    std::size_t width = 0;
    while (begin < text.size() && is_space_at(text, begin, width)) begin += width;
    std::size_t end = begin;
    std::size_t content_end = begin;
    while (end < text.size()) {
        if (is_space_at(text, end, width)) {
            end += width;
            continue;
        }
        const bool lead = static_cast<unsigned char>(text[end]) >= 0x80 && end + 1 < text.size();
        end += lead ? 2 : 1;
        content_end = end;
    }
    return text.substr(begin, content_end - begin);
}

}  // namespace

TokenAnswer read_token_answer(std::string_view answer) {
    TokenAnswer result;
    const Json json = parse(answer);
    if (!json.is_object()) {
        result.failure = unexpected();
        return result;
    }
    Text error;
    if (string_member(json, "error", error)) {
        result.failure.kind = FailureKind::service_error;
        result.failure.code = cp936_to_utf8(error);
        string_member(json, "error_description", result.failure.message);
        return result;
    }
    if (error_code_failure(json, result.failure)) return result;
    // The token goes into a URL (and with it into the Referer line): a token
    // with anything but the characters tokens are made of is no token.
    if (!string_member(json, "access_token", result.token) || !is_token_text(result.token)) {
        result.token.clear();
        result.failure = unexpected();
        return result;
    }
    if (const Json* expires = member(json, "expires_in"); expires && expires->is_number()) {
        const double seconds = expires->get<double>();
        if (seconds > 0) {
            const double cap = static_cast<double>(std::numeric_limits<int>::max());
            result.expires_in = static_cast<long long>(seconds < cap ? seconds : cap);
        }
    }
    return result;
}

RecognitionAnswer read_recognition_answer(std::string_view answer) {
    RecognitionAnswer result;
    const Json json = parse(answer);
    if (!json.is_object()) {
        result.failure = unexpected();
        return result;
    }
    if (error_code_failure(json, result.failure)) return result;
    const Json* words = member(json, "words_result");
    if (!words || !words->is_array()) {
        result.failure = unexpected();
        return result;
    }
    for (const Json& entry : *words) {
        Text line;
        if (!string_member(entry, "words", line)) break;
        line = trim_spaces(line);
        if (line.empty()) break;
        result.lines.push_back(std::move(line));
    }
    return result;
}

TranslationAnswer read_translation_answer(std::string_view answer) {
    TranslationAnswer result;
    const Json json = parse(answer);
    if (!json.is_object()) {
        result.failure = unexpected();
        return result;
    }
    if (error_code_failure(json, result.failure)) return result;
    const Json* results = member(json, "trans_result");
    if (!results || !results->is_array() || results->empty() ||
        !string_member(results->front(), "dst", result.translation)) {
        result.translation.clear();
        result.failure = unexpected();
    }
    return result;
}

}  // namespace vorbel
