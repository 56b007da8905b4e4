#pragma once

#include "assets/loaders/AssetRecycleBin.h"

namespace SrpEngine::Modules {

/// Draws the recycle bin's statistics window with the engine's immediate-mode GUI; use it inside a GUI pass, from a
/// drawer's OnGui.
class ImmediateRecycleBinPainter final : public AssetRecycleBin::WindowPainter {
public:
    bool Button(const Engine::Rect& rect, const std::string& text, const AssetRecycleBin::TextStyle& style) override;
    void BeginBox(const Engine::Rect& rect) override;
    void EndBox() override;
    void BeginRow() override;
    void EndRow() override;
    void Label(const std::string& text, const AssetRecycleBin::TextStyle& style) override;
    bool Button(const std::string& text, const AssetRecycleBin::TextStyle& style) override;
    int32_t Toolbar(int32_t selected, const std::vector<std::string>& tabs,
                    const AssetRecycleBin::TextStyle& style) override;
    float Slider(float value, float low, float high) override;
    Engine::Vector2 BeginScrollView(const Engine::Vector2& scroll) override;
    void EndScrollView() override;
};

}  // namespace SrpEngine::Modules
