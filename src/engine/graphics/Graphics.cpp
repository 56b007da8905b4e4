#include "engine/graphics/Graphics.h"

#include "engine/base/Service.h"
#include "engine/device/Window.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/gl/GlDevice.h"

namespace Engine::Graphics {

void SetRenderTarget(const Ref<RenderTexture>& target, int mip, int layer) {
    auto& device = Service<Gl::Device>();
    RenderTexture::SetActive(target);
    if (!target) {
        device.BindFramebuffer(0);
        const Vector2Int size = Service<Window>().DrawableSize();
        device.SetViewport({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)});
        return;
    }
    device.BindFramebuffer(target->Framebuffer(mip, layer));
    const Vector2Int size = glm::max(Vector2Int(target->Width() >> mip, target->Height() >> mip), 1);
    device.SetViewport({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)});
}

Vector2Int TargetSize() {
    const Ref<RenderTexture> target = RenderTexture::Active();
    return target ? Vector2Int(target->Width(), target->Height()) : Service<Window>().DrawableSize();
}

void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth) {
    Service<Gl::Device>().Clear(clearColor, clearDepth, clearDepth, color.ToVector(), depth, 0);
}

}  // namespace Engine::Graphics
