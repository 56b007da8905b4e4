/*
 * Implements the debug panel's painter on the engine's immediate-mode GUI. Each call translates
 * the panel's own message style into an engine GUI style and passes it on with the rectangle and
 * text, so no state is kept between calls.
 */
#include "assets/downloads/ImmediateDebugPanelPainter.h"

#include "engine/imgui/ImmediateGui.h"

namespace Game {
namespace {

Engine::GuiStyle GuiStyleOf(const DownloadBufferMgr::MessageStyle& style, const Engine::Color& color) {
    using Anchor = DownloadBufferMgr::MessageStyle::Anchor;
    Engine::GuiStyle gui;
    gui.fontSize = style.fontSize;
    // The two anchor enums are matched by name, not by value, so their orders may differ. A new
    // anchor needs its own case here, or it keeps the alignment GuiStyle starts with.
    switch (style.alignment) {
        case Anchor::UpperLeft:
            gui.alignment = Engine::TextAnchor::UpperLeft;
            break;
        case Anchor::MiddleLeft:
            gui.alignment = Engine::TextAnchor::MiddleLeft;
            break;
        case Anchor::MiddleCenter:
            gui.alignment = Engine::TextAnchor::MiddleCenter;
            break;
    }
    gui.bold = style.bold;
    gui.padding = 0.0f;
    gui.textColor = color;
    return gui;
}

}  // namespace

void ImmediateDebugPanelPainter::Label(const Engine::Rect& rect, const std::string& text,
                                       const DownloadBufferMgr::MessageStyle& style, const Engine::Color& color) {
    Engine::ImmediateGui::Label(rect, text, GuiStyleOf(style, color));
}

bool ImmediateDebugPanelPainter::Button(const Engine::Rect& rect, const std::string& text,
                                        const DownloadBufferMgr::MessageStyle& style) {
    // The caller gives no colour for a button, so its text is white.
    return Engine::ImmediateGui::Button(rect, text, GuiStyleOf(style, Engine::kWhite));
}

}  // namespace Game
