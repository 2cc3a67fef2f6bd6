// The two background tasks run once per start of the program, each on a
// thread of its own: the update check and the visit counter.
#pragma once

#include <functional>
#include <string_view>

#include "net/endpoints.h"
#include "net/page_reader.h"
#include "net/transport.h"
#include "tasks/browser.h"
#include "tasks/texts.h"
#include "text/program_version.h"
#include "text/text_types.h"

namespace vorbel {

// The program's own version, compared byte for byte with the published one.
inline constexpr std::string_view own_version = program_version;
// The notice shown when the update page publishes another version,
// update_notice, is in tasks/texts.txt.

// The UTF-8 `bytes` as a code page 936 text: characters the code page lacks
// become its default character, a letter followed by a combining mark
// becomes the precomposed letter where the code page has one, and the text
// ends before its first NUL character. Empty input gives the empty text.
Text utf8_to_ansi(std::string_view bytes);

// Reads the update page and, when it publishes a version other than
// own_version, shows update_notice through `show_message` (which returns
// once the user has closed it) and then opens the update page in `browser`.
// An unreachable page or a page without the version shows nothing.
void check_update(PageReader& reader, const Endpoints& endpoints,
                  const std::function<void(const Text&)>& show_message, Browser& browser);

// Requests the visit-counter page once (a GET); its answer is bounded at
// nothing, so no more of it is read than the byte that shows it is there.
void count_visit(HttpTransport& transport, const Endpoints& endpoints);

}  // namespace vorbel
