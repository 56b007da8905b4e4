#pragma once

#include <string_view>

#include "engine/base/Bytes.h"
#include "engine/object/Asset.h"

namespace Engine {

/// A file's bytes, as they were.
class TextAsset final : public Asset {
public:
    static void Describe(TypeBuilder<TextAsset>& type);

    std::string_view Text() const { return AsText(bytes); }

    Bytes bytes;
};

}  // namespace Engine
