#pragma once

#include <functional>

#include "engine/base/Color.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/CanvasRenderer.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {

class Canvas;
class Font;
class GameObject;
class Graphic;
class MeshModifier;
class Texture;

/// Draws a graphic a second time on a shared canvas of a fixed sorting order, for graphics that must show above what
/// sits between canvases. The game supplies it (`Graphic::SetOverrideCanvasProvider`); without one nothing is mirrored.
class OverrideCanvasProvider {
public:
    /// A mirror of `source` on the shared canvas of `order`, or null when none can be had.
    virtual Ref<Graphic> TakeMirror(Graphic& source, int order) = 0;
    /// The mirror is no longer wanted.
    virtual void ReleaseMirror(Graphic& mirror) = 0;

protected:
    ~OverrideCanvasProvider() = default;
};

/// The base of everything that the UI draws: builds a mesh over its rectangle when something asked for it, lets the
/// mesh modifiers beside it reshape it, and hands it to its canvas renderer. A subclass fills the mesh in
/// OnPopulateMesh and names its texture.
class Graphic : public Component, public CanvasElement, public RectChangeListener, public CanvasGroupListener {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value);

    /// Takes part in ray casts, so that it can be clicked.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// Shrinks (or with negative values grows) the area that ray casts hit: left, bottom, right, top.
    const Vector4& RaycastPadding() const { return raycastPadding; }
    void SetRaycastPadding(const Vector4& value) { raycastPadding = value; }

    /// The material that it draws with; none for the shared default one.
    const Ref<Material>& GetMaterial() const { return material; }
    void SetMaterial(const Ref<Material>& value);
    /// The material after its own changes (stencil tests under masks) and those of the modifiers beside it, in
    /// component order; null while that is the default material.
    Ref<Material> MaterialForRendering();
    /// The shader "Wex/UIDefault" with its defaults, shared.
    static Ref<Material> DefaultMaterial();
    /// What it draws with while it has no material of its own: none for the shared default, or a kind's own.
    virtual Ref<Material> OwnDefaultMaterial() const { return nullptr; }

    /// The texture that the mesh samples; null stands for plain white, which the drawing binds.
    virtual Texture* MainTexture() const;
    /// A font whose atlas serves as the texture, for texts.
    virtual Font* MainFont() const { return nullptr; }

    /// The canvas that draws it, or null.
    Canvas* GetCanvas() const;
    RectTransform& GetRectTransform() const { return static_cast<RectTransform&>(GetTransform()); }
    CanvasRenderer& GetCanvasRenderer() const;

    /// Its place in its canvas's drawing order, or -1.
    int Depth() const { return GetCanvasRenderer().AbsoluteDepth(); }

    void SetVerticesDirty();
    void SetMaterialDirty();
    /// Asks the layout that it takes part in to run again.
    void SetLayoutDirty();
    void SetAllDirty();

    /// Brings mesh and texture up to date; the UI's frame calls it after the layout.
    void Rebuild() override;

    /// Makes the mesh now, as a rebuild would, without the modifiers.
    void PopulateMesh(VertexHelper& mesh) { OnPopulateMesh(mesh); }

    /// The mesh that the graphic draws, modifiers applied, into `mesh`.
    void CopyMesh(VertexHelper& mesh) const { mesh.CopyFrom(GetCanvasRenderer().Mesh()); }

    /// Tints the canvas renderer towards the colour over `duration` seconds, at once for none.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    /// Whether a ray from the screen hits it, by its rectangle and padding.
    virtual bool Raycast(const Ray& ray) const;
    /// A local point moved onto whole screen pixels on a pixel-perfect screen-space canvas; unchanged elsewhere.
    Vector2 PixelAdjustPoint(Vector2 point) const;

    /// While forced off, the canvas renderer's alpha is 0 whatever the colour says.
    void SetIsForceRenderingOff(bool off);
    bool IsForceRenderingOff() const { return forceRenderingOff; }
    /// The alpha that the canvas renderer has when drawing is not forced off.
    void SetCanvasRendereAlpha(float alpha);
    float CanvasRendereAlpha() const { return forceRenderingOff ? 0.0f : canvasRendererAlpha; }
    /// Sets the canvas renderer's colour, and keeps its alpha as the one to come back to.
    void SetCanvasRendererColor(const Color& value);

    /// Draw a mirror on the shared canvas of `overrideCanvasOrder` while enabled. Read when the graphic is enabled.
    bool useOverrideCanvas = false;
    int overrideCanvasOrder = 0;
    /// The mirror while there is one, else the graphic itself.
    Graphic* GetOverrideGraphic() { return srpGraphic ? srpGraphic.Get() : this; }
    Graphic* OverrideMirror() const { return srpGraphic.Get(); }

    /// Who makes the mirrors; null for none. Not owned: it outlives its being installed.
    static void SetOverrideCanvasProvider(OverrideCanvasProvider* provider);
    static OverrideCanvasProvider* GetOverrideCanvasProvider();
    /// The template of a shared canvas (a rectangle and a canvas), which the game sets when play begins.
    static Ref<GameObject> CanvasPrefab();
    static void SetCanvasPrefab(const Ref<GameObject>& prefab);
    /// Told each newly made shared canvas, when set.
    static const std::function<void(const Ref<Canvas>&)>& CreateOverrideCanvasCallback();
    static void SetCreateOverrideCanvasCallback(std::function<void(const Ref<Canvas>&)> callback);

    /// After the mesh has been made again, and after a canvas group above has changed.
    Event<> GeometryRebuilt;
    /// After its layout was marked for rebuild, while it is active and enabled.
    Event<> LayoutDirtied;
    Event<> CanvasGroupsChanged;

protected:
    /// A quad over the rectangle in the graphic's colour, from the bottom-left corner clockwise.
    virtual void OnPopulateMesh(VertexHelper& mesh);
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    /// The graphic's own change of its material, before the modifiers'. Called with null when it need make none,
    /// so that it can let go of what it made before.
    virtual Ref<Material> GetModifiedMaterial(const Ref<Material>& base) { return base; }
    virtual bool ModifiesOwnMaterial() const { return false; }
    /// Whether OnPopulateMesh gives every vertex the graphic's colour and takes nothing else from it, so that a new
    /// colour can be written over the vertices without making the mesh again.
    virtual bool TintsMeshWhole() const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { SetAllDirty(); }
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
    void OnCanvasGroupChanged() override { CanvasGroupsChanged.Raise(); }

    bool VerticesDirty() const { return verticesDirty; }

private:
    void Queue();
    void ApplyRendererAlpha();
    /// Writes the new colour over the mesh that stands, or makes the mesh again where that would not give the same.
    void UpdateColor();
    /// The enabled mesh modifiers beside it in component order, looked for again only when the components changed.
    void FindMeshModifiers();

    Color color = kWhite;
    Ref<Material> material;
    mutable Ref<CanvasRenderer> renderer;      ///< Found once: it comes with the graphic and stays while it lives.
    uint64_t modifiersFoundAt = ~uint64_t{0};  ///< The object's components version when they were looked for.
    std::vector<std::pair<Component*, MeshModifier*>> meshModifiers;
    bool raycastTarget = true;
    Vector4 raycastPadding{0.0f, 0.0f, 0.0f, 0.0f};
    bool verticesDirty = true;
    bool colorDirty = false;  ///< Only the colour changed since the mesh was made.
    /// The last mesh had the graphic's colour on every vertex, with no modifier between: a colour change need only
    /// recolour it.
    bool tintedWhole = false;
    bool materialDirty = true;
    bool queued = false;
    bool forceRenderingOff = false;
    float canvasRendererAlpha = 1.0f;
    Ref<Graphic> srpGraphic;  ///< The mirror on the shared canvas, while enabled with useOverrideCanvas.
};

}  // namespace Engine
