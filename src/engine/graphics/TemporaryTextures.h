#pragma once

#include <vector>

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

private:
    struct Entry {
        Ref<RenderTexture> texture;
        int64_t releasedFrame;  ///< -1 while in use.
    };

    void Trim();

    std::vector<Entry> entries;
    int64_t frame = 0;
    Subscription endOfFrame;
};

}  // namespace Engine
