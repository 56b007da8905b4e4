#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Engine {

/// A misuse or a failure that the caller was not expected to handle. Scripts see it as a Lua error.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowFormatted(fmt::string_view pattern, fmt::format_args arguments);

/// Throws an Error with a formatted text.
template <class... Args>
[[noreturn]] void Throw(fmt::format_string<Args...> pattern, Args&&... arguments) {
    ThrowFormatted(pattern, fmt::make_format_args(arguments...));
}

/// Gives back an index that came from outside, or throws when it is not below `size`.
inline size_t CheckedIndex(int64_t index, size_t size) {
    if (index < 0 || static_cast<uint64_t>(index) >= size) {
        Throw("Index {} is out of range: there are {} elements", index, size);
    }
    return static_cast<size_t>(index);
}

}  // namespace Engine
