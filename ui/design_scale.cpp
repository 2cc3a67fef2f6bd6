/*
 * Scales pixel counts between design and physical DPI in 64-bit integers, rounding halves
 * symmetrically about zero.
 */
#include "ui/design_scale.h"

#include <cstdint>

#include "ui/screen_layout.h"

namespace vorbel {
namespace {

// value × numerator ÷ denominator in 64 bits, rounded half away from zero.
int scale(int value, int numerator, int denominator) {
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    // Division truncates toward zero, so rounding is done on the magnitude. At 144 DPI, 1 → 1.5 →
    // 2 and −1 → −2; plain (−144 + 48) / 96 would give −1.
    const std::int64_t rounded = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(rounded);
}

}  // namespace

int design_to_physical(int design, int dpi) { return dpi > 0 ? scale(design, dpi, design_dpi) : design; }

int physical_to_design(int physical, int dpi) { return dpi > 0 ? scale(physical, design_dpi, dpi) : physical; }

}  // namespace vorbel
