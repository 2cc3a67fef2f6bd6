/*
 * Tests the command-line recognize path, which parses arguments in two styles, reads a BMP, hands
 * the prepared picture to a text reader and may translate the lines. Each run is checked by its
 * exit code and its stdout and stderr text. Pictures are written into a temporary folder and read
 * by FakeTextReader, which records the images it was given. RecordingTranslator keeps every text
 * it is asked to translate. Expected messages are built from the program's code page 936 texts
 * through cp936_to_utf8, because the command prints UTF-8. The last tests cover the service
 * translator over a fake transport, and which translation account command_endpoints picks from
 * config.ini.
 */
#include "app/recognize_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fake/fake_clock.h"
#include "app/fake/fake_protector.h"
#include "app/fake/memory_profile_store.h"
#include "app/texts.h"
#include "app/user_settings.h"
#include "net/fake/fake_transport.h"
#include "services/failure_text.h"
#include "services/screen_text_prep.h"
#include "services/fake/fake_text_reader.h"
#include "services/texts.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/services/service_doubles.h"
#include "text/codepage.h"

namespace vorbel {
namespace {

using Args = std::vector<std::string>;

// The usage text ends each argument error; the newline matches how the command ends its lines.
const std::string program_usage_line = cp936_to_utf8(program_usage) + "\n";
const std::string tool_usage_line = cp936_to_utf8(tool_usage) + "\n";
// Never opened; the command only passes it on and prints it after the model messages.
const Text model_path = "C:\\vorbel\\eng.traineddata";

TEST(ParseRecognizeArguments, ProgramAndToolStyles) {
    struct Case {
        const char* name;
        CommandStyle style;
        Args arguments;
        bool ok;
        std::string image;
        bool translate;
        std::string error;
    };
    const std::string unknown = cp936_to_utf8(unknown_argument);
    const std::string no_image = cp936_to_utf8(no_image_given) + "\n";
    // In program style an image must follow --recognize, --translate may stand anywhere, and only
    // one image is taken. Anything extra is reported as unknown, by name, before the usage line.
    // Tool style takes the image alone and counts --recognize as unknown.
    const Case cases[] = {
        {"program: image after --recognize", CommandStyle::program, {"--recognize", "a.bmp"}, true, "a.bmp", false, ""},
        {"program: --translate after", CommandStyle::program, {"--recognize", "a.bmp", "--translate"}, true, "a.bmp", true, ""},
        {"program: --translate first", CommandStyle::program, {"--translate", "--recognize", "a b.bmp"}, true, "a b.bmp", true, ""},
        {"program: non-ASCII path", CommandStyle::program, {"--recognize", "\xE5\x9B\xBE.bmp"}, true, "\xE5\x9B\xBE.bmp", false, ""},
        {"program: no image", CommandStyle::program, {"--recognize"}, false, "", false, no_image + program_usage_line},
        {"program: only --translate after", CommandStyle::program, {"--recognize", "--translate"}, false, "", false,
         no_image + program_usage_line},
        {"program: image without --recognize", CommandStyle::program, {"a.bmp"}, false, "", false, program_usage_line},
        {"program: --translate alone", CommandStyle::program, {"--translate"}, false, "", false, program_usage_line},
        {"program: unknown option", CommandStyle::program, {"--recognize", "a.bmp", "--fast"}, false, "", false,
         unknown + "--fast\n" + program_usage_line},
        {"program: two images", CommandStyle::program, {"--recognize", "a.bmp", "b.bmp"}, false, "", false,
         unknown + "b.bmp\n" + program_usage_line},
        {"tool: image alone", CommandStyle::tool, {"a.bmp"}, true, "a.bmp", false, ""},
        {"tool: --translate first", CommandStyle::tool, {"--translate", "a.bmp"}, true, "a.bmp", true, ""},
        {"tool: nothing", CommandStyle::tool, {}, false, "", false, no_image + tool_usage_line},
        {"tool: takes no --recognize", CommandStyle::tool, {"--recognize", "a.bmp"}, false, "", false,
         unknown + "--recognize\n" + tool_usage_line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedArguments parsed = parse_recognize_arguments(c.arguments, c.style);
        EXPECT_EQ(parsed.ok, c.ok);
        EXPECT_EQ(parsed.error, c.error);
        // A refused parse leaves the command fields unchecked; only its error text matters.
        if (!c.ok) continue;
        EXPECT_EQ(parsed.command.image, c.image);
        EXPECT_EQ(parsed.command.translate, c.translate);
    }
}

TEST(IsCommandLine, AnyArgumentMakesACommandAndNoneTheWindowedProgram) {
    // No arguments at all means the windowed program; any single argument, even a bare file name,
    // means the command line.
    EXPECT_FALSE(is_command_line({}));
    EXPECT_TRUE(is_command_line({"--recognize"}));
    EXPECT_TRUE(is_command_line({"picture.bmp"}));
}

// A translator that counts its calls and keeps the text it was given.
struct RecordingTranslator {
    TranslationAnswer answer;
    std::vector<Text> texts;

    Translator function() {
        // Captures this, so the returned function is valid only while the RecordingTranslator
        // lives. Every call returns the same answer.
        return [this](const Text& text) {
            texts.push_back(text);
            return answer;
        };
    }
};

class RecognizeCommandFiles : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& content) {
        const std::filesystem::path path = folder_ / name;
        // EXPECT rather than ASSERT, so a failed write still returns a path and the test carries
        // on to report it.
        EXPECT_TRUE(test::write_file(path, content));
        return path.string();
    }

    test::TempDir folder_;
};

TEST_F(RecognizeCommandFiles, EachKindOfFileAndReaderAnswerGivesItsOutputAndExitCode) {
    struct Case {
        const char* name;
        std::string path;
        ReadResult answer;
        int exit_code;
        std::string out;
        std::string err;
        bool read;
    };
    const std::string bmp24 = file("text24.bmp", test::build_bmp(30, 12, 24));
    const std::string bmp32 = file("text32.bmp", test::build_bmp(30, 12, 32));
    const std::string bmp8 = file("palette.bmp", test::build_bmp(30, 12, 8));
    const std::string text = file("notes.txt", "Hello, this is text and no picture.\n");
    const std::string empty = file("empty.bmp", "");
    // A valid 24-bit BMP cut to half its length must be refused as not a BMP, not read.
    std::string cut = test::build_bmp(30, 12, 24);
    cut.resize(cut.size() / 2);
    const std::string half = file("half.bmp", cut);
    const std::string missing = (folder_ / "missing.bmp").string();
    const std::string folder = folder_.text();

    const std::string unreadable = cp936_to_utf8(image_unreadable);
    const std::string not_bmp = cp936_to_utf8(image_not_bmp);
    const ReadResult two_lines{ReadStatus::ok, {"Hello big", "w\xC3\xB6rld"}};
    // 24- and 32-bit BMPs are read, while 8-bit, text, empty and cut files are refused as not BMP
    // before the reader is called. A missing path or a folder gets the unreadable message instead.
    // Each message ends with the path. Reader failures give exit_recognition_failed, and the model
    // messages end with model_path.
    const Case cases[] = {
        {"24-bit BMP", bmp24, two_lines, exit_done, "Hello big\nw\xC3\xB6rld\n", "", true},
        {"32-bit BMP", bmp32, two_lines, exit_done, "Hello big\nw\xC3\xB6rld\n", "", true},
        {"no text on it", bmp24, {ReadStatus::ok, {}}, exit_done, "", cp936_to_utf8(nothing_recognised_line()) + "\n", true},
        {"model missing", bmp24, {ReadStatus::model_missing, {}}, exit_recognition_failed, "",
         cp936_to_utf8(model_missing_message + model_path) + "\n", true},
        {"model damaged", bmp24, {ReadStatus::model_damaged, {}}, exit_recognition_failed, "",
         cp936_to_utf8(model_damaged_message + model_path) + "\n", true},
        {"reader gave up", bmp24, {ReadStatus::failed, {}}, exit_recognition_failed, "",
         cp936_to_utf8(offline_failed_message) + "\n", true},
        {"8-bit BMP", bmp8, two_lines, exit_bad_image, "", not_bmp + bmp8 + "\n", false},
        {"text file", text, two_lines, exit_bad_image, "", not_bmp + text + "\n", false},
        {"empty file", empty, two_lines, exit_bad_image, "", not_bmp + empty + "\n", false},
        {"BMP cut short", half, two_lines, exit_bad_image, "", not_bmp + half + "\n", false},
        {"no such file", missing, two_lines, exit_bad_image, "", unreadable + missing + "\n", false},
        {"a folder", folder, two_lines, exit_bad_image, "", unreadable + folder + "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextReader reader(c.answer);
        RecordingTranslator translator;
        const CommandResult result = run_recognize_command({c.path, false}, reader, model_path, translator.function());
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(reader.images().size(), c.read ? 1u : 0u);
        EXPECT_TRUE(translator.texts.empty());
    }
}

TEST_F(RecognizeCommandFiles, TheReaderGetsThePreparedPicture) {
    FakeTextReader reader({ReadStatus::ok, {"x"}});
    RecordingTranslator translator;
    run_recognize_command({file("grey.bmp", test::build_bmp(20, 10, 24)), false}, reader, model_path,
                          translator.function());
    const std::vector<GrayImage> images = reader.images();
    ASSERT_EQ(images.size(), 1u);
    // Scaled up and framed: what prepare_screen_text makes of 20 x 10.
    const int factor = upscale_factor(20, 10);
    EXPECT_GT(factor, 1);
    EXPECT_EQ(images[0].width, 20 * factor + 2 * text_margin);
    EXPECT_EQ(images[0].height, 10 * factor + 2 * text_margin);
}

TEST_F(RecognizeCommandFiles, TranslateSendsTheLinesRunTogetherAndPrintsTheTranslationOrWhyNot) {
    struct Case {
        const char* name;
        TranslationAnswer answer;
        int exit_code;
        std::string out;
        std::string err;
    };
    ServiceFailure no_connection;
    no_connection.kind = FailureKind::no_connection;
    const std::string lines = "Hello big\nworld\n";
    // The read lines are always printed to stdout first. A translation follows as one more line,
    // converted from code page 936 to UTF-8. An empty translation adds no line, and a failure sets
    // exit_translation_failed with failure_line on stderr.
    const Case cases[] = {
        {"translated", {"\xC4\xE3\xBA\xC3", {}}, exit_done, lines + "\xE4\xBD\xA0\xE5\xA5\xBD\n", ""},  // 你好
        {"empty translation", {"", {}}, exit_done, lines, ""},
        {"no connection", {"", no_connection}, exit_translation_failed, lines,
         cp936_to_utf8(failure_line(ServiceStage::translation, no_connection)) + "\n"},
    };
    const std::string image = file("lines.bmp", test::build_bmp(30, 12, 24));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextReader reader({ReadStatus::ok, {"Hello big", "world"}});
        RecordingTranslator translator{c.answer, {}};
        const CommandResult result = run_recognize_command({image, true}, reader, model_path, translator.function());
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        // The two lines are joined with one space and sent in a single call, even when the answer
        // is a failure.
        EXPECT_EQ(translator.texts, std::vector<Text>{"Hello big world"});
    }
}

TEST_F(RecognizeCommandFiles, NothingIsTranslatedWhenNothingWasRead) {
    const std::string image = file("lines.bmp", test::build_bmp(30, 12, 24));
    // A successful read with no lines and a failed read alike leave nothing to translate, so the
    // translator is never called.
    for (const ReadStatus status : {ReadStatus::ok, ReadStatus::model_missing, ReadStatus::failed}) {
        FakeTextReader reader({status, {}});
        RecordingTranslator translator;
        run_recognize_command({image, true}, reader, model_path, translator.function());
        EXPECT_TRUE(translator.texts.empty());
    }
}

TEST_F(RecognizeCommandFiles, CommandLineRefusesBadArgumentsBeforeTouchingAnyFile) {
    FakeTextReader reader({ReadStatus::ok, {"x"}});
    RecordingTranslator translator;
    const CommandResult refused =
        run_command_line({"--recognize"}, CommandStyle::program, reader, model_path, translator.function());
    EXPECT_EQ(refused.exit_code, exit_usage);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find(program_usage_line), std::string::npos);
    EXPECT_TRUE(reader.images().empty());

    const std::string image = file("lines.bmp", test::build_bmp(30, 12, 24));
    // The same reader, still unused, then reads a real file in tool style, so the refusal above
    // did not come from the reader.
    const CommandResult done = run_command_line({image}, CommandStyle::tool, reader, model_path, translator.function());
    EXPECT_EQ(done.exit_code, exit_done);
    EXPECT_EQ(done.out, "x\n");
}

// True when `printed` holds a control character other than tab and line
// feed, raw or as UTF-8 (C1).
bool holds_raw_control(const std::string& printed) {
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto byte = static_cast<unsigned char>(printed[i]);
        // C0 controls other than tab and line feed, and DEL (0x7F), count as raw.
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) return true;
        // A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F; masking with 0xE0 keeps just
        // that range. "\xC2\x9B" is caught, while "\xC2\xA9" gives 0xA0 after masking and passes.
        // A 0xC2 in the last byte is not flagged.
        if (byte == 0xC2 && i + 1 < printed.size() && (static_cast<unsigned char>(printed[i + 1]) & 0xE0) == 0x80) {
            return true;
        }
    }
    return false;
}

// What reaches the terminal, from the file's text, from the services or
// from the arguments, holds no control character the terminal would act on
// (tab and line feed aside): each is printed escaped.
TEST_F(RecognizeCommandFiles, ControlCharactersArePrintedEscaped) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // what the reader reads, UTF-8
        TranslationAnswer translation;   // code page 936
        std::string out;
        std::string err_holds;
    };
    ServiceFailure hostile;
    hostile.kind = FailureKind::service_error;
    hostile.code = "99999";  // a code without a text of its own, so the message is shown
    hostile.message = "\x1B]0;owned\x07";
    ServiceFailure unknown_code = hostile;
    unknown_code.code = "9\x1B[2J";
    const Case cases[] = {
        {"colour sequence in a line", {"\x1B[31mred\x1B[0m"}, {"x", {}}, "\\x1B[31mred\\x1B[0m\nx\n", ""},
        {"tab kept, carriage return and bell escaped", {"a\tb"}, {"c\rd\x07", {}}, "a\tb\nc\\x0Dd\\x07\n", ""},
        {"delete and C1 control", {"\x7F" "z", "\xC2\x9B" "2J \xC3\xA9"}, {"", {}}, "\\x7Fz\n\\u009B2J \xC3\xA9\n",
         ""},
        {"Chinese text untouched", {"ok"}, {"\xC4\xE3\xBA\xC3", {}}, "ok\n\xE4\xBD\xA0\xE5\xA5\xBD\n", ""},
        {"service error code", {"ok"}, {"", unknown_code}, "ok\n", "9\\x1B[2J"},
        {"service error message", {"ok"}, {"", hostile}, "ok\n", "\\x1B]0;owned\\x07"},
    };
    const std::string image = file("lines.bmp", test::build_bmp(30, 12, 24));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextReader reader({ReadStatus::ok, c.lines});
        RecordingTranslator translator{c.translation, {}};
        const CommandResult result =
            run_command_line({image, "--translate"}, CommandStyle::tool, reader, model_path, translator.function());
        EXPECT_EQ(result.out, c.out);
        // stderr is checked two ways: no raw control may remain, and the escaped form must be
        // there.
        EXPECT_FALSE(holds_raw_control(result.err)) << result.err;
        EXPECT_NE(result.err.find(c.err_holds), std::string::npos) << result.err;
    }

    FakeTextReader reader({ReadStatus::ok, {"x"}});
    RecordingTranslator translator;
    // An unknown argument is echoed back in its error, so it is escaped too.
    const CommandResult refused = run_command_line({image, "\x1B[2J\x1B[H"}, CommandStyle::tool, reader, model_path,
                                                   translator.function());
    EXPECT_EQ(refused.exit_code, exit_usage);
    EXPECT_FALSE(holds_raw_control(refused.err)) << refused.err;
    EXPECT_NE(refused.err.find("\\x1B[2J\\x1B[H\n"), std::string::npos) << refused.err;
}

TEST(ServiceTranslator, SendsTheTextToTheTranslationServiceAndReadsItsAnswer) {
    FakeTransport transport([](const HttpRequest&) {
        return FakeAnswer{test::translation_answer("\\u4f60\\u597d")};
    });
    Endpoints endpoints = Endpoints::defaults();
    endpoints.translate_host = "translate.test";
    const TranslationAnswer answer = service_translator(transport, endpoints)("Hello big world");

    EXPECT_FALSE(answer.failure);
    EXPECT_EQ(answer.translation, "\xC4\xE3\xBA\xC3");  // 你好 in code page 936
    const std::vector<HttpRequest> requests = transport.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].host, "translate.test");
    EXPECT_EQ(test::path_only(requests[0]), test::translate_path);
    // The text travels in the q query parameter, percent-encoded, and decodes back to exactly the
    // text given.
    EXPECT_EQ(test::percent_decode(test::raw_query(requests[0].path)["q"]), "Hello big world");
}

TEST(CommandEndpoints, TranslatesWithTheUsersOwnAccountFromConfigIniOrElseTheBuiltInOne) {
    struct Case {
        const char* name;
        UserAccounts stored;
        std::string want_appid;
        std::string want_key;
    };
    Endpoints base = Endpoints::defaults();
    base.translate_host = "translate.test";
    // UserAccounts holds the recognition pair first and the translation pair second. Only a stored
    // translation appid and key replace the built-in pair; a recognition account alone, or nothing
    // stored, leaves the defaults.
    const Case cases[] = {
        {"own translation account", {"", "", "20240000000000001", "own-key"}, "20240000000000001", "own-key"},
        {"only a recognition account", {"api", "secret", "", ""}, base.translate_appid, base.translate_key},
        {"nothing stored", {}, base.translate_appid, base.translate_key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryProfileStore store;
        FakeClock clock;
        FakeProtector protector;
        // Saved to config.ini in the program folder through the same protector later given to
        // command_endpoints. command_endpoints gets no path, so it must find that file by itself.
        ASSERT_TRUE(UserSettingsStore(store, protector, store.program_dir() + "\\config.ini").save({c.stored}));

        const Endpoints endpoints = command_endpoints(base, store, clock, protector);
        EXPECT_EQ(endpoints.translate_appid, c.want_appid);
        EXPECT_EQ(endpoints.translate_key, c.want_key);
        // Only the account is taken from the file; the host stays as set in base.
        EXPECT_EQ(endpoints.translate_host, "translate.test");
    }
}

}  // namespace
}  // namespace vorbel
