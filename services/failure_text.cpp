#include "services/failure_text.h"

#include <string_view>

namespace vorbel {

namespace {

constexpr const char* recognition_failed = "\xCA\xB6\xB1\xF0\xCA\xA7\xB0\xDC\xA3\xBA";  // 识别失败：
constexpr const char* translation_failed = "\xB7\xAD\xD2\xEB\xCA\xA7\xB0\xDC\xA3\xBA";  // 翻译失败：
constexpr const char* nothing_recognised = "\xCE\xB4\xCA\xB6\xB1\xF0\xB5\xBD\xCE\xC4\xD7\xD6\xA1\xA3";  // 未识别到文字。
constexpr const char* no_connection =
    "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xB5\xBD\xB7\xFE\xCE\xF1\xC6\xF7\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xCD\xF8\xC2\xE7"
    "\xA1\xA3";  // 无法连接到服务器，请检查网络。
constexpr const char* timed_out =
    "\xB7\xFE\xCE\xF1\xC6\xF7\xCF\xEC\xD3\xA6\xB3\xAC\xCA\xB1\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA\xD4"
    "\xA1\xA3";  // 服务器响应超时，请稍后再试。
constexpr const char* unexpected_answer =
    "\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xB5\xBB\xD8\xC1\xCB\xCE\xDE\xB7\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xC4\xDA\xC8\xDD"
    "\xA1\xA3";  // 服务器返回了无法识别的内容。
constexpr const char* service_error = "\xB7\xFE\xCE\xF1\xB7\xB5\xBB\xD8\xB4\xED\xCE\xF3 ";  // 服务返回错误
constexpr const char* daily_limit =
    "\xBD\xF1\xC8\xD5\xB5\xF7\xD3\xC3\xB4\xCE\xCA\xFD\xD2\xD1\xB4\xEF\xC9\xCF\xCF\xDE\xA1\xA3";  // 今日调用次数已达上限。
constexpr const char* total_limit = "\xB5\xF7\xD3\xC3\xD7\xDC\xC1\xBF\xD2\xD1\xB4\xEF\xC9\xCF\xCF\xDE\xA1\xA3";  // 调用总量已达上限。
constexpr const char* too_frequent =
    "\xC7\xEB\xC7\xF3\xB9\xFD\xD3\xDA\xC6\xB5\xB7\xB1\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA\xD4"
    "\xA1\xA3";  // 请求过于频繁，请稍后再试。
constexpr const char* bad_ocr_account =
    "\xD5\xCB\xBA\xC5\xCE\xDE\xD0\xA7\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9 API Key \xBA\xCD Secret Key"
    "\xA1\xA3";  // 账号无效，请检查 API Key 和 Secret Key。
constexpr const char* bad_token = "\xB7\xC3\xCE\xCA\xC1\xEE\xC5\xC6\xCE\xDE\xD0\xA7\xBB\xF2\xD2\xD1\xB9\xFD\xC6\xDA\xA1\xA3";  // 访问令牌无效或已过期。
constexpr const char* image_size = "\xCD\xBC\xC6\xAC\xB9\xFD\xB4\xF3\xBB\xF2\xB9\xFD\xD0\xA1\xA1\xA3";  // 图片过大或过小。
constexpr const char* image_format = "\xCD\xBC\xC6\xAC\xB8\xF1\xCA\xBD\xB2\xBB\xCA\xDC\xD6\xA7\xB3\xD6\xA1\xA3";  // 图片格式不受支持。
constexpr const char* bad_signature =
    "\xC7\xA9\xC3\xFB\xB1\xBB\xBE\xDC\xBE\xF8\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB7\xAD\xD2\xEB\xC3\xDC\xD4\xBF"
    "\xA1\xA3";  // 签名被拒绝，请检查翻译密钥。
constexpr const char* bad_translate_account =
    "\xD5\xCB\xBA\xC5\xCE\xDE\xD0\xA7\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB7\xAD\xD2\xEB APP ID\xA1\xA3";  // 账号无效，请检查翻译 APP ID。
constexpr const char* no_balance = "\xB7\xAD\xD2\xEB\xD5\xCB\xBB\xA7\xD3\xE0\xB6\xEE\xB2\xBB\xD7\xE3\xA1\xA3";  // 翻译账户余额不足。
constexpr const char* service_busy =
    "\xB7\xFE\xCE\xF1\xD4\xDD\xCA\xB1\xB3\xF6\xB4\xED\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA\xD4"
    "\xA1\xA3";  // 服务暂时出错，请稍后再试。
constexpr const char* colon = "\xA3\xBA";  // ：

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
    case FailureKind::none: return unexpected_answer;
    case FailureKind::service_error: break;
    }
    const char* known = stage == ServiceStage::recognition ? known_text(recognition_errors, failure.code)
                                                           : known_text(translation_errors, failure.code);
    if (known) return known;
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
