/*
 * Decides whether one colour or depth buffer of a binding is loaded and stored, and names the
 * command that binds it. A clear makes AutoOptimizeAction drop the load, and OptimizeAction may
 * also drop a depth store. Both rewrite the stored action at any time, but GetLoadAction,
 * GetStoreAction and GetCmdName use it only while Optimizing holds; otherwise they answer load,
 * store and the plain name. The switch and the cached names live in one shared ActionState,
 * reached through State.
 */
#include "render/core/targets/RenderBufferAction.h"

#include <array>

#include "engine/base/Service.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/SystemInfos.h"

namespace SrpEngine {
namespace {

// Alpha is 0 here, while an action built without a clear keeps the member default of alpha 1.
constexpr Engine::Color kTransparentBlack{0, 0, 0, 0};
constexpr int kActionCount = 4;

/// The switches and the name caches; the caches are arrays indexed by action, so no binding formats text.
struct ActionState {
    bool isEnableOptimize = false;
    std::array<std::string, kActionCount> colorActionCmdNameDic;
    // Rows are colour actions and columns depth actions: NoLoad_Store (2) with NoLoad_NoStore (3)
    // is slot 2 * 4 + 3 = 11. An empty string marks a name that is not built yet.
    std::array<std::string, kActionCount * kActionCount> actionCmdNameDic;
    const std::string plainName = "SetRenderTarget";
};

ActionState& State() {
    return Engine::Service<ActionState>();
}

// A value outside the enum falls back to slot 0, so a cache lookup cannot run past its array. A
// negative value is covered too, because the cast to size_t makes it huge.
size_t IndexOf(RenderBufferActionType type) {
    const auto value = static_cast<size_t>(type);
    return value < kActionCount ? value : 0;
}

}  // namespace

RenderBufferAction::RenderBufferAction(RenderBufferType bufferType, RenderBufferActionType actionType,
                                       RenderBufferClear clearFlag, const Engine::Color& clearColor)
    : bufferType(bufferType), actionType(actionType), clearFlag(clearFlag), clearColor(clearColor) {
    // Presets that ask for both a load and a clear change here: ColorLoadStoreClearAll ends as
    // NoLoad_Store, equal to ColorOnlyStoreClearAll.
    AutoOptimizeAction();
}

RenderBufferAction RenderBufferAction::ColorLoadStore() {
    return {RenderBufferType::Color, RenderBufferActionType::Load_Store};
}
// Carries the same values as ColorLoadStore; the action has no resolve state of its own, so code
// that receives it cannot tell the two apart.
RenderBufferAction RenderBufferAction::ColorResolve() {
    return {RenderBufferType::Color, RenderBufferActionType::Load_Store};
}
RenderBufferAction RenderBufferAction::ColorOnlyLoad() {
    return {RenderBufferType::Color, RenderBufferActionType::Load_NoStore};
}
RenderBufferAction RenderBufferAction::ColorOnlyStore() {
    return {RenderBufferType::Color, RenderBufferActionType::NoLoad_Store};
}
RenderBufferAction RenderBufferAction::ColorNoLoadNoStore() {
    return {RenderBufferType::Color, RenderBufferActionType::NoLoad_NoStore};
}
RenderBufferAction RenderBufferAction::ColorMemoryless() {
    return {RenderBufferType::Color, RenderBufferActionType::NoLoad_NoStore};
}
RenderBufferAction RenderBufferAction::ColorLoadStoreClearAll() {
    return {RenderBufferType::Color, RenderBufferActionType::Load_Store, RenderBufferClear::All, kTransparentBlack};
}
RenderBufferAction RenderBufferAction::ColorResolveClearAll() {
    return {RenderBufferType::Color, RenderBufferActionType::Load_Store, RenderBufferClear::All, kTransparentBlack};
}
RenderBufferAction RenderBufferAction::ColorOnlyLoadClearAll() {
    return {RenderBufferType::Color, RenderBufferActionType::Load_NoStore, RenderBufferClear::All, kTransparentBlack};
}
RenderBufferAction RenderBufferAction::ColorOnlyStoreClearAll() {
    return {RenderBufferType::Color, RenderBufferActionType::NoLoad_Store, RenderBufferClear::All, kTransparentBlack};
}
RenderBufferAction RenderBufferAction::ColorOnlyStoreClearColor() {
    return {RenderBufferType::Color, RenderBufferActionType::NoLoad_Store, RenderBufferClear::Color, kTransparentBlack};
}
RenderBufferAction RenderBufferAction::ColorMemorylessClearAll() {
    return {RenderBufferType::Color, RenderBufferActionType::NoLoad_NoStore, RenderBufferClear::All, kTransparentBlack};
}
RenderBufferAction RenderBufferAction::ColorMemorylessClearColor() {
    return {RenderBufferType::Color, RenderBufferActionType::NoLoad_NoStore, RenderBufferClear::Color,
            kTransparentBlack};
}
RenderBufferAction RenderBufferAction::DepthLoadStore() {
    return {RenderBufferType::Depth, RenderBufferActionType::Load_Store};
}
RenderBufferAction RenderBufferAction::DepthResolve() {
    return {RenderBufferType::Depth, RenderBufferActionType::Load_Store};
}
RenderBufferAction RenderBufferAction::DepthOnlyLoad() {
    return {RenderBufferType::Depth, RenderBufferActionType::Load_NoStore};
}
RenderBufferAction RenderBufferAction::DepthOnlyStore() {
    return {RenderBufferType::Depth, RenderBufferActionType::NoLoad_Store};
}
RenderBufferAction RenderBufferAction::DepthNoLoadNoStore() {
    return {RenderBufferType::Depth, RenderBufferActionType::NoLoad_NoStore};
}
RenderBufferAction RenderBufferAction::DepthMemoryless() {
    return {RenderBufferType::Depth, RenderBufferActionType::NoLoad_NoStore};
}

void RenderBufferAction::AutoOptimizeAction() {
    // Only the clear bit of this buffer's own kind counts: a colour action with just a Depth clear
    // still needs its old pixels and keeps its load.
    const bool cleared = bufferType == RenderBufferType::Color ? HasClear(clearFlag, RenderBufferClear::Color)
                                                               : HasClear(clearFlag, RenderBufferClear::Depth);
    if (!cleared) {
        return;
    }
    // The store half is kept and the two NoLoad actions need no branch, so running this again
    // changes nothing. The other methods rely on that and call it freely.
    if (actionType == RenderBufferActionType::Load_Store) {
        actionType = RenderBufferActionType::NoLoad_Store;
    } else if (actionType == RenderBufferActionType::Load_NoStore) {
        actionType = RenderBufferActionType::NoLoad_NoStore;
    }
}

// The context's camerasAttributeFlag must already hold the depth needs, since no method here puts
// a dropped store back. With no reader flag set, a depth Load_Store cleared with All becomes
// NoLoad_Store first and NoLoad_NoStore below.
void RenderBufferAction::OptimizeAction(const PipelineContext& context) {
    AutoOptimizeAction();
    constexpr auto kDepthReaders =
        AttributeFlag::DepthMap | AttributeFlag::IncludeTransparentDepthMap | AttributeFlag::ExpensivePreDepthMap;
    if (bufferType != RenderBufferType::Depth || HasAny(context.camerasAttributeFlag, kDepthReaders)) {
        return;
    }
    if (actionType == RenderBufferActionType::NoLoad_Store) {
        actionType = RenderBufferActionType::NoLoad_NoStore;
    } else if (actionType == RenderBufferActionType::Load_Store) {
        actionType = RenderBufferActionType::Load_NoStore;
    }
}

// Bits accumulate, so Color (1) followed by Depth (2) gives All (3). The colour is replaced on
// each call, even when only Depth is added, so the last caller's colour wins.
void RenderBufferAction::AddClear(RenderBufferClear flag, const Engine::Color& color) {
    clearFlag = static_cast<RenderBufferClear>(static_cast<int32_t>(clearFlag) | static_cast<int32_t>(flag));
    clearColor = color;
    AutoOptimizeAction();
}

BufferLoad RenderBufferAction::GetLoadAction() const {
    if (!Optimizing()) {
        return BufferLoad::Load;
    }
    RenderBufferAction optimized = *this;
    optimized.AutoOptimizeAction();
    return optimized.actionType == RenderBufferActionType::Load_Store ||
                   optimized.actionType == RenderBufferActionType::Load_NoStore
               ? BufferLoad::Load
               : BufferLoad::DontCare;
}

BufferStore RenderBufferAction::GetStoreAction() const {
    if (!Optimizing()) {
        return BufferStore::Store;
    }
    // The clear rule is not rerun here because it never alters the store half.
    return actionType == RenderBufferActionType::Load_NoStore || actionType == RenderBufferActionType::NoLoad_NoStore
               ? BufferStore::DontCare
               : BufferStore::Store;
}

const char* RenderBufferAction::GetActionName(RenderBufferActionType actionType) {
    switch (actionType) {
        case RenderBufferActionType::Load_Store:
            return "Load_Store";
        case RenderBufferActionType::Load_NoStore:
            return "Load_NoStore";
        case RenderBufferActionType::NoLoad_Store:
            return "NoLoad_Store";
        case RenderBufferActionType::NoLoad_NoStore:
            return "NoLoad_NoStore";
    }
    return "None";
}

const std::string& RenderBufferAction::GetCmdName(const RenderBufferAction& colorAction) {
    ActionState& state = State();
    if (!Optimizing()) {
        return state.plainName;
    }
    // The array has a fixed size, so filling other slots later does not move the string whose
    // reference is returned.
    std::string& name = state.colorActionCmdNameDic[IndexOf(colorAction.actionType)];
    if (name.empty()) {
        name = std::string("SetRenderTarget(") + GetActionName(colorAction.actionType) + ")";
    }
    return name;
}

const std::string& RenderBufferAction::GetCmdName(const RenderBufferAction& colorAction,
                                                  const RenderBufferAction& depthAction) {
    ActionState& state = State();
    if (!Optimizing()) {
        return state.plainName;
    }
    std::string& name =
        state.actionCmdNameDic[IndexOf(colorAction.actionType) * kActionCount + IndexOf(depthAction.actionType)];
    if (name.empty()) {
        name = std::string("SetRenderTarget(") + GetActionName(colorAction.actionType) + ", " +
               GetActionName(depthAction.actionType) + ")";
    }
    return name;
}

bool RenderBufferAction::IsEnableOptimize() {
    return State().isEnableOptimize;
}

void RenderBufferAction::SetEnableOptimize(bool value) {
    State().isEnableOptimize = value;
}

// The device is asked only when the switch is on. SystemInfos keeps its first answer, so the
// simulator switch must be set before that to have an effect.
bool RenderBufferAction::Optimizing() {
    return State().isEnableOptimize && SystemInfos::IsUseLoadSoreActions();
}

}  // namespace SrpEngine
