#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {

/// Sizes its own rectangle to what the layout sources on its object say: the minimum or the preferred size.
class ContentSizeFitter final : public Component, public LayoutController, public RectChangeListener {
public:
    static void Describe(TypeBuilder<ContentSizeFitter>& type);

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode HorizontalFit() const { return horizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return verticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsItself() const override { return true; }

    void SetDirty();

private:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override;
    void Fit(int axis);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

/// Keeps its rectangle at one ratio of width to height: one side follows the other, or the rectangle fits inside its
/// parent or covers it.
class AspectRatioFitter final : public Component, public LayoutController, public RectChangeListener {
public:
    static void Describe(TypeBuilder<AspectRatioFitter>& type);

    enum class AspectMode {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4,
    };

    static constexpr float kMinRatio = 0.001f;
    static constexpr float kMaxRatio = 1000.0f;

    AspectMode GetAspectMode() const { return aspectMode; }
    void SetAspectMode(AspectMode mode);
    /// Width over height, kept between kMinRatio and kMaxRatio.
    float AspectRatio() const;
    void SetAspectRatio(float ratio);

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }
    bool ControlsItself() const override { return true; }

    void SetDirty();

private:
    void OnEnable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void OnParentChanged() override { SetDirty(); }
    void UpdateRect();

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;
};

}  // namespace Engine
