/*
 * Adds shadow and outline copies to a graphic's mesh. A changed setting marks the graphic's
 * vertices dirty; on the rebuild, ModifyMesh flattens the mesh into a triangle list, puts tinted
 * copies ahead of the originals and writes the list back. Triangles are drawn in list order, which
 * is what puts the copies behind. All effects work in one shared list, so its contents hold only
 * until the next effect reads a mesh.
 */
#include "engine/ui/graphic/Shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/Graphic.h"

namespace Engine {
namespace {

struct SharedStreamHolder {
    std::vector<UIVertex> stream;
};

}  // namespace

void BaseMeshEffect::Describe(TypeBuilder<BaseMeshEffect>& type) {
    type.Named("Engine.BaseMeshEffect").Base<Component>();
    type.Property<&BaseMeshEffect::GetGraphic>("graphic");
    type.Method("ModifyMesh", [](BaseMeshEffect& self, VertexHelper& mesh) { self.ModifyMesh(mesh); });
}

Graphic* BaseMeshEffect::GetGraphic() const {
    return GetGameObject().GetComponent<Graphic>().Get();
}

// Without a graphic beside it, this does nothing. It also serves disabling: ModifyMesh then
// returns early, so the rebuilt mesh comes out without the effect.
void BaseMeshEffect::Refresh() const {
    if (Graphic* graphic = GetGraphic()) {
        graphic->SetVerticesDirty();
    }
}

std::vector<UIVertex>& BaseMeshEffect::SharedStream() {
    return Service<SharedStreamHolder>().stream;
}

void Shadow::Describe(TypeBuilder<Shadow>& type) {
    type.Named("Engine.Shadow").Base<BaseMeshEffect>();
    type.Stored<&Shadow::effectColor>("effectColor");
    type.Stored<&Shadow::effectDistance>("effectDistance");
    type.Stored<&Shadow::useGraphicAlpha>("useGraphicAlpha");
    type.Property<&Shadow::EffectColor, &Shadow::SetEffectColor>("effectColor");
    type.Property<&Shadow::EffectDistance, &Shadow::SetEffectDistance>("effectDistance");
    type.Property<&Shadow::UseGraphicAlpha, &Shadow::SetUseGraphicAlpha>("useGraphicAlpha");
}

void Outline::Describe(TypeBuilder<Outline>& type) {
    type.Named("Engine.Outline").Base<Shadow>();
}

void Shadow::SetEffectColor(const Color& value) {
    if (value != effectColor) {
        effectColor = value;
        Refresh();
    }
}

Vector2 Shadow::EffectDistance() const {
    const auto clamp = [](float value) {
        // Clamped on reading, as the setter stores the value as given: 1000 reads as 600, and NaN
        // or infinity as 0.
        return std::isfinite(value) ? std::clamp(value, -kMaxDistance, kMaxDistance) : 0.0f;
    };
    return {clamp(effectDistance.x), clamp(effectDistance.y)};
}

void Shadow::SetEffectDistance(const Vector2& value) {
    if (value != effectDistance) {
        effectDistance = value;
        Refresh();
    }
}

void Shadow::SetUseGraphicAlpha(bool value) {
    if (value != useGraphicAlpha) {
        useGraphicAlpha = value;
        Refresh();
    }
}

// Works in place: [A, B, C] with the range 0 to 3 becomes [A', B', C', A, B, C]. `end` is a copy,
// so the loop does not chase the growing list.
void Shadow::ApplyShadow(std::vector<UIVertex>& stream, size_t start, size_t end, Vector2 offset) const {
    const Color32 tint = Color32::From(effectColor);
    for (size_t i = start; i < end; ++i) {
        stream.push_back(stream[i]);
        // Taken after push_back, which may reallocate and would leave an earlier reference
        // dangling.
        UIVertex& shadowed = stream[i];
        shadowed.position.x += offset.x;
        shadowed.position.y += offset.y;
        // Reads the vertex's own alpha before the next line overwrites it. A tint alpha of 128
        // over a vertex alpha of 128 gives 128 * 128 / 255 = 64.
        const uint8_t alpha = useGraphicAlpha ? static_cast<uint8_t>(tint.a * shadowed.color.a / 255) : tint.a;
        shadowed.color = {tint.r, tint.g, tint.b, alpha};
    }
}

void Shadow::ModifyMesh(VertexHelper& mesh) {
    if (!IsActiveAndEnabled() || mesh.CurrentVertCount() == 0) {
        return;
    }
    std::vector<UIVertex>& stream = SharedStream();
    mesh.GetUIVertexStream(stream);
    ApplyShadow(stream, 0, stream.size(), EffectDistance());
    // The stream holds the whole mesh by now, so the old one must go or it would be drawn twice.
    // Shared vertices come back split: a quad of 4 vertices returns as 12, 6 for the shadow and 6
    // for itself.
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(stream);
}

void Outline::ModifyMesh(VertexHelper& mesh) {
    if (!IsActiveAndEnabled() || mesh.CurrentVertCount() == 0) {
        return;
    }
    std::vector<UIVertex>& stream = SharedStream();
    mesh.GetUIVertexStream(stream);
    const Vector2 d = EffectDistance();
    const size_t count = stream.size();
    // Room for four shadows and the originals, so that no pass reallocates. A quad's 6 stream
    // vertices end as 30, with the originals in the last 6.
    stream.reserve(count * 5);
    size_t start = 0;
    for (const Vector2& offset : {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)}) {
        // Each pass shadows the originals, which the last pass left at the end.
        ApplyShadow(stream, start, start + count, offset);
        start += count;
    }
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(stream);
}

}  // namespace Engine
