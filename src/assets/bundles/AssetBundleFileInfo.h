#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/OrderedMap.h"
#include "engine/object/TypeBuilder.h"

namespace Corvane {

/// The bundle sizes that the asset server publishes in "file_info.txt": pairs of a name and a decimal size,
/// separated by any mix of blanks and line feeds.
class AssetBundleFileInfo {
public:
    static void Describe(Engine::TypeBuilder<AssetBundleFileInfo>& type);

    bool Loaded() const { return loaded; }

    /// 0 for a bundle that is not listed.
    int32_t GetSize(std::string_view name) const;

    /// Fills the table and marks it loaded; false, with a console error, for a malformed text.
    bool Parse(std::string_view data);

private:
    bool loaded = false;
    Engine::StringMap<int32_t> sizeTable;
};

}  // namespace Corvane
