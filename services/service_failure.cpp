/*
 * Turns a transport failure into the kind the result panel shows; any NetFailure not matched below
 * leaves kind at none, so the result tests false.
 */
#include "services/service_failure.h"

namespace vorbel {

ServiceFailure failure_of(NetFailure failure) {
    ServiceFailure result;
    if (failure == NetFailure::no_connection) result.kind = FailureKind::no_connection;
    if (failure == NetFailure::timed_out) result.kind = FailureKind::timed_out;
    if (failure == NetFailure::refused) result.kind = FailureKind::unexpected_answer;
    if (failure == NetFailure::redirected) result.kind = FailureKind::redirected;
    return result;
}

}  // namespace vorbel
