#pragma once

#include <string>
#include <string_view>

#include "support/Process.h"

namespace Testing {

/// An X display of the test's own, for programs that open real windows; it ends with this object. Servers started
/// side by side each take a display of their own.
class VirtualDisplay {
public:
    explicit VirtualDisplay(std::string_view screen = "640x480x24");

    /// False when the server did not start.
    bool IsOpen() const { return !environment.empty(); }
    /// "DISPLAY=:N", to hand to `env`.
    const std::string& Environment() const { return environment; }

private:
    Process server;
    std::string environment;
};

}  // namespace Testing
