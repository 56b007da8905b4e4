/*
 * Maintains two lists of extra shader pass ids, which the draw passes read through a pointer
 * placed in PipelineStepProviders. Names come in from scripts, are turned into ids through a small
 * cache, and are added to or removed from the general or the UI list. Both lists share one session
 * counter, which moves only when a list really changes. Initialize and Dispose empty the lists and
 * the cache, and do so only on a change of state.
 */
#include "render/core/modules/ExtraShaderTag.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Modules {

void ExtraShaderTag::Describe(Engine::TypeBuilder<ExtraShaderTag>& type) {
    type.Named("SrpEngine.Modules.ExtraShaderTag");
    // "New" hands out the shared instance as well, so scripts cannot make a second set of lists.
    type.Static("New", []() -> ExtraShaderTag& { return Instance(); });
    type.StaticProperty("Instance", []() -> ExtraShaderTag& { return Instance(); });
    type.Property<&ExtraShaderTag::Session>("Session");
    type.Method<&ExtraShaderTag::Initialize>("Initialize");
    type.Method<&ExtraShaderTag::Dispose>("Dispose");
    type.Method("GetExtraShaderTags", [](ExtraShaderTag& self) { return self.GetExtraShaderTags(); });
    type.Method("GetExtraUIShaderTags", [](ExtraShaderTag& self) { return self.GetExtraUIShaderTags(); });
    type.Method<&ExtraShaderTag::AddShaderTag>("AddShaderTag");
    type.Method<&ExtraShaderTag::RemoveShaderTag>("RemoveShaderTag");
    type.Method<&ExtraShaderTag::AddUIShaderTag>("AddUIShaderTag");
    type.Method<&ExtraShaderTag::RemoveUIShaderTag>("RemoveUIShaderTag");
}

ExtraShaderTag::ExtraShaderTag() {
    // The providers hold the address of a member, so it must be withdrawn in the destructor before
    // that member is gone.
    Engine::Service<PipelineStepProviders>().extraShaderTags = &names;
}

ExtraShaderTag::~ExtraShaderTag() {
    if (auto* providers = Engine::ExistingService<PipelineStepProviders>()) {
        providers->extraShaderTags = nullptr;
    }
}

ExtraShaderTag& ExtraShaderTag::Instance() {
    if (ExtraShaderTag* existing = Engine::ExistingService<ExtraShaderTag>()) {
        return *existing;
    }
    ExtraShaderTag& instance = Engine::Service<ExtraShaderTag>();
    instance.Initialize();
    return instance;
}

void ExtraShaderTag::Initialize() {
    // The module row calls Initialize on an instance that may already be running. Without this
    // check, that call would wipe the tags added so far.
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    names.session = 0;
    names.extra.clear();
    names.extraUI.clear();
    map.clear();
}

void ExtraShaderTag::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    names.extra.clear();
    names.extraUI.clear();
    map.clear();
}

int ExtraShaderTag::GetTagId(const std::string& tagName) {
    const auto found = map.find(tagName);
    if (found != map.end()) {
        return found->second;
    }
    // The id comes from the same numbering as shader property names, so equal names give equal
    // ids.
    const int id = Engine::PropertyId(tagName);
    map.emplace(tagName, id);
    return id;
}

void ExtraShaderTag::Add(std::vector<int>& list, const std::string& tagName) {
    const int id = GetTagId(tagName);
    // A tag already in the list leaves the session alone. Adding "A" twice to a fresh instance
    // takes the session from 0 to 1 and keeps it there, so no needless merge follows.
    if (std::find(list.begin(), list.end(), id) != list.end()) {
        return;
    }
    list.push_back(id);
    ++names.session;
}

void ExtraShaderTag::Remove(std::vector<int>& list, const std::string& tagName) {
    const auto found = std::find(list.begin(), list.end(), GetTagId(tagName));
    if (found == list.end()) {
        return;
    }
    // Erasing in place keeps the order of the remaining tags.
    list.erase(found);
    ++names.session;
}

void ExtraShaderTag::AddShaderTag(const std::string& tagName) {
    Add(names.extra, tagName);
}

void ExtraShaderTag::RemoveShaderTag(const std::string& tagName) {
    Remove(names.extra, tagName);
}

void ExtraShaderTag::AddUIShaderTag(const std::string& tagName) {
    // Duplicates are checked per list, so one name may stand in both.
    Add(names.extraUI, tagName);
}

void ExtraShaderTag::RemoveUIShaderTag(const std::string& tagName) {
    Remove(names.extraUI, tagName);
}

}  // namespace SrpEngine::Modules
