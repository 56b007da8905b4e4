/*
 * Draws immediate-mode controls with Dear ImGui, at given rectangles (ImmediateGui) or one after
 * another (ImmediateLayout), and describes both to scripts. Each control asks for the running
 * ImmediateGuiPass and, without one, does nothing or hands its input back. Callers own the values:
 * they pass in the current one and keep the returned one for the next frame. The pass holds what
 * outlives a call, such as window rectangles, scroll positions, colour, scale and layout width.
 * Begin calls open a scope on the pass, which the matching End call closes.
 */
#include "engine/imgui/ImmediateGui.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <imgui_internal.h>

#include "engine/base/Log.h"
#include "engine/imgui/ImmediateGuiPass.h"

namespace Engine {
namespace {

using Scope = ImmediateGuiPass::Scope;

/// Coordinates beyond this are no place on any screen.
constexpr float kMaxCoordinate = 1e6f;
/// The library refuses slider ranges beyond half the float range.
constexpr float kMaxSliderValue = 1e30f;
// Texts past this count get no button, so they cannot be chosen.
constexpr size_t kMaxToolbarButtons = 64;
// This width and the next stand in while the pass's layout width is 0, that is, while no width is
// set.
constexpr float kDefaultSliderWidth = 160.0f;
constexpr float kDefaultFieldWidth = 200.0f;

/// The pass while the drawers run, else null: controls outside it draw nothing.
ImmediateGuiPass* Running() {
    ImmediateGuiPass& pass = Service<ImmediateGuiPass>();
    return pass.Running() ? &pass : nullptr;
}

// NaN and infinities become 0, because std::clamp would let NaN through to the library. Finite
// values are held to the limit, so 2e6 becomes 1e6.
float Coordinate(float value) {
    return std::isfinite(value) ? std::clamp(value, -kMaxCoordinate, kMaxCoordinate) : 0.0f;
}

// Like Coordinate, but for sizes, which cannot be negative: -20 becomes 0. Where a widget needs a
// real size, the caller raises the result to at least 1.
float Extent(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, kMaxCoordinate) : 0.0f;
}

Rect Sane(const Rect& rect) {
    return {Coordinate(rect.x), Coordinate(rect.y), Extent(rect.width), Extent(rect.height)};
}

// The result points into `text`, so the string must outlive it. The limit counts bytes, not
// characters.
std::string_view Bounded(const std::string& text) {
    return std::string_view(text).substr(0, ImmediateGui::kMaxTextBytes);
}

// Style colour and tint are multiplied without a limit, so the channels are brought back to 0 to 1
// before they are packed into one integer.
ImU32 Packed(const Color& color) {
    return ImGui::ColorConvertFloat4ToU32({std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                                           std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f)});
}

// Keeps PushID and PopID paired on every way out of a control. The widgets here share fixed labels
// such as "##button", so the pushed number is what tells two of them apart. A copy would pop the
// id twice, hence no copying.
class IdScope {
public:
    explicit IdScope(int id) { ImGui::PushID(id); }
    ~IdScope() { ImGui::PopID(); }
    IdScope(const IdScope&) = delete;
    IdScope& operator=(const IdScope&) = delete;
};

/// An id for a child window made from the control's id, so that the id stack of the parent stays as it was.
ImGuiID ChildId(int control) {
    // GetID hashes the label together with the id stack, so the same control number in two parent
    // windows gives two different ids.
    ImGui::PushID(control);
    const ImGuiID id = ImGui::GetID("##child");
    ImGui::PopID();
    return id;
}

/// Puts the next control at a place in units of the window, area or view that it is in.
void Place(const Rect& rect) {
    // The library counts this position from the window's outer corner and takes the scroll off it,
    // so controls in a scroll view move with the content. In a titled window, y = 0 lies under the
    // title bar.
    ImGui::SetCursorPos({rect.x, rect.y});
}

/// Draws text inside the screen rectangle [min, max] by the style, tinted by the GUI's colour.
void DrawText(ImmediateGuiPass& pass, ImVec2 min, ImVec2 max, const std::string& text, const GuiStyle& style) {
    const std::string_view shown = Bounded(text);
    // A window that is hidden or clipped away has no drawing set up.
    if (shown.empty() || ImGui::GetCurrentWindow()->SkipItems) {
        return;
    }
    pass.NoteText(shown);
    ImFont* font = pass.FontFor(style.fontSize);
    // Without a font nothing is drawn, while TextSize still reports a height, so the layout keeps
    // a line for the text.
    if (!font) {
        return;
    }
    // A font size of 0 or less selects the default. TextSize repeats this rule and the one for
    // padding; the two must change together, or text would no longer fit the item measured for it.
    const float size = static_cast<float>(std::clamp(
        style.fontSize > 0 ? style.fontSize : ImmediateGui::kDefaultFontSize, 1, ImmediateGui::kMaxFontSize));
    const float padding = std::isfinite(style.padding) ? std::clamp(style.padding, 0.0f, 1000.0f) : 0.0f;
    const ImVec2 low{min.x + padding, min.y + padding};
    // When the padding leaves no room, the high corner stops at the low one instead of crossing
    // it. A box from 0 to 10 with padding 8 gives 8 for both.
    const ImVec2 high{std::max(max.x - padding, low.x), std::max(max.y - padding, low.y)};
    // A wrap width of 0 means no wrapping to the library, so a wrapping style without room passes
    // 1 instead.
    const float wrap = style.wordWrap ? std::max(high.x - low.x, 1.0f) : 0.0f;
    const char* begin = shown.data();
    const char* end = shown.data() + shown.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
    // The alignment's number is read as a cell of a 3 by 3 grid, row by row: the remainder by 3
    // picks the column, the quotient the row. Number 5 gives factors 1 across and 0.5 down, so the
    // text sits at the right edge, half way down. With 100 units of room and a text 40 wide, it
    // starts 60 units in.
    const int anchor = std::clamp(static_cast<int>(style.alignment), 0, 8);
    const float across[] = {0.0f, 0.5f, 1.0f};
    const ImVec2 at{low.x + (high.x - low.x - extent.x) * across[anchor % 3],
                    low.y + (high.y - low.y - extent.y) * across[anchor / 3]};
    const Color& tint = pass.color;
    const Color color{style.textColor.r * tint.r, style.textColor.g * tint.g, style.textColor.b * tint.b,
                      style.textColor.a * tint.a};
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // The last argument intersects this rectangle with the current clip, so text is cut at its own
    // box and at the enclosing window too.
    list.PushClipRect(min, max, true);
    // On whole pixels, so that glyphs stay sharp.
    const ImVec2 pixel{std::round(at.x * pass.scale) / pass.scale, std::round(at.y * pass.scale) / pass.scale};
    list.AddText(font, size, pixel, Packed(color), begin, end, wrap);
    if (style.bold) {
        // Bold is a second copy drawn one screen pixel to the right, which is 0.5 units at a scale
        // of 2. The measured size does not include it.
        list.AddText(font, size, {pixel.x + 1.0f / pass.scale, pixel.y}, Packed(color), begin, end, wrap);
    }
    list.PopClipRect();
}

/// The rectangle of the control just placed, on the screen.
void DrawTextOverItem(ImmediateGuiPass& pass, const std::string& text, const GuiStyle& style) {
    // Call this straight after the item: the library remembers the rectangle of the last item
    // submitted, so another one in between would move the text.
    DrawText(pass, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), text, style);
}

// The style for buttons whose caller gives none, and for the buttons of ImmediateGui's toolbar.
GuiStyle Centred() {
    GuiStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    return style;
}

/// The size that a text takes by the style, with its padding.
ImVec2 TextSize(ImmediateGuiPass& pass, const std::string& text, const GuiStyle& style) {
    const std::string_view shown = Bounded(text);
    pass.NoteText(shown);
    ImFont* font = pass.FontFor(style.fontSize);
    const float size = static_cast<float>(std::clamp(
        style.fontSize > 0 ? style.fontSize : ImmediateGui::kDefaultFontSize, 1, ImmediateGui::kMaxFontSize));
    // The wrap argument is 0, so lines break here just where the text itself has breaks, whatever
    // the style says about wrapping. Without a font the size is no width and one line's height.
    const ImVec2 extent =
        font ? font->CalcTextSizeA(size, FLT_MAX, 0.0f, shown.data(), shown.data() + shown.size()) : ImVec2(0, size);
    const float padding = std::isfinite(style.padding) ? std::clamp(style.padding, 0.0f, 1000.0f) : 0.0f;
    return {extent.x + padding * 2.0f, extent.y + padding * 2.0f};
}

// NaN or infinity starts the slider at its low end. A finite value passes through, even one
// outside the range.
float SliderValue(float value, float low) {
    return std::isfinite(value) ? value : low;
}

// The library calls this when the edited text needs a buffer of another size. Resizing the string
// may move its storage, so Buf must be pointed at the new place, or the library would go on
// writing into memory that was given up.
int ResizeString(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

/// Edits `text` in place with the library's field; `lines` for a multi-line one of that size.
void EditText(std::string& text, const ImVec2* lines) {
    // The library writes its terminating zero inside the buffer that it was given.
    text.reserve(text.size() + 1);
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize;
    if (lines) {
        // The size passed to the library includes the terminating zero, which a std::string stores
        // on top of its capacity, hence the + 1.
        ImGui::InputTextMultiline("##text", text.data(), text.capacity() + 1, *lines, flags, ResizeString, &text);
    } else {
        ImGui::InputText("##text", text.data(), text.capacity() + 1, flags, ResizeString, &text);
    }
    // The library changes the bytes behind the string's back, so the length is taken anew from the
    // terminating zero. A zero inside the text ends it there: the five bytes of "ab\0cd" come back
    // as "ab".
    text.resize(std::strlen(text.c_str()));
}

// Edits a copy, so the caller's string stays as it was. Both limits apply in every frame, edited
// or not: the text is cut to kMaxTextBytes on the way in and to `maxLength` bytes on the way out,
// where 0 means no limit. "hello" with a limit of 3 returns "hel".
std::string EditedText(const std::string& text, size_t maxLength, const ImVec2* lines) {
    std::string edited(Bounded(text));
    EditText(edited, lines);
    if (maxLength > 0 && edited.size() > maxLength) {
        edited.resize(maxLength);
    }
    return edited;
}

// Settles whether the caller or the user moved the view. If the caller passes back what it last
// got, the library's scroll counts: with 40 stored, 40 passed and the library at 55, the result is
// 55. If it passes anything else, or the view is new, its request counts: passing 100 returns 100.
// It works on the current window, so it must follow BeginChild.
Vector2 ScrollOf(ImmediateGuiPass& pass, const Vector2& asked) {
    const ImGuiID id = ImGui::GetCurrentWindow()->ID;
    const auto known = pass.scrolls.find(id);
    const Vector2 wanted{Extent(asked.x), Extent(asked.y)};
    if (known == pass.scrolls.end() || known->second != wanted) {
        ImGui::SetScrollX(wanted.x);
        ImGui::SetScrollY(wanted.y);
    }
    const Vector2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
    // The library applies a scroll that was set in the next frame; until then the caller gets what it asked for.
    const Vector2 result = known == pass.scrolls.end() || known->second != wanted ? wanted : now;
    // Storing the returned value, not the library's, lets the next frame's comparison recognise a
    // caller that simply passes it back. The write comes last because an insertion may invalidate
    // `known`.
    pass.scrolls[id] = result;
    return result;
}

}  // namespace

void GuiStyle::Describe(TypeBuilder<GuiStyle>& type) {
    type.Named("Engine.GuiStyle");
    type.Constructor<>();
    type.Stored<&GuiStyle::fontSize>("fontSize").Scripted();
    type.Stored<&GuiStyle::alignment>("alignment").Scripted();
    type.Stored<&GuiStyle::bold>("bold").Scripted();
    type.Stored<&GuiStyle::wordWrap>("wordWrap").Scripted();
    type.Stored<&GuiStyle::padding>("padding").Scripted();
    type.Stored<&GuiStyle::textColor>("textColor").Scripted();
}

void GuiDrawer::Describe(TypeBuilder<GuiDrawer>& type) {
    type.Named("Engine.GuiDrawer").Base<Component>();
}

// Adding and removing must stay paired, so that the pass calls a drawer just while it is enabled.
void GuiDrawer::OnEnable() {
    Service<ImmediateGuiPass>().Add(*this);
}

void GuiDrawer::OnDisable() {
    Service<ImmediateGuiPass>().Remove(*this);
}

void GuiCallback::Describe(TypeBuilder<GuiCallback>& type) {
    type.Named("Engine.GuiCallback").Base<GuiDrawer>();
    type.Field<&GuiCallback::onGui>("onGui");
}

void GuiCallback::OnGui() {
    // A component whose callback is not set draws nothing.
    if (onGui) {
        onGui();
    }
}

void ImmediateGui::Describe(TypeBuilder<ImmediateGui>& type) {
    type.Named("Engine.ImmediateGui");
    // Overloaded functions have no single address, so each cast picks the signature to register
    // under the shared name.
    type.Static<static_cast<void (*)(const Rect&, const std::string&, const GuiStyle&)>(&ImmediateGui::Label)>("Label");
    type.Static<static_cast<void (*)(const Rect&, const std::string&)>(&ImmediateGui::Label)>("Label");
    type.Static<&ImmediateGui::Box>("Box");
    type.Static<static_cast<bool (*)(const Rect&, const std::string&, const GuiStyle&)>(&ImmediateGui::Button)>(
        "Button");
    type.Static<static_cast<bool (*)(const Rect&, const std::string&)>(&ImmediateGui::Button)>("Button");
    type.Static<&ImmediateGui::Toggle>("Toggle");
    type.Static<&ImmediateGui::HorizontalSlider>("HorizontalSlider");
    type.Static<&ImmediateGui::TextField>("TextField");
    // Lets scripts leave out the length; the 0 passed here means no limit.
    type.Static("TextField", [](const Rect& position, const std::string& text) {
        return ImmediateGui::TextField(position, text, 0);
    });
    type.Static<&ImmediateGui::TextArea>("TextArea");
    type.Static<&ImmediateGui::Toolbar>("Toolbar");
    type.Static<&ImmediateGui::Window>("Window");
    type.Static<&ImmediateGui::BeginArea>("BeginArea");
    type.Static<&ImmediateGui::EndArea>("EndArea");
    type.Static<&ImmediateGui::BeginScrollView>("BeginScrollView");
    type.Static<&ImmediateGui::EndScrollView>("EndScrollView");
    type.StaticProperty<&ImmediateGui::GetColor, &ImmediateGui::SetColor>("color");
    type.StaticProperty<&ImmediateGui::Scale, &ImmediateGui::SetScale>("scale");
    // No setter is given, so scripts can read this but not write it.
    type.StaticProperty<&ImmediateGui::WantsPointer>("wantsPointer");
}

// Draws straight into the window's draw list without submitting an item. A label therefore takes
// no clicks and uses up no number from NextId.
void ImmediateGui::Label(const Rect& position, const std::string& text, const GuiStyle& style) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return;
    }
    const Rect rect = Sane(position);
    Place(rect);
    // Once the cursor is placed, its screen position is the rectangle's corner with the window's
    // position and scroll worked in, which is what the draw list needs.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    DrawText(*pass, min, {min.x + rect.width, min.y + rect.height}, text, style);
}

void ImmediateGui::Label(const Rect& position, const std::string& text) {
    Label(position, text, GuiStyle{});
}

void ImmediateGui::Box(const Rect& position, const std::string& text) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return;
    }
    const Rect rect = Sane(position);
    // DrawText makes this test as well, but the background and border go to the draw list before
    // it is called.
    if (ImGui::GetCurrentWindow()->SkipItems) {
        return;
    }
    Place(rect);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max{min.x + rect.width, min.y + rect.height};
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // Later entries cover earlier ones, so the fill comes first, then the border, then the text.
    // No widget is submitted, so a box does not react to the pointer.
    list.AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_WindowBg), ImGui::GetStyle().FrameRounding);
    list.AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Border), ImGui::GetStyle().FrameRounding);
    GuiStyle style;
    style.alignment = TextAnchor::UpperCenter;
    DrawText(*pass, min, max, text, style);
}

bool ImmediateGui::Button(const Rect& position, const std::string& text, const GuiStyle& style) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return false;
    }
    const Rect rect = Sane(position);
    Place(rect);
    const IdScope id(pass->NextId());
    // The "##" hides the label, so the library draws the frame and handles the click, and the
    // styled text goes on top afterwards. The minimum of 1 is needed because the library reads a
    // size of 0 as "fit the label". The result is true just in the frame in which the click
    // completes.
    const bool clicked = ImGui::Button("##button", {std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)});
    DrawTextOverItem(*pass, text, style);
    return clicked;
}

bool ImmediateGui::Button(const Rect& position, const std::string& text) {
    return Button(position, text, Centred());
}

bool ImmediateGui::Toggle(const Rect& position, bool value, const std::string& text) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return value;
    }
    const Rect rect = Sane(position);
    Place(rect);
    const IdScope id(pass->NextId());
    bool state = value;
    ImGui::Checkbox("##toggle", &state);
    const ImVec2 box = ImGui::GetItemRectMax();
    const ImVec2 min = ImGui::GetItemRectMin();
    // The text runs from the box's right edge to the end of the given width, at the box's height
    // and not the rectangle's. At x = 10 with a width of 100 and a box 20 wide, it gets 30 to 110.
    // It is no part of the checkbox, so clicking it changes nothing.
    DrawText(*pass, {box.x, min.y}, {min.x + rect.width, box.y}, text, GuiStyle{});
    return state;
}

float ImmediateGui::HorizontalSlider(const Rect& position, float value, float low, float high) {
    ImmediateGuiPass* pass = Running();
    // A range with a NaN or infinite end cannot be shown, so the value comes back as it is and no
    // id is taken.
    if (!pass || !std::isfinite(low) || !std::isfinite(high)) {
        return value;
    }
    const Rect rect = Sane(position);
    Place(rect);
    const IdScope id(pass->NextId());
    float state = SliderValue(value, low);
    ImGui::SetNextItemWidth(std::max(rect.width, 1.0f));
    // The ends are clamped to what the library accepts, and the empty format keeps it from writing
    // the number on the slider.
    ImGui::SliderFloat("##slider", &state, std::clamp(low, -kMaxSliderValue, kMaxSliderValue),
                       std::clamp(high, -kMaxSliderValue, kMaxSliderValue), "");
    return state;
}

std::string ImmediateGui::TextField(const Rect& position, const std::string& text, int maxLength) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return text;
    }
    const Rect rect = Sane(position);
    Place(rect);
    const IdScope id(pass->NextId());
    // The library draws a field's text itself, so it does not pass through DrawText, where text is
    // otherwise noted.
    pass->NoteText(Bounded(text));
    ImGui::SetNextItemWidth(std::max(rect.width, 1.0f));
    // A negative length becomes 0, which EditedText takes as no limit.
    return EditedText(text, static_cast<size_t>(std::max(maxLength, 0)), nullptr);
}

std::string ImmediateGui::TextArea(const Rect& position, const std::string& text) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return text;
    }
    const Rect rect = Sane(position);
    Place(rect);
    const IdScope id(pass->NextId());
    pass->NoteText(Bounded(text));
    const ImVec2 size{std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)};
    // Passing a size is what selects the multi-line field in EditText.
    return EditedText(text, 0, &size);
}

int ImmediateGui::Toolbar(const Rect& position, int selected, const std::vector<std::string>& texts) {
    ImmediateGuiPass* pass = Running();
    if (!pass || texts.empty()) {
        return selected;
    }
    const Rect rect = Sane(position);
    const size_t count = std::min(texts.size(), kMaxToolbarButtons);
    // The buttons share the width without gaps: 300 units and three texts give offsets 0, 100 and
    // 200. The check for empty texts above keeps this from dividing by zero.
    const float width = rect.width / static_cast<float>(count);
    int chosen = selected;
    for (size_t i = 0; i < count; ++i) {
        Place({rect.x + width * static_cast<float>(i), rect.y, width, rect.height});
        const IdScope id(pass->NextId());
        // Compares with the selection passed in, not with `chosen`, so a click in this frame
        // cannot separate the style push from its pop. The highlight follows once the caller
        // passes the result back. A selection outside the row, such as -1, highlights nothing.
        const bool current = static_cast<int>(i) == selected;
        if (current) {
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(ImGuiCol_ButtonActive));
        }
        if (ImGui::Button("##tool", {std::max(width, 1.0f), std::max(rect.height, 1.0f)})) {
            chosen = static_cast<int>(i);
        }
        if (current) {
            ImGui::PopStyleColor();
        }
        DrawTextOverItem(*pass, texts[i], Centred());
    }
    return chosen;
}

Rect ImmediateGui::Window(int id, const Rect& position, const std::function<void(int)>& content,
                          const std::string& title) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return position;
    }
    const Rect rect = Sane(position);
    const auto known = pass->windows.find(id);
    // As in ScrollOf, a caller that passes back the last result leaves the window to the user.
    // Dragged from x = 10 to 60, the window is passed 10, returns 60, and is passed 60 in the next
    // frame, which matches again. Any other rectangle moves or resizes it.
    if (known == pass->windows.end() || known->second != rect) {
        ImGui::SetNextWindowPos({rect.x, rect.y});
        ImGui::SetNextWindowSize({std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)});
    }
    pass->NoteText(Bounded(title));
    // The title is shown as it is: the library's own markers in it must not cut it short.
    std::string name(Bounded(title));
    // Each "##" turns into "# ", after which the search goes on from the same place to catch
    // overlapping marks: "a###b" becomes "a# #b".
    for (size_t at = name.find("##"); at != std::string::npos; at = name.find("##", at)) {
        name.replace(at, 2, "# ");
    }
    // The library makes a window's id from "###" onwards, so the title can change between frames
    // while the number keeps the window's identity.
    name += fmt::format("###window{}", id);
    // Position and size are kept through the caller and the pass, so the library does not save
    // them, and the user can drag the window but not resize or collapse it.
    const bool shown =
        ImGui::Begin(name.c_str(), nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoResize);
    // Taken before the window's scope opens, so that closing back to this depth ends the window
    // together with whatever its content left open. The scope opens even if Begin returned false,
    // because the library wants an End for each Begin.
    const size_t depth = pass->Depth();
    pass->Open(Scope::Window);
    if (shown && content) {
        // An exception that got out from here would skip CloseTo and leave the library's window
        // stack unbalanced. It is logged instead, and the window closes as usual.
        try {
            content(id);
        } catch (const std::exception& error) {
            Log::Error("The content of window {} failed: {}", id, error.what());
        }
    }
    // Both must be read before CloseTo, while this window is still the library's current one.
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    pass->CloseTo(depth);
    const Rect now{at.x, at.y, size.x, size.y};
    // Looked up anew because the content may have opened windows of its own and so changed the map
    // since `known` was found.
    pass->windows[id] = now;
    return now;
}

void ImmediateGui::BeginArea(const Rect& position) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return;
    }
    const Rect rect = Sane(position);
    Place(rect);
    const ImGuiID id = ChildId(pass->NextId());
    // Without padding, laid out controls start right at the area's corner. The library takes the
    // value over in BeginChild, so it is popped at once and does not reach windows opened inside.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::BeginChild(
        id, {std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)}, false,
        ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    // The result of BeginChild is not needed here: the library wants the matching EndChild even
    // when the child is not visible.
    pass->Open(Scope::Area);
}

void ImmediateGui::EndArea() {
    if (ImmediateGuiPass* pass = Running()) {
        pass->Close(Scope::Area);
    }
}

Vector2 ImmediateGui::BeginScrollView(const Rect& position, const Vector2& scroll, const Rect& view) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return scroll;
    }
    const Rect rect = Sane(position);
    const Rect content = Sane(view);
    Place(rect);
    const ImGuiID id = ChildId(pass->NextId());
    // Tells the library how far the view can scroll; the range comes from the width and height of
    // `view`. It must come before BeginChild, which uses it up.
    ImGui::SetNextWindowContentSize({content.width, content.height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    // The horizontal bar is allowed just when the content is wider than the rectangle: 300 in 200
    // gets one, 200 in 200 does not.
    ImGui::BeginChild(id, {std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)}, false,
                      content.width > rect.width ? ImGuiWindowFlags_HorizontalScrollbar : ImGuiWindowFlags_None);
    ImGui::PopStyleVar();
    pass->Open(Scope::ScrollView);
    return ScrollOf(*pass, scroll);
}

void ImmediateGui::EndScrollView() {
    if (ImmediateGuiPass* pass = Running()) {
        pass->Close(Scope::ScrollView);
    }
}

// Colour and scale go straight to the pass without asking whether it runs, so they can be read and
// set outside the drawers as well.
Color ImmediateGui::GetColor() {
    return Service<ImmediateGuiPass>().color;
}

void ImmediateGui::SetColor(const Color& value) {
    // One NaN or infinite channel makes the whole sum non-finite, so a single test covers all
    // four. A refused colour leaves the previous one in force.
    if (std::isfinite(value.r + value.g + value.b + value.a)) {
        Service<ImmediateGuiPass>().color = value;
    }
}

float ImmediateGui::Scale() {
    return Service<ImmediateGuiPass>().scale;
}

void ImmediateGui::SetScale(float value) {
    // Zero, negative and non-finite scales are ignored, and others are held to the range: 0.01
    // becomes 0.1 and 20 becomes 16. DrawText divides by the scale, so it must not become 0.
    if (std::isfinite(value) && value > 0.0f) {
        Service<ImmediateGuiPass>().scale = std::clamp(value, 0.1f, 16.0f);
    }
}

bool ImmediateGui::WantsPointer() {
    return Service<ImmediateGuiPass>().wantsPointer;
}

int ImmediateGui::GlyphCount() {
    return Service<ImmediateGuiPass>().GlyphCount();
}

void ImmediateLayout::Describe(TypeBuilder<ImmediateLayout>& type) {
    type.Named("Engine.ImmediateLayout");
    type.Static<static_cast<void (*)(const std::string&, const GuiStyle&)>(&ImmediateLayout::Label)>("Label");
    type.Static<static_cast<void (*)(const std::string&)>(&ImmediateLayout::Label)>("Label");
    type.Static<static_cast<bool (*)(const std::string&, const GuiStyle&)>(&ImmediateLayout::Button)>("Button");
    type.Static<static_cast<bool (*)(const std::string&)>(&ImmediateLayout::Button)>("Button");
    type.Static<&ImmediateLayout::Toggle>("Toggle");
    type.Static<&ImmediateLayout::HorizontalSlider>("HorizontalSlider");
    type.Static<&ImmediateLayout::TextField>("TextField");
    type.Static<&ImmediateLayout::Space>("Space");
    type.Static<&ImmediateLayout::SetWidth>("SetWidth");
    type.Static<&ImmediateLayout::BeginHorizontal>("BeginHorizontal");
    type.Static<&ImmediateLayout::EndHorizontal>("EndHorizontal");
    type.Static<&ImmediateLayout::BeginVertical>("BeginVertical");
    type.Static<&ImmediateLayout::EndVertical>("EndVertical");
    type.Static<&ImmediateLayout::BeginScrollView>("BeginScrollView");
    type.Static<&ImmediateLayout::EndScrollView>("EndScrollView");
    type.Static<&ImmediateLayout::Toolbar>("Toolbar");
    type.Static<&ImmediateLayout::BeginArea>("BeginArea");
    type.Static<&ImmediateLayout::EndArea>("EndArea");
}

void ImmediateLayout::Label(const std::string& text, const GuiStyle& style) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return;
    }
    // Layout controls call this once, before their first library item, even when they are built
    // from several items, as Toggle is.
    pass->BeforeLayoutItem();
    ImVec2 size = TextSize(*pass, text, style);
    // A set width replaces the measured one, while the height still comes from the text.
    if (pass->layoutWidth > 0.0f) {
        size.x = pass->layoutWidth;
    }
    // Reserves the space and moves the library's cursor on. It also leaves the item rectangle that
    // DrawTextOverItem reads.
    ImGui::Dummy(size);
    DrawTextOverItem(*pass, text, style);
}

void ImmediateLayout::Label(const std::string& text) {
    Label(text, GuiStyle{});
}

bool ImmediateLayout::Button(const std::string& text, const GuiStyle& style) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return false;
    }
    pass->BeforeLayoutItem();
    const IdScope id(pass->NextId());
    const ImVec2 frame = ImGui::GetStyle().FramePadding;
    ImVec2 size = TextSize(*pass, text, style);
    // The library takes the size of the whole button, so the frame's padding is added on both
    // sides: a text 50 wide with a padding of 4 makes a button 58 wide.
    size = {size.x + frame.x * 2.0f, size.y + frame.y * 2.0f};
    if (pass->layoutWidth > 0.0f) {
        size.x = pass->layoutWidth;
    }
    const bool clicked = ImGui::Button("##button", size);
    DrawTextOverItem(*pass, text, style);
    return clicked;
}

bool ImmediateLayout::Button(const std::string& text) {
    return Button(text, Centred());
}

bool ImmediateLayout::Toggle(bool value, const std::string& text) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return value;
    }
    pass->BeforeLayoutItem();
    const IdScope id(pass->NextId());
    bool state = value;
    ImGui::Checkbox("##toggle", &state);
    // Puts the text's placeholder beside the checkbox. The placeholder is then the last item, so
    // the text is drawn over it and not over the box. The set width plays no part here.
    ImGui::SameLine();
    const GuiStyle style;
    ImGui::Dummy(TextSize(*pass, text, style));
    DrawTextOverItem(*pass, text, style);
    return state;
}

float ImmediateLayout::HorizontalSlider(float value, float low, float high) {
    ImmediateGuiPass* pass = Running();
    if (!pass || !std::isfinite(low) || !std::isfinite(high)) {
        return value;
    }
    pass->BeforeLayoutItem();
    const IdScope id(pass->NextId());
    float state = SliderValue(value, low);
    ImGui::SetNextItemWidth(pass->layoutWidth > 0.0f ? pass->layoutWidth : kDefaultSliderWidth);
    ImGui::SliderFloat("##slider", &state, std::clamp(low, -kMaxSliderValue, kMaxSliderValue),
                       std::clamp(high, -kMaxSliderValue, kMaxSliderValue), "");
    return state;
}

int ImmediateLayout::Toolbar(int selected, const std::vector<std::string>& texts, const GuiStyle& style) {
    ImmediateGuiPass* pass = Running();
    if (!pass || texts.empty()) {
        return selected;
    }
    pass->BeforeLayoutItem();
    const size_t count = std::min(texts.size(), kMaxToolbarButtons);
    const ImVec2 frame = ImGui::GetStyle().FramePadding;
    // Equal buttons, each as wide as the widest text unless the width is set for the whole row.
    ImVec2 button{0.0f, 0.0f};
    for (size_t i = 0; i < count; ++i) {
        const ImVec2 size = TextSize(*pass, texts[i], style);
        button = {std::max(button.x, size.x + frame.x * 2.0f), std::max(button.y, size.y + frame.y * 2.0f)};
    }
    if (pass->layoutWidth > 0.0f) {
        button.x = pass->layoutWidth / static_cast<float>(count);
    }
    int chosen = selected;
    // With no gap between them, the buttons of a row add up to the set width: three of 100 fill
    // 300. The vertical spacing stays as it was, since it separates the row from what comes below.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {0.0f, ImGui::GetStyle().ItemSpacing.y});
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            ImGui::SameLine();
        }
        const IdScope id(pass->NextId());
        const bool current = static_cast<int>(i) == selected;
        if (current) {
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(ImGuiCol_ButtonActive));
        }
        if (ImGui::Button("##tool", {std::max(button.x, 1.0f), std::max(button.y, 1.0f)})) {
            chosen = static_cast<int>(i);
        }
        if (current) {
            ImGui::PopStyleColor();
        }
        DrawTextOverItem(*pass, texts[i], style);
    }
    ImGui::PopStyleVar();
    return chosen;
}

std::string ImmediateLayout::TextField(const std::string& text) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return text;
    }
    pass->BeforeLayoutItem();
    const IdScope id(pass->NextId());
    pass->NoteText(Bounded(text));
    ImGui::SetNextItemWidth(pass->layoutWidth > 0.0f ? pass->layoutWidth : kDefaultFieldWidth);
    // Layout fields have no length limit of their own; just kMaxTextBytes applies to the text
    // passed in.
    return EditedText(text, 0, nullptr);
}

void ImmediateLayout::Space(float units) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return;
    }
    const float length = Extent(units);
    // The gap runs along the group's direction: Space(10) is 10 wide in a horizontal group and 10
    // high elsewhere.
    const bool across = pass->InHorizontalGroup();
    pass->BeforeLayoutItem();
    ImGui::Dummy(across ? ImVec2(length, 0.0f) : ImVec2(0.0f, length));
}

// Nothing here resets the width after a control, so it goes on for those that follow. 0 returns to
// measured or default widths, and negative or non-finite values count as 0.
void ImmediateLayout::SetWidth(float units) {
    if (ImmediateGuiPass* pass = Running()) {
        pass->layoutWidth = Extent(units);
    }
}

void ImmediateLayout::BeginHorizontal() {
    if (ImmediateGuiPass* pass = Running()) {
        // The group is itself an item of the scope around it, so this runs before the new scope
        // opens. The same order holds in BeginVertical.
        pass->BeforeLayoutItem();
        ImGui::BeginGroup();
        pass->Open(Scope::Horizontal);
    }
}

void ImmediateLayout::EndHorizontal() {
    if (ImmediateGuiPass* pass = Running()) {
        pass->Close(Scope::Horizontal);
    }
}

void ImmediateLayout::BeginVertical() {
    if (ImmediateGuiPass* pass = Running()) {
        pass->BeforeLayoutItem();
        ImGui::BeginGroup();
        pass->Open(Scope::Vertical);
    }
}

void ImmediateLayout::EndVertical() {
    if (ImmediateGuiPass* pass = Running()) {
        pass->Close(Scope::Vertical);
    }
}

// Unlike ImmediateGui's version, this declares no content size: the library works it out from the
// controls laid out inside. A layout width of 0 lets the view fill the width that is left.
Vector2 ImmediateLayout::BeginScrollView(const Vector2& scroll, float height) {
    ImmediateGuiPass* pass = Running();
    if (!pass) {
        return scroll;
    }
    pass->BeforeLayoutItem();
    // A height of 0 fills the rest of the area or view that it is in.
    ImGui::BeginChild(ChildId(pass->NextId()), {pass->layoutWidth, Extent(height)}, false);
    pass->Open(Scope::ScrollView);
    return ScrollOf(*pass, scroll);
}

void ImmediateLayout::EndScrollView() {
    ImmediateGui::EndScrollView();
}

// An area goes where its rectangle says and not next in the row, so it does not call
// BeforeLayoutItem.
void ImmediateLayout::BeginArea(const Rect& position) {
    ImmediateGui::BeginArea(position);
}

void ImmediateLayout::EndArea() {
    ImmediateGui::EndArea();
}

}  // namespace Engine
