#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

namespace Engine::Base64 {

/// The standard alphabet, with padding.
std::string Encode(ByteView data);

/// Nothing when the text is not Base64; white space is skipped.
std::optional<Bytes> Decode(std::string_view text);

}  // namespace Engine::Base64
