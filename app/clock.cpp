/*
 * Writes a date and time as plain decimal numbers, each followed by its mark from date_marks, from
 * year down to second, with no zero padding.
 */
#include "app/clock.h"

#include <string>

#include "app/texts.h"

namespace vorbel {

Text date_time_text(int year, int month, int day, int hour, int minute, int second) {
    return std::to_string(year) + date_marks::year + std::to_string(month) + date_marks::month +
           std::to_string(day) + date_marks::day + std::to_string(hour) + date_marks::hour +
           std::to_string(minute) + date_marks::minute + std::to_string(second) + date_marks::second;
}

}  // namespace vorbel
