// Reading the JSON answers of the recognition and translation services.
//
// Answers are taken as JSON, so field order, spacing and escapes do not
// matter. They arrive as web_request returns them (code page 936); the
// values come out decoded and in code page 936 too. An answer that is not
// JSON, or lacks what it should hold, is an unexpected answer; an answer
// with the service's error fields is a service error.
#pragma once

#include <string_view>
#include <vector>

#include "services/service_failure.h"
#include "text/text_types.h"

namespace vorbel {

struct TokenAnswer {
    Text token;                 // "access_token"; empty on failure
    long long expires_in = 0;   // seconds the token lives; 0 when not stated
    ServiceFailure failure;
};

struct RecognitionAnswer {
    // The "words" of "words_result", in order, each without leading or
    // trailing ASCII or ideographic spaces. The list ends before the first
    // entry that has no words (or only spaces).
    std::vector<Text> lines;
    ServiceFailure failure;
};

struct TranslationAnswer {
    Text translation;  // "dst" of the first "trans_result"
    ServiceFailure failure;
};

TokenAnswer read_token_answer(std::string_view answer);
RecognitionAnswer read_recognition_answer(std::string_view answer);
TranslationAnswer read_translation_answer(std::string_view answer);

}  // namespace vorbel
