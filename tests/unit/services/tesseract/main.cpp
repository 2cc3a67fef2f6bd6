// The reader's tests run their model checks in children of this program, as
// the programs that use the reader do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/tesseract/model_check.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (vorbel::is_model_check_call(arguments)) vorbel::run_model_check_process(arguments);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
