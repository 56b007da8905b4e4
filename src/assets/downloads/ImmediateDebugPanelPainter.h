#pragma once

#include "assets/downloads/DownloadBufferMgr.h"

namespace Game {

/// Draws the download buffers' debug panel with the engine's immediate-mode GUI; use it inside a GUI pass, from a
/// drawer's OnGui.
class ImmediateDebugPanelPainter final : public DownloadBufferMgr::DebugPanelPainter {
public:
    void Label(const Engine::Rect& rect, const std::string& text, const DownloadBufferMgr::MessageStyle& style,
               const Engine::Color& color) override;
    bool Button(const Engine::Rect& rect, const std::string& text,
                const DownloadBufferMgr::MessageStyle& style) override;
};

}  // namespace Game
