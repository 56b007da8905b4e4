#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/mask/Clippable.h"

namespace Engine {

class Canvas;
class RectTransform;

/// Clips everything below it to its rectangle, less the padding, and to the masks of this kind above it, without
/// the stencil. Checks its rectangle once a frame and tells its clippables only when it changed. A subclass may
/// hand more to the graphics below once they have their rectangle and softness.
class RectMask2D : public Component {
public:
    static void Describe(TypeBuilder<RectMask2D>& type);

    /// Left, bottom, right and top: how far in from the rectangle's edges the clipping starts.
    const Vector4& Padding() const { return padding; }
    void SetPadding(const Vector4& value);
    /// Units over which the edges fade, along x and y.
    const Vector2Int& Softness() const { return softness; }
    void SetSoftness(const Vector2Int& value);

    /// The rectangle this mask clips to, in the space of its canvas, before the masks above.
    Rect CanvasRect() const;

    /// The rectangle that its clippables were last given, and whether there was one.
    const Rect& ClipRect() const { return clipRect; }
    bool HasValidClipRect() const { return validRect; }

    /// `owner` is the component that the clippable is.
    void AddClippable(Component& owner, Clippable& clippable);
    void RemoveClippable(const Component& owner);

    /// A clippable has moved: all are told again in the next clipping step.
    void SetClippablesDirty() { forceClip = true; }

    /// Works out the rectangle and hands it on when it changed. Part of the UI's frame.
    void PerformClipping();

    /// The nearest enabled mask on the element's ancestors (or the element itself), within its sorting canvas.
    static RectMask2D* Of(const Transform& element, bool includeSelf);

    /// Tells every clippable below `root` to find its mask again.
    static void NotifyClippablesBelow(Transform& root);

protected:
    /// At the end of each clipping step that told the clippables anew, after their softness.
    virtual void OnClipSoftnessUpdated() {}

private:
    struct Member {
        Ref<Component> owner;
        Clippable* clippable;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { MarkDirty(); }

    void MarkDirty() { forceClip = true; }

    Vector4 padding{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2Int softness{0, 0};
    std::vector<Member> members;
    Rect clipRect;
    Vector2 lastSoftness{-1.0f, -1.0f};
    bool validRect = false;
    bool forceClip = true;
};

}  // namespace Engine
