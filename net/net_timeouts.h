// How long the platform transports and page readers wait for the network.
//
// The token request runs on the user-interface thread, so an unreachable,
// silent or trickling server must not hold it for ever:
//   connect   time allowed to open the connection (TLS handshake included
//             where the platform counts it);
//   stall     time a send or a receive may go without any progress before
//             the request is given up. It bounds silence, not the length of
//             a transfer, so a large image upload on a slow line still gets
//             through;
//   deadline  time the whole request may take, redirects included, however
//             steadily the server keeps sending: a server that sends one
//             byte every few seconds never stalls, yet must not keep the
//             caller waiting.
// A request given up this way counts as failed: the answer is empty.
//
// The built-in values are the defaults. Tests that need a silent server to
// be given up quickly set them from the environment:
//   VORBEL_NET_TIMEOUTS   "connect,stall,deadline" in milliseconds, three
//                         whole numbers from 1 to 600000; anything else
//                         leaves the built-in values.
#pragma once

#include <string_view>

namespace vorbel {

struct NetTimeouts {
    int connect_ms = 5000;
    int stall_ms = 30000;
    int deadline_ms = 60000;

    // The values `text` gives in the form above, else the built-in ones.
    static NetTimeouts with_override(std::string_view text);
    // with_override() of VORBEL_NET_TIMEOUTS.
    static NetTimeouts from_environment();
};

}  // namespace vorbel
