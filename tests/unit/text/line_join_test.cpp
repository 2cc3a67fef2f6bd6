#include "text/line_join.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorbel {
namespace {

TEST(JoinLines, OneBlankBetweenLinesNoneBetweenChineseCharacters) {
    const Text ni = "\xC4\xE3";    // 你
    const Text hao = "\xBA\xC3";   // 好
    const Text comma = "\xA3\xAC";  // full-width comma
    // 乇 is 81 40 in code page 936: its trail byte is "@", a text ending in
    // it must not be taken for one ending in ASCII.
    const Text trail_at = "\x81\x40";
    struct Case {
        const char* name;
        std::vector<Text> lines;
        Text want;
    };
    const Case cases[] = {
        {"English lines", {"Hello big", "world"}, "Hello big world"},
        {"three words", {"Hello", "big", "world"}, "Hello big world"},
        {"one line", {"Hello"}, "Hello"},
        {"none", {}, ""},
        {"Chinese after Chinese runs on", {ni, hao}, ni + hao},
        {"Chinese punctuation counts as Chinese", {ni + comma, hao}, ni + comma + hao},
        {"Chinese after English gets a blank", {"OK", ni}, "OK " + ni},
        {"English after Chinese gets a blank", {ni, "OK"}, ni + " OK"},
        {"a trail byte that looks like ASCII", {trail_at, ni}, trail_at + ni},
        {"empty lines add nothing", {"a", "", "b"}, "a b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(join_lines(c.lines), c.want) << c.name;
    }
}

}  // namespace
}  // namespace vorbel
