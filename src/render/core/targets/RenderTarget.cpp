/*
 * Keeps a stack of render targets and binds entries on the GPU through short-lived pooled command
 * buffers. The push methods add a RenderTargetState and bind it at once; Pop removes the top and
 * binds the entry below it again, using that entry's targets but fresh load and store actions. A
 * camera can also be drawn into intermediate textures: two colour slots, with intermediateRTIndex
 * naming the current one, that share a single depth texture. The registered IBlit carries that
 * image to the screen once, from Pop on the last camera or from PushCamera. Reset returns the
 * textures and drops stack, index and pending blit together.
 */
#include "render/core/targets/RenderTarget.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/PropertySheet.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {
namespace {

constexpr Engine::Color kOpaqueBlack{0, 0, 0, 1};
// Indexed by intermediate slot, so the order must match intermediateColorRTs.
constexpr std::array<const char*, 2> kIntermediateColorRTNames{"IntermediateColor1", "IntermediateColor2"};
constexpr const char* kIntermediateDepthName = "IntermediateDepth";

/// The process-wide pointer to the forward renderer's instance.
struct RenderTargetInstance {
    // Not owned: the RenderTarget constructor fills it and the destructor empties it.
    RenderTarget* instance = nullptr;
};

RenderBufferAction LoadStore(RenderBufferType type) {
    return {type, RenderBufferActionType::Load_Store};
}

/// Names a pooled texture only when it is not named so already, which keeps a steady frame free of allocation.
void Rename(Engine::RenderTexture& texture, const char* name) {
    if (texture.Name() != name) {
        texture.SetName(name);
    }
}

/// Takes a command buffer from the pool for the length of a scope.
class PooledBuffer {
public:
    explicit PooledBuffer(std::string_view name) : buffer(Engine::CommandBufferPool::Get(name)) {}
    // Copying is forbidden because each copy's destructor would release the same buffer to the
    // pool again.
    PooledBuffer(const PooledBuffer&) = delete;
    PooledBuffer& operator=(const PooledBuffer&) = delete;
    ~PooledBuffer() { Engine::CommandBufferPool::Release(buffer); }
    Engine::CommandBuffer* operator->() const { return buffer.get(); }
    Engine::CommandBuffer& operator*() const { return *buffer; }

private:
    std::shared_ptr<Engine::CommandBuffer> buffer;
};

// Acts on whatever target the buffer has bound so far, so it must be recorded after
// SetRenderTarget. With None it records nothing at all.
void Clear(Engine::CommandBuffer& cmd, RenderBufferClear flag, const Engine::Color& color) {
    if (flag == RenderBufferClear::None) {
        return;
    }
    cmd.ClearRenderTarget(HasClear(flag, RenderBufferClear::Depth), HasClear(flag, RenderBufferClear::Color), color);
}

}  // namespace

void RenderTargetHandle::Init(std::string_view name) {
    id = Engine::PropertyId(name);
}

Engine::RenderTargetIdentifier RenderTargetHandle::Identifier() const {
    if (id == -1) {
        return Engine::RenderTargetIdentifier::CameraTarget();
    }
    Engine::RenderTargetIdentifier identifier;
    identifier.nameId = id;
    return identifier;
}

// The constructor runs this too, so a freshly pushed state has no targets, keeps its contents and
// is not a camera state. The push methods rely on that and set only the fields that differ.
void RenderTargetState::Clear() {
    isCameraState = false;
    colorRT = RenderTarget::None();
    depthRT = RenderTarget::None();
    colorAction = {RenderBufferType::Color, RenderBufferActionType::Load_Store, RenderBufferClear::None, kOpaqueBlack};
    depthAction = {RenderBufferType::Depth, RenderBufferActionType::Load_Store, RenderBufferClear::None, kOpaqueBlack};
}

// Colour alone decides: a state holding just a depth target counts as invalid.
bool RenderTargetState::IsInvalid() const {
    return RenderTarget::IsNone(colorRT);
}

RenderTarget::RenderTarget() {
    // Sixteen nested states fit before the vector has to reallocate.
    stateStack.reserve(16);
    Engine::Service<RenderTargetInstance>().instance = this;
}

RenderTarget::~RenderTarget() {
    Reset();
    // A later instance may have taken the slot by now, so it is emptied only when it still points
    // here.
    if (auto* slot = Engine::ExistingService<RenderTargetInstance>(); slot && slot->instance == this) {
        slot->instance = nullptr;
    }
}

RenderTarget* RenderTarget::Instance() {
    return Engine::Service<RenderTargetInstance>().instance;
}

bool RenderTarget::IsNone(const Engine::RenderTargetIdentifier& target) {
    return !target.texture && target.nameId < 0 && !target.cameraTarget;
}

// Compares by the strongest kind of name present: camera flag first, then texture, then property
// id. A texture and a property id are therefore never the same, even if the id happens to refer to
// that texture. Two None identifiers do compare as the same, so callers must rule out None first
// where it matters.
bool RenderTarget::Same(const Engine::RenderTargetIdentifier& a, const Engine::RenderTargetIdentifier& b) {
    if (a.cameraTarget || b.cameraTarget) {
        return a.cameraTarget == b.cameraTarget;
    }
    if (a.texture || b.texture) {
        return a.texture == b.texture;
    }
    return a.nameId == b.nameId;
}

Engine::RenderTargetIdentifier RenderTarget::Of(const Engine::Ref<Engine::RenderTexture>& texture) {
    Engine::RenderTargetIdentifier identifier;
    identifier.texture = texture;
    return identifier;
}

void RenderTarget::Execute(ProcessStep processStep, PipelineContext& /*context*/) {
    if (processStep == ProcessStep::MonitorRenderEnd || processStep == ProcessStep::PipelineDispose) {
        Reset();
    } else if (processStep == ProcessStep::MonitorRenderBegin && (!stateStack.empty() || intermediateRTIndex != -1)) {
        // A frame that threw never reached its end: start this one clean.
        Reset();
    }
}

// Leaves the object as if newly made. Index -1 makes the next PushIntermediate start at slot 0,
// and the zero sizes make NextIntermediateColorRT ask the cameras again. The final blit
// registration goes too, so it has to be set anew after each reset. Slots that were never filled
// are fine, since ReleaseTemporary skips null.
void RenderTarget::Reset() {
    for (auto& texture : intermediateColorRTs) {
        RenderTextures::ReleaseTemporary(texture);
        texture = nullptr;
    }
    RenderTextures::ReleaseTemporary(intermediateDepthRt);
    intermediateDepthRt = nullptr;
    intermediateRTIndex = -1;
    stateStack.clear();
    activeState.Clear();
    finalBlit = nullptr;
    curRtWidth = 0;
    curRtHeight = 0;
    curRTDepth = 0;
}

// Turns the camera's clear setting into the buffers to clear when its target is bound. Without a
// camera nothing is cleared.
RenderBufferClear RenderTarget::GetClearFlag(const PipelineContext& context) const {
    if (!context.camera) {
        return RenderBufferClear::None;
    }
    switch (context.camera->clearFlags) {
        case Engine::CameraClearFlags::Skybox:
        case Engine::CameraClearFlags::SolidColor:
            return RenderBufferClear::All;
        case Engine::CameraClearFlags::Depth:
            // The first camera has no earlier camera's image to keep, so a depth-only clear is
            // widened to colour as well: index 0 gives All, index 1 gives Depth.
            return context.cameraRenderIndex <= 0 ? RenderBufferClear::All : RenderBufferClear::Depth;
        case Engine::CameraClearFlags::Nothing:
            return RenderBufferClear::None;
    }
    return RenderBufferClear::None;
}

// The common path for camera states, intermediates and every return to a lower stack entry. It
// also records the pair in activeState, from which GetActiveColorRT answers.
void RenderTarget::BindColorAndDepth(PipelineContext& context, RenderTargetState& state) {
    activeState.colorRT = state.colorRT;
    activeState.depthRT = state.depthRT;
    // Working on copies keeps anything OptimizeAction changes out of the stack entry.
    RenderBufferAction colorAction = state.colorAction;
    RenderBufferAction depthAction = state.depthAction;
    colorAction.OptimizeAction(context);
    depthAction.OptimizeAction(context);
    PooledBuffer cmd(RenderBufferAction::GetCmdName(colorAction, depthAction));
    // A state pushed with a colour target alone comes through here when it is bound again after a
    // pop, and must not have a separate depth target attached.
    if (IsNone(state.depthRT)) {
        WrapperTarget(*cmd, state.colorRT, colorAction);
    } else {
        WrapperTarget(*cmd, state.colorRT, colorAction, state.depthRT, depthAction);
    }
    // Without a render context the commands are recorded but not executed.
    if (context.context) {
        cmd->Execute(*context.context);
    }
}

void RenderTarget::BindColor(PipelineContext& context, RenderTargetState& state) {
    RenderBufferAction colorAction = state.colorAction;
    colorAction.OptimizeAction(context);
    PooledBuffer cmd(RenderBufferAction::GetCmdName(colorAction));
    WrapperTarget(*cmd, state.colorRT, colorAction);
    if (context.context) {
        cmd->Execute(*context.context);
    }
}

// Binds one target together with its own depth attachment. The clear is taken from the colour
// action alone, so a caller that wants depth cleared must set the Depth bit there; the depth
// action only goes into the choice of command name.
void RenderTarget::BindOneWithTwoActions(PipelineContext& context, RenderTargetState& state) {
    RenderBufferAction colorAction = state.colorAction;
    RenderBufferAction depthAction = state.depthAction;
    colorAction.OptimizeAction(context);
    depthAction.OptimizeAction(context);
    PooledBuffer cmd(RenderBufferAction::GetCmdName(colorAction, depthAction));
    cmd->SetRenderTarget(state.colorRT);
    Clear(*cmd, colorAction.GetClearFlag(), colorAction.GetClearColor());
    if (context.context) {
        cmd->Execute(*context.context);
    }
}

Engine::RenderTargetIdentifier RenderTarget::WrapperTarget(Engine::CommandBuffer& cmd,
                                                           const Engine::RenderTargetIdentifier& colorRT,
                                                           const RenderBufferAction& colorAction) {
    // GL has no load or store actions: a don't-care load is met by the clear that travels beside it.
    cmd.SetRenderTarget(colorRT);
    Clear(cmd, colorAction.GetClearFlag(), colorAction.GetClearColor());
    return colorRT;
}

// The colour action's flag covers both buffers, because a single clear call handles the two.
// PushCamera and PushIntermediate put the same flag in both actions, so either would give the same
// result for them.
Engine::RenderTargetIdentifier RenderTarget::WrapperTarget(Engine::CommandBuffer& cmd,
                                                           const Engine::RenderTargetIdentifier& colorRT,
                                                           const RenderBufferAction& colorAction,
                                                           const Engine::RenderTargetIdentifier& depthRT,
                                                           const RenderBufferAction& /*depthAction*/) {
    // PushCamera passes the camera's target for both colour and depth; such a pair is bound as one
    // target instead of being attached to itself.
    if (Same(colorRT, depthRT)) {
        cmd.SetRenderTarget(colorRT);
    } else {
        cmd.SetRenderTargetWithDepth(colorRT, depthRT);
    }
    Clear(cmd, colorAction.GetClearFlag(), colorAction.GetClearColor());
    return colorRT;
}

void RenderTarget::PushCamera(PipelineContext& context, Engine::Camera& camera) {
    const RenderBufferClear clearFlag = GetClearFlag(context);
    const Engine::Color background = camera.backgroundColor;
    // The intermediate image has to reach the screen before this camera binds and perhaps clears
    // it, or it would cover this camera's drawing. Running the blit before emplace_back also keeps
    // the state reference below valid should the blit push targets of its own and make the vector
    // grow.
    TryFinalBlit(context);
    RenderTargetState& state = stateStack.emplace_back();
    state.isCameraState = true;
    state.colorRT = Engine::RenderTargetIdentifier::CameraTarget();
    state.depthRT = Engine::RenderTargetIdentifier::CameraTarget();
    state.colorAction = {RenderBufferType::Color, RenderBufferActionType::Load_Store, clearFlag, background};
    state.depthAction = {RenderBufferType::Depth, RenderBufferActionType::Load_Store, clearFlag, background};
    BindColorAndDepth(context, state);
}

// Chooses between making, replacing and reusing the intermediates. Say the first camera is
// 1920x1080: slot 0 and the depth texture are made. A second camera of equal size and depth bits
// changes nothing and draws over the same image. A third at 1280x720 moves to slot 1 at the new
// size, with the old image scaled into it unless the camera clears colour.
void RenderTarget::PushIntermediate(PipelineContext& context) {
    const int width = Cameras::cameraWidth();
    const int height = Cameras::camerHeight();
    const int bits = RenderTextures::GetDepthBit(context);
    const RenderBufferClear clearFlag = GetClearFlag(context);
    const Engine::Color background = context.camera ? context.camera->backgroundColor : kOpaqueBlack;
    if (intermediateRTIndex == -1) {
        intermediateRTIndex = 0;
        EnsureColor(context, 0, width, height);
        EnsureDepth(context, width, height, bits);
    } else if (curRtWidth != 0 && curRtHeight != 0 && (curRtWidth != width || curRtHeight != height)) {
        // Old contents are worth copying only when the bind below does not clear them: a Depth
        // clear copies colour but not depth, an All clear copies neither.
        NextColor(context, width, height, !HasClear(clearFlag, RenderBufferClear::Color));
        NextDepth(context, width, height, bits, !HasClear(clearFlag, RenderBufferClear::Depth));
    } else if (bits != curRTDepth) {
        // Only the depth precision differs, so the colour slot and its image stay as they are.
        NextDepth(context, width, height, bits, !HasClear(clearFlag, RenderBufferClear::Depth));
    }
    RenderTargetState& state = stateStack.emplace_back();
    // This mark is what lets Pop recognise the state and run the final blit.
    state.isCameraState = true;
    state.colorRT = GetIntermediateColorRT();
    state.depthRT = GetIntermediateDepthRT();
    state.colorAction = {RenderBufferType::Color, RenderBufferActionType::Load_Store, clearFlag, background};
    state.depthAction = {RenderBufferType::Depth, RenderBufferActionType::Load_Store, clearFlag, background};
    BindColorAndDepth(context, state);
}

// The depth target stays None and the camera mark stays false, so popping this state never
// triggers the final blit.
void RenderTarget::PushColorRt(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRt,
                               RenderBufferAction colorAction) {
    RenderTargetState& state = stateStack.emplace_back();
    state.colorRT = colorRt;
    state.colorAction = colorAction;
    BindColor(context, state);
}

void RenderTarget::PushColorRt(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRt,
                               RenderBufferAction colorAction, RenderBufferAction depthAction) {
    RenderTargetState& state = stateStack.emplace_back();
    state.colorRT = colorRt;
    state.colorAction = colorAction;
    state.depthAction = depthAction;
    // The depth target is left at None, so a return to this entry after a nested pop takes the
    // single-target path and binds the same target again.
    BindOneWithTwoActions(context, state);
}

void RenderTarget::PushColorAndDepthRt(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRt,
                                       const Engine::RenderTargetIdentifier& depthRT, RenderBufferAction colorAction,
                                       RenderBufferAction depthAction) {
    RenderTargetState& state = stateStack.emplace_back();
    state.colorRT = colorRt;
    state.depthRT = depthRT;
    state.colorAction = colorAction;
    state.depthAction = depthAction;
    BindColorAndDepth(context, state);
}

// Order matters here: the final blit runs while the camera's state is still on the stack, then the
// entry is removed, then the one below is bound. When the stack becomes empty nothing is bound,
// and the last target stays current.
void RenderTarget::Pop(PipelineContext& context, bool /*isReloadDepth*/) {
    if (stateStack.empty()) {
        Engine::Log::Error("[RenderTarget] Pop, 渲染目标栈为空");
        return;
    }
    // With three active cameras this holds at index 2.
    const bool lastCamera = Cameras::activeCameraCount() == context.cameraRenderIndex + 1;
    // Only the camera's own state: a pass that draws into a target of its own before the camera's state is pushed
    // (the shadow atlas) must not take the final blit with it.
    const RenderTargetState& top = stateStack.back();
    if (lastCamera && stateStack.size() == 1 && top.isCameraState && !top.colorRT.cameraTarget && finalBlit) {
        IBlit* blit = finalBlit;
        // Cleared before the call, so a blit that itself calls PushCamera or TryFinalBlit finds
        // nothing pending and cannot start itself again.
        finalBlit = nullptr;
        // A copy, because the reference to the top entry would dangle if the blit pushed enough
        // states to make the vector reallocate.
        const Engine::RenderTargetIdentifier source = stateStack.back().colorRT;
        blit->BlitToBackBuffer(context, source);
    }
    stateStack.pop_back();
    if (!stateStack.empty()) {
        RevertRenderTarget(context);
    }
}

void RenderTarget::RevertRenderTarget(PipelineContext& context) {
    // The entry's own actions are set aside because they may hold the clear from its push; using
    // them again would wipe what has been drawn since.
    RevertRenderTarget(context, LoadStore(RenderBufferType::Color), LoadStore(RenderBufferType::Depth));
}

void RenderTarget::RevertRenderTarget(PipelineContext& context, RenderBufferAction colorBufferAction,
                                      RenderBufferAction depthBufferAction) {
    if (stateStack.empty()) {
        Engine::Log::Error("[RenderTarget] RevertRenderTarget, 渲染目标栈为空");
        return;
    }
    // The replacement actions go into a copy, so the stack entry keeps the ones it was pushed
    // with.
    RenderTargetState rebind = stateStack.back();
    rebind.colorAction = colorBufferAction;
    rebind.depthAction = depthBufferAction;
    BindColorAndDepth(context, rebind);
}

// Swaps the current colour slot for the other one while the stack keeps its depth: the old
// intermediate entry is popped and the new one pushed in its place. If the top is some other
// target, the new entry is added above it and needs a Pop of its own.
Engine::RenderTargetIdentifier RenderTarget::NextIntermediateColorRT(PipelineContext& context,
                                                                     RenderBufferAction colorAction) {
    // Only the current intermediate is replaced; a pass's own target on top stays, and the new state goes above.
    bool replacesCameraState = false;
    // The index test comes first because without an intermediate GetIntermediateColorRT returns
    // None, which could match an empty colour target on the stack.
    if (intermediateRTIndex != -1 && !stateStack.empty() && Same(stateStack.back().colorRT, GetIntermediateColorRT())) {
        // The camera mark moves to the new entry. Without it Pop would take the entry for a pass's
        // own target and the final blit would not run.
        replacesCameraState = stateStack.back().isCameraState;
        stateStack.pop_back();
    }
    int width = curRtWidth;
    int height = curRtHeight;
    // Zero means that no intermediate has been made since the last reset.
    if (width == 0 || height == 0) {
        width = Cameras::cameraWidth();
        height = Cameras::camerHeight();
    }
    const int bits = curRTDepth != 0 ? curRTDepth : RenderTextures::GetDepthBit(context);
    // The size is normally that of the current slot, so nothing is copied despite the flag: the
    // new slot's contents are undefined until drawn, and the caller reads the old one.
    NextColor(context, width, height, true);
    // With size and bits unchanged this keeps the existing texture, so both colour slots work
    // against the same scene depth.
    EnsureDepth(context, width, height, bits);
    RenderTargetState& state = stateStack.emplace_back();
    state.isCameraState = replacesCameraState;
    state.colorRT = GetIntermediateColorRT();
    state.depthRT = GetIntermediateDepthRT();
    state.colorAction = colorAction;
    state.depthAction = {RenderBufferType::Depth, RenderBufferActionType::NoLoad_Store, RenderBufferClear::None,
                         kOpaqueBlack};
    BindColorAndDepth(context, state);
    return state.colorRT;
}

Engine::RenderTargetIdentifier RenderTarget::GetIntermediateColorRT() const {
    if (intermediateRTIndex < 0 || intermediateRTIndex >= static_cast<int>(intermediateColorRTs.size()) ||
        !intermediateColorRTs[static_cast<size_t>(intermediateRTIndex)]) {
        return None();
    }
    return Of(intermediateColorRTs[static_cast<size_t>(intermediateRTIndex)]);
}

Engine::RenderTargetIdentifier RenderTarget::GetIntermediateDepthRT() const {
    return intermediateDepthRt ? Of(intermediateDepthRt) : None();
}

const Engine::Ref<Engine::RenderTexture>& RenderTarget::IntermediateColorTexture(int index) const {
    // Static, so that the reference returned for an index other than 0 or 1 stays valid after the
    // call.
    static const Engine::Ref<Engine::RenderTexture> kNone;
    return index == 0 || index == 1 ? intermediateColorRTs[static_cast<size_t>(index)] : kNone;
}

// Without an intermediate image the registration is kept for later; otherwise it is used up before
// the blit runs, as in Pop.
void RenderTarget::TryFinalBlit(PipelineContext& context) {
    if (intermediateRTIndex == -1 || !finalBlit) {
        return;
    }
    IBlit* blit = finalBlit;
    finalBlit = nullptr;
    blit->BlitToBackBuffer(context, GetIntermediateColorRT());
}

void RenderTarget::CleraRenderTarget(PipelineContext& context, RenderBufferClear clearFlag,
                                     const Engine::Color& color) {
    PooledBuffer cmd("ClearRenderTarget");
    Clear(*cmd, clearFlag, color);
    if (context.context) {
        cmd->Execute(*context.context);
    }
}

// Makes the slot hold a texture of the given size, with zero standing for the camera's size. A
// texture that already fits is kept with its contents; one of another size goes back to the pool
// and its image is lost, so a caller that needs the image must copy it from a different slot, as
// NextColor does.
void RenderTarget::EnsureColor(PipelineContext& context, int index, int width, int height) {
    if (index < 0 || index > 1) {
        return;
    }
    if (width == 0 || height == 0) {
        width = Cameras::cameraWidth();
        height = Cameras::camerHeight();
    }
    auto& texture = intermediateColorRTs[static_cast<size_t>(index)];
    if (texture && (texture->Width() != width || texture->Height() != height)) {
        RenderTextures::ReleaseTemporary(texture);
        texture = nullptr;
    }
    if (!texture) {
        // Asked for at full size only to obtain the HDR format and defaults; the exact size
        // replaces it just below.
        Engine::RenderTextureDescriptor descriptor =
            RenderTextures::GetHDRColorRtDescriptor(context, RtDimensionSize::Full, false);
        descriptor.width = width;
        descriptor.height = height;
        texture = Engine::RenderTexture::GetTemporary(descriptor);
        Rename(*texture, kIntermediateColorRTNames[static_cast<size_t>(index)]);
    }
    // Set even when the texture was reused, so the recorded size always follows the slot ensured
    // last.
    curRtWidth = width;
    curRtHeight = height;
}

void RenderTarget::EnsureDepth(PipelineContext& context, int width, int height, int bits) {
    if (width == 0 || height == 0) {
        width = Cameras::cameraWidth();
        height = Cameras::camerHeight();
    }
    // Normalised before comparing with the texture's own depth; a raw request could differ from it
    // on every call and have the texture remade, losing the depth.
    bits = RenderTextures::NormalizeDepthBits(bits);
    if (intermediateDepthRt && (intermediateDepthRt->Width() != width || intermediateDepthRt->Height() != height ||
                                intermediateDepthRt->Depth() != bits)) {
        RenderTextures::ReleaseTemporary(intermediateDepthRt);
        intermediateDepthRt = nullptr;
    }
    if (!intermediateDepthRt) {
        intermediateDepthRt =
            Engine::RenderTexture::GetTemporary(RenderTextures::GetDepthRtDescriptor(context, width, height, bits));
        Rename(*intermediateDepthRt, kIntermediateDepthName);
    }
    curRtWidth = width;
    curRtHeight = height;
    // Taken from the texture, so PushIntermediate compares the next camera's bits with what was
    // really allocated.
    curRTDepth = intermediateDepthRt->Depth();
}

// Moves to the other slot and returns its texture. The old image is copied over only when the size
// changes; at equal size the caller samples the old slot itself.
Engine::Ref<Engine::RenderTexture> RenderTarget::NextColor(PipelineContext& context, int width, int height, bool copy) {
    Engine::Ref<Engine::RenderTexture> source;
    if (intermediateRTIndex >= 0) {
        const auto& previous = intermediateColorRTs[static_cast<size_t>(intermediateRTIndex)];
        if (previous && (previous->Width() != width || previous->Height() != height)) {
            // The old texture stays in its slot after the copy. It is released when that slot is
            // next ensured at another size, or by Reset.
            source = previous;
        }
    }
    // Goes 0 to 1 and 1 to 0, and from -1 to 0 for the first intermediate.
    intermediateRTIndex = (intermediateRTIndex + 1) % 2;
    EnsureColor(context, intermediateRTIndex, width, height);
    const auto& made = intermediateColorRTs[static_cast<size_t>(intermediateRTIndex)];
    if (source && copy && context.resources) {
        PooledBuffer cmd("BlitInDiffIntermediateColorRT");
        cmd->Blit(Of(source), Of(made), context.TryGetSharedMaterial(context.resources->builtinShaders.blit));
        if (context.context) {
            cmd->Execute(*context.context);
        }
        RenderPipelineUtil::ResetBlitSource();
    }
    return made;
}

// Depth has one slot, not two, so the old texture is held in a local while its replacement is made
// and filled. If size and bits already match, nothing is replaced or copied.
void RenderTarget::NextDepth(PipelineContext& context, int width, int height, int bits, bool copy) {
    bits = RenderTextures::NormalizeDepthBits(bits);
    Engine::Ref<Engine::RenderTexture> source;
    if (intermediateDepthRt && (intermediateDepthRt->Width() != width || intermediateDepthRt->Height() != height ||
                                intermediateDepthRt->Depth() != bits)) {
        // Kept out of the pool until its depth has been copied.
        source = intermediateDepthRt;
        // Emptied so that EnsureDepth allocates a new texture instead of releasing this one before
        // the copy.
        intermediateDepthRt = nullptr;
    }
    EnsureDepth(context, width, height, bits);
    if (source && copy && context.resources) {
        PooledBuffer cmd("BlitInDiffIntermediateDepthRT");
        cmd->Blit(Of(source), Of(intermediateDepthRt),
                  context.TryGetSharedMaterial(context.resources->builtinShaders.copyDepth));
        if (context.context) {
            cmd->Execute(*context.context);
        }
        RenderPipelineUtil::ResetBlitSource();
    }
    // Needed on the path without a copy as well, since the member no longer refers to this
    // texture; null when nothing was replaced.
    RenderTextures::ReleaseTemporary(source);
}

}  // namespace SrpEngine
