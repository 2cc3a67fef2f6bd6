#include "ui/design_scale.h"

#include <gtest/gtest.h>

namespace vorbel {
namespace {

TEST(DesignScale, RoundsToTheNearestPixelAndHalvesAwayFromZero) {
    struct Case {
        int design, dpi, want_physical;
    };
    const Case cases[] = {
        {263, 96, 263},   {263, 144, 395},  // 394.5 rounds up
        {263, 192, 526},  {263, 120, 329},  // 328.75
        {-263, 144, -395},                  // a position left of the primary monitor mirrors it
        {1, 120, 1},      {2, 120, 3},      // 1.25 and 2.5
        {-2, 120, -3},    {0, 144, 0},
        {40, 0, 40},      {40, -96, 40},    // no DPI: left as it is
        {30000000, 192, 60000000},          // the product needs more than 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(design_to_physical(c.design, c.dpi), c.want_physical) << c.design << " at " << c.dpi;
    }
}

TEST(DesignScale, PhysicalReadsBackAsTheDesignItCameFrom) {
    for (const int dpi : {96, 120, 144, 168, 192, 288}) {
        for (int design = -500; design <= 500; design += 7) {
            EXPECT_EQ(physical_to_design(design_to_physical(design, dpi), dpi), design) << design << " at " << dpi;
        }
    }
    EXPECT_EQ(physical_to_design(395, 144), 263);
    EXPECT_EQ(physical_to_design(-395, 144), -263);
    EXPECT_EQ(physical_to_design(77, 0), 77);
}

}  // namespace
}  // namespace vorbel
