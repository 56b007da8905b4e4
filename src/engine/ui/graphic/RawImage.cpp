/*
 * Draws one texture as a single quad over the component's rectangle. The setters store a value
 * only when it differs and then mark what must be rebuilt, and OnPopulateMesh later turns the
 * rectangle, UV rectangle and colour into vertices.
 */
#include "engine/ui/graphic/RawImage.h"

#include <cmath>

namespace Engine {

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    type.Named("Engine.RawImage").Base<MaskableGraphic>();
    type.Stored<&RawImage::texture>("texture");
    type.Stored<&RawImage::uvRect>("uvRect");
    type.Property<&RawImage::GetTexture, &RawImage::SetTexture>("texture");
    type.Property<&RawImage::UvRect, &RawImage::SetUvRect>("uvRect");
    type.Method<&RawImage::SetNativeSize>("SetNativeSize");
}

void RawImage::SetTexture(const Ref<Texture>& value) {
    if (value.Get() != texture.Get()) {
        texture = value;
        SetMaterialDirty();
        SetVerticesDirty();
    }
}

void RawImage::SetUvRect(const Rect& value) {
    // A NaN or infinity in one field makes the whole sum non-finite, so one test covers all four;
    // such a rectangle is ignored and the old one stays. NaN differs from everything, so the
    // comparison alone would let it in.
    if (value != uvRect && std::isfinite(value.x + value.y + value.width + value.height)) {
        uvRect = value;
        SetVerticesDirty();
    }
}

Texture* RawImage::MainTexture() const {
    return texture.Get();
}

void RawImage::SetNativeSize() {
    if (!texture) {
        return;
    }
    // With both anchors at one point the size delta is the size itself, not an addition to a
    // stretched span. A 256 x 128 texture under a UV rectangle 0.5 wide and 1 high gives 128 x
    // 128.
    GetRectTransform().SetAnchorMax(GetRectTransform().AnchorMin());
    GetRectTransform().SetSizeDelta({std::round(static_cast<float>(texture->Width()) * uvRect.width),
                                     std::round(static_cast<float>(texture->Height()) * uvRect.height)});
}

void RawImage::OnPopulateMesh(VertexHelper& mesh) {
    const Rect& area = GetRectTransform().GetRect();
    const Color32 tint = Color32::From(GetColor());
    const Vector2 min = area.Min();
    const Vector2 max = area.Max();
    const Vector2 uvMin = uvRect.Min();
    const Vector2 uvMax = uvRect.Max();
    mesh.Clear();
    mesh.AddQuad(min, max, uvMin, uvMax, tint);
}

}  // namespace Engine
