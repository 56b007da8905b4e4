/*
 * Drives an animator over a small figure and checks poses, state changes, callbacks and events
 * against values worked out by hand. The fixture authors the clips and a controller of two layers,
 * and Figure builds a hierarchy whose names match the clips' bone paths. Most tests call Update
 * with chosen seconds, so the results are exact; others step the runtime, where culling and
 * activation count as well. Callbacks and clip events write to one shared list, which Taken reads
 * and empties.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Time.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RendererRegistry.h"
#include "engine/object/TypeBuilder.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using testing::ElementsAre;

// Held as a service, so that behaviours and listeners without a link to the test can write to the
// same list in the order they are called.
struct Heard : std::vector<std::string> {};

/// Notes its callbacks, with its label.
class Noter final : public StateMachineBehaviour {
public:
    static void Describe(TypeBuilder<Noter>& type) {
        type.Named("Testing.Noter").Base<StateMachineBehaviour>();
        // The copies that animators play and the behaviours read from a document are both expected
        // to carry this label, so it has to be a stored field.
        type.Stored<&Noter::label>("label");
    }

    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { Note("enter"); }
    // Counted on the object and kept out of the shared list, so the list holds only enters and
    // exits, and each copy shows how often it was updated itself.
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { Note("exit"); }

    std::string label;
    int updates = 0;

private:
    void Note(const char* what) { Service<Heard>().push_back(label + " " + what); }
};

/// Puts its animator on another controller as soon as its state begins.
class Swapper final : public StateMachineBehaviour {
public:
    static void Describe(TypeBuilder<Swapper>& type) {
        type.Named("Testing.Swapper").Base<StateMachineBehaviour>();
        type.Stored<&Swapper::next>("next");
    }

    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        // This runs in the middle of the animator's own update, while the state being entered
        // belongs to the controller that is replaced here.
        animator.SetRuntimeController(next);
    }

    Ref<RuntimeAnimatorController> next;
};

// Added to the same object as the animator. The name and the text are joined by a space even when
// the text is empty, so an event without text is recorded as "Begin " with its trailing space.
class EventEar final : public Component, public AnimationEventListener {
    void OnAnimationEvent(const AnimationEvent& event, const AnimatorStateInfo&) override {
        Service<Heard>().push_back(event.functionName + " " + event.stringParameter);
    }
};

/// A clip of two frames one second apart, moving one part of one bone.
Ref<AnimationClip> Clip(const std::string& name, const std::string& bone, bool loop,
                        FunctionRef<void(ClipBone&)> fill) {
    const auto clip = Create<AnimationClip>();
    clip->SetName(name);
    // At one frame a second, two frames last one second, so seconds and passes of the clip are the
    // same number at normal speed.
    clip->frameRate = 1.0f;
    clip->loop = loop;
    ClipBone& curve = clip->bones.emplace_back();
    curve.path = bone;
    fill(curve);
    return clip;
}

class AnimatorTest : public Testing::EngineTest {
protected:
    AnimatorTest() {
        RegisterAnimationTypes(types);
        types.Add<Noter, Swapper, EventEar>();
        // The distinct ranges tell the clips apart in a pose: idle moves y from 0 to 1, run moves
        // z from 2 to 4, and jump moves y from 3 to 5.
        idle = Clip("idle", "Hips", true, [](ClipBone& b) { b.positions = {{0, 0, 0}, {0, 1, 0}}; });
        run = Clip("run", "Hips", true, [](ClipBone& b) { b.positions = {{0, 0, 2}, {0, 0, 4}}; });
        jump = Clip("jump", "Hips", false, [](ClipBone& b) { b.positions = {{0, 3, 0}, {0, 5, 0}}; });
        wave = Clip("wave", "Hips/Spine", true, [](ClipBone& b) { b.scales = {{3, 3, 3}, {3, 3, 3}}; });
        const auto still = Clip("still", "Hips/Spine", true, [](ClipBone& b) { b.scales = {{1, 1, 1}, {1, 1, 1}}; });
        // The three base clips also hold the spine at scale 1, which gives the upper layer's scale
        // of 3 a known value to blend over.
        idle->bones.push_back(still->bones[0]);
        run->bones.push_back(still->bones[0]);
        jump->bones.push_back(still->bones[0]);

        controller = Create<AnimatorController>();
        // The last value of "mount" is its default, true. A test sets it to false and expects the
        // default back after the figure is reactivated.
        controller->parameters = {{"speed", AnimatorControllerParameterType::Float},
                                  {"jump", AnimatorControllerParameterType::Trigger},
                                  {"mount", AnimatorControllerParameterType::Bool, 0, 0, true}};
        AnimatorControllerLayer& base = controller->layers.emplace_back();
        base.name = "Base Layer";
        // Run is listed first, so Idle has to be named as the default; controllers here that name
        // none start in their first state.
        base.defaultState = "Idle";
        base.states.push_back({"Run", "", run, 1.0f, "", {{"Idle", {{AnimatorConditionMode::Less, "speed", 0.1f}}}}});
        AnimatorState& idleState = base.states.emplace_back();
        idleState.name = "Idle";
        idleState.tag = "Calm";
        idleState.motion = idle;
        // This transition waits for no exit time, so it starts as soon as speed passes 0.1, and it
        // fades for 0.5 seconds.
        idleState.transitions.push_back(
            {"Run", {{AnimatorConditionMode::Greater, "speed", 0.1f}}, false, 1, true, 0.5f});
        const auto noter = std::make_shared<Noter>();
        noter->label = "idle";
        idleState.behaviours.push_back(noter);
        // Without conditions, only the exit time counts: the state is left after one full pass,
        // with no fade.
        AnimatorStateTransition land{"Idle", {}, true, 1.0f, true, 0.0f};
        base.states.push_back({"Jump", "", jump, 2.0f, "", {land}});
        // Held by the layer and not by a state, so the trigger leads to Jump from whichever state
        // is playing.
        base.anyStateTransitions.push_back({"Jump", {{AnimatorConditionMode::If, "jump"}}, false, 1, true, 0.0f});
        // No weight is given, and the layer starts without influence: the spine stays at scale 1
        // until a test raises the weight.
        AnimatorControllerLayer& upper = controller->layers.emplace_back();
        upper.name = "Upper";
        upper.states.push_back({"Wave", "", wave});
    }

    // The clips find their bones by path below the animator, so the names "Hips" and "Spine" and
    // their nesting have to match the paths in the clips.
    Ref<Animator> Figure(const Ref<RuntimeAnimatorController>& played, const std::string& name = "hero") {
        const auto hero = GameObject::Create(name);
        const auto hips = GameObject::Create("Hips", hero->GetTransform());
        GameObject::Create("Spine", hips->GetTransform());
        return hero->AddComponent<Animator>([&](Animator& a) { a.SetRuntimeController(played); });
    }

    static Vector3 Hips(const Ref<Animator>& animator) {
        return animator->GetTransform().Find("Hips")->LocalPosition();
    }

    static float SpineScale(const Ref<Animator>& animator) {
        return animator->GetTransform().Find("Hips/Spine")->LocalScale().x;
    }

    // Exchanging the list for an empty one means each check sees only what was noted since the one
    // before.
    static std::vector<std::string> Taken() { return std::exchange(Service<Heard>(), {}); }

    Ref<AnimationClip> idle, run, jump, wave;
    Ref<AnimatorController> controller;
};

TEST_F(AnimatorTest, ClipsPoseBonesBetweenFramesAndLoop) {
    const auto animator = Figure(controller);
    animator->Update(0.25f);
    EXPECT_NEAR(Hips(animator).y, 0.25f, 1e-5f);
    // One more second brings the clip to 1.25 passes. The pose is that of 0.25 again, while
    // normalizedTime keeps the whole passes in its count.
    animator->Update(1.0f);
    EXPECT_NEAR(Hips(animator).y, 0.25f, 1e-5f);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-5f);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_TRUE(info.IsTag("Calm"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
}

TEST_F(AnimatorTest, TransitionsCrossFadeWhenTheirConditionsHold) {
    const auto animator = Figure(controller);
    // A step of zero enters the default state without moving time, so idle has played exactly the
    // steps that follow.
    animator->Update(0.0f);
    animator->SetFloat("speed", 1.0f);
    animator->Update(0.25f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    // The fade begins once idle has played 0.25 s.
    EXPECT_NEAR(Hips(animator).y, 0.25f, 1e-5f);
    animator->Update(0.25f);
    // Half way through a fade of 0.5 s: idle at 0.5 s (y 0.5), run at 0.25 s (z 2.5).
    EXPECT_NEAR(Hips(animator).y, 0.25f, 1e-4f);
    EXPECT_NEAR(Hips(animator).z, 1.25f, 1e-4f);
    // The fade is now 0.5 s old and ends. Run has played since the fade began, so z is 2 + 0.5 * 2
    // = 3.
    animator->Update(0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_NEAR(Hips(animator).z, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, TriggersFireOnceAndExitTimesEndStates) {
    const auto animator = Figure(controller);
    animator->SetTrigger("jump");
    // The step of 0.1 s is spent in idle; Jump is entered at its very start, which the height
    // checked below relies on.
    animator->Update(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    // A trigger reads as a bool, and the transition that used it has reset it. Left set, it would
    // fire again from any state.
    EXPECT_FALSE(animator->GetBool("jump"));
    // The jump plays at twice its speed: one second of clip in half a second.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    // 0.4 s at double speed is 0.8 of the clip, so y is 3 + 0.8 * 2 = 4.6.
    animator->Update(0.4f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_NEAR(Hips(animator).y, 4.6f, 1e-4f);
    // Another 0.2 s takes the clip to 1.2 passes, beyond the exit time of 1, and Jump goes back to
    // Idle.
    animator->Update(0.2f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, PlayAndCrossFadeGoToStatesByName) {
    const auto animator = Figure(controller);
    // Layer -1 leaves the layer open, and 0.5 is a part of the clip, not seconds: half way between
    // 3 and 5 is 4.
    animator->Play("Jump", -1, 0.5f);
    animator->Update(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_NEAR(Hips(animator).y, 4.0f, 1e-5f);
    // A state may also be given by the hash of its full path, layer name first. The fade of 0.2 s
    // is over after the two steps of 0.1 s.
    animator->CrossFadeInFixedTime(Animator::StringToHash("Base Layer.Run"), 0.2f);
    animator->Update(0.1f);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    animator->Update(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // An unknown state is logged once and does not throw.
    animator->Play("Nowhere");
    EXPECT_EQ(TakeLogs("State could not be found"), 1);
}

TEST_F(AnimatorTest, ABehaviourMaySwapTheControllerUnderItsAnimator) {
    const auto other = Create<AnimatorController>();
    other->layers.emplace_back().states.push_back({"Only", "", run});
    const auto swapper = std::make_shared<Swapper>();
    swapper->next = other;
    // State 2 is Jump, after Run and Idle. The behaviour goes in before the animator is made,
    // since each animator plays its own copies.
    controller->layers[0].states[2].behaviours.push_back(swapper);
    const auto animator = Figure(controller);
    animator->SetTrigger("jump");
    animator->Update(0.1f);
    // The new controller starts from the beginning, so only this step counts: z is 2 + 0.25 * 2 =
    // 2.5. Nothing of the jump may be left in the pose.
    animator->Update(0.25f);
    EXPECT_EQ(animator->LayerCount(), 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Only"));
    EXPECT_NEAR(Hips(animator).z, 2.5f, 1e-5f);
}

TEST_F(AnimatorTest, LayersBlendOverTheFirstByTheirWeight) {
    const auto animator = Figure(controller);
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(SpineScale(animator), 1.0f);
    animator->SetLayerWeight(1, 0.5f);
    animator->Update(0.1f);
    // Half the weight lies half way between the base layer's 1 and the upper layer's 3.
    EXPECT_FLOAT_EQ(SpineScale(animator), 2.0f);
    animator->SetLayerWeight(1, 1.0f);
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(SpineScale(animator), 3.0f);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    // The first layer has nothing below it to blend over; setting its weight has no effect and it
    // stays at 1.
    animator->SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorTest, EachAnimatorPlaysItsOwnCopiesOfTheBehaviours) {
    const auto first = Figure(controller, "first");
    const auto second = Figure(controller, "second");
    // The copies exist as soon as the animator has its controller, before any update.
    const auto mine = first->GetBehaviours<Noter>();
    const auto theirs = second->GetBehaviours<Noter>();
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_NE(mine[0], theirs[0]);
    EXPECT_EQ(mine[0]->label, "idle");

    first->Update(0.1f);
    first->Update(0.1f);
    // The step that enters the state counts as an update too, so two steps give two. The second
    // animator is never stepped, and so its copy has neither updates nor an enter in the shared
    // list.
    EXPECT_EQ(mine[0]->updates, 2);
    EXPECT_EQ(theirs[0]->updates, 0);
    first->SetFloat("speed", 1.0f);
    first->Update(0.1f);
    // The step before began the fade; this one covers its whole 0.5 s, which brings the exit.
    first->Update(0.5f);
    EXPECT_THAT(Taken(), ElementsAre("idle enter", "idle exit"));
}

TEST_F(AnimatorTest, OverrideControllersPlayTheirOwnClips) {
    const auto calm = Clip("calm", "Hips", true, [](ClipBone& b) { b.positions = {{7, 0, 0}, {9, 0, 0}}; });
    const auto overriding = Create<AnimatorOverrideController>();
    overriding->runtimeAnimatorController = controller;
    // Clips are replaced by the name of the original clip, not by that of the state. A name
    // without a replacement gives the original, and an unknown one gives null.
    overriding->SetClip("idle", calm);
    EXPECT_EQ(overriding->GetClip("idle"), calm);
    EXPECT_EQ(overriding->GetClip("run"), run);
    EXPECT_FALSE(overriding->GetClip("nothing"));
    // The list follows the order of the states, and Run comes first.
    EXPECT_EQ(overriding->AnimationClips().front(), run);

    const auto animator = Figure(overriding);
    animator->Update(0.5f);
    // The replacement moves x from 7 to 9, so half a second gives 8, while the state is still
    // called Idle.
    EXPECT_NEAR(Hips(animator).x, 8.0f, 1e-5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, CullingStopsPosingOrEverything) {
    const auto animator = Figure(controller);
    animator->Update(0.25f);
    animator->SetVisible(false);
    // In this mode time runs on to 0.5 while the bones keep the pose of 0.25.
    animator->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    animator->Update(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR(Hips(animator).y, 0.25f, 1e-5f);
    animator->cullingMode = AnimatorCullingMode::CullCompletely;
    animator->Update(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    animator->SetVisible(true);
    // The step under complete culling is lost and not caught up, so time goes from 0.5 to 0.75.
    animator->Update(0.25f);
    EXPECT_NEAR(Hips(animator).y, 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, UnderACullingModeTheFrameAnimatesOnlyWhatACameraDrew) {
    // Registered here because the fixture sets up only animation types, and this test adds a mesh
    // filter and a renderer.
    RegisterGraphicsTypes(types);
    const auto animator = Figure(controller);
    const auto hips = animator->GetTransform().Find("Hips");
    hips->GetGameObject().AddComponent<MeshFilter>();
    // The renderer sits on a child, so the animator has to go by what is drawn below it and not
    // only on its own object.
    const auto renderer = hips->GetGameObject().AddComponent<MeshRenderer>();
    animator->cullingMode = AnimatorCullingMode::CullCompletely;
    // Nothing has marked the renderer as drawn, so five frames leave the clip at its start.
    runtime.StepFrames(5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-5f);

    // Drawn in the frame before: it plays on.
    Service<RendererRegistry>().LastDrawn(static_cast<size_t>(renderer->RegistryIndex())) = Time::FrameCount();
    runtime.StepFrame();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    const float played = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The mark set above is not renewed, so it was good for a single frame and these three add
    // nothing.
    runtime.StepFrames(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, played);

    // Always animating, nobody asks.
    animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    runtime.StepFrame();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, played);
}

TEST_F(AnimatorTest, ClipEventsComeOncePerPassOverTheirTime) {
    // Listed out of time order on purpose of the checks below, as the order of the list shows in
    // what is heard.
    idle->events = {{0.5f, "Step", "left"}, {0.0f, "Begin", ""}};
    const auto animator = Figure(controller);
    animator->GetGameObject().AddComponent<EventEar>();
    // The first step includes time 0 itself, so the event at the very start is not missed.
    animator->Update(0.4f);
    EXPECT_THAT(Taken(), ElementsAre("idle enter", "Begin "));
    animator->Update(0.4f);
    EXPECT_THAT(Taken(), ElementsAre("Step left"));
    // From 0.8 to 2.6: the start of the second and third passes, and the step of each of them.
    animator->Update(1.8f);
    // The order goes by event and not by time: both steps, at 1.5 and 2.5, come before both
    // starts, at 1.0 and 2.0.
    EXPECT_THAT(Taken(), ElementsAre("Step left", "Step left", "Begin ", "Begin "));
}

TEST_F(AnimatorTest, TheFrameStepsAnimatorsAndAReturnToPlayStartsThemAfresh) {
    const auto animator = Figure(controller);
    // Below the 0.1 that leads to Run, so the figure stays in Idle, yet different from 0, so that
    // the reset can be seen.
    animator->SetFloat("speed", 0.05f);
    EXPECT_TRUE(animator->GetBool("mount"));
    animator->SetBool("mount", false);
    runtime.StepFrames(10);
    // Ten frames come to 0.2 s, which makes a frame 0.02 s long.
    EXPECT_NEAR(Hips(animator).y, 0.2f, 1e-4f);
    animator->GetGameObject().SetActive(false);
    // Readable while paused, for whoever keeps them; gone once it plays again.
    EXPECT_FALSE(animator->GetBool("mount"));
    runtime.StepFrames(5);
    EXPECT_NEAR(Hips(animator).y, 0.2f, 1e-4f);
    animator->GetGameObject().SetActive(true);
    // Activation puts the parameters back to the controller's defaults, so values set earlier have
    // to be set again.
    EXPECT_TRUE(animator->GetBool("mount"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f);
    // An unknown parameter is logged once; the value returned is not looked at.
    animator->GetFloat("nothing");
    EXPECT_EQ(TakeLogs("does not exist"), 1);
}

TEST_F(AnimatorTest, AnAnimatorWhoseControllerIsDestroyedHoldsItsPose) {
    const auto animator = Figure(controller);
    runtime.StepFrames(10);
    const Vector3 held = Hips(animator);

    DestroyImmediate(controller);
    runtime.StepFrames(5);

    // The bones keep the pose they had when the controller went. The animator then counts as
    // uninitialized and logs nothing about it.
    EXPECT_EQ(Hips(animator), held);
    EXPECT_FALSE(animator->IsInitialized());
    EXPECT_EQ(TakeLogs("destroyed"), 0);
}

TEST_F(AnimatorTest, ControllersAreAuthoredAsDocumentsAndDrivenByScripts) {
    // The controller names its clip by the asset path in the same bundle. At two frames a second,
    // 0.25 s is half way from the first frame to the second, so y is 1.
    const auto bundle = MakeBundle("figures", {{"clips/bob.asset", R"({"type": "Engine.AnimationClip",
        "frameRate": 2, "loop": true, "bones": [{"path": "Hips", "positions": [[0, 0, 0], [0, 2, 0], [0, 0, 0]]}]})"},
                                               {"hero.asset", R"({"type": "Engine.AnimatorController",
        "parameters": [{"name": "speed", "type": 1}],
        "layers": [{"name": "Base", "states": [
            {"name": "Bob", "motion": "assets/figures/clips/bob.asset", "transitions": [
                {"destination": "Rest", "duration": 0, "conditions": [{"mode": 3, "parameter": "speed", "threshold": 1}]}],
             "behaviours": [{"type": "Testing.Noter", "label": "bob"}]},
            {"name": "Rest"}]}]})"}});
    const auto loaded = bundle->LoadAsset<AnimatorController>("assets/figures/hero.asset");
    ASSERT_TRUE(loaded);
    const auto animator = Figure(loaded);
    animator->Update(0.25f);
    EXPECT_NEAR(Hips(animator).y, 1.0f, 1e-5f);
    EXPECT_EQ(animator->GetBehaviours<Noter>().at(0)->label, "bob");

    // The script finds the figure by its default name "hero". Setting speed to 2 passes the
    // threshold of 1, and with a fade of 0 a single update is enough to reach Rest.
    EXPECT_EQ(RunLua(R"(
        local animator = Engine.GameObject.Find("hero"):GetComponent(Engine.Animator)
        local before = animator:GetCurrentAnimatorStateInfo(0)
        animator:SetFloat("speed", 2)
        animator:Update(0.1)
        local after = animator:GetCurrentAnimatorStateInfo(0)
        return string.format("%s %s %s %d %.2f", tostring(before:IsName("Bob")), tostring(after:IsName("Rest")),
                             tostring(animator.isInitialized), animator.layerCount, animator:GetFloat("speed"))
    )"),
              "true true true 1 2.00");
}

}  // namespace
}  // namespace Engine
