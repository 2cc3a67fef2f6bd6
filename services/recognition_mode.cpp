/*
 * Holds the one table of recognition modes and the lookups over it. Every lookup walks the rows in
 * order through find_row and returns the first match or nullptr, so none, which has no row, gets
 * nullptr from each of them. The quota and message helpers work from a mode's row and fall back to
 * false and an empty message when it has none.
 */
#include "services/recognition_mode.h"

#include "services/ocr_client.h"
#include "services/offline_engine.h"
#include "services/texts.h"

namespace vorbel {
namespace {

// One maker per cloud account, fixed by the template argument, so each row can hold a plain
// EngineMaker function pointer.
template <OcrAccountKind account>
std::unique_ptr<RecognitionEngine> cloud_engine(const ServiceContext& context) {
    return std::make_unique<CloudOcrEngine>(context, account);
}

std::unique_ptr<RecognitionEngine> offline_engine(const ServiceContext& context) {
    return std::make_unique<OfflineEngine>(context);
}

// The "option" values and count keys are what config.ini files already hold.
constexpr RecognitionModeRow modes[] = {
    {RecognitionMode::normal, normal_radio, "1", "fr0", 50, normal_used_up_message, true,
     cloud_engine<OcrAccountKind::general>},
    {RecognitionMode::accurate, accurate_radio, "2", "fr1", 10, accurate_used_up_message, true,
     cloud_engine<OcrAccountKind::accurate>},
    {RecognitionMode::offline, offline_radio, "3", nullptr, 0, "", false, offline_engine},
};

template <typename Matches>
const RecognitionModeRow* find_row(Matches matches) {
    for (const RecognitionModeRow& row : modes) {
        if (matches(row)) return &row;
    }
    return nullptr;
}

}  // namespace

std::span<const RecognitionModeRow> recognition_modes() { return modes; }

const RecognitionModeRow* mode_row(RecognitionMode mode) {
    return find_row([mode](const RecognitionModeRow& row) { return row.mode == mode; });
}

const RecognitionModeRow* mode_row_by_radio(std::string_view control) {
    return find_row([control](const RecognitionModeRow& row) { return control == row.radio; });
}

const RecognitionModeRow* mode_row_by_option(std::string_view option) {
    return find_row([option](const RecognitionModeRow& row) { return option == row.option; });
}

// A mode counts against an allowance exactly when its row names a count key; offline's nullptr key
// makes it false.
bool mode_has_quota(RecognitionMode mode) {
    const RecognitionModeRow* row = mode_row(mode);
    return row && row->quota_key;
}

const char* quota_used_up_message(RecognitionMode mode) {
    const RecognitionModeRow* row = mode_row(mode);
    return row ? row->used_up_message : "";
}

}  // namespace vorbel
