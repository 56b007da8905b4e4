/*
 * Gathers fonts whose atlas was rebuilt and lays out their texts again once the rebuilds have
 * settled. The subscription made in the constructor feeds OnFontRebuilt, and Update empties the
 * collected set when the delay has passed and both switches are on.
 */
#include "render/core/modules/FontTextureReBuild.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"

namespace Game {

void FontTextureReBuild::Describe(Engine::TypeBuilder<FontTextureReBuild>& type) {
    type.Named("FontTextureReBuild");
    type.Static("New", []() -> FontTextureReBuild& { return Instance(); });
    type.StaticProperty("Instance", []() -> FontTextureReBuild& { return Instance(); });
    type.Method<&FontTextureReBuild::SetRebuildCallback>("SetRebuildCallback");
    type.Method<&FontTextureReBuild::SetIsOpen>("SetIsOpen");
    type.Method<&FontTextureReBuild::SetCanRefresh>("SetCanRefresh");
    type.Method<&FontTextureReBuild::OnGameStop>("OnGameStop");
    type.Method<&FontTextureReBuild::Update>("Update");
}

FontTextureReBuild::FontTextureReBuild()
    : subscription(Engine::Font::AnyTextureRebuilt().Add(
          [this](const Engine::Ref<Engine::Font>& font) { OnFontRebuilt(font); })) {}

void FontTextureReBuild::OnFontRebuilt(const Engine::Ref<Engine::Font>& font) {
    // Rebuilds that happen while this is switched off are dropped, not kept for later.
    if (!isOpen || !font) {
        return;
    }
    if (std::find(dirtyFontSet.begin(), dirtyFontSet.end(), font) == dirtyFontSet.end()) {
        dirtyFontSet.push_back(font);
    }
    // Each rebuild moves the one shared deadline, for all collected fonts. Rebuilds at 10.0 and
    // 10.6 seconds lead to a refresh no earlier than 11.6.
    nextRefreshTime = Engine::Time::Now() + kDelay;
}

void FontTextureReBuild::OnGameStop() {
    dirtyFontSet.clear();
    fontRebuildCallback = nullptr;
}

void FontTextureReBuild::Update() {
    // With only isCanRefresh off, fonts go on being collected and are handled once it is on again.
    if (!isOpen || !isCanRefresh || dirtyFontSet.empty() || Engine::Time::Now() < nextRefreshTime) {
        return;
    }
    // Taken out first: a font rebuilt again while the texts are laid out lands in a fresh set, and waits for the
    // next refresh after the usual delay.
    const std::vector<Engine::Ref<Engine::Font>> fonts = std::move(dirtyFontSet);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    dirtyFontSet.clear();
    for (const auto& font : fonts) {
        if (!font) {
            continue;
        }
        font->RelayoutTexts();
        if (fontRebuildCallback) {
            fontRebuildCallback(font->Name());
        }
    }
}

}  // namespace Game
