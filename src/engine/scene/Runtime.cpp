/*
 * Creates the services in a fixed order, steps the frames and takes everything down again. A frame
 * alternates between component updates, routines and the events that modules subscribe to by
 * FramePhase. Application notices reach components by walking the roots of all scenes.
 */
#include "engine/scene/Runtime.h"

#include <random>

#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/base/PostList.h"
#include "engine/base/Random.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/UnusedAssets.h"
#include "engine/scene/UpdateLists.h"

namespace Engine {
namespace {

struct PlayState {
    bool isPlaying = true;
};

// Sized by the last phase: Present is 6, which gives seven events. A phase added after Present
// needs this bound moved.
struct FrameEvents : std::array<Event<>, static_cast<size_t>(FramePhase::Present) + 1> {};

void Run(FramePhase phase) {
    Runtime::On(phase).RaiseGuarded();
}

}  // namespace

Runtime::Runtime(const Options& options) {
    // These are made first so that they go last: every other service may use them until its end.
    Service<Console>();
    Service<Time>().SetFrameStep(options.frameStep);
    // A fixed frame step also fixes the seed at 0, so that a run can be repeated.
    Random::Shared() = Random(options.frameStep ? 0 : std::random_device()());
    Service<Jobs>();
    Service<FrameEvents>();
    Service<UpdateLists>();
    Service<RoutineRunner>();
    Service<Scenes>();
    Service<ObjectStore>();
}

Runtime::~Runtime() {
    // The notice goes out while the roots are still in place; after DestroyAll there would be none
    // to visit.
    NotifyAll([](Component& component) { component.OnApplicationQuit(); });
    Service<Scenes>().DestroyAll();
    Service<MainThread>().Clear();
    Service<ObjectStore>().DestroyAll();
}

void Runtime::StepFrame() {
    if (stepping) {
        Throw("A frame cannot be stepped from inside a frame");
    }
    const ScopedValue guard(stepping, true);
    auto& time = Service<Time>();
    auto& components = Service<UpdateLists>();
    auto& routines = Service<RoutineRunner>();
    auto& objects = Service<ObjectStore>();

    time.BeginFrame();
    // Tasks run before scene requests, so a load asked for by a posted task is taken up in this
    // same frame.
    Service<MainThread>().Drain();
    Service<Scenes>().CompleteRequests();
    Run(FramePhase::Input);
    components.StartNewcomers();
    Run(FramePhase::EarlyUpdate);
    // A frame may hold several fixed steps or none, and physics follows the components in each.
    while (time.NextFixedStep()) {
        components.Run(UpdatePhase::FixedUpdate);
        Run(FramePhase::Physics);
    }
    components.Run(UpdatePhase::Update);
    routines.ResumeAfterUpdate();
    Run(FramePhase::Animation);
    components.Run(UpdatePhase::LateUpdate);
    // Destruction comes after the last component update and before the render phases, while
    // FreeDestroyed waits until Present is over.
    objects.DestroyDue();
    Run(FramePhase::PreRender);
    Run(FramePhase::Render);
    routines.ResumeAtEndOfFrame();
    Run(FramePhase::Present);
    objects.FreeDestroyed();
    Service<UnusedAssets>().UnloadIfAsked();
}

bool Runtime::IsPlaying() {
    // Looks the state up without creating it; until SetPlaying has made one, the answer is true.
    const PlayState* state = ExistingService<PlayState>();
    return !state || state->isPlaying;
}

void Runtime::SetPlaying(bool playing) {
    Service<PlayState>().isPlaying = playing;
}

void Runtime::StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        StepFrame();
    }
}

Event<>& Runtime::On(FramePhase phase) {
    return Service<FrameEvents>()[static_cast<size_t>(phase)];
}

void Runtime::NotifyFocus(bool hasFocus) {
    NotifyAll([hasFocus](Component& component) { component.OnApplicationFocus(hasFocus); });
}

void Runtime::NotifyPause(bool paused) {
    NotifyAll([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Runtime::NotifyLowMemory() {
    NotifyAll([](Component& component) { component.OnLowMemory(); });
}

void Runtime::NotifyAll(FunctionRef<void(Component&)> notify) {
    // AllRoots gives a list of its own, so callbacks may destroy or move roots during the walk;
    // the check below skips those that are gone.
    for (const Ref<GameObject>& root : Service<Scenes>().AllRoots()) {
        if (root) {
            root->NotifySubtree(notify);
        }
    }
}

}  // namespace Engine
