#pragma once

#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/graphics/RenderTexture.h"

namespace Engine {

/// The pool behind RenderTexture::GetTemporary, a service. A released target waits for the next request of the same
/// descriptor, and is destroyed when it has waited kIdleFrames frames.
class TemporaryTextures {
public:
    static constexpr int kIdleFrames = 15;

    TemporaryTextures();

    Ref<RenderTexture> Get(const RenderTextureDescriptor& wanted);
    void Release(RenderTexture& texture);

    size_t IdleCount() const;
    size_t InUseCount() const;

    /// When set, a target is cleared at once as it goes back, its colour to this and its depth to 0, as a debugging
    /// heap fills what is freed: whoever still reads a released target then sees the poison, not what it drew.
    std::optional<Color> poisonReleased;

private:
    struct Entry {
        Ref<RenderTexture> texture;
        int64_t releasedFrame;  ///< -1 while in use.
    };

    void Poison(RenderTexture& texture) const;
    void Trim();

    std::vector<Entry> entries;
    int64_t frame = 0;
    Subscription endOfFrame;
};

}  // namespace Engine
