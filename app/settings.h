// The settings file and the daily quota.
//
// config.ini beside the program holds, in section "config": "option" (the
// mode chosen last), "date" (the day of the last refill), "fr0" and "fr1"
// (normal and accurate recognitions left today). Every operation reads the
// file afresh, so the file is the record of the quota. A file that cannot be
// read (no read access, far too large) is set aside at start-up under the
// first free name of "config.ini.bad", "config.ini.bad.1", "config.ini.bad.2",
// ... (an earlier one is never replaced) and a new one is written. When a
// value cannot be saved (a read-only file, or another program holding the
// file's lock past a bounded wait), it is kept in memory for the rest of the
// run, reads give it from there, and the user is told once, after the lock
// is let go.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/clock.h"
#include "app/profile_store.h"
#include "services/recognition_mode.h"
#include "text/text_types.h"

namespace vorbel {

// The message told once when a value cannot be saved is in app/texts.txt.

enum class DayOutcome { first_start, new_day, same_day };

struct DayStart {
    DayOutcome outcome = DayOutcome::first_start;
    Text option;  // the "option" text read before any refill
};

// A stored count as a number: leading white space (space, tab, line feed,
// carriage return, vertical tab, form feed) is skipped, an optional sign is
// taken, then decimal digits up to the first other character. No digits
// gives 0. Values beyond the int32 range are clamped to its nearest end.
std::int32_t count_from_text(std::string_view text);

// The day text of a platform date-and-time text: everything up to and
// including its first "日" that starts a character; "日" alone when there is
// none.
Text day_text_from(std::string_view date_time);

// The name of the `index`th set-aside copy of the settings file at `path`:
// path + ".bad" for 0, path + ".bad.<index>" after.
Text set_aside_name(const Text& path, int index);

class Settings {
public:
    // Both must outlive the Settings. `report_unsaved` runs once, after the
    // first value that cannot be saved, never while the file is locked (it
    // may show a window and wait for the user).
    Settings(ProfileStore& store, Clock& clock, std::function<void()> report_unsaved = {});

    // The program's folder followed by "\config.ini".
    Text settings_path() const;
    // Today's day text, e.g. "2019年3月7日".
    Text today_text() const;
    // Writes the normal mode's option ("1"), then each limited mode's count
    // key with its daily allowance (fr0 "50", fr1 "10"), in that order.
    void reset_quota() const;
    // The once-a-day refill at start-up: refills and records today when
    // "option" is empty (first start) or "date" differs from today (new
    // day); writes nothing on the same day. An unreadable file is first set
    // aside (see set_aside_name), so the start is a first start; the check
    // and the renaming run under the file's lock.
    DayStart start_day() const;
    // The mode's stored count as a number; 0 for modes without an allowance.
    std::int32_t quota_left(RecognitionMode mode) const;
    // The mode's stored count unchanged; empty for modes without an allowance.
    Text quota_text(RecognitionMode mode) const;
    // Stores the mode's count minus one. No lower bound (0 becomes -1), but
    // a count already at the int32 minimum stays there. Nothing for modes
    // without an allowance.
    void charge_quota(RecognitionMode mode) const;
    // Stores the mode's option ("1", "2" or "3"); nothing for none.
    void save_option(RecognitionMode mode) const;
    // Adds the hidden attribute to the settings file's attributes.
    void hide_settings_file() const;

private:
    DayStart start_day_locked() const;
    void set_aside_unreadable_file() const;
    // Runs `update` under the file's lock; when another program holds the
    // lock past the wait, runs it with every write kept in memory.
    void under_lock(const std::function<void()>& update) const;
    void note_unsaved() const;
    Text read(const char* key) const;
    void write(const char* key, const Text& value) const;

    ProfileStore& store_;
    Clock& clock_;
    std::function<void()> report_unsaved_;
    // Values that could not be saved, by key; user-interface thread only.
    mutable std::map<std::string, Text> unsaved_;
    mutable bool unsaved_reported_ = false;
    mutable bool report_pending_ = false;  // to be told once the lock is let go
    mutable int lock_depth_ = 0;
    mutable bool file_busy_ = false;  // another program holds the lock
};

}  // namespace vorbel
