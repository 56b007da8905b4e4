#pragma once

#include <unordered_map>

#include "engine/animation/Animator.h"
#include "engine/base/OrderedMap.h"
#include "engine/ui/graphic/MaskableGraphic.h"
#include "ui/widgets/embedded/EmbeddedRenderers.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/orders/IOverrideOrder.h"

namespace Game {

class GameObjectAttach;

/// Shows 3D content (a figure, a mount, a weapon and their attached effects) between the canvases of a screen,
/// without a render texture. It draws nothing itself: the renderers below it go to the UI 3D layers, take sorting
/// orders from the screen's band, draw in the transparent queue on material copies, are clipped by the rectangular
/// mask above and cut by the stencil mask above. Announced models keep animating, use their high-detail meshes and
/// drop the render engine's UI optimisations; effects that attachment points load later are adopted as they come.
/// It also keeps the screen's depth-clearing canvas ("UIClearZDepth") on the last order of the band.
class UI3DModel final : public Engine::MaskableGraphic, public IOverrideOrder {
public:
    static void Describe(Engine::TypeBuilder<UI3DModel>& type);

    static constexpr int kParticleSortOffset = 60000;
    static constexpr float kCheckChildInterval = 0.1f;
    static constexpr std::string_view kClearZDepthName = "UIClearZDepth";

    Engine::GameObject* GetTarget() override { return &GetGameObject(); }
    /// Renderers in the order of their recorded orders, particles after meshes; no offset; `maxOrder` stays free.
    void SetOverrideOrder(int order, int orderInterval, int maxOrder, int& incOrder) override;

    /// A model object placed below the component.
    void OnAddGameobject(const Engine::Ref<Engine::GameObject>& target);
    /// Gives back everything that a model below had taken.
    void OnRemoveGameObject(const Engine::Ref<Engine::GameObject>& target);
    /// Forces every renderer onto `layer` (0 to 31); a negative layer lets each take its kind's UI layer.
    void SetOverrideLayer(int layer);
    void SetIsSupportClip(bool value);
    void SetIsSupportMask(bool value);
    /// Applies the last clip rectangle that the mask gave.
    void InitiativeSetClipRect();
    void SetIsGrey(bool /*value*/) {}

    void Cull(const Engine::Rect& /*clipRect*/, bool /*validRect*/) override {}
    void RecalculateClipping() override {}
    void SetClipRect(const Engine::Rect& clipRect, bool validRect) override;
    void SetClipSoftness(const Engine::Vector2& /*softness*/) override {}
    void GraphicUpdateComplete() override;

    /// The per-frame work: adopts what attachment points loaded, at most every 0.1 s while any wait, and lets go of
    /// renderers and points that left the model.
    void CheckAttachments();

    bool IsSupportClip() const { return isSupportClip; }
    bool IsSupportMask() const { return isSupportMask; }
    int OverrideLayer() const { return _overrideLayer; }
    const Engine::Vector4& CurClipRect() const { return curClipRect; }
    size_t RecordedRenderers() const { return renderOrignalOrderDic.size(); }
    size_t RecordedAttachments() const { return gameObjectAttaches.size(); }
    Engine::Canvas* GroupCanvas() const { return groupCanvas.Get(); }

protected:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override { mesh.Clear(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnUpdate() override;

    int LayerFor(const Engine::Renderer& renderer) const;
    static void PutBack(Engine::Renderer& renderer);
    void AdoptRenderers(Engine::GameObject& object);
    void RecordAttachments(Engine::GameObject& object);
    /// Brings the copies of the renderers up to date with the queue, clip and stencil in force.
    void RefreshClones(Engine::Renderer& renderer);
    void RefreshAllClones();
    void RefreshActorPostEffects();
    void DropStaleRenderers();
    void DropStaleAttachments();
    void Clear();
    void JoinGroup();
    void MarkGroupDirty();
    void RegisterClip();
    void UnregisterClip();
    void AddClearMask();
    void RemoveClearMask();
    void RefreshClearZDepth();

    bool isSupportMask = false;
    bool isSupportClip = false;

    Engine::Ref<ClearMaskGraphic> clearMaskGraphic;
    Engine::Ref<Engine::Transform> rootCanvasTransform;
    Engine::Ref<Engine::Canvas> groupCanvas;
    Engine::OrderedMap<Engine::Ref<Engine::Renderer>, int> renderOrignalOrderDic;
    Engine::OrderedMap<Engine::Ref<GameObjectAttach>, int> gameObjectAttaches;
    Engine::OrderedMap<Engine::Ref<Engine::GameObject>, Engine::AnimatorCullingMode> animatorCullModeDic;
    std::vector<std::pair<std::string_view, float>> MaskStencilValues;
    float lastCheckChildTime = 0.0f;
    Engine::Vector4 curClipRect{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<Engine::Canvas> clearZDepthCanvas;
    Engine::Ref<Engine::RectMask2D> lastMask;
    int _overrideLayer = -1;
    Engine::Vector3 minWorldPos{0.0f, 0.0f, 0.0f};
    Engine::Vector3 maxWorldPos{0.0f, 0.0f, 0.0f};
    std::vector<Engine::Ref<GameObjectAttach>> gained;  ///< Scratch of the attachment check.
};

}  // namespace Game
