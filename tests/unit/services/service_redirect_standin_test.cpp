// The service clients over the platform's transport against the stand-in
// server, with each service made to redirect to a second port of the same
// server: the token, recognition and translation requests carry the
// account's secret, the access token or the signed query, so none of them
// follows; the user is told, and nothing arrives at the second port.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/endpoints.h"
#include "net/platform_net.h"
#include "net/web_request.h"
#include "services/ocr_client.h"
#include "services/service_context.h"
#include "services/texts.h"
#include "services/translation.h"
#include "tests/support/standin.h"

namespace vorbel {
namespace {

class StandinServiceRedirect : public ::testing::Test {
protected:
    void SetUp() override {
        const auto found = standin_ports();
        ASSERT_TRUE(found) << standin_missing_reason();
        ports = *found;
        endpoints = Endpoints::defaults();
        endpoints.ocr_host = "localhost:" + std::to_string(ports.https);
        endpoints.translate_host = endpoints.ocr_host;
        control("/_control/reset", "");
    }
    void TearDown() override { control("/_control/reset", ""); }

    void control(const std::string& path, std::string json) {
        const std::string url = "http://localhost:" + std::to_string(ports.http) + path;
        const int method = json.empty() ? method_get : method_post;
        (void)web_request(*transport, url, method, std::move(json));
    }

    // Makes `service` answer with a redirect to the same path on the second port.
    void redirect_to_second_port(const std::string& service, const std::string& path) {
        const std::string target = "https://localhost:" + std::to_string(ports.https_second) + path;
        control("/_control/config",
                "{\"redirect\": {\"" + service + "\": {\"to\": \"" + target + "\", \"code\": 307}}}");
    }

    // Log lines of requests for `service` that reached the first port, and
    // of any request that reached the second.
    int asked(const std::string& service) const { return count_lines("\"service\": \"" + service + "\""); }
    int arrived_at_second_port() const { return count_lines("\"port\": " + std::to_string(ports.https_second) + ","); }

    ServiceContext context() {
        return ServiceContext{*transport, endpoints, [](int low, int) { return low; }, nullptr, nullptr, nullptr, {}, nullptr, {}};
    }

    StandinPorts ports;
    Endpoints endpoints;
    // Under the sanitizers a TLS handshake costs about half a second of CPU.
    std::unique_ptr<HttpTransport> transport = make_platform_transport({30000, 30000, 120000});

private:
    static int count_lines(const std::string& field) {
        const std::string log = standin_request_log();
        int count = 0;
        for (std::size_t at = log.find(field); at != std::string::npos; at = log.find(field, at + 1)) ++count;
        return count;
    }
};

TEST_F(StandinServiceRedirect, TokenRequestStops) {
    redirect_to_second_port("token", "/oauth/2.0/token");
    const TokenAnswer answer = request_ocr_token(*transport, endpoints, OcrAccountKind::general);
    EXPECT_EQ(answer.token, "");
    EXPECT_EQ(answer.failure.kind, FailureKind::redirected);
    EXPECT_EQ(asked("token"), 1);
    EXPECT_EQ(arrived_at_second_port(), 0);
}

TEST_F(StandinServiceRedirect, RecognitionStopsAndSaysWhy) {
    redirect_to_second_port("ocr", "/rest/2.0/ocr/v1/general_basic");
    RecognitionJob job;
    job.image = std::make_shared<const Bytes>("BM not looked at");
    const RecognitionResult result = CloudOcrEngine(context(), OcrAccountKind::general).recognize(job);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_NE(result.failure.find(failure_texts::redirected), std::string::npos) << result.failure;
    EXPECT_EQ(asked("token"), 1) << "the token came as usual";
    EXPECT_EQ(asked("ocr"), 1);
    EXPECT_EQ(arrived_at_second_port(), 0);
}

TEST_F(StandinServiceRedirect, TranslationStops) {
    redirect_to_second_port("translate", "/api/trans/vip/translate");
    const TranslationAnswer answer = translate_text(context(), "Hello");
    EXPECT_EQ(answer.translation, "");
    EXPECT_EQ(answer.failure.kind, FailureKind::redirected);
    EXPECT_EQ(asked("translate"), 1);
    EXPECT_EQ(arrived_at_second_port(), 0);
}

}  // namespace
}  // namespace vorbel
