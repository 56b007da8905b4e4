#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

/// How a control of the immediate-mode GUI shows its text.
struct GuiStyle {
    static void Describe(TypeBuilder<GuiStyle>& type);

    int fontSize = 0;  ///< In units of the GUI; 0 takes the default size.
    TextAnchor alignment = TextAnchor::MiddleLeft;
    bool bold = false;
    bool wordWrap = false;
    float padding = 2.0f;  ///< Between the control's edges and its text, on every side.
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
};

/// A component that draws with the immediate-mode GUI: its OnGui runs once a frame in the GUI pass, after the cameras
/// and the canvases, while it is enabled and active. Drawers run in the order in which they were enabled.
class GuiDrawer : public Component {
public:
    static void Describe(TypeBuilder<GuiDrawer>& type);

protected:
    friend class ImmediateGuiPass;

    virtual void OnGui() = 0;

    void OnEnable() override;
    void OnDisable() override;
};

/// A drawer for scripts: calls `onGui` in each GUI pass.
class GuiCallback final : public GuiDrawer {
public:
    static void Describe(TypeBuilder<GuiCallback>& type);

    std::function<void()> onGui;

private:
    void OnGui() override;
};

/// The controls of the immediate-mode GUI at fixed places: rectangles in units of the GUI from the top-left corner
/// of the window, area or scroll view that they are in. A unit is `Scale()` pixels, for the drawing and the pointer
/// alike, so that a tool laid out for one screen size fits another. Calls are only drawn inside the GUI pass; outside
/// it they do nothing and give their input back. Text is UTF-8; glyphs that the atlas lacks (Chinese among them) are
/// added for the next frame.
class ImmediateGui {
public:
    static void Describe(TypeBuilder<ImmediateGui>& type);

    static void Label(const Rect& position, const std::string& text, const GuiStyle& style);
    static void Label(const Rect& position, const std::string& text);
    /// A framed background with its text at the top.
    static void Box(const Rect& position, const std::string& text);
    /// True in the frame in which it was clicked.
    static bool Button(const Rect& position, const std::string& text, const GuiStyle& style);
    static bool Button(const Rect& position, const std::string& text);
    static bool Toggle(const Rect& position, bool value, const std::string& text);
    static float HorizontalSlider(const Rect& position, float value, float low, float high);
    /// Edits one line of text; the edited text, at most `maxLength` bytes (none for 0).
    static std::string TextField(const Rect& position, const std::string& text, int maxLength);
    static std::string TextArea(const Rect& position, const std::string& text);
    /// A row of buttons, one of them selected; the index selected after this frame.
    static int Toolbar(const Rect& position, int selected, const std::vector<std::string>& texts);

    /// A window that can be dragged by its title strip: draws `content` inside it and gives back the rectangle where
    /// the window is now. Pass that rectangle back in the next frame, or another to move it.
    static Rect Window(int id, const Rect& position, const std::function<void(int)>& content, const std::string& title);

    /// Places what follows inside a rectangle, until EndArea.
    static void BeginArea(const Rect& position);
    static void EndArea();
    /// A scrolled view of `view` (the size of its content) inside `position`; gives back the scroll position.
    static Vector2 BeginScrollView(const Rect& position, const Vector2& scroll, const Rect& view);
    static void EndScrollView();

    /// Tints the text of the controls that follow.
    static Color GetColor();
    static void SetColor(const Color& value);

    /// Pixels in a unit of the GUI, above 0.
    static float Scale();
    static void SetScale(float value);

    /// Whether the pointer is over a control or window of the GUI, so that other input can leave it alone.
    static bool WantsPointer();

    /// Characters and sizes kept in the atlas, for tests and tools.
    static int GlyphCount();

    static constexpr int kDefaultFontSize = 16;
    static constexpr int kMaxFontSize = 96;
    static constexpr size_t kMaxTextBytes = 1 << 16;
};

/// The controls of the immediate-mode GUI in automatic layout: each one goes below the one before, or beside it
/// inside a horizontal group, sized to its content or to the width given.
class ImmediateLayout {
public:
    static void Describe(TypeBuilder<ImmediateLayout>& type);

    static void Label(const std::string& text, const GuiStyle& style);
    static void Label(const std::string& text);
    static bool Button(const std::string& text, const GuiStyle& style);
    static bool Button(const std::string& text);
    static bool Toggle(bool value, const std::string& text);
    static float HorizontalSlider(float value, float low, float high);
    static std::string TextField(const std::string& text);
    /// A row of buttons, one of them selected, as wide as the width set or else as its texts; the index selected
    /// after this frame.
    static int Toolbar(int selected, const std::vector<std::string>& texts, const GuiStyle& style);
    /// Empty space of that many units, along the group's direction.
    static void Space(float units);

    /// Widths of the controls that follow in units; 0 for their natural width.
    static void SetWidth(float units);

    static void BeginHorizontal();
    static void EndHorizontal();
    static void BeginVertical();
    static void EndVertical();
    /// A scrolled column `height` units high, or to the bottom of its area for 0; gives back the scroll position.
    static Vector2 BeginScrollView(const Vector2& scroll, float height);
    static void EndScrollView();
    static void BeginArea(const Rect& position);
    static void EndArea();
};

}  // namespace Engine
