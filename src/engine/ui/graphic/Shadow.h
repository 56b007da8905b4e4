#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/graphic/MeshModifier.h"
#include "engine/ui/graphic/VertexHelper.h"

namespace Engine {

class Graphic;

/// The base of mesh modifiers: a component beside a graphic that asks it to rebuild when it comes, goes or changes.
class BaseMeshEffect : public Component, public MeshModifier {
public:
    static void Describe(TypeBuilder<BaseMeshEffect>& type);

    /// The graphic beside it, or null.
    Graphic* GetGraphic() const;

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    void Refresh() const;

    /// The one list that every effect reads a mesh into, so that rebuilds allocate nothing once it has grown.
    static std::vector<UIVertex>& SharedStream();
};

/// Draws a copy of the mesh behind it, moved by the distance and in the effect colour.
class Shadow : public BaseMeshEffect {
public:
    static void Describe(TypeBuilder<Shadow>& type);

    /// Kept within this many units along each axis.
    static constexpr float kMaxDistance = 600.0f;

    const Color& EffectColor() const { return effectColor; }
    void SetEffectColor(const Color& value);
    Vector2 EffectDistance() const;
    void SetEffectDistance(const Vector2& value);
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(VertexHelper& mesh) override;

protected:
    /// Puts a shadowed copy of stream[start, end) in its place and moves the originals to the end.
    void ApplyShadow(std::vector<UIVertex>& stream, size_t start, size_t end, Vector2 offset) const;

private:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;
};

/// Four shadows, one towards each diagonal, so that the mesh gets an outline.
class Outline final : public Shadow {
public:
    static void Describe(TypeBuilder<Outline>& type);

    void ModifyMesh(VertexHelper& mesh) override;
};

}  // namespace Engine
