#pragma once

#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

namespace Engine::Base64 {

/// The standard alphabet, with "=" padding.
std::string Encode(ByteView data);

/// Ignores white space; throws an Error on any other character outside the alphabet or on bad padding.
Bytes Decode(std::string_view text);

}  // namespace Engine::Base64
