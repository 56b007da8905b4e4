/*
 * Checks how volumes in a scene combine into the settings that a camera position sees. Each volume
 * carries a profile of components, and updating the manager for a point blends their overridden
 * parameters into its stack, where the tests read the result. Haze is the sample component,
 * registered with the type system so that scripts and asset documents can name it. The tests then
 * vary priority, distance, layer, profile ownership and the way values are written.
 */
#include "GraphicsTest.h"
#include "engine/graphics/volume/Volume.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

enum class HazeShape : int32_t { Flat = 0, Layered = 1 };

// Must name each enumerator: a shape added above but left out here would count as unknown.
constexpr bool IsKnownValue(HazeShape shape) {
    return shape == HazeShape::Flat || shape == HazeShape::Layered;
}

/// A settings component as a post effect would declare it.
class Haze final : public VolumeComponent {
public:
    // The strings are the names by which scripts and profile documents reach the parameters, so
    // renaming one breaks stored assets.
    static void Describe(TypeBuilder<Haze>& type) {
        type.Named("Test.Haze").Base<VolumeComponent>();
        StoredParameter<&Haze::density>(type, "density");
        StoredParameter<&Haze::tint>(type, "tint");
        StoredParameter<&Haze::shape>(type, "shape");
    }

    // Hands the parameters to the base class, which has no other way to find the members. One left
    // out of this list would be unknown to it.
    Haze() { Parameters(density, tint, mode, shape); }

    // The arguments are the starting value and then the lowest and highest allowed, so writing 5
    // gives 1.
    ClampedFloatParameter density{0.0f, 0.0f, 1.0f};
    ColorParameter tint{kWhite};
    IntParameter mode{0};
    EnumParameter<HazeShape> shape{HazeShape::Flat};
};

class VolumeTest : public Testing::GraphicsTest {
protected:
    // Haze has to be registered before any volume or script in a test uses it by type or by name.
    VolumeTest() { types.Add<Haze>(); }

    // Each volume gets a fresh profile that overrides density and nothing else, so tint and shape
    // keep their defaults unless a test sets them.
    Ref<Volume> AddVolume(const std::string& name, float density, float priority, bool global = true) {
        const auto volume = GameObject::Create(name)->AddComponent<Volume>();
        volume->isGlobal = global;
        volume->priority = priority;
        auto profile = Create<VolumeProfile>();
        profile->Add<Haze>()->density.Override(density);
        volume->SetSharedProfile(profile);
        return volume;
    }

    Ref<Transform> eye = &GameObject::Create("eye")->GetTransform();
    VolumeManager& volumes = Service<VolumeManager>();
};

TEST_F(VolumeTest, HigherPrioritiesBlendOverLowerOnesByWeight) {
    AddVolume("base", 0.2f, 0);
    const auto top = AddVolume("top", 0.8f, 1);
    top->weight = 0.5f;

    // The mask -1 has all bits set, so no layer is left out.
    volumes.Update(eye.Get(), -1);
    const Ref<Haze> haze = volumes.stack->GetComponent<Haze>();
    // The lower priority is applied first: 0.2 + (0.8 - 0.2) * 0.5 = 0.5. In the reverse order the
    // result would be 0.2, because the base has full weight.
    EXPECT_FLOAT_EQ(haze->density.Value(), 0.5f);  // 0.2 halfway to 0.8.
    EXPECT_TRUE(haze->density.overrideState);
    EXPECT_FALSE(haze->tint.overrideState);  // Nobody overrides it: the default stays.
}

TEST_F(VolumeTest, LocalVolumesFadeOverTheirBlendDistanceAndFollowTheLayerMask) {
    const auto local = AddVolume("room", 1.0f, 0, false);
    local->blendDistance = 2.0f;
    local->GetTransform().SetPosition({10, 0, 0});

    // The numbers fit a room that reaches 0.5 to each side of its centre. At 11.5 the eye is 1
    // unit outside, halfway through the blend distance of 2, and at 12.5 it is the full 2 units
    // away.
    const struct {
        float x;
        float expected;
    } kCases[] = {{10.0f, 1.0f}, {11.5f, 0.5f}, {12.5f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& [x, expected] : kCases) {
        eye->SetPosition({x, 0, 0});
        volumes.Update(eye.Get(), -1);
        EXPECT_NEAR(volumes.stack->GetComponent<Haze>()->density.Value(), expected, 1e-5f) << x;
    }
    // Back in the centre, where density was 1, so the 0 below can come from the layer mask alone.
    eye->SetPosition({10, 0, 0});
    local->GetGameObject().SetLayer(3);
    // All bits but bit 3 are set, which leaves out the layer the volume has just moved to.
    volumes.Update(eye.Get(), ~(1 << 3));
    EXPECT_EQ(volumes.stack->GetComponent<Haze>()->density.Value(), 0.0f);
}

TEST_F(VolumeTest, AVolumesOwnProfileIsACopyAndAssigningCounts) {
    const auto volume = AddVolume("base", 0.3f, 0);
    const auto shared = volume->SharedProfile();
    const uint64_t before = volumes.ProfileChangeCounter();

    // The first call makes the volume's private copy and uses it from then on, so edits reach this
    // volume and not others that share the original.
    const Ref<VolumeProfile> own = volume->Profile();
    EXPECT_NE(own, shared);
    own->Get<Haze>()->density.Override(0.9f);
    EXPECT_FLOAT_EQ(shared->Get<Haze>()->density.Value(), 0.3f);
    volumes.Update(eye.Get(), -1);
    EXPECT_FLOAT_EQ(volumes.stack->GetComponent<Haze>()->density.Value(), 0.9f);

    volume->SetSharedProfile(shared);
    // One step is for the assignment just above. Making the private copy and overriding a value in
    // it did not count.
    EXPECT_EQ(volumes.ProfileChangeCounter(), before + 1);
    EXPECT_FALSE(volume->HasInstantiatedProfile());

    // Clamped parameters keep their range.
    own->Get<Haze>()->density.Override(7.0f);
    EXPECT_EQ(own->Get<Haze>()->density.Value(), 1.0f);
}

TEST_F(VolumeTest, ScriptsAddSettingsToAProfileAndWritingAParameterOverridesItInItsRange) {
    const auto volume = AddVolume("base", 0.3f, 0);
    // The script removes the component that AddVolume put in, because a profile takes one of each
    // type. The new one starts from the defaults, and writing a field both clamps the value and
    // marks it as overridden.
    RunLua(R"(
        local volume = Engine.GameObject.Find("base"):GetComponent(Engine.Volume)
        local profile = volume.profile
        profile:Remove(Test.Haze)
        assert(not profile:Has(Test.Haze))
        local haze = profile:Add(Test.Haze)
        assert(profile:Get(Test.Haze) == haze and haze.density == 0)
        haze.density = 5
        haze.shape = 1
        assert(haze.density == 1 and haze.shape == 1)
    )");
    // Reads the same private profile that the script changed; the shared one still has its density
    // of 0.3.
    const Ref<Haze> haze = volume->Profile()->Get<Haze>();
    ASSERT_TRUE(haze);
    EXPECT_TRUE(haze->density.overrideState);
    EXPECT_FALSE(haze->tint.overrideState);  // Untouched parameters do not blend.
    volumes.Update(eye.Get(), -1);
    EXPECT_FLOAT_EQ(volumes.stack->GetComponent<Haze>()->density.Value(), 1.0f);
    EXPECT_EQ(volumes.stack->GetComponent<Haze>()->shape.Value(), HazeShape::Layered);

    // In turn: a type the profile already has, a type that is not a volume component, the bare
    // base class, and a number that is no known shape.
    for (const char* wrong : {"profile:Add(Test.Haze)", "profile:Add(Engine.Transform)",
                              "profile:Add(Engine.VolumeComponent)", "profile:Get(Test.Haze).shape = 7"}) {
        SCOPED_TRACE(wrong);
        EXPECT_NE(LuaError(std::string("local profile = Engine.GameObject.Find('base'):GetComponent(Engine.Volume)"
                                       ".profile; ") +
                           wrong),
                  "");
    }
    // The refused calls must leave no trace: the shape stays as it was and no component was added.
    EXPECT_EQ(haze->shape.Value(), HazeShape::Layered);
    EXPECT_EQ(volume->Profile()->components.size(), 1u);
}

TEST_F(VolumeTest, AProfileDocumentsValuesAreHeldToTheirParametersRanges) {
    // Loading fills parameters by another route than Override or a script, so the range has to
    // hold there too: 4.5 becomes 1 and -2 becomes 0.
    const auto bundle = MakeBundle("profiles", {{"haze.asset", R"({
        "type": "Engine.VolumeProfile",
        "components": [{"type": "Test.Haze", "density": {"value": 4.5, "overrideState": true}}]
    })"},
                                                {"thin.asset", R"({
        "type": "Engine.VolumeProfile",
        "components": [{"type": "Test.Haze", "density": {"value": -2, "overrideState": true}}]
    })"}});
    EXPECT_EQ(bundle->LoadAsset<VolumeProfile>("haze.asset")->Get<Haze>()->density.Value(), 1.0f);
    EXPECT_EQ(bundle->LoadAsset<VolumeProfile>("thin.asset")->Get<Haze>()->density.Value(), 0.0f);
}

}  // namespace
}  // namespace Engine
