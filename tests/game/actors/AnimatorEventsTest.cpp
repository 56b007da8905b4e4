/*
 * Tests the path of an animation event from a state's behaviours through the dispatcher on the
 * animator's object to its listeners, and the helper components that set, keep, copy or retime
 * what an animator holds. The fixture builds one controller that its figures share, with a "Walk"
 * state that raises events and a silent "Stand" state. Hear writes what arrives into `heard`, so
 * order and count can be compared. Some tests call the dispatcher directly, some drive the
 * animator by hand with exact times, and others step whole frames so that components get their
 * turn.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimatorController.h"
#include "game/actors/ActorTest.h"
#include "game/actors/AnimatorEventDispatcher.h"
#include "game/actors/AnimatorParameterGroup.h"

namespace Testing {
namespace {

using Corvane::AnimatorEventDispatcher;
using Corvane::AnimatorExtensions;
using Engine::AnimatorControllerParameterType;
using Engine::AnimatorStateInfo;
using testing::ElementsAre;

// Holds the shared controller and the record of heard events. `handles` is declared after `heard`,
// so the subscriptions are destroyed before the list that their callbacks write to.
class AnimatorEventsTest : public ActorTest {
protected:
    AnimatorEventsTest() {
        Engine::RegisterAnimationTypes(types);
        // One second of a looping clip, and a state that raises "step" at 0.9 of each pass and "in" and "out" as it
        // begins and ends; "go" switches to a state of its own.
        const auto loop = Engine::Create<Engine::AnimationClip>();
        loop->SetName("walk");
        // At one frame per second the two position keys lie one second apart, so seconds and
        // normalized time are the same number in these tests.
        loop->frameRate = 1.0f;
        loop->loop = true;
        Engine::ClipBone& bone = loop->bones.emplace_back();
        // The path must match the name of the child that Figure creates, or the clip would have no
        // bone to move.
        bone.path = "Hips";
        bone.positions = {{0, 0, 0}, {0, 1, 0}};
        controller = Engine::Create<Engine::AnimatorController>();
        controller->parameters = {{"go", AnimatorControllerParameterType::Bool},
                                  {"speed", AnimatorControllerParameterType::Float},
                                  {"hit", AnimatorControllerParameterType::Trigger},
                                  {"weapon", AnimatorControllerParameterType::Int}};
        Engine::AnimatorControllerLayer& base = controller->layers.emplace_back();
        base.name = "Base Layer";
        base.defaultState = "Walk";
        Engine::AnimatorState& walk = base.states.emplace_back();
        walk.name = "Walk";
        walk.motion = loop;
        walk.transitions.push_back({"Stand", {{Engine::AnimatorConditionMode::If, "go"}}, false, 1, true, 0.0f});
        auto edges = std::make_shared<Corvane::AnimatorStateBehaviour>();
        edges->enterActions = {{"in", "a"}};
        edges->exitActions = {{"out", "b"}};
        auto timeline = std::make_shared<Corvane::AnimatorTimelineBehaviour>();
        timeline->timelineEvents.push_back({0.9f, {"step", "foot"}});
        // Last use of `walk`: adding the next state may move the vector's elements and leave this
        // reference dangling, so the first state has to be finished before the second is added.
        walk.behaviours = {edges, timeline};
        Engine::AnimatorState& stand = base.states.emplace_back();
        stand.name = "Stand";
        stand.motion = loop;
    }

    Engine::Ref<Engine::Animator> Figure(const std::string& name = "figure") {
        const auto figure = Engine::GameObject::Create(name);
        Engine::GameObject::Create("Hips", figure->GetTransform());
        const auto animator = figure->AddComponent<Engine::Animator>();
        // The result is dropped because the call is made for its effect: the dispatcher is in
        // place before the controller arrives and its states can begin.
        AnimatorExtensions::Dispatcher(*animator);
        animator->SetRuntimeController(controller);
        return animator;
    }

    // Records each event as "name:param", such as "step:foot". The returned handle is kept so that
    // the subscription stays in the fixture's hands for the whole test.
    void Hear(Engine::Animator& animator, const std::string& name) {
        handles.push_back(AnimatorExtensions::Dispatcher(animator).ListenEvent(
            name,
            [this, name](const std::string& param, const AnimatorStateInfo&) { heard.push_back(name + ":" + param); }));
    }

    Engine::Ref<Engine::AnimatorController> controller;
    std::vector<std::string> heard;
    std::vector<Corvane::SignalHandle> handles;
};

TEST_F(AnimatorEventsTest, ListenersAreCalledInOrderAndMayLeaveWhileCalled) {
    const auto holder = Engine::GameObject::Create("holder");
    const auto dispatcher = holder->AddComponent<AnimatorEventDispatcher>();
    // The listener needs its own handle, which does not exist until ListenEvent returns. The empty
    // handle is therefore made first and filled in by the assignment.
    auto self = std::make_shared<Corvane::SignalHandle>();
    *self = dispatcher->ListenEvent("hit", [&](const std::string&, const AnimatorStateInfo&) {
        heard.push_back("first");
        self->Dispose();
    });
    Corvane::SignalHandle second =
        dispatcher->ListenEvent("hit", [&](const std::string& param, const AnimatorStateInfo& state) {
            heard.push_back("second " + param + " " + std::to_string(state.length));
        });
    AnimatorStateInfo state;
    state.length = 2.0f;

    // The first listener leaves during this dispatch, and the second must still be called in it.
    // With "y" the second is alone, with "z" nobody is left, and a name without listeners does
    // nothing.
    dispatcher->DispatchEvent("hit", "x", state);
    dispatcher->DispatchEvent("hit", "y", state);
    second.Dispose();
    dispatcher->DispatchEvent("hit", "z", state);
    dispatcher->DispatchEvent("nobody", "z", state);

    EXPECT_THAT(heard, ElementsAre("first", "second x 2.000000", "second y 2.000000"));
}

TEST_F(AnimatorEventsTest, StatesRaiseTheirEventsAsTheyBeginAndEndAndAsTheyPassTheirTimes) {
    const auto animator = Figure();
    Hear(*animator, "in");
    Hear(*animator, "out");
    Hear(*animator, "step");
    // Disabled so that frames do not advance it; the test calls Update itself to land on exact
    // times.
    animator->SetEnabled(false);
    // An update of zero seconds is enough to enter the default state and raise "in". The next one
    // stops at 0.85, just short of the event at 0.9.
    animator->Update(0.0f);
    animator->Update(0.85f);
    EXPECT_THAT(heard, ElementsAre("in:a"));

    // From 0.85 to 1.95 the event at 0.9 comes round twice.
    animator->Update(1.1f);
    EXPECT_THAT(heard, ElementsAre("in:a", "step:foot", "step:foot"));
    // From 1.95 to 2.45 a new pass begins, but its event is not due until 2.9, so the count stays
    // at three.
    animator->Update(0.5f);
    EXPECT_EQ(heard.size(), 3u);

    animator->SetBool("go", true);
    // Time reaches 2.55 at most in the old state, still before 2.9, so the last entry can come
    // from leaving "Walk" and not from a step.
    animator->Update(0.1f);
    EXPECT_EQ(heard.back(), "out:b");
}

TEST_F(AnimatorEventsTest, WaitsForTheNextEventOfAName) {
    const auto animator = Figure();
    auto& dispatcher = AnimatorExtensions::Dispatcher(*animator);
    const auto wait = dispatcher.WaitEvent("hit");
    int completions = 0;
    dispatcher.WaitEvent("hit", [&](const std::string&, const AnimatorStateInfo&) { ++completions; });
    EXPECT_TRUE(wait->KeepWaiting());
    dispatcher.DispatchEvent("hit", "", {});
    // The second dispatch shows that the callback form fires once and then lets go: `completions`
    // stays at 1.
    dispatcher.DispatchEvent("hit", "", {});
    EXPECT_FALSE(wait->KeepWaiting());
    EXPECT_EQ(completions, 1);
    // A missing callback is refused when the wait is asked for, rather than failing later when the
    // event comes.
    EXPECT_THROW(dispatcher.WaitEvent("hit", nullptr), Engine::Error);

    // Scripts reach both forms as the animator's own methods: one argument waits, two complete.
    EXPECT_EQ(RunLua(R"(
        local animator = Engine.GameObject.Find("figure"):GetComponent(Engine.Animator)
        wait = animator:WaitEvent("kick")
        heard = ""
        animator:WaitEvent("kick", function(param) heard = heard .. param end)
        return tostring(wait.keepWaiting)
    )"),
              "true");
    dispatcher.DispatchEvent("kick", "high", {});
    // `wait` and `heard` were left global in the first script so that this second one can read
    // them after the event was raised from C++.
    EXPECT_EQ(RunLua("return tostring(wait.keepWaiting) .. ' ' .. heard"), "false high");
}

TEST_F(AnimatorEventsTest, RetimesTheEventsOfOneActorOnly) {
    const auto retimed = Figure("retimed");
    const auto other = Figure("other");
    // Inactive while the component is added, so that its times are set before it first runs.
    retimed->GetGameObject().SetActive(false);
    retimed->GetGameObject().AddComponent<Corvane::ActorTimelineEvent>()->eventTimes = {{"step", 0.2f}};
    retimed->GetGameObject().SetActive(true);

    EXPECT_EQ(retimed->GetBehaviours<Corvane::AnimatorTimelineBehaviour>()[0]->timelineEvents[0].normalizedTime, 0.2f);
    // Both figures use the same controller, so an unchanged 0.9 shows that the figure's own copy
    // of the behaviour was altered and not the shared one.
    EXPECT_EQ(other->GetBehaviours<Corvane::AnimatorTimelineBehaviour>()[0]->timelineEvents[0].normalizedTime, 0.9f);

    const auto bare = Engine::GameObject::Create("bare");
    bare->AddComponent<Engine::Animator>();
    bare->AddComponent<Corvane::ActorTimelineEvent>()->eventTimes = {{"step", 0.2f}};
    // Without a controller there are no clips, and the lookup gives an empty reference, as it does
    // for an unknown name further down.
    EXPECT_FALSE(AnimatorExtensions::GetAnimationClip(*bare->GetComponent<Engine::Animator>(), "walk"));
    EXPECT_TRUE(AnimatorExtensions::GetAnimationClip(*other, "walk"));
    EXPECT_FALSE(AnimatorExtensions::GetAnimationClip(*other, "run"));
}

TEST_F(AnimatorEventsTest, AParameterGroupWaitsForItsAnimatorAndSetsItsValuesOnce) {
    const auto figure = Engine::GameObject::Create("late");
    Engine::GameObject::Create("Hips", figure->GetTransform());
    // Figure would assign the controller at once, so this object is built by hand to leave the
    // group waiting for one.
    const auto animator = figure->AddComponent<Engine::Animator>();
    const auto group = figure->AddComponent<Corvane::AnimatorParameterGroup>();
    group->animator = animator;
    group->parameters = {
        {"speed", Engine::Animator::StringToHash("speed"), AnimatorControllerParameterType::Float, false, 0, 3.5f},
        {"hit", Engine::Animator::StringToHash("hit"), AnimatorControllerParameterType::Trigger, false, 0, 0.0f}};
    runtime.StepFrames(2);
    animator->SetRuntimeController(controller);
    // Set before the group's turn comes. No transition in this controller uses "hit", so if it is
    // off afterwards, the group's false value has cleared it.
    animator->SetTrigger("hit");
    runtime.StepFrame();
    EXPECT_EQ(animator->GetFloat("speed"), 3.5f);
    EXPECT_FALSE(animator->GetBool("hit"));

    animator->SetFloat("speed", 1.0f);
    runtime.StepFrames(2);
    // A second write by the group would have brought back 3.5, so the 1.0 proves that the values
    // were applied once.
    EXPECT_EQ(animator->GetFloat("speed"), 1.0f);
}

TEST_F(AnimatorEventsTest, KeepsParametersAndStatesOverADeactivationButNotTriggers) {
    const auto animator = Figure();
    animator->GetGameObject().AddComponent<Corvane::PreserveAnimatorOnDisable>();
    runtime.StepFrame();
    animator->SetFloat("speed", 2.5f);
    // Beyond the integers that a float holds exactly.
    animator->SetInteger("weapon", 16777217);
    animator->Play("Stand", 0);
    runtime.StepFrame();
    // Set right before the deactivation, so the trigger is still pending when the values are
    // saved.
    animator->SetTrigger("hit");

    animator->GetGameObject().SetActive(false);
    animator->GetGameObject().SetActive(true);
    runtime.StepFrame();

    EXPECT_EQ(animator->GetFloat("speed"), 2.5f);
    // 16777217 is 2^24 + 1; had it been kept as a float it would return as 16777216.
    EXPECT_EQ(animator->GetInteger("weapon"), 16777217);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Stand"));
    EXPECT_FALSE(animator->GetBool("hit"));
}

TEST_F(AnimatorEventsTest, ASynchroniserCopiesFromItsSourceWhenThereIsOne) {
    const auto source = Figure("source");
    const auto copy = Figure("copy");
    copy->GetGameObject().SetActive(false);
    const auto synchroniser = copy->GetGameObject().AddComponent<Corvane::AnimatorSynchronizer>();
    synchroniser->floatParams = {"speed"};
    synchroniser->booleanParams = {"go"};
    copy->GetGameObject().SetActive(true);
    source->SetFloat("speed", 4.0f);
    source->SetBool("go", true);
    runtime.StepFrame();
    // With no source the copy's parameters are left at their defaults, even though another figure
    // in the scene has values set.
    EXPECT_EQ(copy->GetFloat("speed"), 0.0f);

    synchroniser->SetSource(source);
    runtime.StepFrame();
    EXPECT_EQ(copy->GetFloat("speed"), 4.0f);
    EXPECT_TRUE(copy->GetBool("go"));
}

}  // namespace
}  // namespace Testing
