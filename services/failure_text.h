// The short Chinese lines that tell the user in the result panel why a
// recognition or a translation brought no result.
#pragma once

#include "services/service_failure.h"
#include "text/text_types.h"

namespace vorbel {

enum class ServiceStage { recognition, translation };

// One line (without a line break), for example "识别失败：无法连接到服务器，请检查网络。".
// The common errors of the services get plain Chinese; any other service
// error shows its code and the service's own words.
Text failure_line(ServiceStage stage, const ServiceFailure& failure);

// What the panel shows when the service recognised no text at all.
Text nothing_recognised_line();

}  // namespace vorbel
