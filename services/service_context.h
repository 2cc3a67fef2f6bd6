// What a recognition or translation worker needs besides its job: where to
// send its requests and how, and where its random numbers come from.
// Everything here is fixed for the life of the program, so a worker may copy
// the context onto its own thread; the transport and the endpoints must
// outlive every worker started with it.
#pragma once

#include <functional>
#include <memory>

#include "dict/dictionary.h"
#include "net/endpoints.h"
#include "net/transport.h"
#include "services/text_reader.h"
#include "services/token_source.h"
#include "text/text_types.h"

namespace vorbel {

struct ServiceContext {
    HttpTransport& transport;     // safe to use from several threads at once
    const Endpoints& endpoints;   // hosts and accounts; read only
    // A uniformly drawn integer in [low, high], both inclusive; must be safe
    // to call from several threads at once (random_between in
    // services/random_source.h is).
    std::function<int(int low, int high)> random_between;
    // Where each account's token comes from; kept for the program's life.
    // Without one, every recognition fetches a token of its own.
    std::shared_ptr<TokenSource> general_tokens;
    std::shared_ptr<TokenSource> accurate_tokens;
    // The offline mode's reader, one for the whole program: it loads its
    // model on the first offline recognition and keeps it.
    std::shared_ptr<TextReader> text_reader;
    Text model_path;  // the reader's model file, named when it is missing or damaged
    // The offline dictionary, read once at start and never changed, so
    // workers share it; its file is named when it is missing or damaged.
    std::shared_ptr<const Dictionary> dictionary;
    Text dictionary_path;
};

}  // namespace vorbel
