/*
 * Queues the configured texts with their fonts, sorts them by length and lays them out in
 * time-limited steps through a text generator. The queue and the generator live in one shared
 * service, while the total used for progress belongs to the TextWarmup object that ran Initialize.
 * Each step takes texts off the front of the queue, so an empty queue means that the work is done.
 */
#include "render/core/modules/TextWarmup.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"

namespace Game {

void TextWarmupSetting::TextItem::Describe(Engine::TypeBuilder<TextItem>& type) {
    type.Named("TextWarmupSetting.TextItem");
    type.Constructor<>();
    type.Stored<&TextItem::fontName>("fontName").Scripted();
    type.Stored<&TextItem::fontSize>("fontSize").Scripted();
    type.Stored<&TextItem::content>("content").Scripted();
}

void TextWarmupSetting::Describe(Engine::TypeBuilder<TextWarmupSetting>& type) {
    type.Named("TextWarmupSetting").Base<Engine::SettingsAsset>();
    type.Constructor<>();
    type.Stored<&TextWarmupSetting::isUseCollect>("isUseCollect").Scripted();
    type.Stored<&TextWarmupSetting::fontList>("fontList").Scripted();
    type.Stored<&TextWarmupSetting::textList>("textList").Scripted();
}

}  // namespace Game

namespace SrpEngine {
namespace {

struct Shared {
    Engine::TextGenerator textGenerator;
    std::vector<TextWarmup::WarmupItem> waitList;
};

}  // namespace

std::vector<TextWarmup::WarmupItem>& TextWarmup::waitList() {
    return Engine::Service<Shared>().waitList;
}

void TextWarmup::Initialize(const Game::TextWarmupSetting& setting) {
    Shared& shared = Engine::Service<Shared>();
    shared.textGenerator = {};
    shared.waitList.clear();
    for (const Game::TextWarmupSetting::TextItem& text : setting.textList) {
        WarmupItem item;
        for (const auto& font : setting.fontList) {
            if (font && font->Name() == text.fontName) {
                item.font = font;
                break;
            }
        }
        // Without a font of that name the pointer stays null; the text is still queued and
        // counted, and InternalWarmup passes over it.
        item.generationSetting.font = item.font.Get();
        item.generationSetting.fontSize = text.fontSize;
        item.fontName = text.fontName;
        item.content = text.content;
        shared.waitList.push_back(std::move(item));
    }
    // The stable sort keeps texts of equal length in their authored order.
    std::stable_sort(shared.waitList.begin(), shared.waitList.end(),
                     [](const WarmupItem& x, const WarmupItem& y) { return SortContentLength(x, y) < 0; });
    totalCount = static_cast<int>(shared.waitList.size());
}

float TextWarmup::progress() const {
    if (totalCount == 0) {
        return 1.0f;
    }
    // With 10 texts queued at the start and 4 left, this gives 0.6.
    return 1.0f - static_cast<float>(waitList().size()) / static_cast<float>(totalCount);
}

bool TextWarmup::IsWamupComplete() const {
    return waitList().empty();
}

void TextWarmup::Warmup() {
    std::vector<WarmupItem>& list = waitList();
    const double start = Engine::Time::PreciseRealTime();
    while (!list.empty()) {
        const WarmupItem item = std::move(list.front());
        list.erase(list.begin());
        InternalWarmup(item);
        // The time is checked after a text, so each call on a filled queue handles at least one.
        // With a limit of 0.2 and texts of 0.15 seconds, the second ends the step at about 0.3.
        if (Engine::Time::PreciseRealTime() - start >= stepSeconds) {
            break;
        }
    }
}

void TextWarmup::Dispose() {
    Shared& shared = Engine::Service<Shared>();
    shared.textGenerator = {};
    shared.waitList.clear();
}

void TextWarmup::InternalWarmup(const WarmupItem& item) {
    // The warm-up spans frames: a font unloaded since the list was made is skipped, not read through the settings'
    // plain pointer.
    if (!item.font) {
        return;
    }
    Engine::TextGenerationSettings settings = item.generationSetting;
    // Takes the pointer afresh from the reference just checked, in a copy because the item is
    // const.
    settings.font = item.font.Get();
    Engine::Service<Shared>().textGenerator.Populate(item.content, settings);
}

int TextWarmup::SortContentLength(const WarmupItem& x, const WarmupItem& y) {
    const size_t left = Engine::Text::Utf16Length(x.content);
    const size_t right = Engine::Text::Utf16Length(y.content);
    // Compares instead of subtracting, since the difference of two unsigned lengths would wrap
    // when the left one is shorter.
    return left < right ? -1 : (left > right ? 1 : 0);
}

void TextWarmup::DebugLog(const std::string& info) {
    // Goes out at error level, stamped with the same clock that limits a warm-up step.
    Engine::Log::Error("【{}】{}", Engine::Time::PreciseRealTime(), info);
}

}  // namespace SrpEngine
