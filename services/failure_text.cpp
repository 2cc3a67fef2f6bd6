/*
 * Builds the panel line for a failed service call. The prefix depends on the stage, recognition or
 * translation, and the reason on the failure's kind. Connection, time-out, unexpected-answer and
 * redirect kinds map to fixed texts. A service error is looked up by its code in the stage's own
 * table. An unlisted code gives the generic service-error text with the code and any message
 * appended.
 */
#include "services/failure_text.h"

#include <string_view>

#include "services/texts.h"

namespace vorbel {

namespace {

// The texts are in services/texts.txt.
using namespace failure_texts;

// Codes are strings because some are words rather than numbers.
struct KnownError {
    std::string_view code;
    const char* text;
};

// The errors a user meets in practice, by the codes the services document.
constexpr KnownError recognition_errors[] = {
    {"17", daily_limit},          {"19", total_limit},         {"4", too_frequent},
    {"18", too_frequent},         {"6", bad_ocr_account},      {"14", bad_ocr_account},
    {"invalid_client", bad_ocr_account}, {"unauthorized_client", bad_ocr_account},
    {"110", bad_token},           {"111", bad_token},          {"216202", image_size},
    {"216201", image_format},     {"282810", image_format},    {"1", service_busy},
    {"2", service_busy},          {"282000", service_busy},
};
constexpr KnownError translation_errors[] = {
    {"54001", bad_signature}, {"52003", bad_translate_account}, {"54003", too_frequent},
    {"54005", too_frequent},  {"54004", no_balance},            {"52001", timed_out},
    {"52002", service_busy},
};

// Linear search in table order; returns null when the code is absent.
template <std::size_t N>
const char* known_text(const KnownError (&table)[N], std::string_view code) {
    for (const KnownError& known : table) {
        if (known.code == code) return known.text;
    }
    return nullptr;
}

Text reason(ServiceStage stage, const ServiceFailure& failure) {
    switch (failure.kind) {
    case FailureKind::no_connection: return no_connection;
    case FailureKind::timed_out: return timed_out;
    case FailureKind::unexpected_answer: return unexpected_answer;
    case FailureKind::redirected: return redirected;
    // A failure marked none still gets a reason: the unexpected-answer text.
    case FailureKind::none: return unexpected_answer;
    case FailureKind::service_error: break;
    }
    // Each stage searches only its own table, so "54003" is known for translation but falls to the
    // generic text for recognition.
    const char* known = stage == ServiceStage::recognition ? known_text(recognition_errors, failure.code)
                                                           : known_text(translation_errors, failure.code);
    if (known) return known;
    // Code "999" with message "x" gives the service-error text, "999", the colon text and "x"; an
    // empty message adds nothing after the code.
    Text text = service_error + failure.code;
    if (!failure.message.empty()) text += colon + failure.message;
    return text;
}

}  // namespace

Text failure_line(ServiceStage stage, const ServiceFailure& failure) {
    const char* prefix = stage == ServiceStage::recognition ? recognition_failed : translation_failed;
    return prefix + reason(stage, failure);
}

Text nothing_recognised_line() { return nothing_recognised; }

}  // namespace vorbel
