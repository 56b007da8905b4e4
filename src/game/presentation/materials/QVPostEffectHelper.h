#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"

namespace Game {

/// Keeps the ordered list of post effects of an actor or an attached effect (grey, high-definition texture, tint,
/// frozen rim ...) with their parameters, and writes it onto its renderers' cloned materials; with the list empty it
/// gives the renderers their shared materials back.
class QVPostEffectHelper final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<QVPostEffectHelper>& type);

    /// The flags that the shaders read from `_PostEffectType`.
    enum PostEffectType : int32_t {
        None = 0,
        HDTexture = 1,
        NormalGray = 2,
        MultiColor = 4,
        Dissolve = 8,
        SpecialGray = 16,
        Rim = 32,
        ClipRect = 64,
        Mask_ClothClip = 128,
        Mask_ClothClipRev = 256,
        RuntimeAdditionalLights = 512,
    };

    template <class T>
    struct MaterialParam {
        int key = -1;  ///< The interned property name.
        T value{};
    };

    /// One active effect and the values it writes.
    struct PostEffectInfo {
        PostEffectType postEffectType = None;
        std::vector<MaterialParam<Engine::Vector4>> vectors;
        std::vector<MaterialParam<float>> floats;
        std::vector<MaterialParam<Engine::Color>> colors;
    };

    /// The helper on the object, added when missing, covering the renderers below it or only the object's own.
    static Engine::Ref<QVPostEffectHelper> Get(Engine::GameObject& target, bool isApplyChildren);

    void SetApplyChildren(bool value);
    bool IsApplyChildren() const { return isApplyChildren; }

    /// Built on first read.
    const std::vector<Engine::Ref<Engine::Renderer>>& RenderList();
    void SetRenderList(std::vector<Engine::Ref<Engine::Renderer>> renderers);
    /// Forgets the renderers, so that the next write looks them up again.
    void ClearRenderList() { renderListBuilt = false; }

    void AddPostEffect(PostEffectInfo info);
    void DelPostEffect(PostEffectType type);
    void ClearAllPostEffect();
    /// Writes the list again, after the renderers' materials were replaced.
    void RefreshPostEffect();

    void SetIsHdTexture(bool on);
    void SetIsGray(bool on);
    void SetIsMultiColor(bool on, float r, float g, float b, float a);
    void SetIsSpecialGray(bool on, float x, float y, float z, float w);
    void SetIsBingDong(bool on, float r, float g, float b, float a, float rimIntensity, float rimFresnel);
    void SetIsRuntimeAdditionalLights(bool on);

    const std::vector<PostEffectInfo>& PostEffectInfos() const { return postEffectInfos; }

private:
    void UpdatePostEffectParams();

    bool isApplyChildren = true;
    std::vector<PostEffectInfo> postEffectInfos;
    std::vector<Engine::Ref<Engine::Renderer>> renderList;
    bool renderListBuilt = false;
    bool keywordEnable = false;
};

}  // namespace Game
