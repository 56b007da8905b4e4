/*
 * Checks which 2D colliders tell each other that a body has come into a trigger, and when. Flat
 * puts an Ear2D on each object it makes; the ears write to one shared list, and Taken empties that
 * list, so each check sees only the notices since the last one. Tests move an object by its
 * transform, step a frame and compare the notices in order, the trigger's own first.
 */
#include "PhysicsTest.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace Engine {
namespace {

// A type of its own, because Service finds its object by type.
struct Heard : std::vector<std::string> {};

/// Notes what it hears, as "<own name> <other's name>".
class Ear2D final : public Component, public TriggerListener2D {
    void OnTriggerEnter2D(Collider2D& other) override {
        Service<Heard>().push_back(fmt::format("{} {}", Name(), other.Name()));
    }
};

/// Destroys whatever comes into its trigger.
class Remover2D final : public Component, public TriggerListener2D {
    // Destroys at once, in the middle of the notice, so the code that sends notices must cope with
    // a collider that vanishes.
    void OnTriggerEnter2D(Collider2D& other) override { DestroyImmediate(other.GetGameObject()); }
};

class Trigger2DTest : public PhysicsTest {
protected:
    Trigger2DTest() { types.Add<Ear2D, Remover2D>(); }

    template <class Shape>
    static Ref<Shape> Flat(const std::string& name, Vector2 at, bool body = false) {
        const auto object = GameObject::Create(name);
        object->GetTransform().SetPosition({at, 0.0f});
        // The ear is added first, so it hears before listeners that a test adds later.
        object->AddComponent<Ear2D>();
        if (body) {
            object->AddComponent<Rigidbody2D>();
        }
        return object->AddComponent<Shape>();
    }

    // Returns the notices and leaves an empty list behind.
    static std::vector<std::string> Taken() { return std::exchange(Service<Heard>(), {}); }
};

TEST_F(Trigger2DTest, ABodyComingIntoATriggerIsToldOnceEachTimeItEnters) {
    const auto slot = Flat<BoxCollider2D>("slot", {0, 0});
    slot->isTrigger = true;
    slot->size = {100, 100};
    const auto item = Flat<CircleCollider2D>("item", {200, 0}, true);
    item->radius = 20;
    // A collider without a body never meets the trigger.
    Flat<BoxCollider2D>("still", {30, 0});

    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::IsEmpty());
    // The slot ends at x = 50 and the item's edge is at 65 - 20 = 45, so they overlap.
    item->GetTransform().SetPosition({65, 0, 0});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::ElementsAre("slot item", "item slot"));
    runtime.StepFrames(3);
    // Staying inside brings no further notice.
    EXPECT_THAT(Taken(), testing::IsEmpty());
    // The edge is now at 55, outside. This step is needed for the item to enter anew; nothing is
    // noted for leaving, as the ears listen only for entering.
    item->GetTransform().SetPosition({75, 0, 0});
    runtime.StepFrame();
    item->GetTransform().SetPosition({0, 0, 0});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::ElementsAre("slot item", "item slot"));

    // Disabled, it leaves; enabled again inside, it enters anew.
    item->SetEnabled(false);
    runtime.StepFrame();
    item->SetEnabled(true);
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::ElementsAre("slot item", "item slot"));
}

TEST_F(Trigger2DTest, ShapesMeetByTheirOutlinesNotTheirBoxes) {
    // An L-shaped trigger: its box covers (50, 50), its outline does not.
    const auto corner = Flat<PolygonCollider2D>("corner", {0, 0});
    corner->isTrigger = true;
    corner->points = {{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}};
    // The circle and the box both lie in the notch of the L, inside its bounding box but away from
    // both arms.
    const auto circle = Flat<CircleCollider2D>("circle", {55, 55}, true);
    circle->radius = 10;
    const auto box = Flat<BoxCollider2D>("box", {60, 60}, true);
    box->size = {10, 10};
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::IsEmpty());

    // Inside the upright arm, which covers x from 0 to 20 and y from 20 to 100.
    circle->GetTransform().SetPosition({10, 60, 0});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::ElementsAre("corner circle", "circle corner"));

    // A box of 20 turned by 45 degrees reaches 14.1 from its centre along x: at (36, 36) it stays clear of the
    // inner corner, at (32, 32) it pokes into the upright arm, where the same box unturned would not.
    box->size = {20, 20};
    box->GetTransform().SetRotation(FromEuler({0, 0, 45}));
    // The nearest corner is at 36 - 14.1 = 21.9, just outside the arm's edge at 20.
    box->GetTransform().SetPosition({36, 36, 0});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::IsEmpty());
    // The corner is now at 17.9, inside the arm; unturned, the side would be at 22. The box enters
    // the lower arm too, yet one pair of notices comes.
    box->GetTransform().SetPosition({32, 32, 0});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), testing::ElementsAre("corner box", "box corner"));

    EXPECT_TRUE(corner->OverlapPoint({10, 90}));
    EXPECT_FALSE(corner->OverlapPoint({50, 50}));
    // The circle's centre is (10, 60), so the point is 8 away, within the radius of 10.
    EXPECT_TRUE(circle->OverlapPoint({18, 60}));
    EXPECT_TRUE(corner->IsTouching(*circle));
}

TEST_F(Trigger2DTest, TheBodysObjectHearsAndAListenerMayDestroyWhatCame) {
    const auto pit = Flat<CircleCollider2D>("pit", {0, 0});
    pit->isTrigger = true;
    pit->radius = 50;
    // Added after the pit's ear, which therefore notes the part before it is destroyed.
    pit->GetGameObject().AddComponent<Remover2D>();
    const auto carrier = GameObject::Create("carrier");
    carrier->AddComponent<Rigidbody2D>();
    carrier->AddComponent<Ear2D>();
    // The part has the collider and its parent the body; together they count as a body coming into
    // the trigger.
    const auto part = GameObject::Create("part", &carrier->GetTransform());
    part->GetTransform().SetPosition({40, 0, 0});
    part->AddComponent<BoxCollider2D>();
    runtime.StepFrame();
    EXPECT_FALSE(part);
    // The pit hears the name of the collider's object, not of the body's. The carrier hears
    // nothing, since the part was gone before its turn.
    EXPECT_THAT(Taken(), testing::ElementsAre("pit part"));
    runtime.StepFrames(2);
    EXPECT_THAT(Taken(), testing::IsEmpty());
}

}  // namespace
}  // namespace Engine
