#pragma once

#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/ui/graphic/MaskableGraphic.h"
#include "ui/widgets/embedded/EmbeddedRenderers.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/orders/IOverrideOrder.h"

namespace Engine {
class CanvasGroup;
class ParticleSystem;
}  // namespace Engine

namespace Game {

/// Shows an ordinary particle effect inside a screen, between its canvases. It draws nothing itself: it moves the
/// renderers below it to the UI effect layer, gives them sorting orders from the screen's band, fades them with the
/// canvas groups above, clips them to the rectangular mask above, lets a stencil mask above cut them, can switch
/// their depth test off and keeps them moving at a time scale of 0. Material changes are made on per-renderer
/// copies from `MaterialMgr`, and the shared materials come back as soon as no change is in force. The renderers
/// are those below it when it is created.
class UIEffect final : public Engine::MaskableGraphic, public IOverrideOrder {
public:
    static void Describe(Engine::TypeBuilder<UIEffect>& type);

    Engine::GameObject* GetTarget() override { return &GetGameObject(); }
    /// Renderers take orders from `order` up, one more for each further recorded order, never `maxOrder` itself.
    void SetOverrideOrder(int order, int orderInterval, int maxOrder, int& incOrder) override;
    /// Same-named effects under one canvas share an order.
    bool GetSharedOrderKey(std::string& name, int& canvasId) override;

    /// From the rectangular mask's clipping step (and the scripts): clips the renderers to the rectangle.
    void SetClipRect(const Engine::Rect& clipRect, bool validRect) override;
    /// Sets the six stencil values (in the order of `kStencilPropertyName`) on the copies; fewer is an error.
    void ResumeSteniclOp(const std::vector<int>& values);
    void SetHDTexture();
    void SetIsSupportMask(bool value);
    /// Takes the stencil of the mask above once the UI has given this graphic its material.
    void GraphicUpdateComplete() override;
    static void RevertLayer(Engine::Renderer* renderer);

    bool IsSupportMask() const { return isSupportMask; }
    const Engine::Vector4& CurClipRect() const { return curClipRect; }
    float CanvasGroupAlpha() const { return canvasGroupAlpha; }
    Engine::Canvas* GroupCanvas() const { return groupCanvas.Get(); }
    ClearMaskGraphic* MaskClearer() const { return clearMaskGraphic.Get(); }

    bool IsIgnoreTimeScale = false;  ///< Keep the particles moving on real time while the time scale is 0.
    bool isOffZTest = false;         ///< Draw without the depth test.
    int orderOffset = 0;             ///< Added to every order handed out.

protected:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override { mesh.Clear(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnParentChanged() override;
    void OnCanvasGroupChanged() override;
    void OnUpdate() override;

    void JoinGroup();
    /// Calls `apply` with each renderer's copy; with `makeCopies` false only where a copy exists already.
    template <class Apply>
    void ForEachClone(Apply&& apply, bool makeCopies = true);
    void TryResumeSharedMaterials();
    void ReadCanvasGroups();
    void UpdateAlpha();
    void ApplyZTest();
    void ResumeClipAndMask();
    void ResetStep();
    void RemoveClearMask(bool selfStays);
    void AddClearMask();
    void OnCullStateChanged(bool culled);

    bool isSupportMask = false;

    Engine::Transform* RootCanvasTransform() const;
    Engine::Ref<Engine::Transform> rootCanvasTransform;
    Engine::Ref<Engine::Canvas> groupCanvas;
    Engine::OrderedMap<Engine::Ref<Engine::Renderer>, int> renderDic;
    std::unique_ptr<std::vector<RendererItem>> sortOrderList;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;
    bool particleSystemsFound = false;
    float deltaTime = 0.0f;
    float timeAtLastFrame = 0.0f;
    std::vector<Engine::Ref<Engine::CanvasGroup>> canvasGroupList;
    float canvasGroupAlpha = 1.0f;
    bool isCliped = false;
    bool isMasked = false;
    bool isStenicl = false;
    Engine::Ref<ClearMaskGraphic> clearMaskGraphic;
    Engine::Vector4 curClipRect{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Subscription cullState;
};

}  // namespace Game
