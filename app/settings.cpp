#include "app/settings.h"

#include <limits>
#include <string>
#include <utility>

#include "app/texts.h"
#include "text/cp936_scan.h"

namespace vorbel {

namespace {

constexpr const char* section = "config";
constexpr const char* key_option = "option";
constexpr const char* key_date = "date";
constexpr const char* day_mark = date_marks::day;

const char* count_key(RecognitionMode mode) {
    const RecognitionModeRow* row = mode_row(mode);
    return row ? row->quota_key : nullptr;
}

// More set-aside copies than anyone keeps: past this the damaged file is
// left where it is (it is neither read nor written over).
constexpr int most_set_aside_copies = 1000;

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::int32_t count_from_text(std::string_view text) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    std::size_t pos = 0;
    while (pos < text.size() && is_white_space(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Accumulate in 64 bits and stop growing once past the int32 range, so
    // any number of digits is safe.
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        if (magnitude <= highest + 1) magnitude = magnitude * 10 + (text[pos] - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < lowest) return static_cast<std::int32_t>(lowest);
    if (value > highest) return static_cast<std::int32_t>(highest);
    return static_cast<std::int32_t>(value);
}

Text day_text_from(std::string_view date_time) {
    const std::size_t pos = cp936_find(date_time, day_mark);
    if (pos == std::string_view::npos) return day_mark;
    return Text(date_time.substr(0, pos)) + day_mark;
}

Text set_aside_name(const Text& path, int index) {
    return index == 0 ? path + ".bad" : path + ".bad." + std::to_string(index);
}

Settings::Settings(ProfileStore& store, Clock& clock, std::function<void()> report_unsaved)
    : store_(store), clock_(clock), report_unsaved_(std::move(report_unsaved)) {}

Text Settings::settings_path() const { return store_.program_dir() + "\\config.ini"; }

Text Settings::today_text() const { return day_text_from(clock_.local_date_time_text()); }

void Settings::reset_quota() const {
    write(key_option, mode_row(RecognitionMode::normal)->option);
    for (const RecognitionModeRow& row : recognition_modes()) {
        if (row.quota_key) write(row.quota_key, std::to_string(row.daily_allowance));
    }
}

DayStart Settings::start_day() const {
    DayStart result;
    under_lock([&] {
        // Checked under the lock, so another program's fresh file is not
        // taken for the damaged one. While another program holds the lock
        // the file stays: unreadable, it reads as empty all the same.
        if (!file_busy_) set_aside_unreadable_file();
        result = start_day_locked();
    });
    return result;
}

// Kept beside the new file under a name of its own, so nothing of the old
// one, nor of a copy set aside before, is lost.
void Settings::set_aside_unreadable_file() const {
    const Text path = settings_path();
    if (!store_.unreadable(path)) return;
    for (int index = 0; index < most_set_aside_copies; ++index) {
        if (store_.rename(path, set_aside_name(path, index)) != RenameOutcome::name_taken) return;
    }
}

DayStart Settings::start_day_locked() const {
    DayStart result;
    result.option = read(key_option);
    if (result.option.empty()) {
        reset_quota();
        write(key_date, today_text());
        result.outcome = DayOutcome::first_start;
        return result;
    }
    const Text stored_day = read(key_date);
    const Text today = today_text();
    if (stored_day != today) {
        reset_quota();
        write(key_date, today);
        result.outcome = DayOutcome::new_day;
    } else {
        result.outcome = DayOutcome::same_day;
    }
    return result;
}

std::int32_t Settings::quota_left(RecognitionMode mode) const {
    return count_key(mode) ? count_from_text(read(count_key(mode))) : 0;
}

Text Settings::quota_text(RecognitionMode mode) const {
    return count_key(mode) ? read(count_key(mode)) : Text();
}

void Settings::charge_quota(RecognitionMode mode) const {
    const char* key = count_key(mode);
    if (!key) return;
    under_lock([&] {
        const std::int32_t left = count_from_text(read(key));
        const std::int32_t charged = left == std::numeric_limits<std::int32_t>::min() ? left : left - 1;
        write(key, std::to_string(charged));
    });
}

void Settings::save_option(RecognitionMode mode) const {
    if (const RecognitionModeRow* row = mode_row(mode)) write(key_option, row->option);
}

void Settings::hide_settings_file() const { store_.set_hidden(settings_path()); }

Text Settings::read(const char* key) const {
    const auto unsaved = unsaved_.find(key);
    if (unsaved != unsaved_.end()) return unsaved->second;
    return store_.read(settings_path(), section, key);
}

void Settings::under_lock(const std::function<void()>& update) const {
    ++lock_depth_;
    try {
        if (!store_.locked(settings_path(), update)) {
            // Another program's update takes milliseconds; one that holds the
            // lock longer is stuck, and the day goes on without the file.
            file_busy_ = true;
            update();
            file_busy_ = false;
        }
    } catch (...) {
        file_busy_ = false;
        --lock_depth_;
        throw;
    }
    --lock_depth_;
    if (lock_depth_ == 0 && report_pending_) {
        report_pending_ = false;
        if (report_unsaved_) report_unsaved_();
    }
}

// A failed write keeps the old file; the value lives on in memory, so the
// day's counts go on from it instead of from yesterday's file.
void Settings::write(const char* key, const Text& value) const {
    if (!file_busy_ && store_.write(settings_path(), section, key, value)) {
        unsaved_.erase(key);
        return;
    }
    unsaved_[key] = value;
    note_unsaved();
}

// Told once. The report may show a window that waits for the user, so it
// waits itself until the lock is let go: other programs must not stall
// behind a message box.
void Settings::note_unsaved() const {
    if (unsaved_reported_) return;
    unsaved_reported_ = true;
    if (lock_depth_ > 0) {
        report_pending_ = true;
    } else if (report_unsaved_) {
        report_unsaved_();
    }
}

}  // namespace vorbel
