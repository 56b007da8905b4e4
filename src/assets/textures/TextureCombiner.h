#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Texture2D.h"

namespace Corvane {

/// Packs a set of textures into one atlas, and hands the same atlas to whoever asks for the same set by name while
/// the atlas lives. A service.
class TextureCombiner {
public:
    struct AtlasCache {
        Engine::WeakRef<Engine::Texture2D> Atlas;  ///< Does not keep the atlas loaded.
        std::shared_ptr<const std::vector<Engine::Rect>> AtlasRects;
        std::vector<std::string> names;  ///< Of the textures in the order that made the atlas.
    };

    static TextureCombiner& Instance();

    /// `rects` holds each texture's place, from 0 to 1, in the order of `textures`; the same set by name in another
    /// order finds the same atlas. At least one texture is needed.
    void Combine(const std::vector<Engine::Ref<Engine::Texture2D>>& textures, Engine::Ref<Engine::Texture2D>& atlas,
                 std::shared_ptr<const std::vector<Engine::Rect>>& rects);

private:
    static std::shared_ptr<const std::vector<Engine::Rect>> InCallersOrder(
        const AtlasCache& entry, const std::vector<Engine::Ref<Engine::Texture2D>>& textures);

    std::map<std::vector<std::string>, AtlasCache> cache;
    std::vector<std::string> key;
};

}  // namespace Corvane
