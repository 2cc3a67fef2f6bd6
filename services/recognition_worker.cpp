#include "services/recognition_worker.h"

#include <memory>

#include "services/recognition_engines.h"
#include "services/failure_text.h"
#include "services/translation.h"
#include "text/line_join.h"

namespace vorbel {

void show_recognition_result(const ServiceContext& context, ResultPanel& panel, const RecognitionResult& result) {
    panel.show();
    if (result.has_failed() || result.lines.empty()) {
        panel.append(result.has_failed() ? result.failure : nothing_recognised_line());
        panel.append("\r\n");
        return;
    }
    // Lines joined into running text, so the translation gets whole sentences.
    panel.append(join_lines(result.lines));
    panel.append("\r\n");
    translate_panel_text(context, panel);
}

void run_recognition_with(RecognitionEngine& engine, const ServiceContext& context, const RecognitionJob& job) {
    if (!job.panel) return;
    const RecognitionResult result = engine.recognize(job);
    // A replaced job's panel is stale: nothing there would be seen, and its
    // text is not worth a translation.
    if (job.replaced && job.replaced()) return;
    show_recognition_result(context, *job.panel, result);
}

void run_recognition(const ServiceContext& context, const RecognitionJob& job) {
    if (!job.panel) return;
    const std::unique_ptr<RecognitionEngine> engine = make_recognition_engine(job.mode, context);
    if (engine) run_recognition_with(*engine, context, job);
}

}  // namespace vorbel
