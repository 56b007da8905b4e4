#include "assets/bundles/AssetBundleFileInfo.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace Corvane {

void AssetBundleFileInfo::Describe(Engine::TypeBuilder<AssetBundleFileInfo>& type) {
    type.Named("Corvane.AssetBundleFileInfo");
    type.Constructor<>();
    type.Method<&AssetBundleFileInfo::GetSize>("GetSize");
}

int32_t AssetBundleFileInfo::GetSize(std::string_view name) const {
    const auto found = sizeTable.find(name);
    return found == sizeTable.end() ? 0 : found->second;
}

bool AssetBundleFileInfo::Parse(std::string_view data) {
    sizeTable.clear();
    const std::vector<std::string_view> pieces = Engine::Text::Split(data, "\n ", Engine::Text::EmptyPieces::Drop);
    if (pieces.size() % 2 != 0) {
        Engine::Log::Error("[AssetBundleInfo] Parse Length Fail1: {}", data);
        return false;
    }
    for (size_t i = 0; i < pieces.size(); i += 2) {
        const std::optional<int32_t> size = Engine::Text::ParseInt(pieces[i + 1]);
        if (!size) {
            Engine::Log::Error("[AssetBundleInfo] Parse Token Fail: {}", pieces[i + 1]);
            return false;
        }
        // A name listed twice keeps its last size.
        sizeTable.insert_or_assign(std::string(pieces[i]), *size);
    }
    loaded = true;
    return true;
}

}  // namespace Corvane
