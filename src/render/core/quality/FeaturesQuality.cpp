/*
 * Answers which quality level limits a named feature, from the asset that was last made current.
 * Active must run first, and again after rows are added: it indexes the list, and GetLevel
 * searches only the rows in that index.
 */
#include "render/core/quality/FeaturesQuality.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine {
namespace {

struct CurrentFeaturesQuality {
    Engine::Ref<FeaturesQuality> instance;
};

}  // namespace

void FeaturesQuality::FeaturesQualityItem::Describe(Engine::TypeBuilder<FeaturesQualityItem>& type) {
    type.Named("SrpEngine.FeaturesQualityItem");
    type.Stored<&FeaturesQualityItem::name>("name");
    type.Stored<&FeaturesQualityItem::limitLevel>("limitLevel");
}

void FeaturesQuality::Describe(Engine::TypeBuilder<FeaturesQuality>& type) {
    type.Named("SrpEngine.FeaturesQuality").Base<Engine::SettingsAsset>();
    type.Stored<&FeaturesQuality::list>("list");
}

void FeaturesQuality::Active() {
    Engine::Service<CurrentFeaturesQuality>().instance = Engine::Ref<FeaturesQuality>(this);
    lookup.clear();
    // Rows named A, B, A give the look-up 0, 1, so the later duplicate is not consulted.
    for (size_t row = 0; row < list.size(); ++row) {
        const bool known =
            std::any_of(lookup.begin(), lookup.end(), [&](size_t seen) { return list[seen].name == list[row].name; });
        if (!known) {
            lookup.push_back(row);
        }
    }
}

SRPQualityLevel FeaturesQuality::GetLevel(std::string_view name) {
    const FeaturesQuality* current = Engine::Service<CurrentFeaturesQuality>().instance.Get();
    if (!current) {
        return SRPQualityLevel::Low;
    }
    // The name is read from the live list, so an indexed row renamed after Active answers to its
    // new name at once.
    for (const size_t row : current->lookup) {
        // The list may have been edited since Active; rows that are gone no longer answer.
        if (row < current->list.size() && current->list[row].name == name) {
            return current->list[row].limitLevel;
        }
    }
    return SRPQualityLevel::Low;
}

}  // namespace SrpEngine
