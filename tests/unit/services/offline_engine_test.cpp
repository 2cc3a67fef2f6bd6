/*
 * Tests offline recognition. recognize_offline prepares a BMP crop into a GrayImage for a
 * FakeTextReader, turns the reader's UTF-8 lines into code page 936, and turns each reader status
 * into a message. In the offline mode, run_recognition takes the reader and model path from
 * ServiceContext and contacts only the translation service. RecognitionSequence::begin makes every
 * earlier job report itself replaced. A replaced job adds nothing to its panel and sends no
 * request.
 */
#include "services/offline_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/fake/fake_transport.h"
#include "services/fake/fake_result_panel.h"
#include "services/fake/fake_text_reader.h"
#include "services/recognition_mode.h"
#include "services/recognition_sequence.h"
#include "services/recognition_worker.h"
#include "services/screen_text_prep.h"
#include "tests/support/mode_names.h"
#include "tests/unit/services/service_doubles.h"
#include "ui/bmp_file.h"

namespace vorbel {
namespace {

// A 24-bit BMP of `width` x `height` pixels, all of one grey.
Bytes grey_bmp(int width, int height, char grey) {
    // Positive height and 24 bits; every byte, row padding included, is the one grey, so any
    // stored layout reads the same.
    bmp::Headers headers;
    headers.width = width;
    headers.height = height;
    headers.bits = 24;
    return bmp::file_image(headers, std::string(bmp::row_stride(width, 24) * height, grey));
}

// Missing and damaged model messages end with this path.
const Text model_path = "C:\\vorbel\\eng.traineddata";

TEST(RecognizeOffline, ReadsThePreparedImageAndGivesItsLinesInCodePage936) {
    // The reader gives UTF-8, and the result holds the code page 936 bytes for the é.
    FakeTextReader reader({ReadStatus::ok, {"Caf\xC3\xA9 open", "line two"}});  // Café in UTF-8
    const RecognitionResult result = recognize_offline(reader, grey_bmp(40, 20, '\x20'), model_path);

    EXPECT_FALSE(result.has_failed());
    EXPECT_EQ(result.lines, (std::vector<Text>{"Caf\xA8\xA6 open", "line two"}));
    const std::vector<GrayImage> images = reader.images();
    ASSERT_EQ(images.size(), 1u);
    // Prepared: scaled up, framed, and the dark background inverted.
    const int factor = upscale_factor(40, 20);
    EXPECT_GT(factor, 1);
    EXPECT_EQ(images[0].width, 40 * factor + 2 * text_margin);
    EXPECT_EQ(images[0].height, 20 * factor + 2 * text_margin);
    EXPECT_EQ(images[0].at(0, 0), 255 - 0x20);
}

TEST(RecognizeOffline, EachReaderProblemBecomesItsMessageAndAnUnreadableImageGivesNothing) {
    struct Case {
        const char* name;
        ReadStatus status;
        Bytes image;
        Text want_failure;
        bool want_read;
    };
    // A cancelled read gives neither lines nor a failure message. An empty or non-BMP crop never
    // reaches the reader and also gives no failure message.
    const Case cases[] = {
        {"model missing", ReadStatus::model_missing, grey_bmp(8, 8, 'x'), model_missing_message + model_path, true},
        {"model damaged", ReadStatus::model_damaged, grey_bmp(8, 8, 'x'), model_damaged_message + model_path, true},
        {"reader gave up", ReadStatus::failed, grey_bmp(8, 8, 'x'), offline_failed_message, true},
        {"read cancelled", ReadStatus::cancelled, grey_bmp(8, 8, 'x'), "", true},
        {"empty crop", ReadStatus::ok, "", "", false},
        {"not a BMP", ReadStatus::ok, "GIF89a", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextReader reader({c.status, {"ignored"}});
        const RecognitionResult result = recognize_offline(reader, c.image, model_path);
        EXPECT_EQ(result.failure, c.want_failure);
        if (c.status != ReadStatus::ok) {
            EXPECT_TRUE(result.lines.empty());
        }
        EXPECT_EQ(reader.images().size(), c.want_read ? 1u : 0u);
    }
}

TEST(OfflineMode, ShowsTheLinesAndTranslatesThemWithoutAnyRecognitionOrTokenRequest) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    ServiceContext context = test::context_for(transport, endpoints);
    // Only the reader and the model path are added to the context; token and recognition requests
    // must never appear.
    auto reader = std::make_shared<FakeTextReader>(ReadResult{ReadStatus::ok, {"Hello", "world"}});
    context.text_reader = reader;
    context.model_path = model_path;

    RecognitionJob job;
    job.mode = RecognitionMode::offline;
    job.image = std::make_shared<const Bytes>(grey_bmp(30, 12, '\xF0'));
    auto panel = std::make_shared<FakeResultPanel>();
    job.panel = panel;
    run_recognition(context, job);

    EXPECT_EQ(panel->text(), "Hello world\r\n\xC4\xE3\xBA\xC3");  // then 你好 from the translation service
    std::vector<std::string> paths;
    for (const HttpRequest& request : transport.requests()) paths.push_back(test::path_only(request));
    EXPECT_EQ(paths, std::vector<std::string>{std::string(test::translate_path)});
}

// Each begin returns a check that turns true once a later begin has happened. The checks keep
// working after the sequence is destroyed, and the newest one stays false.
TEST(RecognitionSequence, EachRecognitionReplacesEveryEarlierOneEvenAfterTheSequenceIsGone) {
    std::vector<std::function<bool()>> replaced;
    {
        RecognitionSequence sequence;
        replaced.push_back(sequence.begin());
        EXPECT_FALSE(replaced[0]());
        replaced.push_back(sequence.begin());
        replaced.push_back(sequence.begin());
    }
    EXPECT_TRUE(replaced[0]());
    EXPECT_TRUE(replaced[1]());
    EXPECT_FALSE(replaced[2]());
}

TEST(OfflineMode, AJobThatANewerOneReplacedStopsItsReadAndAddsNothingToItsPanel) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    ServiceContext context = test::context_for(transport, endpoints);
    auto reader = std::make_shared<FakeTextReader>(ReadResult{ReadStatus::ok, {"Hello"}});
    context.text_reader = reader;
    context.model_path = model_path;

    RecognitionSequence sequence;
    auto job_for = [&](const std::shared_ptr<FakeResultPanel>& panel) {
        RecognitionJob job;
        job.mode = RecognitionMode::offline;
        job.image = std::make_shared<const Bytes>(grey_bmp(30, 12, '\xF0'));
        job.panel = panel;
        // Each job begins its own turn, so making the newer job marks the older one replaced.
        job.replaced = sequence.begin();
        return job;
    };
    auto older_panel = std::make_shared<FakeResultPanel>();
    const RecognitionJob older = job_for(older_panel);
    auto newer_panel = std::make_shared<FakeResultPanel>();
    const RecognitionJob newer = job_for(newer_panel);

    // A replaced job gives no lines and no failure. Through run_recognition it writes nothing to
    // the panel, not even the message that nothing was recognised, and no translation is
    // requested.
    const RecognitionResult stopped = OfflineEngine(context).recognize(older);
    EXPECT_TRUE(stopped.lines.empty());
    EXPECT_FALSE(stopped.has_failed());
    run_recognition(context, older);
    EXPECT_EQ(older_panel->text(), "");  // not even that nothing was recognised
    EXPECT_TRUE(transport.requests().empty());

    run_recognition(context, newer);
    EXPECT_EQ(newer_panel->text(), "Hello\r\n\xC4\xE3\xBA\xC3");
    // The reader got an image on all three calls, so the replacement is noticed during or after
    // the read, not before it.
    EXPECT_EQ(reader->images().size(), 3u);
}

// The context here has no text reader. The panel gets offline_failed_message and a line break, and
// no request is sent, not even for translation.
TEST(OfflineMode, WithoutAReaderTheUserIsToldAndNothingIsSent) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    RecognitionJob job;
    job.mode = RecognitionMode::offline;
    job.image = std::make_shared<const Bytes>(grey_bmp(30, 12, '\xF0'));
    auto panel = std::make_shared<FakeResultPanel>();
    job.panel = panel;
    run_recognition(test::context_for(transport, endpoints), job);

    EXPECT_EQ(panel->text(), Text(offline_failed_message) + "\r\n");
    EXPECT_TRUE(transport.requests().empty());
}

}  // namespace
}  // namespace vorbel
