#include "services/translation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "net/web_request.h"
#include "services/failure_text.h"
#include "services/service_answers.h"
#include "services/random_source.h"
#include "text/codepage.h"
#include "text/encoders.h"
#include "text/md5.h"

namespace vorbel {

namespace {


constexpr std::string_view translate_path = "/api/trans/vip/translate?q=";

int draw(const std::function<int(int, int)>& random_source, int low, int high) {
    const int value = random_source ? random_source(low, high) : random_between(low, high);
    return std::clamp(value, low, high);
}

}  // namespace

Text translation_salt(const std::function<int(int low, int high)>& random_source) {
    const int first = draw(random_source, 10000, 19999);
    const int second = draw(random_source, 10000, 99999);
    return std::to_string(first) + std::to_string(second);
}

TranslationAnswer translate_text(const ServiceContext& context, const Text& text) {
    const Text salt = translation_salt(context.random_between);

    // The service reads q and checks the signature as UTF-8, so both are
    // built from the UTF-8 bytes of the code page 936 text.
    const std::string utf8 = cp936_to_utf8(text);
    const Endpoints& endpoints = context.endpoints;
    const Text signature = md5_text(endpoints.translate_appid + utf8 + salt + endpoints.translate_key);

    std::string url = "https://" + endpoints.translate_host;
    url += translate_path;
    url += url_encode(utf8);
    url += "&from=" + url_encode("auto");
    url += "&to=zh&appid=" + url_encode(endpoints.translate_appid);
    url += "&salt=" + url_encode(salt);
    url += "&sign=" + url_encode(signature);

    const WebAnswer answer = web_exchange(context.transport, url, method_get);
    return answer.failure != NetFailure::none ? TranslationAnswer{{}, failure_of(answer.failure)}
                                              : read_translation_answer(answer.body);
}

namespace {

// Appends the translation of `text`, or its failure line; true on failure.
bool append_translation(const ServiceContext& context, ResultPanel& panel, const Text& text) {
    const TranslationAnswer translation = translate_text(context, text);
    // The recognised text stays either way; a failure gets one line under it.
    if (translation.failure) {
        panel.append(failure_line(ServiceStage::translation, translation.failure));
        return true;
    }
    if (!translation.translation.empty()) panel.append(translation.translation);
    return false;
}

}  // namespace

void translate_panel_text(const ServiceContext& context, ResultPanel& panel) {
    // One reading serves both the signature and the query: two readings
    // could differ if the panel changed in between, and the service would
    // then refuse the signature.
    const std::optional<Text> shown = panel.read_text();
    if (!shown) return;  // the panel is gone: nobody would see a translation
    append_translation(context, panel, *shown);
}

bool translate_text_into_panel(const ServiceContext& context, ResultPanel& panel, const Text& text) {
    if (!panel.read_text()) return false;  // the panel is gone: nobody would see a translation
    return append_translation(context, panel, text);
}

}  // namespace vorbel
