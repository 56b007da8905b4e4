#pragma once

#include "engine/ui/layout/LayoutInterfaces.h"
#include "ui/framework/effects/UIMeshEffect.h"

namespace Engine {
class ImageGraphic;
}

namespace Corvane {

/// Doubles a simple image into mirrored halves or quarters, so that half or a quarter of a symmetric picture serves
/// as its sprite; in a layout it asks for twice the room along the mirrored axes.
class UIImageMirror final : public UIMeshEffect, public Engine::LayoutSource {
public:
    static void Describe(Engine::TypeBuilder<UIImageMirror>& type);

    /// Horizontal: the picture left and its mirror right. Vertical: the picture on top and its mirror below. Quad:
    /// the picture top left and its mirrors in the other three quarters.
    enum class MirrorModeType : int32_t { Horizontal = 0, Vertical = 1, Quad = 2 };

    MirrorModeType MirrorMode() const { return mirrorMode; }
    void SetMirrorMode(MirrorModeType value) { Change(mirrorMode, value); }

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }

private:
    void OnEnable() override;
    bool Modify(std::vector<Engine::UIVertex>& stream) override;
    /// Doubles or quadruples the stream of a simple image into its mirrored parts.
    void ModifySimple(std::vector<Engine::UIVertex>& stream) const;
    Engine::ImageGraphic* Image() const;
    /// Shifts the vertices of stream[start, end) by their side of the quad, copying each to the end first when
    /// `append` is set.
    static void ApplyMirrorDouble(std::vector<Engine::UIVertex>& stream, size_t start, size_t end, float left,
                                  float right, float top, float bottom, bool append);

    MirrorModeType mirrorMode = MirrorModeType::Horizontal;
    mutable Engine::Ref<Engine::ImageGraphic> image;
    Engine::Vector2 xy{0.0f, 0.0f};  ///< The rectangle's size as last taken.
};

}  // namespace Corvane
