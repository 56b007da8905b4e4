/*
 * Keeps an element's mesh, colour and material in step with its canvas renderer, and puts the work
 * off until the UI's rebuild. Setters raise dirty flags, and Queue enters the graphic once in the
 * update registry; Rebuild then chooses between making the mesh again, recolouring it and renewing
 * the material. Meshes are built in one shared buffer, reshaped by the modifiers beside the
 * graphic and swapped into the renderer. Enabling marks everything dirty and may take a mirror
 * from the installed provider; disabling gives the mirror back and empties the renderer.
 */
#include "engine/ui/graphic/Graphic.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/CrossFades.h"
#include "engine/ui/graphic/MaterialModifier.h"
#include "engine/ui/graphic/MeshModifier.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

/// The one mesh that every graphic builds in, so that a rebuild allocates nothing once it has grown.
struct SharedMesh {
    VertexHelper mesh;
};

struct SharedMaterial {
    Ref<Material> material;
};

/// What the graphic class shares about mirrors on shared canvases.
struct OverrideCanvasSettings {
    OverrideCanvasProvider* provider = nullptr;
    Ref<GameObject> canvasPrefab;
    std::function<void(const Ref<Canvas>&)> createOverrideCanvasCallback;
};

}  // namespace

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Named("Engine.Graphic").Base<Component>().Requires<RectTransform>().Requires<CanvasRenderer>();
    type.Stored<&Graphic::color>("color");
    type.Stored<&Graphic::material>("material");
    type.Stored<&Graphic::raycastTarget>("raycastTarget");
    type.Stored<&Graphic::raycastPadding>("raycastPadding");
    type.Property<&Graphic::GetColor, &Graphic::SetColor>("color");
    type.Property<&Graphic::GetMaterial, &Graphic::SetMaterial>("material");
    // MaterialForRendering answers null for the shared default; scripts get the default material
    // itself instead.
    type.Property("materialForRendering", [](Graphic& self) {
        const Ref<Material> shown = self.MaterialForRendering();
        return shown ? shown : Graphic::DefaultMaterial();
    });
    type.StaticProperty<&Graphic::DefaultMaterial>("defaultGraphicMaterial");
    type.Property<&Graphic::RaycastTarget, &Graphic::SetRaycastTarget>("raycastTarget");
    type.Property<&Graphic::RaycastPadding, &Graphic::SetRaycastPadding>("raycastPadding");
    type.Property<&Graphic::GetCanvas>("canvas");
    type.Property<&Graphic::GetCanvasRenderer>("canvasRenderer");
    type.Property<&Graphic::GetRectTransform>("rectTransform");
    type.Property<&Graphic::Depth>("depth");
    type.Property("mainTexture", [](const Graphic& self) { return Ref<Texture>(self.MainTexture()); });
    type.Method<&Graphic::SetVerticesDirty>("SetVerticesDirty");
    type.Method<&Graphic::SetMaterialDirty>("SetMaterialDirty");
    type.Method<&Graphic::SetLayoutDirty>("SetLayoutDirty");
    type.Method<&Graphic::SetAllDirty>("SetAllDirty");
    type.Method<&Graphic::SetIsForceRenderingOff>("SetIsForceRenderingOff");
    type.Method<&Graphic::SetCanvasRendereAlpha>("SetCanvasRendereAlpha");
    type.Property<&Graphic::CanvasRendereAlpha>("CanvasRendereAlpha");
    type.Method<&Graphic::SetCanvasRendererColor>("SetCanvasRendererColor");
    type.Method<&Graphic::CopyMesh>("CopyMesh");
    type.Method<&Graphic::CrossFadeColor>("CrossFadeColor");
    type.Method<&Graphic::CrossFadeAlpha>("CrossFadeAlpha");
    type.Event<&Graphic::GeometryRebuilt>("GeometryRebuilt");
    type.Stored<&Graphic::useOverrideCanvas>("useOverrideCanvas");
    type.Stored<&Graphic::overrideCanvasOrder>("overrideCanvasOrder");
    type.Method("GetOverrideGraphic", [](Graphic& self) { return Ref<Graphic>(self.GetOverrideGraphic()); });
    type.StaticProperty(
        "CanvasPrefab", [] { return CanvasPrefab(); }, [](const Ref<GameObject>& prefab) { SetCanvasPrefab(prefab); });
    type.StaticProperty(
        "createOverrideCanvasCallback", [] { return CreateOverrideCanvasCallback(); },
        [](std::function<void(const Ref<Canvas>&)> callback) { SetCreateOverrideCanvasCallback(std::move(callback)); });
}

void Graphic::SetOverrideCanvasProvider(OverrideCanvasProvider* provider) {
    Service<OverrideCanvasSettings>().provider = provider;
}

// Only looks for the settings and does not create them, so asking before anything was set gives
// null.
OverrideCanvasProvider* Graphic::GetOverrideCanvasProvider() {
    const auto* settings = ExistingService<OverrideCanvasSettings>();
    return settings ? settings->provider : nullptr;
}

Ref<GameObject> Graphic::CanvasPrefab() {
    return Service<OverrideCanvasSettings>().canvasPrefab;
}

void Graphic::SetCanvasPrefab(const Ref<GameObject>& prefab) {
    Service<OverrideCanvasSettings>().canvasPrefab = prefab;
}

const std::function<void(const Ref<Canvas>&)>& Graphic::CreateOverrideCanvasCallback() {
    return Service<OverrideCanvasSettings>().createOverrideCanvasCallback;
}

void Graphic::SetCreateOverrideCanvasCallback(std::function<void(const Ref<Canvas>&)> callback) {
    Service<OverrideCanvasSettings>().createOverrideCanvasCallback = std::move(callback);
}

Texture* Graphic::MainTexture() const {
    return nullptr;
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(GetTransform());
}

// Looked up on first use and then cached. Callers get a reference and need no null check, because
// a missing renderer throws.
CanvasRenderer& Graphic::GetCanvasRenderer() const {
    // Added with the graphic, and never destroyed while it lives.
    if (!renderer) {
        renderer = GetGameObject().GetComponent<CanvasRenderer>();
    }
    if (renderer) {
        return *renderer;
    }
    Throw("\"{}\" has no canvas renderer", Name());
}

void Graphic::SetMaterial(const Ref<Material>& value) {
    if (value.Get() != material.Get()) {
        material = value;
        SetMaterialDirty();
    }
}

// Made on first use. Everyone shares this one object, so a change to it shows on all graphics that
// draw with it.
Ref<Material> Graphic::DefaultMaterial() {
    SharedMaterial& shared = Service<SharedMaterial>();
    if (!shared.material) {
        shared.material = Create<Material>(Shader::Find("Wex/UIDefault"));
        shared.material->SetName("Default UI Material");
    }
    return shared.material;
}

Ref<Material> Graphic::MaterialForRendering() {
    // Held as a copy, so that a modifier which adds or removes components does not disturb the
    // loop below.
    const std::vector<Component*> components = GetGameObject().Components();
    const bool modified = std::any_of(components.begin(), components.end(), [](Component* component) {
        return dynamic_cast<MaterialModifier*>(component) && component->IsActiveAndEnabled();
    });
    const Ref<Material> base = material ? material : OwnDefaultMaterial();
    // Without a change the default material stays null, so that the drawing picks one per texture.
    if (!modified && !ModifiesOwnMaterial()) {
        // The result is ignored: the call with null only lets a subclass release the material it
        // made earlier.
        GetModifiedMaterial(nullptr);
        return base;
    }
    // The modifiers need a real material to start from, so the null that stands for the default is
    // replaced here.
    Ref<Material> current = GetModifiedMaterial(base ? base : DefaultMaterial());
    for (Component* component : components) {
        if (auto* modifier = dynamic_cast<MaterialModifier*>(component); modifier && component->IsActiveAndEnabled()) {
            current = modifier->GetModifiedMaterial(current);
        }
    }
    // Turned back into null, as in the unmodified case. With no material set and a modifier that
    // returns its input, the chain ends at the default and the renderer sees no change.
    return current == DefaultMaterial() ? nullptr : current;
}

void Graphic::SetColor(const Color& value) {
    if (value == color) {
        return;
    }
    color = value;
    // Recolouring is enough only if the standing mesh is wholly in the graphic's colour and is not
    // about to be made again anyway.
    if (tintedWhole && !verticesDirty) {
        colorDirty = true;
        Queue();
    } else {
        SetVerticesDirty();
    }
}

// An inactive graphic is not entered, but its dirty flags stay set, and OnEnable queues it again
// through SetAllDirty.
void Graphic::Queue() {
    if (!queued && IsActiveAndEnabled()) {
        queued = true;
        Service<CanvasUpdateRegistry>().MarkElementForRebuild(*this, *this);
    }
}

void Graphic::SetVerticesDirty() {
    verticesDirty = true;
    Queue();
}

void Graphic::SetMaterialDirty() {
    materialDirty = true;
    Queue();
}

void Graphic::SetLayoutDirty() {
    if (IsActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
        LayoutDirtied.RaiseGuarded();
    }
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::Rebuild() {
    // Cleared before anything else, even for a graphic that has become inactive; left set, it
    // would keep Queue from ever entering the graphic again.
    queued = false;
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Each flag falls before its work starts, so that a change made during the work is not lost. A
    // new mesh already carries the new colour, which is why colorDirty is dropped with it.
    if (verticesDirty) {
        verticesDirty = false;
        colorDirty = false;
        UpdateGeometry();
    } else if (colorDirty) {
        colorDirty = false;
        UpdateColor();
    }
    if (materialDirty) {
        materialDirty = false;
        UpdateMaterial();
    }
}

void Graphic::OnPopulateMesh(VertexHelper& mesh) {
    const Rect& area = GetRectTransform().GetRect();
    const Color32 tint = Color32::From(color);
    const Vector2 min = area.Min();
    const Vector2 max = area.Max();
    mesh.Clear();
    mesh.AddQuad(min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, tint);
}

void Graphic::UpdateGeometry() {
    // All graphics build in this same mesh, so no other graphic may be rebuilt between here and
    // TakeMesh. The swap there leaves it holding the renderer's previous mesh, hence the Clear at
    // the start.
    VertexHelper& mesh = Service<SharedMesh>().mesh;
    mesh.Clear();
    const Rect& area = GetRectTransform().GetRect();
    // A rectangle turned inside out has nothing to show.
    if (area.width >= 0.0f && area.height >= 0.0f) {
        OnPopulateMesh(mesh);
    }
    FindMeshModifiers();
    // By index: a modifier that adds or destroys a component cannot upset the walk, and one that is gone (its memory
    // stays until the frame ends) is no longer enabled.
    bool modified = false;
    for (size_t i = 0; i < meshModifiers.size(); ++i) {
        if (meshModifiers[i].first->IsActiveAndEnabled()) {
            meshModifiers[i].second->ModifyMesh(mesh);
            modified = true;
        }
    }
    // Decided before TakeMesh, which swaps the contents away. The colours are checked as well as
    // the subclass's word, since one vertex of another colour would be lost in a recolouring.
    tintedWhole = !modified && TintsMeshWhole() && mesh.AllColorsAre(Color32::From(color));
    GetCanvasRenderer().TakeMesh(mesh);
    // Raised once the renderer has the mesh, so a listener that calls CopyMesh gets the new one.
    GeometryRebuilt.RaiseGuarded();
}

void Graphic::UpdateColor() {
    // A modifier added since the mesh was made has not seen it yet.
    if (!tintedWhole || modifiersFoundAt != GetGameObject().ComponentsVersion()) {
        UpdateGeometry();
        return;
    }
    GetCanvasRenderer().SetMeshColor(Color32::From(color));
    GeometryRebuilt.RaiseGuarded();
}

// Disabled modifiers are listed too; UpdateGeometry asks each one at the time of the walk whether
// it is enabled. The starting value of modifiersFoundAt, all bits set, makes the first call
// search.
void Graphic::FindMeshModifiers() {
    const GameObject& object = GetGameObject();
    if (modifiersFoundAt == object.ComponentsVersion()) {
        return;
    }
    modifiersFoundAt = object.ComponentsVersion();
    meshModifiers.clear();
    for (Component* component : object.Components()) {
        if (auto* modifier = dynamic_cast<MeshModifier*>(component)) {
            meshModifiers.emplace_back(component, modifier);
        }
    }
}

// The renderer compares each value with the one it has, so a rebuild that finds the same material,
// texture and font asks for no new batches.
void Graphic::UpdateMaterial() {
    GetCanvasRenderer().SetMaterial(MaterialForRendering());
    GetCanvasRenderer().SetTexture(MainTexture());
    GetCanvasRenderer().SetFont(MainFont());
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    Service<CrossFades>().Start(GetCanvasRenderer(), target, duration, ignoreTimeScale, useAlpha, true);
}

// The white is a filler: with useRgb false the fade keeps the renderer's own red, green and blue.
// The fade moves the renderer's alpha and leaves canvasRendererAlpha as it was.
void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Service<CrossFades>().Start(GetCanvasRenderer(), {1.0f, 1.0f, 1.0f, alpha}, duration, ignoreTimeScale, true, false);
}

// Tests the rectangle only; raycastTarget is not looked at here. A ray that gives no point on the
// rectangle's plane misses.
bool Graphic::Raycast(const Ray& ray) const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    const RectTransform& rect = GetRectTransform();
    const auto local = RectTransformUtility::RayToLocalPoint(rect, ray);
    if (!local) {
        return false;
    }
    const Rect& area = rect.GetRect();
    // The edges count as hits. With x 0, width 100 and 10 of padding left and right, local x from
    // 10 to 90 hits; with -10 it is -10 to 110. Padding wider than the rectangle leaves nothing to
    // hit.
    return local->x >= area.x + raycastPadding.x && local->y >= area.y + raycastPadding.y &&
           local->x <= area.x + area.width - raycastPadding.z && local->y <= area.y + area.height - raycastPadding.w;
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
    Canvas* canvas = GetCanvas();
    if (!canvas) {
        return point;
    }
    // The root canvas decides, so the setting of a nested canvas has no say here.
    Canvas& root = canvas->RootCanvas();
    if (!root.PixelPerfect() || root.GetRenderMode() == RenderMode::WorldSpace) {
        return point;
    }
    const Transform& transform = GetTransform();
    const Vector3 world = transform.TransformPoint({point, 0.0f});
    Camera* camera = root.DrawsAsOverlay() ? nullptr : root.WorldCamera();
    // Without a camera, world units serve as screen pixels: a world x of 12.4 becomes 12 and is
    // taken back into local space, with z kept.
    if (!camera) {
        const Vector3 snapped{Round(world.x), Round(world.y), world.z};
        return Vector2(transform.InverseTransformPoint(snapped));
    }
    // With a camera the point is rounded on the screen, and a ray through that pixel finds its
    // place on the graphic's plane again. If the ray finds none, the point stays as it was.
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const auto local = RectTransformUtility::RayToLocalPoint(
        GetRectTransform(), camera->ScreenPointToRay({Round(screen.x), Round(screen.y), 0.0f}));
    return local ? *local : point;
}

// Leaves canvasRendererAlpha alone, so that switching drawing on again restores it.
void Graphic::SetIsForceRenderingOff(bool off) {
    forceRenderingOff = off;
    ApplyRendererAlpha();
    // Down the chain of mirrors: a mirror may be mirrored again.
    if (srpGraphic) {
        srpGraphic->SetIsForceRenderingOff(off);
    }
}

// Remembered even while drawing is forced off: 0.5 set then leaves the renderer at 0, and shows
// once the force is lifted.
void Graphic::SetCanvasRendereAlpha(float alpha) {
    canvasRendererAlpha = alpha;
    ApplyRendererAlpha();
}

void Graphic::SetCanvasRendererColor(const Color& value) {
    GetCanvasRenderer().SetColor(value);
    canvasRendererAlpha = value.a;
    // SetColor has just written the alpha of `value`; this puts it back to 0 while drawing is
    // forced off.
    ApplyRendererAlpha();
}

void Graphic::ApplyRendererAlpha() {
    GetCanvasRenderer().SetAlpha(forceRenderingOff ? 0.0f : canvasRendererAlpha);
}

// The mirror is asked for only here, so a later change of useOverrideCanvas or overrideCanvasOrder
// takes effect at the next enabling. The provider may answer null, and then the graphic goes
// without.
void Graphic::OnEnable() {
    ApplyRendererAlpha();
    SetAllDirty();
    if (OverrideCanvasProvider* provider = useOverrideCanvas ? GetOverrideCanvasProvider() : nullptr) {
        srpGraphic = provider->TakeMirror(*this, overrideCanvasOrder);
    }
}

void Graphic::OnDisable() {
    // The member is emptied before the release, so that GetOverrideGraphic already answers with
    // the graphic itself while the provider works. The mirror goes to the provider installed at
    // this moment.
    if (const Ref<Graphic> mirror = std::exchange(srpGraphic, nullptr)) {
        if (OverrideCanvasProvider* provider = GetOverrideCanvasProvider()) {
            provider->ReleaseMirror(*mirror);
        }
    }
    // The mesh is about to be emptied, so a later colour change must not count on vertices to
    // recolour.
    tintedWhole = false;
    GetCanvasRenderer().Clear();
    SetLayoutDirty();
    // SetLayoutDirty does nothing once the graphic counts as inactive, so the parent is marked
    // separately to close the gap in its layout.
    if (auto* parent = dynamic_cast<RectTransform*>(GetTransform().Parent())) {
        LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
}

}  // namespace Engine
