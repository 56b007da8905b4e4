#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Told when a canvas group on the object or above it has changed, or the object has moved under others.
class CanvasGroupListener {
public:
    virtual void OnCanvasGroupChanged() = 0;

protected:
    ~CanvasGroupListener() = default;
};

/// Fades, disables or lets clicks pass through a whole subtree of UI elements. Groups multiply down the hierarchy
/// until one that ignores those above it.
class CanvasGroup final : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    float Alpha() const { return alpha; }
    /// Kept within 0 and 1.
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    /// What the enabled groups on the element and above it make of its alpha, clicks and hits.
    static float AlphaOf(const Transform& element);
    static bool InteractableOf(const Transform& element);
    static bool BlocksRaycastsOf(const Transform& element);

private:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }
    void OnParentChanged() override { Changed(); }

    /// Tells the subtree.
    void Changed();

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace Engine
