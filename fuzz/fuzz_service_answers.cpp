// The readers of the token, recognition and translation answers, on any
// bytes: whatever a server sends, each reader gives a result or a failure,
// never both, and nothing it hands on can change the shape of a request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/request_checks.h"
#include "services/service_answers.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool is_blank_at_an_end(const vorbel::Text& line) {
    if (line.front() == ' ' || line.back() == ' ') return true;
    if (line.size() >= 2 && line.compare(0, 2, "\xA1\xA1") == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);

    const vorbel::TokenAnswer token = vorbel::read_token_answer(answer);
    require(token.token.empty() == static_cast<bool>(token.failure));
    require(token.token.empty() || vorbel::is_token_text(token.token));
    require(token.expires_in >= 0);
    require(!token.failure || token.expires_in == 0);

    const vorbel::RecognitionAnswer recognition = vorbel::read_recognition_answer(answer);
    require(!recognition.failure || recognition.lines.empty());
    for (const vorbel::Text& line : recognition.lines) {
        require(!line.empty());
        require(!is_blank_at_an_end(line));
    }

    const vorbel::TranslationAnswer translation = vorbel::read_translation_answer(answer);
    require(!translation.failure || translation.translation.empty());

    // A failure the service did not explain carries nothing of the answer.
    for (const vorbel::ServiceFailure* failure : {&token.failure, &recognition.failure, &translation.failure}) {
        if (failure->kind == vorbel::FailureKind::unexpected_answer) {
            require(failure->code.empty() && failure->message.empty());
        }
    }
    return 0;
}
