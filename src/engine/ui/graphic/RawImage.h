#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/graphic/MaskableGraphic.h"

namespace Engine {

/// Draws a texture over its rectangle, or the part of it that the UV rectangle picks.
class RawImage : public MaskableGraphic {
public:
    static void Describe(TypeBuilder<RawImage>& type);

    const Ref<Texture>& GetTexture() const { return texture; }
    void SetTexture(const Ref<Texture>& value);
    /// In texture coordinates, 0 to 1 over the whole texture.
    const Rect& UvRect() const { return uvRect; }
    void SetUvRect(const Rect& value);

    /// Sizes the rectangle to the texture's pixels under the UV rectangle.
    void SetNativeSize();

    Texture* MainTexture() const override;

protected:
    bool TintsMeshWhole() const override { return true; }

private:
    void OnPopulateMesh(VertexHelper& mesh) override;

    Ref<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine
