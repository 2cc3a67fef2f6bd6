// The cloud recognition service client: the access token of an account and
// the engines of the normal and the accurate mode, with their workers.
#pragma once

#include "net/endpoints.h"
#include "net/transport.h"
#include "services/recognition_engine.h"
#include "services/recognition_job.h"
#include "services/recognition_worker.h"
#include "services/service_context.h"
#include "text/text_types.h"

namespace vorbel {

enum class OcrAccountKind { general, accurate };

// Asks the recognition service for an access token of the account (a POST
// with an empty body) and returns it unchanged. The empty text when the
// request fails or the answer does not hold the token directly followed by
// its session_key field. Blocks the calling thread.
Text fetch_ocr_token(HttpTransport& transport, const Endpoints& endpoints, OcrAccountKind account);

// Engine of the normal mode: fetches a fresh token of the general account
// and sends the job's image to the general endpoint. No line comes back on
// any failure.
class GeneralOcrEngine final : public RecognitionEngine {
public:
    explicit GeneralOcrEngine(const ServiceContext& context) : context_(context) {}
    RecognitionResult recognize(const RecognitionJob& job) override;

private:
    ServiceContext context_;
};

// Engine of the accurate mode: as GeneralOcrEngine, with the job's token
// (empty when the job has none) and the accurate endpoint.
class AccurateOcrEngine final : public RecognitionEngine {
public:
    explicit AccurateOcrEngine(const ServiceContext& context) : context_(context) {}
    RecognitionResult recognize(const RecognitionJob& job) override;

private:
    ServiceContext context_;
};

// The workers of the two modes (run_recognition with each engine): when
// lines come back they show the panel, append the lines and "\r\n", then run
// translate_panel_text on the same thread. When no line comes back the panel
// is left untouched and nothing is translated. A job without a panel does
// nothing at all.
void recognize_general(const ServiceContext& context, const RecognitionJob& job);
void recognize_accurate(const ServiceContext& context, const RecognitionJob& job);

}  // namespace vorbel
