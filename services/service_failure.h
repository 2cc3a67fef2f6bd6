// Why a recognition or a translation brought no result, in a form the
// result panel can tell the user.
#pragma once

#include <string>

#include "net/transport.h"
#include "text/text_types.h"

namespace vorbel {

enum class FailureKind {
    none,
    no_connection,      // the service could not be reached
    timed_out,          // the service did not answer in time
    service_error,      // the service answered with an error of its own
    unexpected_answer,  // an answer that is not what the service sends
    redirected,         // the service answered with a redirect, which no service request follows
};

struct ServiceFailure {
    FailureKind kind = FailureKind::none;
    std::string code;  // the service's error code, as text ("17", "54001", "invalid_client")
    Text message;      // the service's own description, code page 936

    explicit operator bool() const { return kind != FailureKind::none; }
};

// The failure that a missing answer stands for; none when it arrived.
ServiceFailure failure_of(NetFailure failure);

}  // namespace vorbel
