/*
 * Follows 3D trigger notices through entering, staying and leaving, and checks that a listener may
 * destroy what it is told about. Ear components append to one shared list that Taken empties, so
 * each check covers the frames since the last one. Tests move a body by its transform, step a
 * frame and read the list.
 */
#include "PhysicsTest.h"
#include "engine/physics/TriggerListener.h"

namespace Engine {
namespace {

// Its own type, so that Service keeps it apart from other lists of strings.
struct Notes : std::vector<std::string> {};

/// Notes what it hears, as "<own name> <notice> <other's name>".
class Ear final : public Component, public TriggerListener {
    void Note(const char* what, Collider& other) {
        Service<Notes>().push_back(fmt::format("{} {} {}", Name(), what, other.Name()));
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

/// Destroys whatever enters its trigger.
class Killer final : public Component, public TriggerListener {
    // Acts at once, while the notice is still being handed out.
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.GetGameObject()); }
};

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() { types.Add<Ear, Killer>(); }

    static std::vector<std::string> Taken() { return std::exchange(Service<Notes>(), {}); }
};

TEST_F(TriggerTest, BodiesEnterStayInAndLeaveTriggers) {
    const auto gate = Solid<BoxCollider>("gate", kZero);
    gate->SetIsTrigger(true);
    gate->SetSize({2.0f, 2.0f, 2.0f});
    gate->GetGameObject().AddComponent<Ear>();
    const auto runner = Solid<SphereCollider>("runner", {-3.0f, 0.0f, 0.0f});
    runner->GetGameObject().AddComponent<Ear>();
    // Kinematic, so that the runner moves only where the test puts it.
    runner->GetGameObject().AddComponent<Rigidbody>([](Rigidbody& body) { body.SetIsKinematic(true); });
    // A collider that stands still never reports with the trigger, and the trigger stops nobody.
    Solid<BoxCollider>("wall", {0.5f, 0.0f, 0.0f});

    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::IsEmpty());

    // The gate's side is at -1 and the runner's edge at -1.2 + 0.5 = -0.7, so they overlap.
    runner->GetTransform().SetPosition({-1.2f, 0.0f, 0.0f});
    runtime.StepFrame();
    // The frame of entering brings no stay; that starts with the next one. The trigger hears
    // before the body.
    EXPECT_THAT(Taken(), testing::ElementsAre("gate enter runner", "runner enter gate"));
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::ElementsAre("gate stay runner", "runner stay gate"));

    // Moved right past the gate in one go; the exit comes in the next step.
    runner->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::ElementsAre("gate exit runner", "runner exit gate"));
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::IsEmpty());
}

TEST_F(TriggerTest, AListenerMayDestroyWhatItHearsOf) {
    const auto gate = Solid<SphereCollider>("gate", kZero);
    gate->SetIsTrigger(true);
    gate->GetGameObject().AddComponent<Killer>();
    const auto runner = Solid<SphereCollider>("runner", {0.2f, 0.0f, 0.0f});
    // Without gravity the runner stays inside the gate until it is noticed.
    runner->GetGameObject().AddComponent<Rigidbody>([](Rigidbody& body) { body.SetUseGravity(false); });
    // The second frame runs with the runner gone and must not stumble over the pair it was part
    // of.
    runtime.StepFrames(2);
    EXPECT_FALSE(runner);
    EXPECT_TRUE(gate);
}

}  // namespace
}  // namespace Engine
