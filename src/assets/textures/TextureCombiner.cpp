/*
 * Builds texture atlases and shares them between callers that name the same set. Combine sorts the
 * names into a key and looks for an atlas that is still alive; on a hit InCallersOrder fits the
 * stored rects to the request, otherwise the textures are packed and the result is stored. The key
 * is a buffer shared by all calls, so calls must not overlap.
 */
#include "assets/textures/TextureCombiner.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/base/Service.h"

namespace Corvane {
namespace {

constexpr int kMostAtlasSide = 4096;

}  // namespace

TextureCombiner& TextureCombiner::Instance() {
    return Engine::Service<TextureCombiner>();
}

void TextureCombiner::Combine(const std::vector<Engine::Ref<Engine::Texture2D>>& textures,
                              Engine::Ref<Engine::Texture2D>& atlas,
                              std::shared_ptr<const std::vector<Engine::Rect>>& rects) {
    if (textures.empty()) {
        Engine::Throw("An atlas needs at least one texture");
    }
    if (!std::all_of(textures.begin(), textures.end(),
                     [](const auto& texture) { return static_cast<bool>(texture); })) {
        Engine::Throw("An atlas packs only textures that are present");
    }
    // Requests for b, a and for a, b share the key a, b. Repeated names stay in the key, so a, a
    // is a different set from a. Names alone decide, not pixels.
    key.clear();
    for (const Engine::Ref<Engine::Texture2D>& texture : textures) {
        key.push_back(texture->Name());
    }
    std::sort(key.begin(), key.end());
    if (const auto found = cache.find(key); found != cache.end()) {
        if (const Engine::Ref<Engine::Texture2D>& alive = found->second.Atlas.Lock()) {
            atlas = alive;
            rects = InCallersOrder(found->second, textures);
            key.clear();
            return;
        }
        // The atlas is gone, so its rects describe nothing and the set is packed again below.
        cache.erase(found);
    }
    // The caller's first texture decides the atlas's format and whether it has mipmaps.
    const Engine::Texture2D& first = *textures.front();
    Engine::Ref<Engine::Texture2D> made =
        Engine::Create<Engine::Texture2D>(1, 1, first.Format(), first.MipmapCount() > 0);
    made->SetName("Combined Atlas");
    auto packed =
        std::make_shared<const std::vector<Engine::Rect>>(made->PackTextures(textures, 0, kMostAtlasSide, true));
    // The sorted key cannot tell which rect belongs to which texture, so the names are also kept
    // in packing order, parallel to the rects.
    std::vector<std::string> names;
    for (const Engine::Ref<Engine::Texture2D>& texture : textures) {
        names.push_back(texture->Name());
    }
    cache[key] = {made, packed, std::move(names)};
    key.clear();
    atlas = std::move(made);
    rects = std::move(packed);
}

std::shared_ptr<const std::vector<Engine::Rect>> TextureCombiner::InCallersOrder(
    const AtlasCache& entry, const std::vector<Engine::Ref<Engine::Texture2D>>& textures) {
    const std::vector<std::string>& names = entry.names;
    bool same = names.size() == textures.size();
    for (size_t i = 0; same && i < names.size(); ++i) {
        same = textures[i] && textures[i]->Name() == names[i];
    }
    if (same) {
        // The same order shares the stored vector without a copy.
        return entry.AtlasRects;
    }
    // Each texture takes the place of the first texture of its name that no earlier one took.
    std::vector<bool> taken(names.size(), false);
    // With names a, b, a and rects R0, R1, R2, a request for b, a, a yields R1, R0, R2. Equal
    // names are told apart only by their order.
    auto reordered = std::make_shared<std::vector<Engine::Rect>>();
    for (const Engine::Ref<Engine::Texture2D>& texture : textures) {
        const std::string name = texture ? texture->Name() : std::string();
        for (size_t i = 0; i < names.size(); ++i) {
            if (!taken[i] && names[i] == name) {
                taken[i] = true;
                reordered->push_back((*entry.AtlasRects)[i]);
                break;
            }
        }
    }
    return reordered;
}

}  // namespace Corvane
