#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class Canvas;

/// Sets the scale factor of the root canvas beside it each frame, so that a screen keeps its look on any display.
class CanvasScaler final : public Component {
public:
    static void Describe(TypeBuilder<CanvasScaler>& type);

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    /// The scale factor that the canvas gets for a screen of this size.
    float ScaleFor(Vector2 screenSize) const;

    /// Brings the canvas's scale factor up to date. Part of the UI's frame.
    void Handle();

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  ///< For a constant pixel size.
    float referencePixelsPerUnit = 100.0f;
    Vector2 referenceResolution{800.0f, 600.0f};  ///< For scaling with the screen: the size the screen is made for.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  ///< 0 follows the width, 1 the height, and between them a blend in log space.
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96.0f;  ///< The display's dots an inch, which the device does not tell.
    float defaultSpriteDPI = 96.0f;
    float dynamicPixelsPerUnit = 1.0f;  ///< For a world-space canvas.

private:
    void OnEnable() override;
    void OnDisable() override;

    float ScaleWithScreen(Vector2 screenSize) const;
    float DotsPerUnit() const;
};

}  // namespace Engine
