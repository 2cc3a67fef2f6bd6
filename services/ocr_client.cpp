#include "services/ocr_client.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "net/web_request.h"
#include "services/failure_text.h"
#include "services/upload_image.h"
#include "text/encoders.h"

namespace vorbel {

namespace {

constexpr std::string_view token_path = "/oauth/2.0/token?grant_type=client_credentials&client_id=";
constexpr std::string_view general_path = "/rest/2.0/ocr/v1/general_basic";
constexpr std::string_view accurate_path = "/rest/2.0/ocr/v1/accurate_basic";

// A value as it goes into a query: every byte but the letters, digits and
// "-._~" that RFC 3986 leaves unreserved written as "%" and two upper-case
// hexadecimal digits, so that a "&", "#", "+", "%" or blank in a typed
// account cannot change or break the request.
std::string query_value(std::string_view value) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

// The service's codes for a token that is unknown, invalid or expired.
bool token_refused(const ServiceFailure& failure) {
    return failure.kind == FailureKind::service_error && (failure.code == "110" || failure.code == "111");
}

RecognitionAnswer send_image(const ServiceContext& context, std::string_view image, const Text& token,
                             std::string_view endpoint_path) {
    std::string url = "https://" + context.endpoints.ocr_host;
    url += endpoint_path;
    url += "?access_token=";
    url += query_value(token);

    const WebAnswer answer = web_exchange(context.transport, url, method_post, recognition_body(image));
    if (answer.failure != NetFailure::none) return RecognitionAnswer{{}, failure_of(answer.failure)};
    return read_recognition_answer(answer.body);
}

// The account's tokens: from the context's source, or fetched for this
// recognition alone when the context has none.
struct Tokens {
    const ServiceContext& context;
    OcrAccountKind account;

    TokenSource* source() const {
        return (account == OcrAccountKind::general ? context.general_tokens : context.accurate_tokens).get();
    }
    TokenResult current() const { return source() ? source()->current() : own_fetch(); }
    TokenResult refresh(const Text& refused) const { return source() ? source()->refresh(refused) : own_fetch(); }
    TokenResult own_fetch() const {
        const TokenAnswer answer = request_ocr_token(context.transport, context.endpoints, account);
        return TokenResult{answer.token, answer.failure};
    }
};

RecognitionResult recognize_with(const ServiceContext& context, const RecognitionJob& job, OcrAccountKind account,
                                 std::string_view endpoint_path) {
    const Tokens tokens{context, account};
    // The selection's BMP goes as it is when the service takes it; else a
    // PNG (or a padded or scaled picture) made once for both attempts.
    const Bytes none;
    const Bytes& selection = job.image ? *job.image : none;
    const std::optional<Bytes> replacement = upload_replacement(selection, encode_png);
    const std::string_view image = replacement ? std::string_view(*replacement) : std::string_view(selection);

    // A token that could not be had is sent all the same (empty): the
    // service's refusal then leads to the one fresh attempt below.
    const TokenResult token = tokens.current();
    RecognitionAnswer answer = send_image(context, image, token.token, endpoint_path);
    if (token_refused(answer.failure)) {
        const TokenResult fresh = tokens.refresh(token.token);
        if (fresh.token.empty()) return RecognitionResult::failed(failure_line(ServiceStage::recognition, fresh.failure));
        answer = send_image(context, image, fresh.token, endpoint_path);
    }
    if (answer.failure) return RecognitionResult::failed(failure_line(ServiceStage::recognition, answer.failure));
    return RecognitionResult::recognised(std::move(answer.lines));
}

}  // namespace

Text recognition_body(std::string_view image) {
    constexpr std::string_view field = "image=";
    Text body;
    body.reserve(field.size() + url_encoded_base64_size(image.size()));
    body = field;
    append_url_encoded_base64(image, body);
    return body;
}

TokenAnswer request_ocr_token(HttpTransport& transport, const Endpoints& endpoints, OcrAccountKind account) {
    const OcrAccount& credentials =
        account == OcrAccountKind::general ? endpoints.general_account : endpoints.accurate_account;

    std::string url = "https://" + endpoints.ocr_host;
    url += token_path;
    url += query_value(credentials.client_id);
    url += "&client_secret=";
    url += query_value(credentials.client_secret);

    const WebAnswer answer = web_exchange(transport, url, method_post);
    if (answer.failure != NetFailure::none) return TokenAnswer{{}, 0, failure_of(answer.failure)};
    return read_token_answer(answer.body);
}

Text fetch_ocr_token(HttpTransport& transport, const Endpoints& endpoints, OcrAccountKind account) {
    return request_ocr_token(transport, endpoints, account).token;
}

std::shared_ptr<TokenSource> make_token_source(HttpTransport& transport, const Endpoints& endpoints,
                                               OcrAccountKind account, TokenSource::Now now,
                                               TokenSource::StartThread start_thread) {
    // The accurate token is fetched ahead at each opening of the capture
    // window; after a failure there, the recognitions of that opening go
    // out with the empty token, as they always have. The general token is
    // fetched when a recognition needs it, so a failure is tried again.
    const auto policy = account == OcrAccountKind::accurate ? TokenSource::FailurePolicy::kept_until_prefetch
                                                            : TokenSource::FailurePolicy::forgotten;
    return std::make_shared<TokenSource>(
        [&transport, &endpoints, account] { return request_ocr_token(transport, endpoints, account); },
        std::move(now), std::move(start_thread), policy);
}

RecognitionResult CloudOcrEngine::recognize(const RecognitionJob& job) {
    return recognize_with(context_, job, account_, account_ == OcrAccountKind::general ? general_path : accurate_path);
}

}  // namespace vorbel
