// The recognition worker: runs the engine of a job's mode and shows what it
// gives in the job's result panel, then has the lines translated.
#pragma once

#include "services/recognition_engine.h"
#include "services/recognition_job.h"
#include "services/result_panel.h"
#include "services/service_context.h"

namespace vorbel {

// Shows an engine's result. Lines: shows the panel, appends the lines joined
// into one text (join_lines) and "\r\n"; when that text is a word or a
// phrase of up to three words, its offline dictionary lines, each with
// "\r\n" (short_text_lines); then has the text translated on the calling
// thread (translate_text_into_panel). When the translation of a longer
// text fails, the dictionary lines of its content words follow the failure
// line, each after "\r\n" (content_word_lines). A failure: shows the panel and appends its reason and
// "\r\n"; nothing is translated. Neither: shows the panel saying that no
// text was recognised ("未识别到文字。"); nothing is translated.
void show_recognition_result(const ServiceContext& context, ResultPanel& panel, const RecognitionResult& result);

// Runs on a thread of its own, never on the user-interface thread (the
// translation step waits for it), holding nothing but its job and the
// context. Makes the engine of the job's mode, lets it recognise the job's
// image and shows the result. A job without a panel, or of a mode without an
// engine, does nothing at all; a job that a newer one has replaced by the
// time its engine is done shows nothing.
void run_recognition(const ServiceContext& context, const RecognitionJob& job);

// run_recognition with the given engine, whatever the job's mode.
void run_recognition_with(RecognitionEngine& engine, const ServiceContext& context, const RecognitionJob& job);

}  // namespace vorbel
