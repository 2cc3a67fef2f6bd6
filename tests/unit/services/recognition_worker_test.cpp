/*
 * Tests how a recognition result reaches the result panel and the translation service.
 * FakeTransport records every HTTP request and answers from the test's service answers,
 * FakeResultPanel records the calls made on it, and ScriptedEngine stands in for a real engine.
 * run_recognition_with passes a job to the engine and shows the result through the job's panel,
 * and recognised text then leads to a translation request; a job without a panel, or one replaced
 * meanwhile, stops short of that. The last test checks which modes get an engine.
 */
#include "services/recognition_worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/fake/fake_transport.h"
#include "services/fake/fake_result_panel.h"
#include "services/recognition_engines.h"
#include "services/recognition_mode.h"
#include "tests/support/mode_names.h"
#include "tests/unit/services/service_doubles.h"

namespace vorbel {
namespace {

// An engine that gives a fixed result and remembers the jobs it was given.
class ScriptedEngine final : public RecognitionEngine {
public:
    // Returns the same result on every call, counting the calls and keeping the last job's mode.
    explicit ScriptedEngine(RecognitionResult result) : result_(std::move(result)) {}
    RecognitionResult recognize(const RecognitionJob& job) override {
        ++runs;
        last_mode = job.mode;
        return result_;
    }
    int runs = 0;
    // Starts at a value that no test passes, so a kept mode shows that a run happened.
    RecognitionMode last_mode = static_cast<RecognitionMode>(-1);

private:
    RecognitionResult result_;
};

RecognitionJob job_with_panel(RecognitionMode mode) {
    RecognitionJob job;
    job.mode = mode;
    // ScriptedEngine never looks at the two-byte image; the panel is a FakeResultPanel so that
    // tests can cast back to read its text.
    job.image = std::make_shared<const Bytes>("BM");
    job.panel = std::make_shared<FakeResultPanel>();
    return job;
}

TEST(ShowRecognitionResult, LinesAreJoinedAndTranslatedAFailureOrNothingIsSaid) {
    const Text failure_text = "\xCA\xA7\xB0\xDC";  // 失败
    struct Case {
        const char* name;
        RecognitionResult result;
        std::vector<std::string> want_calls;
        bool want_translation_request;
    };
    // Recognised lines are joined by a space in one append, then a line break follows; only that
    // case reads the panel, sends a translation request and appends once more. A failure shows its
    // own text, and an empty result shows a fixed message.
    const Case cases[] = {
        {"lines", RecognitionResult::recognised({"one", "two"}),
         {"show", "append one two", "append \r\n", "read", "append \xC4\xE3\xBA\xC3"},
         true},
        {"failure", RecognitionResult::failed(failure_text),
         {"show", "append " + failure_text, "append \r\n"},
         false},
        {"neither", RecognitionResult{},
         {"show", "append \xCE\xB4\xCA\xB6\xB1\xF0\xB5\xBD\xCE\xC4\xD7\xD6\xA1\xA3", "append \r\n"},  // 未识别到文字。
         false},
    };
    const Endpoints endpoints = Endpoints::defaults();
    for (const Case& c : cases) {
        FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
        FakeResultPanel panel;

        show_recognition_result(test::context_for(transport, endpoints), panel, c.result);

        EXPECT_EQ(panel.calls(), c.want_calls) << c.name;
        bool translated = false;
        for (const HttpRequest& request : transport.requests()) {
            translated = translated || test::path_only(request) == test::translate_path;
        }
        EXPECT_EQ(translated, c.want_translation_request) << c.name;
    }
}

TEST(RunRecognitionWith, HandsTheJobToTheEngineOnlyWhenThereIsAPanel) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    ScriptedEngine engine(RecognitionResult::recognised({"x"}));

    RecognitionJob no_panel = job_with_panel(RecognitionMode::normal);
    no_panel.panel.reset();
    run_recognition_with(engine, test::context_for(transport, endpoints), no_panel);
    EXPECT_EQ(engine.runs, 0);

    const RecognitionJob job = job_with_panel(RecognitionMode::accurate);
    run_recognition_with(engine, test::context_for(transport, endpoints), job);
    EXPECT_EQ(engine.runs, 1);
    EXPECT_EQ(engine.last_mode, RecognitionMode::accurate);
    // The panel holds the line, the line break and then the text appended after translation.
    EXPECT_EQ(static_cast<FakeResultPanel&>(*job.panel).text(), "x\r\n\xC4\xE3\xBA\xC3");
}

TEST(RunRecognitionWith, AJobReplacedWhileItsEngineRanShowsNothingAndIsNotTranslated) {
    const Endpoints endpoints = Endpoints::defaults();
    struct Case {
        const char* name;
        bool replaced;
        std::string want_text;
    };
    const Case cases[] = {
        {"still the newest", false, "x\r\n\xC4\xE3\xBA\xC3"},
        {"replaced", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
        ScriptedEngine engine(RecognitionResult::recognised({"x"}));
        RecognitionJob job = job_with_panel(RecognitionMode::normal);
        // replaced is asked after the engine has run, since runs is 1 in both cases.
        job.replaced = [&c] { return c.replaced; };
        run_recognition_with(engine, test::context_for(transport, endpoints), job);
        EXPECT_EQ(engine.runs, 1);
        EXPECT_EQ(static_cast<FakeResultPanel&>(*job.panel).text(), c.want_text);
        // The translation request is the only request here, so no request means translation was
        // skipped.
        EXPECT_EQ(transport.requests().empty(), c.replaced);
    }
}

TEST(RecognitionEngines, EachModeOfMainWindowHasAnEngineAndNoOtherDoes) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport;
    const ServiceContext context = test::context_for(transport, endpoints);
    struct Case {
        RecognitionMode mode;
        bool want;
    };
    // Only the three modes that the table lists have engines; none and out-of-range values get
    // neither an engine nor true from has_recognition_engine.
    const Case cases[] = {{RecognitionMode::none, false}, {RecognitionMode::normal, true},  {RecognitionMode::accurate, true},
                          {RecognitionMode::offline, true}, {static_cast<RecognitionMode>(-1), false},
                          {static_cast<RecognitionMode>(99), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(has_recognition_engine(c.mode), c.want) << c.mode;
        EXPECT_EQ(make_recognition_engine(c.mode, context) != nullptr, c.want) << c.mode;
    }
}

}  // namespace
}  // namespace vorbel
