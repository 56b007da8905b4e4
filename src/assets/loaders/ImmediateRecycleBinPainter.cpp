/*
 * Forwards the statistics window's drawing calls to the engine's immediate-mode GUI. Controls with
 * a rectangle go to ImmediateGui, the others to ImmediateLayout, which places them in the area or
 * row that is open. Nothing is kept between calls, so each Begin needs its matching End in the
 * same pass.
 */
#include "assets/loaders/ImmediateRecycleBinPainter.h"

#include "engine/imgui/ImmediateGui.h"

namespace SrpEngine::Modules {
namespace {

// Converted anew for every styled control, so a replaced window style shows on the next draw. An
// anchor other than MiddleCenter becomes UpperLeft.
Engine::GuiStyle GuiStyleOf(const AssetRecycleBin::TextStyle& style) {
    Engine::GuiStyle gui;
    gui.fontSize = style.fontSize;
    gui.alignment = style.alignment == AssetRecycleBin::TextStyle::Anchor::MiddleCenter
                        ? Engine::TextAnchor::MiddleCenter
                        : Engine::TextAnchor::UpperLeft;
    gui.bold = style.bold;
    gui.padding = 0.0f;
    return gui;
}

}  // namespace

bool ImmediateRecycleBinPainter::Button(const Engine::Rect& rect, const std::string& text,
                                        const AssetRecycleBin::TextStyle& style) {
    return Engine::ImmediateGui::Button(rect, text, GuiStyleOf(style));
}

void ImmediateRecycleBinPainter::BeginBox(const Engine::Rect& rect) {
    // Drawn before the area opens, so the contents land on top of it.
    Engine::ImmediateGui::Box(rect, "");
    Engine::ImmediateLayout::BeginArea(rect);
}

void ImmediateRecycleBinPainter::EndBox() {
    // Closes only the area; the box was a single draw call.
    Engine::ImmediateLayout::EndArea();
}

void ImmediateRecycleBinPainter::BeginRow() {
    Engine::ImmediateLayout::BeginHorizontal();
}

void ImmediateRecycleBinPainter::EndRow() {
    Engine::ImmediateLayout::EndHorizontal();
}

void ImmediateRecycleBinPainter::Label(const std::string& text, const AssetRecycleBin::TextStyle& style) {
    Engine::ImmediateLayout::Label(text, GuiStyleOf(style));
}

bool ImmediateRecycleBinPainter::Button(const std::string& text, const AssetRecycleBin::TextStyle& style) {
    return Engine::ImmediateLayout::Button(text, GuiStyleOf(style));
}

int32_t ImmediateRecycleBinPainter::Toolbar(int32_t selected, const std::vector<std::string>& tabs,
                                            const AssetRecycleBin::TextStyle& style) {
    return Engine::ImmediateLayout::Toolbar(selected, tabs, GuiStyleOf(style));
}

// The result has to be stored and passed in again on the next pass, as nothing here remembers it.
float ImmediateRecycleBinPainter::Slider(float value, float low, float high) {
    return Engine::ImmediateLayout::HorizontalSlider(value, low, high);
}

// The caller keeps the returned position, as the bin does in `scroller`; otherwise the view would
// not stay scrolled.
Engine::Vector2 ImmediateRecycleBinPainter::BeginScrollView(const Engine::Vector2& scroll) {
    return Engine::ImmediateLayout::BeginScrollView(scroll, 0.0f);
}

void ImmediateRecycleBinPainter::EndScrollView() {
    Engine::ImmediateLayout::EndScrollView();
}

}  // namespace SrpEngine::Modules
