#include "services/recognition_worker.h"

#include <memory>

#include "services/dictionary_lines.h"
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
    const Text text = join_lines(result.lines);
    panel.append(text);
    panel.append("\r\n");
    // A context without a dictionary (one that never had a file to read)
    // shows no dictionary lines; one whose file is missing names it.
    const Dictionary* dictionary = context.dictionary.get();
    // A word or a short phrase gets its dictionary lines at once, before
    // the translation, which may take a while or not come at all.
    const bool short_text = is_short_text(text);
    if (dictionary && short_text) {
        for (const Text& line : short_text_lines(*dictionary, text, context.dictionary_path)) panel.append(line + "\r\n");
    }
    // What the panel held before the dictionary's lines, as it was sent
    // before there were any.
    const bool translation_failed = translate_text_into_panel(context, panel, text + "\r\n");
    // A longer text still gets some Chinese: what its words mean.
    if (dictionary && translation_failed && !short_text) {
        for (const Text& line : content_word_lines(*dictionary, text, context.dictionary_path)) panel.append("\r\n" + line);
    }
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
