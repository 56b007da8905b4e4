#pragma once

#include <string>
#include <vector>

#include "engine/object/Asset.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextGenerator.h"

namespace Game {

/// The fonts and texts that the text warm-up lays out once, so that their glyphs are in the atlases before they are
/// shown.
class TextWarmupSetting final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<TextWarmupSetting>& type);

    struct TextItem {
        static void Describe(Engine::TypeBuilder<TextItem>& type);
        std::string fontName;
        int fontSize = 0;
        std::string content;
    };

    bool isUseCollect = false;  ///< For the authoring side only.
    std::vector<Engine::Ref<Engine::Font>> fontList;
    std::vector<TextItem> textList;
};

}  // namespace Game

namespace SrpEngine {

/// Lays out queued texts, shortest first, for a bounded share of real time per step. One warm-up runs at a time.
class TextWarmup {
public:
    struct WarmupItem {
        Engine::TextGenerationSettings generationSetting;
        Engine::Ref<Engine::Font> font;  ///< Empty once the font is destroyed; the settings' pointer is not.
        std::string fontName;
        std::string content;
    };

    /// Real seconds a step may spend; it stops after the first text that crosses them.
    static constexpr double kStepSeconds = 0.2;

    void Initialize(const Game::TextWarmupSetting& setting);
    float progress() const;
    bool IsWamupComplete() const;
    void Warmup();
    void Dispose();

    static void InternalWarmup(const WarmupItem& item);
    static int SortContentLength(const WarmupItem& x, const WarmupItem& y);
    static void DebugLog(const std::string& info);
    /// The texts still to lay out.
    static std::vector<WarmupItem>& waitList();

    double stepSeconds = kStepSeconds;

private:
    int totalCount = 0;
};

}  // namespace SrpEngine
