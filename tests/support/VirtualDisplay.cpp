#include "support/VirtualDisplay.h"

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace Testing {

// The server tells its display's number on standard output once it listens. What it says on standard error, such as
// a display that another server holds, goes elsewhere so that the number stands alone.
VirtualDisplay::VirtualDisplay(std::string_view screen)
    : server({"sh", "-c", fmt::format("exec Xvfb -displayfd 1 -screen 0 {} -nolisten tcp 2>/dev/null", screen)}) {
    if (!server.WaitForOutput("\n")) {
        return;
    }
    const std::string_view number = Engine::Text::Trim(server.Output());
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos) {
        environment = fmt::format("DISPLAY=:{}", number);
    }
}

}  // namespace Testing
