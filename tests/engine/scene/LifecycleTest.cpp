/*
 * Checks when components get their callbacks, in which order, and what callbacks may do to the
 * object tree while it is being walked. Probe writes each callback to a shared trace and then runs
 * a hook, through which a test can throw, destroy or reparent at that very moment. Add builds
 * named probes in a tree, and Taken empties the trace, so tests often call it just to drop the
 * notes of their setup.
 */
#include "engine/base/Time.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Trace : std::vector<std::string> {};

/// Notes every callback, and runs `hook` from inside it.
class Probe : public Component {
public:
    std::function<void(std::string_view callback)> hook;

private:
    void Note(std::string_view callback) {
        // Noted before the hook runs, so the callback is on record even if the hook throws or
        // destroys the probe.
        Service<Trace>().push_back(fmt::format("{}.{}", Name(), callback));
        if (hook) {
            hook(callback);
        }
    }

    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnFixedUpdate() override { Note("Fixed"); }
    void OnUpdate() override { Note("Update"); }
    void OnLateUpdate() override { Note("Late"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
};

class EarlyProbe final : public Probe {
public:
    // The lower priority runs first; plain probes keep the default.
    static void Describe(TypeBuilder<EarlyProbe>& type) { type.Base<Probe>().Priority(-1); }
};

class LifecycleTest : public Testing::EngineTest {
protected:
    template <class T = Probe>
    static Ref<Probe> Add(const std::string& name, const Ref<Probe>& parent = nullptr) {
        // On an active object Create and Enable run inside AddComponent, before a caller can set a
        // hook, so hooks see only later callbacks.
        return GameObject::Create(name, parent ? &parent->GetTransform() : nullptr)->AddComponent<T>();
    }

    /// What has been noted since the last call, optionally of one callback only.
    static std::vector<std::string> Taken(std::string_view callback = "") {
        // The whole trace is taken, so notes that the filter drops are lost to later calls too.
        // Notes end in the callback's name, and an empty filter matches them all.
        std::vector<std::string> notes = std::exchange(Service<Trace>(), {});
        std::erase_if(notes, [callback](const std::string& note) { return !note.ends_with(callback); });
        return notes;
    }
};

TEST_F(LifecycleTest, CallbacksComeInTheirOrder) {
    const auto probe = Add("a");
    EXPECT_THAT(Taken(), ElementsAre("a.Create", "a.Enable"));

    Destroy(probe->GetGameObject());
    // Destroy only marks the object: it still lives through a full frame, and Disable and Destroy
    // come after Late.
    EXPECT_TRUE(probe);
    runtime.StepFrames(2);

    EXPECT_THAT(Taken(), ElementsAre("a.Start", "a.Fixed", "a.Update", "a.Late", "a.Disable", "a.Destroy"));
    EXPECT_FALSE(probe);
    // Using a reference to a dead object throws.
    EXPECT_THROW(probe->Enabled(), Error);
}

TEST_F(LifecycleTest, NothingRunsUntilTheWholeChainIsActive) {
    const auto parent = Add("parent");
    parent->GetGameObject().SetActive(false);
    Taken();
    const auto child = Add("child", parent);
    const auto never = Add("never", parent);
    child->SetEnabled(false);
    // Destroyed before it was ever active, it gets neither Create nor Destroy.
    DestroyImmediate(never);
    EXPECT_THAT(Taken(), IsEmpty());

    parent->GetGameObject().SetActive(true);

    // The parent was created before and is only enabled again. The child is created now, but gets
    // no Enable because it is switched off itself.
    EXPECT_THAT(Taken(), ElementsAre("parent.Enable", "child.Create"));
}

TEST_F(LifecycleTest, UpdatesGoByPriorityThenCreationAndSurviveReEnabling) {
    const auto first = Add("first");
    Add("second");
    Add<EarlyProbe>("early");
    runtime.StepFrame();
    // Switching off and on must not move the probe behind "second", which was created after it.
    first->SetEnabled(false);
    first->SetEnabled(true);
    Taken();

    runtime.StepFrame();

    EXPECT_THAT(Taken("Update"), ElementsAre("early.Update", "first.Update", "second.Update"));
}

TEST_F(LifecycleTest, OnlyOverriddenPhasesAreListed) {
    class Late final : public Component {
        void OnLateUpdate() override {}
    };
    EXPECT_EQ(TypeOf<Transform>().traits.phases, 0u);
    // The traits hold one bit per update phase, set only where the type overrides that phase's
    // method.
    EXPECT_EQ(TypeOf<Late>().traits.phases, 1u << static_cast<int>(UpdatePhase::LateUpdate));
}

TEST_F(LifecycleTest, AFailingCallbackEndsOnlyItself) {
    Add("bad")->hook = [](std::string_view callback) {
        if (callback == "Update") {
            Throw("broken");
        }
    };
    Add("good");

    runtime.StepFrames(2);

    // Two frames, two updates: the error neither stops the probes after it nor ends the frame. It
    // is logged each time, as the failing probe is called again.
    EXPECT_EQ(Taken("good.Update").size(), 2u);
    EXPECT_EQ(TakeLogs("broken"), 2);
}

TEST_F(LifecycleTest, AnyCallbackMayDestroyAnyPartOfItsTree) {
    // Five moments times four victims make 20 runs. The last victim is the component alone, which
    // leaves its object and the leaf alive.
    for (const std::string_view when : {"Start", "Update", "Late", "Disable", "Destroy"}) {
        for (int victim = 0; victim < 4; ++victim) {
            SCOPED_TRACE(fmt::format("{} {}", when, victim));
            const auto top = Add("top");
            const auto middle = Add("middle", top);
            const auto leaf = Add("leaf", middle);
            const Ref<Object> victims[] = {top->GetGameObject(), middle->GetGameObject(), leaf->GetGameObject(),
                                           middle};
            middle->hook = [&](std::string_view callback) {
                if (callback == when) {
                    DestroyImmediate(victims[victim]);
                }
            };

            runtime.StepFrame();
            // Sets off the Disable and Destroy hooks if the probe still lives. In other runs the
            // objects are already dead, and destroying them again must do nothing.
            DestroyImmediate(victims[1]);
            DestroyImmediate(victims[0]);
            runtime.StepFrame();

            // Each probe is destroyed exactly once, in whatever order. Reading the trace also
            // empties it for the next run.
            EXPECT_THAT(Taken("Destroy"),
                        testing::UnorderedElementsAre("top.Destroy", "middle.Destroy", "leaf.Destroy"));
            // No object may be left over, or it would leak into the next run.
            EXPECT_EQ(Service<ObjectStore>().LivingCount(), 0u);
        }
    }
}

TEST_F(LifecycleTest, ADestroyCallbackCanRescueAChild) {
    const auto parent = Add("parent");
    const auto child = Add("child", parent);
    parent->hook = [child](std::string_view callback) {
        if (callback == "Destroy") {
            // The parent's Destroy callback runs before its children are destroyed, so a child
            // moved out here is spared.
            child->GetTransform().SetParent(nullptr);
        }
    };

    DestroyImmediate(parent->GetGameObject());

    ASSERT_TRUE(child);
    EXPECT_TRUE(child->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, ADestroyedObjectKeepsItsIdentityAsAKey) {
    const Ref<GameObject> a = GameObject::Create();
    const Ref<GameObject> b = GameObject::Create();
    std::unordered_map<Ref<GameObject>, int> map{{a, 1}, {b, 2}};

    // The delay of 0.05 s lies between two frames (0.04 s) and three (0.06 s).
    Destroy(a, 0.05f);
    DestroyImmediate(b);
    runtime.StepFrames(2);
    EXPECT_TRUE(a);
    runtime.StepFrame();

    EXPECT_FALSE(a);
    // Hash and equality must not depend on being alive: dead references still find their own
    // entries and do not become equal to each other.
    EXPECT_EQ(map.at(a), 1);
    EXPECT_EQ(map.at(b), 2);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    Add("a");
    Time::SetTimeScale(2.5f);
    const double realStart = Time::PreciseRealTime();
    EXPECT_GT(realStart, 0.0) << "real time is above 0 from the start";

    runtime.StepFrames(4);

    // Four frames of 0.02 s at 2.5 times speed are 0.2 s of game time, or ten fixed steps. That is
    // 2.5 a frame, so the half step left over must carry on into the next frame.
    EXPECT_EQ(Taken("Fixed").size(), 10u);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    // Unscaled time ignores the scale: 4 * 0.02.
    EXPECT_FLOAT_EQ(Time::UnscaledNow(), 0.08f);
    EXPECT_NEAR(Time::PreciseRealTime() - realStart, 0.08, 1e-9) << "real time follows the fixed step, not the clock";
}

}  // namespace
}  // namespace Engine
