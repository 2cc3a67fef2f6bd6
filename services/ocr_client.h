// The cloud recognition service client: the access token of an account and
// the engines of the normal and the accurate mode.
#pragma once

#include <memory>
#include <string_view>

#include "net/endpoints.h"
#include "net/transport.h"
#include "services/recognition_engine.h"
#include "services/recognition_job.h"
#include "services/service_answers.h"
#include "services/service_context.h"
#include "services/token_source.h"
#include "text/text_types.h"

namespace vorbel {

enum class OcrAccountKind { general, accurate };

// Asks the recognition service for an access token of the account (a POST
// with an empty body) and reads the answer: the token and its lifetime, or
// why there is none. Blocks the calling thread.
TokenAnswer request_ocr_token(HttpTransport& transport, const Endpoints& endpoints, OcrAccountKind account);

// The token of request_ocr_token; the empty text when there is none.
Text fetch_ocr_token(HttpTransport& transport, const Endpoints& endpoints, OcrAccountKind account);

// A source of the account's tokens that fetches through `transport` and
// `endpoints` (which must outlive it). The accurate account's source keeps
// a failed fetch until its next prefetch; the general one tries again.
std::shared_ptr<TokenSource> make_token_source(HttpTransport& transport, const Endpoints& endpoints,
                                               OcrAccountKind account, TokenSource::Now now,
                                               TokenSource::StartThread start_thread);

// The form body of a recognition request: "image=" followed by the
// percent-encoded Base64 text of `image`, 6 + 12 x ceil(n / 3) bytes for n
// image bytes, built in one allocation of that size.
Text recognition_body(std::string_view image);

// Engine of the normal mode (the general account) or of the accurate mode
// (the accurate account). Takes the account's token from the context's
// source (the general engine fetches a fresh one when the context has none;
// the accurate one waits for it while it is still on its way) and sends the
// job's image to the account's endpoint. When the service refuses the token
// as invalid or expired, a fresh token is fetched and the image sent once
// more. Every failure gives its reason as one short Chinese line.
class CloudOcrEngine final : public RecognitionEngine {
public:
    CloudOcrEngine(const ServiceContext& context, OcrAccountKind account) : context_(context), account_(account) {}
    RecognitionResult recognize(const RecognitionJob& job) override;

private:
    ServiceContext context_;
    OcrAccountKind account_;
};

}  // namespace vorbel
