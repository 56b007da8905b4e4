#pragma once

#include "ui/framework/views/ListView.h"

namespace Engine {
class RectTransform;
}

namespace Corvane {

enum class PageDirectionEnum : int32_t { Horizontal = 0, Vertical = 1 };

/// Pages of one size in a row or column, where the first and the last can stand in the middle of the view, pages
/// shrink as they move away from the middle, and snapping centres the nearest page.
class PageView final : public ListView {
public:
    static void Describe(Engine::TypeBuilder<PageView>& type);

    /// The page under the middle of the view.
    int32_t ActiveCellsMiddleIndex();

    float GetCellIndexAtPositionXStart(float position);
    float GetCellIndexAtPositionYStart(float position);
    float GetCellIndexAtPositionXEnd(float position);
    float GetCellIndexAtPositionYEnd(float position);

    PageDirectionEnum pageDirection = PageDirectionEnum::Horizontal;
    Engine::Vector2 pageSize{0.0f, 0.0f};
    float spacing = 0.0f;
    float pageScale = 0.7f;     ///< The smallest scale.
    float scaleRange = 200.0f;  ///< World units at which a page is at half scale; 0 or less leaves scales alone.
    bool snapping = false;
    float snapSpeed = 1.0f;

private:
    Engine::Vector2 CalculateContentSize(int32_t count) override;
    void CalculateCurrentActiveCellRange(Engine::Vector2 normalizedPosition, int32_t& startIndex,
                                         int32_t& endIndex) override;
    void LayoutCell(Engine::GameObject& cell, int32_t index) override;
    Engine::Vector2 GetCellPositionAtIndex(int32_t index) override;
    void UpdateCell(Engine::GameObject& cell, int32_t index) override;
    void UpdateSnapping() override;

    int Axis() const { return pageDirection == PageDirectionEnum::Vertical ? 1 : 0; }
    float Pitch() const { return pageSize[Axis()] + spacing; }
    float ViewLength(int axis);
    float Start(float position, int axis);
    float End(float position, int axis);
    /// Where the view's near edge stands on the content, as the range and the middle count it.
    float ScrolledTo();
};

/// World-space centres of UI rectangles.
struct RectTransformExtensions {
    static void Describe(Engine::TypeBuilder<RectTransformExtensions>& type);

    static Engine::Vector3 GetWorldCenter(const Engine::RectTransform& rect);
    static float GetWorldCenterX(const Engine::RectTransform& rect) { return GetWorldCenter(rect).x; }
    static float GetWorldCenterY(const Engine::RectTransform& rect) { return GetWorldCenter(rect).y; }
    static float GetWorldCenterZ(const Engine::RectTransform& rect) { return GetWorldCenter(rect).z; }
};

}  // namespace Corvane
