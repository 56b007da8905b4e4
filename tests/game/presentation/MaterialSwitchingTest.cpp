/*
 * Covers several ways of changing what a renderer draws with or in which order. The two order
 * groups keep static tables that assign offsets by object name, so results depend on the sequence
 * of calls and on the reset in the fixture's destructor. MaterialSwitcher puts named material sets
 * on a renderer or on its wrapper, BatchRenderer builds and owns a material made from a template,
 * and SortingOrderOverrider forces one order on the renderers below it.
 */
#include "PresentationTest.h"
#include "engine/graphics/Texture2D.h"
#include "game/presentation/effects/EffectOrderGroup.h"
#include "game/presentation/effects/SortingOrderOverrider.h"
#include "game/presentation/materials/BatchRenderer.h"
#include "game/presentation/materials/MaterialSwitcher.h"
#include "game/presentation/scene/CorvaneRenderer.h"

namespace Testing {
namespace {

using Game::EffectOrderGroup;

class MaterialSwitchingTest : public PresentationTest {
protected:
    // The offsets live in static state and would carry over into the next test. Stopping both
    // groups makes numbering start afresh, which the exact orders expected below rely on.
    ~MaterialSwitchingTest() override {
        EffectOrderGroup::OnGameStop();
        Game::GPUInstancingOrderGroup::OnGameStop();
    }

    /// An effect of one renderer at sorting order 5.
    static Engine::Ref<Engine::GameObject> Effect(const std::string& name) {
        const auto effect = Engine::GameObject::Create(name);
        Part("flame", RoleMaterial("fire"), effect)->SetSortingOrder(5);
        return effect;
    }

    static int OrderOf(const Engine::Ref<Engine::GameObject>& effect) {
        return effect->GetComponentInChildren<Engine::Renderer>()->SortingOrder();
    }
};

TEST_F(MaterialSwitchingTest, EachEffectNameGetsItsOwnOffsetAddedToItsOrders) {
    const auto a = Effect("A");
    const auto b = Effect("B");
    const auto again = Effect("A");
    // Offsets are handed out in steps of 10 to names not seen before. A gets 0 and B gets 10, so
    // orders of 5 become 5 and 15; the second A reuses offset 0, and C later gets 20.
    for (const auto& effect : {a, b, again}) {
        EffectOrderGroup::RefreshRenderOrder(effect);
    }
    EXPECT_EQ(OrderOf(a), 5);
    EXPECT_EQ(OrderOf(b), 15);
    EXPECT_EQ(OrderOf(again), 5);
    const auto c = Effect("C");
    EffectOrderGroup::RefreshRenderOrder(c);
    EXPECT_EQ(OrderOf(c), 25);

    // An effect first seen without renderers is ignored from then on, across a restart too.
    EffectOrderGroup::RefreshRenderOrder(Engine::GameObject::Create("empty"));
    EffectOrderGroup::OnGameStop();
    const auto laterEmpty = Effect("empty");
    EffectOrderGroup::RefreshRenderOrder(laterEmpty);
    EXPECT_EQ(OrderOf(laterEmpty), 5);
    // An order of 5 for the later "empty" could also mean it received offset 0. That D gets 5 too
    // settles it: the restart began again at 0 and "empty" used up no offset, or D would be at 15.
    const auto fresh = Effect("D");
    EffectOrderGroup::RefreshRenderOrder(fresh);
    EXPECT_EQ(OrderOf(fresh), 5);
    EffectOrderGroup::RefreshRenderOrder(nullptr);
}

TEST_F(MaterialSwitchingTest, OffsetsWrapToTheLowestAfterTheHighest) {
    const auto effect = Effect("probe");
    // Each number is a new name, so the loop uses the 3000 offsets from 0 to 29990. The next new
    // name would reach 30000 and instead starts at -30000.
    for (int index = 0; index < 3000; ++index) {
        const auto named = Engine::GameObject::Create(std::to_string(index));
        Part("p", RoleMaterial("m"), named);
        EffectOrderGroup::RefreshRenderOrder(named);
        // Destroying the object keeps the scene small and does not free its offset, which belongs
        // to the name.
        Engine::DestroyImmediate(named);
    }
    EffectOrderGroup::RefreshRenderOrder(effect);
    EXPECT_EQ(OrderOf(effect), 5 - 30000);

    const auto mesh = Effect("trees");
    const std::vector<Engine::Ref<Engine::MeshRenderer>> renderers{
        mesh->GetComponentInChildren<Engine::MeshRenderer>()};
    Game::GPUInstancingOrderGroup::RefreshRenderOrder(Effect("rocks"), {});
    // This call and the next work on the same renderer under different names, so the final order
    // shows what both have done to the starting 5.
    Game::GPUInstancingOrderGroup::RefreshRenderOrder(Engine::GameObject::Create("bushes"), renderers);
    Game::GPUInstancingOrderGroup::RefreshRenderOrder(mesh, renderers);
    EXPECT_EQ(OrderOf(mesh), 5 + 3);
}

TEST_F(MaterialSwitchingTest, SwitchesNamedSetsOnTheRendererOrItsWrapper) {
    const auto body = Part("body", RoleMaterial("plain"));
    const auto red = RoleMaterial("red");
    const auto blue = RoleMaterial("blue");
    // The callback fills in the fields while the component is being added.
    const auto switcher = body->GetGameObject().AddComponent<Game::MaterialSwitcher>([&](Game::MaterialSwitcher& s) {
        s.renderer = body;
        s.materials = {{"red", {red}}, {"blue", {blue}}};
    });
    // Valid indices here are 0 and 1. An index on either side of them, or an unknown name, leaves
    // the material alone.
    switcher->Switch(-1);
    switcher->Switch(2);
    switcher->Switch("green");
    EXPECT_EQ(body->SharedMaterial()->Name(), "plain");
    switcher->Switch("blue");
    EXPECT_EQ(body->SharedMaterial(), blue);

    const auto wrapper = body->GetGameObject().AddComponent<Corvane::CorvaneRenderer>();
    // The wrapper was added after the switcher had already been used, yet it now receives the set
    // and the renderer keeps blue. The target is therefore not fixed when the switcher is created.
    switcher->Switch(0);
    EXPECT_EQ(wrapper->Materials(), (std::vector<Engine::Ref<Engine::Material>>{red}));
    EXPECT_EQ(body->SharedMaterial(), blue);
}

TEST_F(MaterialSwitchingTest, ABatchMaterialIsMadeFromItsTemplateAndGoesWhenReplacedOrWithItsComponent) {
    const auto body = Part("body", RoleMaterial("plain"));
    const auto texture = Engine::Create<Engine::Texture2D>(2, 2);
    texture->SetName("bark");
    const auto batch = body->GetGameObject().AddComponent<Corvane::BatchRenderer>([&](Corvane::BatchRenderer& b) {
        b.templateMaterial = RoleMaterial("tree");
        b.mainTexture = texture;
    });
    const auto first = body->SharedMaterial();
    EXPECT_EQ(first->Name(), "tree:bark");
    EXPECT_EQ(first->MainTexture(), texture);
    // Refreshing replaces the first material and destroying the component ends the second. Both
    // handles are kept so that, after a frame, the test can see that neither material has leaked.
    batch->Refresh();
    const auto second = body->SharedMaterial();
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(batch.Get()));
    runtime.StepFrame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(MaterialSwitchingTest, AnOverriderGivesEveryRendererBelowOneOrder) {
    const auto root = Engine::GameObject::Create("effect");
    const auto inner = Part("inner", RoleMaterial("a"), root);
    // An inactive child must be reached too, or it would show with its old order once activated.
    inner->GetGameObject().SetActive(false);
    const auto overrider = root->AddComponent<Corvane::SortingOrderOverrider>();
    overrider->SetSortingOrder(42);
    EXPECT_EQ(inner->SortingOrder(), 42);
}

}  // namespace
}  // namespace Testing
