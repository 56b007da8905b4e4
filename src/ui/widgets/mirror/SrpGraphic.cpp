/*
 * Draws a source graphic a second time from a pooled mirror. `CreateGraphic` and `ReleaseGraphic`
 * move mirrors out of and into the pool, and `SetSourceGraphic` subscribes to the source's events.
 * Those events only set flags, which `OnUpdate` turns into a rebuild or a new alpha, while the
 * late update copies place and scale.
 */
#include "ui/widgets/mirror/SrpGraphic.h"

#include "engine/base/Service.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"

namespace Game {
namespace {

/// Released mirrors, used as a stack.
struct MirrorPool {
    std::vector<Engine::Ref<SrpGraphic>> released;
};

}  // namespace

void SrpGraphic::Describe(Engine::TypeBuilder<SrpGraphic>& type) {
    type.Named("SrpGraphic").Base<Engine::Graphic>();
}

Engine::Ref<SrpGraphic> SrpGraphic::CreateGraphic() {
    auto& pool = Engine::Service<MirrorPool>().released;
    while (!pool.empty()) {
        const Engine::Ref<SrpGraphic> mirror = pool.back();
        pool.pop_back();
        // A mirror destroyed while it waited leaves an empty reference in the pool; it is dropped
        // and the next one tried.
        if (mirror) {
            mirror->SetEnabled(true);
            mirror->SetDity();
            return mirror;
        }
    }
    const auto object = Engine::GameObject::Create("SrpGraphic");
    object->AddComponent<Engine::RectTransform>();
    const Engine::Ref<SrpGraphic> mirror = object->AddComponent<SrpGraphic>();
    mirror->SetDity();
    return mirror;
}

void SrpGraphic::ReleaseGraphic(SrpGraphic& mirror) {
    auto& pool = Engine::Service<MirrorPool>().released;
    // With 31 entries waiting, the next mirror is destroyed with its object. Empty references
    // count too until `CreateGraphic` pops them.
    if (pool.size() >= kMaxPooled) {
        Engine::Destroy(Engine::Ref<Engine::GameObject>(&mirror.GetGameObject()));
        return;
    }
    mirror.SetIsForceRenderingOff(false);
    mirror.SetEnabled(false);
    mirror.SetSourceGraphic(nullptr);
    pool.emplace_back(&mirror);
}

size_t SrpGraphic::PooledCount() {
    const auto* pool = Engine::ExistingService<MirrorPool>();
    return pool ? pool->released.size() : 0;
}

void SrpGraphic::SetSourceGraphic(Engine::Graphic* value) {
    source = value;
    // The former source's subscriptions are dropped first, so a mirror without a source listens to
    // nothing.
    geometryChanged = {};
    groupsChanged = {};
    if (!value) {
        SetCanvasRendereAlpha(0.0f);
        return;
    }
    // The handlers test a reference instead of using `this` directly, since the mirror can be
    // destroyed before its source.
    const Engine::Ref<SrpGraphic> self(this);
    geometryChanged = value->GeometryRebuilt.Add([self] {
        if (self) {
            self->SetDity();
        }
    });
    groupsChanged = value->CanvasGroupsChanged.Add([self] {
        if (self) {
            self->CanvasGroupDirty();
        }
    });
    // Only the alpha is marked here. The mesh follows from the mark `CreateGraphic` sets, or from
    // the source's next rebuild.
    CanvasGroupDirty();
}

Engine::Texture* SrpGraphic::MainTexture() const {
    return source ? source->MainTexture() : nullptr;
}

Engine::Font* SrpGraphic::MainFont() const {
    return source ? source->MainFont() : nullptr;
}

Engine::Ref<Engine::Material> SrpGraphic::OwnDefaultMaterial() const {
    if (!source) {
        return nullptr;
    }
    const Engine::Ref<Engine::Material>& material = source->GetMaterial();
    return material ? material : source->OwnDefaultMaterial();
}

void SrpGraphic::OnPopulateMesh(Engine::VertexHelper& mesh) {
    mesh.Clear();
    if (source) {
        // The mesh as the source draws it, its mesh effects applied once.
        source->CopyMesh(mesh);
        CanvasGroupDirty();
    }
}

void SrpGraphic::OnEnable() {
    Graphic::OnEnable();
    SetCanvasRendereAlpha(0.0f);  // Shown once the first alpha is worked out.
}

void SrpGraphic::OnUpdate() {
    if (dirty) {
        // Cleared before the call, so a request made during it is kept for the next frame.
        dirty = false;
        SetAllDirty();
    }
    // Without a source the flag stays set. With one, an own alpha of 0.5 under an inherited 0.8
    // gives 0.4.
    if (canvasGroupDirty && source) {
        canvasGroupDirty = false;
        SetCanvasRendereAlpha(source->CanvasRendereAlpha() * source->GetCanvasRenderer().GetInheritedAlpha());
    }
}

void SrpGraphic::FollowSource() {
    Engine::Transform& own = GetTransform();
    // Scale zero is what hides the mirror while its source is gone or inactive; the mirror itself
    // stays enabled.
    Engine::Vector3 scale(0.0f);
    if (source && source->GetGameObject().ActiveInHierarchy()) {
        const Engine::Transform& from = source->GetTransform();
        const Engine::Transform* parent = own.Parent();
        const Engine::Vector3 position = parent ? parent->InverseTransformPoint(from.Position()) : from.Position();
        if (position != own.LocalPosition()) {
            own.SetLocalPosition(position);
        }
        // Dividing by the canvas's scale cancels it: a source of world scale 0.02 on a canvas of
        // scale 0.01 gets local scale 2. Only x is read, which relies on a uniformly scaled
        // canvas.
        const float canvasScale = parent ? parent->LocalScale().x : 1.0f;
        scale = from.LossyScale() / canvasScale;
    }
    if (scale != own.LocalScale()) {
        own.SetLocalScale(scale);
    }
}

}  // namespace Game
