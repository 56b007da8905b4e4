#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"

namespace SrpEngine {

class PipelineContext;

enum class RenderBufferType : int32_t { Color = 0, Depth = 1 };
enum class RenderBufferActionType : int32_t { Load_Store = 0, Load_NoStore = 1, NoLoad_Store = 2, NoLoad_NoStore = 3 };

/// Bits of a clear: none 0, colour 1, depth 2, all 3.
enum class RenderBufferClear : int32_t { None = 0, Color = 1, Depth = 2, All = 3 };

/// The engine's load and store actions for one buffer of a binding.
enum class BufferLoad { Load, DontCare };
enum class BufferStore { Store, DontCare };

/// Whether one buffer (colour or depth) of a binding is loaded, stored and cleared, and to which colour. Passes pick
/// a preset by name; the rules that drop loads and stores apply only when the pipeline asks for them and the device
/// honours them, otherwise every binding loads and stores and only the clear takes effect. A small value.
class RenderBufferAction {
public:
    RenderBufferAction(RenderBufferType bufferType, RenderBufferActionType actionType)
        : bufferType(bufferType), actionType(actionType) {}
    /// The clear is applied, then a cleared buffer is not loaded.
    RenderBufferAction(RenderBufferType bufferType, RenderBufferActionType actionType, RenderBufferClear clearFlag,
                       const Engine::Color& clearColor);

    static RenderBufferAction ColorLoadStore();
    static RenderBufferAction ColorResolve();
    static RenderBufferAction ColorOnlyLoad();
    static RenderBufferAction ColorOnlyStore();
    static RenderBufferAction ColorNoLoadNoStore();
    static RenderBufferAction ColorMemoryless();
    static RenderBufferAction ColorLoadStoreClearAll();
    static RenderBufferAction ColorResolveClearAll();
    static RenderBufferAction ColorOnlyLoadClearAll();
    static RenderBufferAction ColorOnlyStoreClearAll();
    static RenderBufferAction ColorOnlyStoreClearColor();
    static RenderBufferAction ColorMemorylessClearAll();
    static RenderBufferAction ColorMemorylessClearColor();
    static RenderBufferAction DepthLoadStore();
    static RenderBufferAction DepthResolve();
    static RenderBufferAction DepthOnlyLoad();
    static RenderBufferAction DepthOnlyStore();
    static RenderBufferAction DepthNoLoadNoStore();
    static RenderBufferAction DepthMemoryless();

    /// A cleared buffer is not loaded.
    void AutoOptimizeAction();
    /// AutoOptimizeAction, then: a depth buffer that no later pass of the frame reads is not stored.
    void OptimizeAction(const PipelineContext& context);
    void AddClear(RenderBufferClear flag, const Engine::Color& color);

    RenderBufferType GetBufferType() const { return bufferType; }
    RenderBufferActionType GetActionType() const { return actionType; }
    RenderBufferClear GetClearFlag() const { return clearFlag; }
    const Engine::Color& GetClearColor() const { return clearColor; }
    BufferLoad GetLoadAction() const;
    BufferStore GetStoreAction() const;

    /// Names of the command buffers that make a binding; built once per action and kept.
    static const std::string& GetCmdName(const RenderBufferAction& colorAction);
    static const std::string& GetCmdName(const RenderBufferAction& colorAction, const RenderBufferAction& depthAction);
    static const char* GetActionName(RenderBufferActionType actionType);

    /// The optimise switch, copied from the pipeline asset once per frame.
    static bool IsEnableOptimize();
    static void SetEnableOptimize(bool value);

private:
    static bool Optimizing();

    RenderBufferType bufferType;
    RenderBufferActionType actionType;
    RenderBufferClear clearFlag = RenderBufferClear::None;
    Engine::Color clearColor{0, 0, 0, 1};
};

constexpr bool HasClear(RenderBufferClear flags, RenderBufferClear bit) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(bit)) != 0;
}

}  // namespace SrpEngine
