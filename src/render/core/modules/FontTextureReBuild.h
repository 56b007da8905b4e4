#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/ui/text/Font.h"

namespace Game {

/// Keeps texts right after font atlases are rebuilt: it collects the fonts whose atlas was rebuilt and, one second
/// after the last rebuild, has every text that uses them laid out again. Off until the scripts switch it on; the
/// application root ticks it every frame.
class FontTextureReBuild final : public Corvane::Singleton<FontTextureReBuild> {
public:
    static void Describe(Engine::TypeBuilder<FontTextureReBuild>& type);

    static constexpr float kDelay = 1.0f;

    FontTextureReBuild();

    void SetRebuildCallback(std::function<void(std::string)> callback) { fontRebuildCallback = std::move(callback); }
    void SetIsOpen(bool open) { isOpen = open; }
    void SetCanRefresh(bool canRefresh) { isCanRefresh = canRefresh; }
    /// Empties the collected fonts and drops the callback, as at a restart.
    void OnGameStop();
    /// Once a frame.
    void Update();

    size_t DirtyCount() const { return dirtyFontSet.size(); }

private:
    void OnFontRebuilt(const Engine::Ref<Engine::Font>& font);

    bool isOpen = false;
    bool isCanRefresh = false;
    float nextRefreshTime = 0.0f;
    std::vector<Engine::Ref<Engine::Font>> dirtyFontSet;  ///< In the order first rebuilt, each once.
    std::function<void(std::string)> fontRebuildCallback;
    Engine::Subscription subscription;
};

}  // namespace Game
