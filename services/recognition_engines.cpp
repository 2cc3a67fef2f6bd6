#include "services/recognition_engines.h"

#include "services/ocr_client.h"
#include "services/offline_engine.h"
#include "services/recognition_mode.h"

namespace vorbel {
namespace {

using EngineMaker = std::unique_ptr<RecognitionEngine> (*)(const ServiceContext& context);

struct EngineEntry {
    std::int32_t mode;
    EngineMaker make;
};

template <OcrAccountKind account>
std::unique_ptr<RecognitionEngine> cloud_engine(const ServiceContext& context) {
    return std::make_unique<CloudOcrEngine>(context, account);
}

std::unique_ptr<RecognitionEngine> offline_engine(const ServiceContext& context) {
    return std::make_unique<OfflineEngine>(context);
}

// A new engine is one more row here, under the mode main_window gives it.
constexpr EngineEntry engines[] = {
    {mode_normal, cloud_engine<OcrAccountKind::general>},
    {mode_accurate, cloud_engine<OcrAccountKind::accurate>},
    {mode_offline, offline_engine},
};

const EngineEntry* entry_of(std::int32_t mode) {
    for (const EngineEntry& entry : engines) {
        if (entry.mode == mode) return &entry;
    }
    return nullptr;
}

}  // namespace

bool has_recognition_engine(std::int32_t mode) { return entry_of(mode) != nullptr; }

std::unique_ptr<RecognitionEngine> make_recognition_engine(std::int32_t mode, const ServiceContext& context) {
    const EngineEntry* entry = entry_of(mode);
    return entry ? entry->make(context) : nullptr;
}

}  // namespace vorbel
