#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/graphics/CommandBuffer.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/targets/RenderBufferAction.h"

namespace Engine {
class Camera;
}

namespace SrpEngine {

/// Copies a colour target to the screen: the last step of a camera drawn into the intermediate targets.
class IBlit {
public:
    virtual ~IBlit() = default;
    virtual void BlitToBackBuffer(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRT) = 0;
};

/// Names a temporary texture by its shader property; id -1 is the camera's target.
struct RenderTargetHandle {
    static RenderTargetHandle CameraTarget() { return {}; }

    void Init(std::string_view name);
    Engine::RenderTargetIdentifier Identifier() const;
    bool operator==(const RenderTargetHandle& other) const { return id == other.id; }

    int id = -1;
};

/// One entry of the target stack: what is bound, and how its buffers are loaded, stored and cleared.
struct RenderTargetState {
    RenderTargetState() { Clear(); }
    void Clear();
    bool IsInvalid() const;

    Engine::RenderTargetIdentifier colorRT;
    Engine::RenderTargetIdentifier depthRT;  ///< None binds the colour target alone.
    RenderBufferAction colorAction{RenderBufferType::Color, RenderBufferActionType::Load_Store};
    RenderBufferAction depthAction{RenderBufferType::Depth, RenderBufferActionType::Load_Store};
    bool isCameraState = false;  ///< Pushed for a camera's own drawing, by PushCamera or PushIntermediate.
};

/// The answer to where the GPU draws now. Every pass that draws into a target of its own pushes it and pops it when
/// done; a pop binds again what lies below. It also owns the two ping-pong intermediate colour textures and the
/// intermediate depth texture in which a camera is drawn when an effect must read the scene back, and makes the
/// final copy of the intermediate image to the screen through a registered IBlit. One instance, made with the
/// forward renderer; a frame-road step that acts at the frame's end.
class RenderTarget final : public IExecute {
public:
    RenderTarget();
    ~RenderTarget() override;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// The forward renderer's instance, or none before one was made.
    static RenderTarget* Instance();

    /// The frame's end releases the intermediates and empties the stack; the frame's start does the same for
    /// whatever a frame that threw left behind.
    void Execute(ProcessStep processStep, PipelineContext& context) override;

    /// Runs a pending final blit, then binds the camera's own target for colour and depth.
    void PushCamera(PipelineContext& context, Engine::Camera& camera);
    /// Makes sure the intermediates fit this camera, then binds them.
    void PushIntermediate(PipelineContext& context);
    void PushColorRt(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRt,
                     RenderBufferAction colorAction);
    /// One target with its own depth attachment, with separate colour and depth actions.
    void PushColorRt(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRt,
                     RenderBufferAction colorAction, RenderBufferAction depthAction);
    void PushColorAndDepthRt(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRt,
                             const Engine::RenderTargetIdentifier& depthRT, RenderBufferAction colorAction,
                             RenderBufferAction depthAction);
    /// On the last camera, when the state popped is the camera's own and not the screen, runs the final blit
    /// first. Popping an empty stack is logged and does nothing.
    void Pop(PipelineContext& context, bool isReloadDepth);
    void RevertRenderTarget(PipelineContext& context);
    void RevertRenderTarget(PipelineContext& context, RenderBufferAction colorBufferAction,
                            RenderBufferAction depthBufferAction);
    /// Ping-pong: binds the other intermediate colour texture and returns it. The caller reads the one that was
    /// current before the call.
    Engine::RenderTargetIdentifier NextIntermediateColorRT(PipelineContext& context, RenderBufferAction colorAction);

    Engine::RenderTargetIdentifier GetIntermediateColorRT() const;
    Engine::RenderTargetIdentifier GetIntermediateDepthRT() const;
    Engine::RenderTargetIdentifier GetActiveColorRT() const { return activeState.colorRT; }
    const Engine::Ref<Engine::RenderTexture>& IntermediateColorTexture(int index) const;
    const Engine::Ref<Engine::RenderTexture>& IntermediateDepthTexture() const { return intermediateDepthRt; }
    int IntermediateIndex() const { return intermediateRTIndex; }
    size_t StackDepth() const { return stateStack.size(); }

    void SetFinalBlit(IBlit* blit) { finalBlit = blit; }
    IBlit* FinalBlit() const { return finalBlit; }
    void TryFinalBlit(PipelineContext& context);
    /// Clears the bound target: bit 1 of the flag clears colour, bit 2 depth.
    void CleraRenderTarget(PipelineContext& context, RenderBufferClear clearFlag, const Engine::Color& color);

    static Engine::RenderTargetIdentifier WrapperTarget(Engine::CommandBuffer& cmd,
                                                        const Engine::RenderTargetIdentifier& colorRT,
                                                        const RenderBufferAction& colorAction);
    static Engine::RenderTargetIdentifier WrapperTarget(Engine::CommandBuffer& cmd,
                                                        const Engine::RenderTargetIdentifier& colorRT,
                                                        const RenderBufferAction& colorAction,
                                                        const Engine::RenderTargetIdentifier& depthRT,
                                                        const RenderBufferAction& depthAction);

    static Engine::RenderTargetIdentifier None() { return {}; }
    static bool IsNone(const Engine::RenderTargetIdentifier& target);
    static bool Same(const Engine::RenderTargetIdentifier& a, const Engine::RenderTargetIdentifier& b);

private:
    void Reset();
    void BindColorAndDepth(PipelineContext& context, RenderTargetState& state);
    void BindColor(PipelineContext& context, RenderTargetState& state);
    void BindOneWithTwoActions(PipelineContext& context, RenderTargetState& state);
    RenderBufferClear GetClearFlag(const PipelineContext& context) const;
    void EnsureColor(PipelineContext& context, int index, int width, int height);
    void EnsureDepth(PipelineContext& context, int width, int height, int bits);
    Engine::Ref<Engine::RenderTexture> NextColor(PipelineContext& context, int width, int height, bool copy);
    void NextDepth(PipelineContext& context, int width, int height, int bits, bool copy);
    static Engine::RenderTargetIdentifier Of(const Engine::Ref<Engine::RenderTexture>& texture);

    std::vector<RenderTargetState> stateStack;
    IBlit* finalBlit = nullptr;
    RenderTargetState activeState;
    int intermediateRTIndex = -1;
    std::array<Engine::Ref<Engine::RenderTexture>, 2> intermediateColorRTs;
    Engine::Ref<Engine::RenderTexture> intermediateDepthRt;
    int curRtWidth = 0;
    int curRtHeight = 0;
    int curRTDepth = 0;
};

}  // namespace SrpEngine
