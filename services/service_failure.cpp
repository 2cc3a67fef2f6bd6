#include "services/service_failure.h"

namespace vorbel {

ServiceFailure failure_of(NetFailure failure) {
    ServiceFailure result;
    if (failure == NetFailure::no_connection) result.kind = FailureKind::no_connection;
    if (failure == NetFailure::timed_out) result.kind = FailureKind::timed_out;
    return result;
}

}  // namespace vorbel
