/*
 * Pools render textures so that passes can borrow one for a short time without creating it anew.
 * Get() hands out a released texture with an equal descriptor or creates one, and Release() only
 * marks it as idle. Trim() runs at each Present phase, advances the pool's own frame count and
 * destroys textures left idle too long. An entry's releasedFrame carries the state: negative while
 * in use, otherwise the frame of its release.
 */
#include "engine/graphics/TemporaryTextures.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Runtime.h"

namespace Engine {

TemporaryTextures::TemporaryTextures() : endOfFrame(Runtime::On(FramePhase::Present).Add([this] { Trim(); })) {
    entries.reserve(64);
}

Ref<RenderTexture> TemporaryTextures::Get(const RenderTextureDescriptor& wanted) {
    RenderTextureDescriptor descriptor = wanted;
    // Clamped before the search, so a request for 0 by 0 finds a pooled 1 by 1 texture.
    descriptor.width = std::max(descriptor.width, 1);
    descriptor.height = std::max(descriptor.height, 1);
    for (Entry& entry : entries) {
        // The whole descriptor must match, and an entry whose texture has been destroyed is passed
        // over. A reused texture is not cleared here, so it may hold old contents.
        if (entry.releasedFrame >= 0 && entry.texture && entry.texture->Descriptor() == descriptor) {
            entry.releasedFrame = -1;
            return entry.texture;
        }
    }
    Ref<RenderTexture> texture = Create<RenderTexture>(descriptor);
    texture->SetName("TempBuffer");
    texture->temporary = true;
    entries.push_back({texture, -1});
    return texture;
}

void TemporaryTextures::Release(RenderTexture& texture) {
    for (Entry& entry : entries) {
        if (entry.texture.Get() == &texture) {
            // A second release is ignored, which keeps the first release's frame and so does not
            // lengthen the idle time.
            if (entry.releasedFrame < 0) {
                entry.releasedFrame = frame;
                Poison(texture);
            }
            return;
        }
    }
    Log::Error("ReleaseTemporary: \"{}\" is no temporary render texture", texture.Name());
}

void TemporaryTextures::Poison(RenderTexture& texture) const {
    if (!poisonReleased) {
        return;
    }
    // Behind the bound target's back: the binding is put back and the viewport is left alone, though like every clear
    // this one ends a scissor rectangle.
    Gl::Device& device = Service<Gl::Device>();
    // Read before the texture's framebuffer is bound, or there would be nothing to go back to.
    const uint32_t bound = device.BoundFramebuffer();
    device.BindFramebuffer(texture.Framebuffer());
    device.Clear(true, texture.Depth() > 0, false, poisonReleased->ToVector(), 0.0f, 0);
    device.BindFramebuffer(bound);
}

void TemporaryTextures::Trim() {
    // Advances before the test: a texture released at frame 10 is kept up to frame 10 +
    // kIdleFrames and destroyed by the Trim() after that.
    ++frame;
    std::erase_if(entries, [this](Entry& entry) {
        if (!entry.texture) {
            return true;
        }
        if (entry.releasedFrame >= 0 && frame - entry.releasedFrame > kIdleFrames) {
            DestroyImmediate(entry.texture);
            return true;
        }
        return false;
    });
}

size_t TemporaryTextures::IdleCount() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.releasedFrame >= 0; }));
}

size_t TemporaryTextures::InUseCount() const {
    // Cannot wrap below zero, because the idle entries are counted from the same list.
    return entries.size() - IdleCount();
}

}  // namespace Engine
