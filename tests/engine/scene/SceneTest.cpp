/*
 * Checks scene behaviour by building small object trees and comparing the result with exact
 * values: world poses, lookups, cloning, prefab loading, scene switching, routines and the release
 * of unused assets. A test component writes its creation and destruction into a shared list, which
 * the tests empty between steps, so that each check sees only the callbacks since the last one.
 * The fixtures hand the scene service a lookup that builds scenes in memory. Scene loads take
 * effect when the frame is stepped and not in the call, so a test must step the runtime before it
 * looks at their outcome.
 */
#include "engine/base/ScopeGuard.h"
#include "engine/base/Time.h"
#include "engine/content/TextAsset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/UnusedAssets.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using testing::ElementsAre;

// Compares by distance, since turns through quaternions and matrices leave rounding errors that an
// exact comparison would reject.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

// A type of its own, so that Service<Notes>() names this list and no other vector of strings.
struct Notes : std::vector<std::string> {};

/// Points at another part of its tree and at an asset, and notes its creation and destruction.
class Pointer final : public Component {
public:
    // The names given here are the keys that the prefab documents below use under "components".
    // The callback is left out, so a test sets it from C++.
    static void Describe(TypeBuilder<Pointer>& type) {
        type.Named("Test.Pointer").Base<Component>();
        type.Stored<&Pointer::target>("target");
        type.Stored<&Pointer::text>("text");
        type.Stored<&Pointer::count>("count");
    }

    Ref<Transform> target;
    Ref<TextAsset> text;
    int count = 0;
    std::function<void()> destroyed;  ///< Runs after the destruction is noted.

private:
    void OnCreate() override { Service<Notes>().push_back(GetGameObject().Name() + ".Create"); }
    void OnDestroy() override {
        Service<Notes>().push_back(GetGameObject().Name() + ".Destroy");
        // Calling an empty std::function throws, and most pointers here carry no callback.
        if (destroyed) {
            destroyed();
        }
    }
};

class SceneTest : public Testing::EngineTest {
protected:
    /// Enough that a teardown erasing each root from the front of the list would take many seconds.
    static constexpr int kFieldRoots = 20'000;

    // The component type must be known before a document names it or a scene adds it, so it is
    // registered ahead of each test body. The lookup answers three names: "Field" with many roots,
    // "Meadow" and "Cave" with one root named like the scene.
    SceneTest() {
        types.Add<Pointer>();
        Service<Scenes>().findScene = [](std::string_view name) -> Scenes::Builder {
            if (name == "Field") {
                // The roots are made when the builder runs, not when the name is looked up, so a
                // scene that is merely asked for creates nothing.
                return [] {
                    std::vector<Ref<GameObject>> roots;
                    for (int i = 0; i < kFieldRoots; ++i) {
                        // Roots are named r0 to r19999 in creation order; the teardown test relies
                        // on these names to check the order of destruction.
                        GameObject& root = GameObject::CreateTemplate("r" + std::to_string(i));
                        root.AddComponent<Pointer>();
                        roots.emplace_back(root);
                    }
                    return roots;
                };
            }
            if (name != "Meadow" && name != "Cave") {
                // An empty builder is the answer for a name that has no scene.
                return {};
            }
            // The name is copied into the closure, because the view may point at text that is gone
            // by the time the builder runs in a later frame.
            return [name = std::string(name)] {
                GameObject& root = GameObject::CreateTemplate(name);
                root.AddComponent<Pointer>();
                return std::vector<Ref<GameObject>>{root};
            };
        };
    }

    // Hands over the notes so far and leaves the list empty. Calling it without using the result
    // simply drops what the setup of a test has noted.
    static std::vector<std::string> Taken() { return std::exchange(Service<Notes>(), {}); }

    // Keeps the order of the service's list, so a test can check the order of loading as well as
    // the names.
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (const auto& scene : Service<Scenes>().LoadedScenes()) {
            names.push_back(scene->Name());
        }
        return names;
    }
};

TEST_F(SceneTest, WorldMatricesFollowEveryAncestor) {
    const Ref<GameObject> parent = GameObject::Create("parent");
    const Ref<GameObject> child = GameObject::Create("child", parent->GetTransform());
    // The child's local (0, 0, 1) is doubled to (0, 0, 2), turned a quarter about Y to (2, 0, 0)
    // and moved by the parent's (1, 0, 0), which gives (3, 0, 0).
    parent->GetTransform().SetLocalPose({1, 0, 0}, AngleAxis(90, kUp), {2, 2, 2});
    child->GetTransform().SetLocalPosition(kForward);

    EXPECT_THAT(child->GetTransform().Position(), Near(Vector3(3, 0, 0)));
    EXPECT_THAT(child->GetTransform().LossyScale(), Near(Vector3(2, 2, 2)));

    // Moves the parent after the child's world position was read, so a matrix kept from that read
    // must not be used again. The child keeps its offset of (2, 0, 0).
    parent->GetTransform().SetPosition({0, 5, 0});
    EXPECT_THAT(child->GetTransform().Position(), Near(Vector3(2, 5, 0)));
    EXPECT_THAT(child->GetTransform().InverseTransformPoint({2, 5, 0}), Near(kZero));

    // Without a second argument the world pose is kept: the scale of 2 that came from the parent
    // becomes the child's own local scale.
    child->GetTransform().SetParent(nullptr);
    EXPECT_THAT(child->GetTransform().Position(), Near(Vector3(2, 5, 0)));
    EXPECT_THAT(child->GetTransform().LocalScale(), Near(Vector3(2, 2, 2)));

    // Passing false keeps the local pose instead, so the child jumps in the world. Its own local
    // scale of 2 does not touch its position.
    child->GetTransform().SetParent(parent->GetTransform(), false);
    // The local pose (2, 5, 0), doubled and turned a quarter about Y, from the parent at (0, 5, 0).
    EXPECT_THAT(child->GetTransform().Position(), Near(Vector3(0, 15, -4)));

    // A turn alone, then a scale alone, once the matrices have been read.
    parent->GetTransform().SetLocalRotation(kNoRotation);
    // Without the turn, (2, 5, 0) doubled is (4, 10, 0), and the parent's height of 5 is added.
    EXPECT_THAT(child->GetTransform().Position(), Near(Vector3(4, 15, 0)));
    // With the scale gone too, the plain sum (2, 5, 0) + (0, 5, 0) remains.
    parent->GetTransform().SetLocalScale(kOne);
    EXPECT_THAT(child->GetTransform().Position(), Near(Vector3(2, 10, 0)));
}

TEST_F(SceneTest, AHierarchyRefusesCyclesAndDepthBeyondItsBound) {
    const Ref<GameObject> a = GameObject::Create("a");
    const Ref<GameObject> b = GameObject::Create("b", a->GetTransform());
    // The first call would hang an object under its own child, the second under itself; either
    // would make a walk up the parents endless.
    EXPECT_THROW(a->GetTransform().SetParent(b->GetTransform()), Error);
    EXPECT_THROW(a->GetTransform().SetParent(a->GetTransform()), Error);

    Ref<Transform> deepest = b->GetTransform();
    // The chain already holds a and b, so counting starts at 2 and the loop ends with exactly
    // kMaxDepth objects. The next one is the first that must be refused.
    for (int depth = 2; depth < Transform::kMaxDepth; ++depth) {
        deepest = GameObject::Create("n", deepest)->GetTransform();
    }
    EXPECT_THROW(GameObject::Create("too deep", deepest), Error);
    // The refused moves must leave the tree as it was, with b still under a.
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
}

TEST_F(SceneTest, ObjectsAreFoundByPathTagAndLayer) {
    const Ref<GameObject> root = GameObject::Create("Root");
    const Ref<GameObject> arm = GameObject::Create("Arm", root->GetTransform());
    const Ref<GameObject> hand = GameObject::Create("Hand", arm->GetTransform());
    hand->SetTag("Grip");
    // Shares the tag with the hand but is inactive, so the lookups by path and by tag through
    // GameObject must pass it over, while Transform::Find still reaches it.
    const Ref<GameObject> hidden = GameObject::Create("Hidden", root->GetTransform());
    hidden->SetTag("Grip");
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Root/Arm/Hand"), hand);
    // A leading slash ties the path to a root. "/Root/Arm" is therefore found and "/Arm" is not,
    // while "Hand" without a slash matches an object two levels down.
    EXPECT_EQ(GameObject::Find("/Root/Arm"), arm);
    EXPECT_EQ(GameObject::Find("Hand"), hand);
    EXPECT_FALSE(GameObject::Find("/Arm"));
    EXPECT_FALSE(GameObject::Find("Hidden"));
    EXPECT_EQ(&root->GetTransform().Find("Hidden")->GetGameObject(), hidden.Get());
    EXPECT_THAT(GameObject::FindAllWithTag("Grip"), ElementsAre(hand));
    EXPECT_EQ(GameObject::FindWithTag("Grip"), hand);
    EXPECT_EQ(hand->GetTransform().HierarchyPath(), "Root/Arm/Hand");

    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("no such layer"), -1);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    // A mask has one bit for each layer, at the position of its index: layer 0 gives 1 << 0, which
    // is 1.
    EXPECT_EQ(Layers::GetMask({"Default"}), 1);
    // 32 and -1 lie just outside the indices that SetLayer takes.
    EXPECT_THROW(hand->SetLayer(32), Error);
    EXPECT_THROW(hand->SetLayer(-1), Error);
}

TEST_F(SceneTest, ACloneRemapsReferencesInsideItsTreeAndSharesAssets) {
    // "#hook" refers to the child whose id is "hook", while "note.txt" names an asset in the same
    // bundle. These are the two kinds of reference that cloning must treat differently.
    const auto bundle = MakeBundle("props", {{"note.txt", "hello"}, {"lamp.prefab", R"({
        "name": "Lamp", "position": [1, 2, 3],
        "components": [{"type": "Test.Pointer", "target": "#hook", "text": "note.txt", "count": 4}],
        "children": [{"name": "Hook", "id": "hook", "children": [{"name": "Tip"}]}]
    })"}});
    const Ref<GameObject> lamp = bundle->LoadAsset<GameObject>("lamp.prefab");
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(lamp->IsTemplate());

    const Ref<GameObject> first = Instantiate(lamp);
    // Cloning the clone shows that remapping also works from a live object, not just from the
    // loaded template.
    const Ref<GameObject> second = Instantiate(first);

    // Each clone adds its suffix to the name it was copied from, but to the root only: the child
    // "Tip" keeps its plain name further down.
    EXPECT_EQ(first->Name(), "Lamp(Clone)");
    EXPECT_EQ(second->Name(), "Lamp(Clone)(Clone)");
    EXPECT_THAT(first->GetTransform().Position(), Near(Vector3(1, 2, 3)));
    const Ref<Pointer> pointer = first->GetComponent<Pointer>();
    const Ref<Pointer> copied = second->GetComponent<Pointer>();
    // Each copy must point at the hook in its own tree. Had the reference been copied as it is,
    // the second clone would point into the first.
    EXPECT_EQ(pointer->target, first->GetTransform().Find("Hook"));
    EXPECT_EQ(copied->target, second->GetTransform().Find("Hook"));
    EXPECT_EQ(copied->count, 4);
    // The asset reference is shared and not copied: loading the same name again gives the very
    // object that the pointers hold.
    EXPECT_EQ(pointer->text, bundle->LoadAsset<TextAsset>("note.txt"));
    EXPECT_EQ(copied->text, pointer->text);
    EXPECT_EQ(pointer->text->Text(), "hello");
    EXPECT_EQ(second->GetTransform().Find("Hook/Tip")->GetGameObject().Name(), "Tip");
}

TEST_F(SceneTest, AReferenceOutsideTheClonedTreeIsKept) {
    const Ref<GameObject> outside = GameObject::Create("outside");
    const Ref<GameObject> original = GameObject::Create("original");
    original->AddComponent<Pointer>()->target = outside->GetTransform();

    // The target is also the parent of the new clone. It still lies outside the tree being copied,
    // so the reference must stay as it is.
    const Ref<GameObject> clone = Instantiate(original, outside->GetTransform());

    EXPECT_EQ(clone->GetComponent<Pointer>()->target.Get(), &outside->GetTransform());
    EXPECT_EQ(clone->GetTransform().Parent(), &outside->GetTransform());
}

TEST_F(SceneTest, AFaultyDocumentLoadsNothing) {
    // Each document has one fault: an unknown key, a name that is not a string, a reference to an
    // id that is declared nowhere, an unregistered component type, and an asset that the bundle
    // lacks.
    const auto bundle = MakeBundle(
        "broken", {
                      {"unknown.prefab", R"({"name": "A", "colour": 1})"},
                      {"wrongtype.prefab", R"({"name": 5})"},
                      {"dangling.prefab", R"({"children": [{"name": "B"}],
                                                    "components": [{"type": "Test.Pointer", "target": "#nowhere"}]})"},
                      {"badclass.prefab", R"({"components": [{"type": "No.Such"}]})"},
                      {"missingasset.prefab", R"({"components": [{"type": "Test.Pointer", "text": "gone.txt"}]})"},
                  });
    // Taken before the first load. An equal count after each failure shows that objects built
    // before the fault was met are gone again.
    const size_t living = Service<ObjectStore>().LivingCount();
    for (const char* name :
         {"unknown.prefab", "wrongtype.prefab", "dangling.prefab", "badclass.prefab", "missingasset.prefab"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(bundle->LoadAsset(name));
        EXPECT_EQ(TakeLogs(name), 1);
        EXPECT_EQ(Service<ObjectStore>().LivingCount(), living);
    }
    // No component callback may run for a document that is refused.
    EXPECT_THAT(Taken(), ElementsAre());
}

TEST_F(SceneTest, ASingleLoadReplacesTheScenesAfterTheCallReturns) {
    // The call only asks for the load; the notes stay empty until the frame is stepped.
    Service<Scenes>().Load("Meadow");
    EXPECT_THAT(Taken(), ElementsAre());
    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("Meadow.Create"));
    const Ref<GameObject> keeper = GameObject::Create("keeper");
    // A persistent object belongs to no scene that a single load replaces, so the keeper must
    // outlive Meadow.
    keeper->MakePersistent();
    keeper->AddComponent<Pointer>();
    // Drops the keeper's own creation note, which would otherwise lead the list checked below.
    Taken();

    std::vector<std::string> heard;
    Service<Scenes>().SceneLoaded.Add([&](Scene& scene, LoadSceneMode) {
        heard.push_back(scene.Name() + ".Loaded");
        Service<Notes>().push_back(scene.Name() + ".Loaded");
    });
    const auto operation = Service<Scenes>().Load("Cave");
    operation->OnCompleted([&](AsyncOperation&) { Service<Notes>().push_back("Completed"); });
    runtime.StepFrame();

    EXPECT_TRUE(operation->IsDone());
    // The order is fixed: the old scene is torn down, the new one is created, then listeners hear
    // of it, and the operation completes last. A completion callback can therefore count on the
    // new scene being in place.
    EXPECT_THAT(Taken(), ElementsAre("Meadow.Destroy", "Cave.Create", "Cave.Loaded", "Completed"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Cave"));
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(GameObject::Find("Meadow"));
    EXPECT_TRUE(GameObject::Find("keeper"));
}

TEST_F(SceneTest, AdditiveAndAsyncLoadsJoinTheLoadedScenes) {
    Service<Scenes>().Load("Meadow");
    runtime.StepFrame();
    Taken();

    // An asynchronous load needs two frames here. After the first it is not done and has created
    // nothing, and the second brings the scene in.
    const auto operation = Service<Scenes>().LoadAsync("Cave", LoadSceneMode::Additive);
    runtime.StepFrame();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_THAT(Taken(), ElementsAre());
    runtime.StepFrame();

    EXPECT_TRUE(operation->IsDone());
    EXPECT_THAT(Taken(), ElementsAre("Cave.Create"));
    // The added scene goes behind the ones already loaded.
    EXPECT_THAT(LoadedNames(), ElementsAre("Meadow", "Cave"));

    const auto unload = Service<Scenes>().UnloadAsync("Meadow");
    ASSERT_TRUE(unload);
    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("Meadow.Destroy"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Cave"));
    // Cave is the last scene left, and the service refuses to unload it by returning no operation.
    EXPECT_FALSE(Service<Scenes>().UnloadAsync("Cave"));
}

TEST_F(SceneTest, TheActiveSceneChangeIsToldWithTheSceneBeforeIt) {
    Service<Scenes>().Load("Meadow");
    runtime.StepFrame();
    std::vector<std::string> heard;
    Service<Scenes>().ActiveSceneChanged.Add([&](Scene* before, Scene& now) {
        // The scene before may be null, which is written as "none" rather than followed.
        heard.push_back((before ? before->Name() : std::string("none")) + ">" + now.Name());
    });
    Service<Scenes>().LoadAsync("Cave", LoadSceneMode::Additive);
    runtime.StepFrames(2);
    EXPECT_THAT(heard, ElementsAre());  // An additive load leaves the active scene.
    // The first call reports "Meadow>Cave". The second changes nothing and must stay silent.
    Service<Scenes>().SetActiveScene(*Service<Scenes>().FindLoaded("Cave"));
    Service<Scenes>().SetActiveScene(*Service<Scenes>().FindLoaded("Cave"));
    // Unloading the active scene makes the remaining one active, which is reported as
    // "Cave>Meadow". The single load after it gives the last entry.
    Service<Scenes>().UnloadAsync("Cave");
    runtime.StepFrame();
    Service<Scenes>().Load("Cave");
    runtime.StepFrame();
    EXPECT_THAT(heard, ElementsAre("Meadow>Cave", "Cave>Meadow", "Meadow>Cave"));
}

TEST_F(SceneTest, AnUnloadDestroysManyRootsOldestFirstAndKeepsTheRestInOrderMeanwhile) {
    Service<Scenes>().Load("Field");
    runtime.StepFrame();
    // Drops the 20,000 creation notes, so that the list later holds the destructions and Meadow's
    // creation alone.
    Taken();
    // This shared pointer keeps the scene object alive after it has been replaced, so its root
    // list can be read during the teardown and once it is over.
    const std::shared_ptr<Scene> field = Service<Scenes>().LoadedScenes().front();
    const auto name = [](int index) { return "r" + std::to_string(index); };
    constexpr int kHalf = kFieldRoots / 2;
    std::vector<std::string> expected;
    for (int i = 0; i < kFieldRoots; ++i) {
        expected.push_back(name(i) + ".Destroy");
    }
    // Halfway, the root being destroyed still leads the list, and a callback can move another; the teardown keeps to
    // the order that the roots had when it began.
    std::vector<std::string> seenHalfway;
    const Ref<GameObject> half = GameObject::Find(name(kHalf));
    const Ref<GameObject> last = GameObject::Find(name(kFieldRoots - 1));
    ASSERT_TRUE(half && last);
    // Captures locals by reference, which holds because the callback runs inside the StepFrame
    // call below, while they are still in scope.
    half->GetComponent<Pointer>()->destroyed = [&] {
        // Index 0 shows that the 10,000 roots before this one have left the list, while this one
        // has not.
        seenHalfway.push_back(std::to_string(half->GetTransform().SiblingIndex()));
        // Puts the last root right behind the one being destroyed. If the teardown followed the
        // live list, r19999 would go next and the notes would differ from the expected order.
        last->GetTransform().SetSiblingIndex(1);
        for (const Ref<GameObject>& root : field->RootObjects()) {
            // Stops at four entries: the index and the first three names, r10000, r19999 and
            // r10001.
            if (seenHalfway.size() < 4) {
                seenHalfway.push_back(root->Name());
            }
        }
    };

    Service<Scenes>().Load("Meadow");
    runtime.StepFrame();

    EXPECT_THAT(seenHalfway, ElementsAre("0", name(kHalf), name(kFieldRoots - 1), name(kHalf + 1)));
    std::vector<std::string> notes = Taken();
    ASSERT_FALSE(notes.empty());
    // The new scene is created after the last old root has gone, so its note comes last. It is
    // taken off before the destructions are compared.
    EXPECT_EQ(notes.back(), "Meadow.Create");
    notes.pop_back();
    EXPECT_EQ(notes, expected);
    EXPECT_TRUE(field->RootObjects().empty());
}

TEST_F(SceneTest, AnUnknownSceneLogsAndLeavesTheLoadedOnes) {
    Service<Scenes>().Load("Meadow");
    runtime.StepFrame();

    // The lookup gives an empty builder for this name, so there is no operation to return, one log
    // is written, and the frame that follows must not touch Meadow.
    EXPECT_FALSE(Service<Scenes>().Load("Nowhere"));
    runtime.StepFrame();

    EXPECT_EQ(TakeLogs("Nowhere"), 1);
    EXPECT_THAT(LoadedNames(), ElementsAre("Meadow"));
}

// A routine that notes the frame of each step, and a handle through which a test can stop it from
// outside.
class Walker final : public Component {
public:
    std::vector<std::string> steps;
    RoutineHandle handle;

    // StartRoutine runs the body at once up to its first wait, so "start" is noted before this
    // call returns.
    void Begin() { handle = StartRoutine(Walk()); }

private:
    Routine Walk() {
        // The guard is a local of the coroutine and so lives in its frame. Destroying that frame
        // at a wait runs it too, which is how a stop becomes visible as "unwound".
        const ScopeGuard noted([this] { steps.push_back("unwound"); });
        steps.push_back(fmt::format("start {}", Time::FrameCount()));
        co_await NextFrame();
        steps.push_back(fmt::format("frame {}", Time::FrameCount()));
        // A frame lasts 0.02 seconds in these tests, so 0.1 seconds is five frames: from start + 1
        // to start + 6.
        co_await Seconds{0.1f};
        steps.push_back(fmt::format("seconds {}", Time::FrameCount()));
        // The inner routine starts in this same frame and waits for one more. The outer one goes
        // on in the frame in which the inner one ends, so both note start + 7.
        co_await Inner();
        steps.push_back(fmt::format("inner done {}", Time::FrameCount()));
        // Far longer than the test runs, so the routine is sure to be waiting here when it is
        // stopped.
        co_await Seconds{100.0f};
        steps.push_back("never");
    }

    Routine Inner() {
        co_await NextFrame();
        steps.push_back(fmt::format("inner {}", Time::FrameCount()));
    }
};

TEST_F(SceneTest, RoutinesStepOncePerFrameAndUnwindWhenStopped) {
    const Ref<Walker> walker = GameObject::Create()->AddComponent<Walker>();
    runtime.StepFrame();
    const int start = Time::FrameCount();
    walker->Begin();
    EXPECT_THAT(walker->steps, ElementsAre(fmt::format("start {}", start)));

    // Ten frames lead past start + 7 and into the long wait.
    runtime.StepFrames(10);
    ASSERT_TRUE(walker->handle.IsRunning());
    // The stop unwinds the routine within the call; no frame is stepped before the steps are
    // checked.
    walker->handle.Stop();

    EXPECT_FALSE(walker->handle.IsRunning());
    EXPECT_THAT(walker->steps, ElementsAre(fmt::format("start {}", start), fmt::format("frame {}", start + 1),
                                           fmt::format("seconds {}", start + 6), fmt::format("inner {}", start + 7),
                                           fmt::format("inner done {}", start + 7), "unwound"));
}

/// Keeps a routine waiting for as many polls as it is told.
struct Countdown final : Waitable {
    explicit Countdown(int polls) : polls(polls) {}
    // Answers true as many times as it was told and false on the next poll. With 2, the count goes
    // to 1, 0 and then -1, so the third poll ends the wait.
    bool KeepWaiting() override { return --polls >= 0; }
    int polls;
};

/// Waits for the end of a frame, a predicate, a waitable and another routine, noting the frame of each.
class Waiter final : public Component {
public:
    std::vector<std::string> steps;
    bool open = false;
    RoutineHandle other;

    void Begin() { StartRoutine(Wait()); }
    // The handle must be set before the waiting routine reaches its last wait, which awaits this
    // member.
    void StartOther(int frames) { other = StartRoutine(Pause(frames)); }

private:
    // Remembers the frame of the latest late update, so the step noted at the end of a frame can
    // show that the late update had already run.
    void OnLateUpdate() override { lateFrame = Time::FrameCount(); }

    Routine Wait() {
        co_await EndOfFrame{};
        steps.push_back(fmt::format("end {} after late {}", Time::FrameCount(), lateFrame));
        // A local of the routine, so the predicate lives in the coroutine frame for as long as the
        // wait on it lasts.
        const auto isOpen = [this] { return open; };
        co_await Until(isOpen);
        steps.push_back(fmt::format("open {}", Time::FrameCount()));
        co_await std::shared_ptr<Waitable>(std::make_shared<Countdown>(2));
        steps.push_back(fmt::format("counted {}", Time::FrameCount()));
        co_await other;
        steps.push_back(fmt::format("other {}", Time::FrameCount()));
    }

    Routine Pause(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
        }
    }

    int lateFrame = -1;
};

TEST_F(SceneTest, RoutinesWaitForTheFramesEndPredicatesWaitablesAndOtherRoutines) {
    const Ref<Waiter> waiter = GameObject::Create()->AddComponent<Waiter>();
    runtime.StepFrame();
    const int start = Time::FrameCount();
    waiter->Begin();

    runtime.StepFrames(3);
    // Set after frame start + 3, so the predicate is first found true in start + 4. The countdown
    // is then polled in start + 5, 6 and 7.
    waiter->open = true;
    // Started at start + 3 with six waits, this routine ends in start + 9, and the waiter goes on
    // in the frame after that.
    waiter->StartOther(6);
    runtime.StepFrames(10);

    // The end of a frame comes after its late updates; the other waits are asked once a frame, the first time in
    // the frame after the wait began.
    EXPECT_THAT(waiter->steps, ElementsAre(fmt::format("end {} after late {}", start + 1, start + 1),
                                           fmt::format("open {}", start + 4), fmt::format("counted {}", start + 7),
                                           fmt::format("other {}", start + 10)));
}

TEST_F(SceneTest, ADisabledOwnerStopsItsRoutines) {
    const Ref<Walker> walker = GameObject::Create()->AddComponent<Walker>();
    walker->Begin();
    // Turning the object off stops the routine at once, and its guard runs, without a frame in
    // between.
    walker->GetGameObject().SetActive(false);
    EXPECT_FALSE(walker->handle.IsRunning());
    EXPECT_EQ(walker->steps.back(), "unwound");
}

TEST_F(SceneTest, UnusedAssetsGoWhenNothingHoldsThem) {
    const Ref<TextAsset> kept = Create<TextAsset>();
    // The strong reference that Create returns ends with this statement, so nothing but the weak
    // one is left.
    WeakRef<TextAsset> dropped = Create<TextAsset>();
    const auto bundle = MakeBundle("props", {{"lamp.prefab", R"({"components": [{"type": "Test.Pointer"}]})"}});
    // Held weakly as well. The clone made from it must not count as a holder of its template.
    WeakRef<GameObject> lamp = bundle->LoadAsset<GameObject>("lamp.prefab");
    const Ref<GameObject> clone = Instantiate(lamp.Lock());
    ASSERT_TRUE(dropped.Lock());

    const auto operation = UnusedAssets::Unload();
    // The request alone frees nothing; the assets go when the next frame is stepped.
    EXPECT_TRUE(dropped.Lock());
    runtime.StepFrame();

    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped.Lock());
    EXPECT_FALSE(lamp.Lock());
    EXPECT_TRUE(clone);
    // An asset that was unloaded can be loaded from its bundle again.
    EXPECT_TRUE(bundle->LoadAsset<GameObject>("lamp.prefab"));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// A smaller fixture for the scene clock: whatever name is asked for yields a scene with one bare
// root of that name.
class SceneClockTest : public Testing::EngineTest {
protected:
    SceneClockTest() {
        Service<Scenes>().findScene = [](std::string_view name) -> Scenes::Builder {
            return
                [name = std::string(name)] { return std::vector<Ref<GameObject>>{GameObject::CreateTemplate(name)}; };
        };
    }
};

// Ten frames of 0.02 seconds make 0.2 seconds.
TEST_F(SceneClockTest, CountsGameTimeFromTheLastLoadThatReplacedEveryScene) {
    runtime.StepFrames(10);
    EXPECT_NEAR(Scenes::TimeSinceLevelLoad(), 0.2f, 1e-5f);  // no load yet: the whole game time
    Service<Scenes>().Load("Meadow");
    runtime.StepFrame();
    EXPECT_NEAR(Scenes::TimeSinceLevelLoad(), 0.0f, 1e-5f);
    runtime.StepFrames(5);
    // Five frames on each side of this load add up to 0.2 seconds again. Had the added scene
    // restarted the clock, about half of that would be left.
    Service<Scenes>().Load("Cave", LoadSceneMode::Additive);
    runtime.StepFrames(5);
    EXPECT_NEAR(Scenes::TimeSinceLevelLoad(), 0.2f, 1e-5f);  // an added scene does not restart it
}

}  // namespace
}  // namespace Engine
