/*
 * Drives a UIEffect over mesh and particle renderers under a sorted canvas and checks what it
 * writes to them: sorting orders, material copies and playback time. The fixture loads the keyword
 * table and starts the order manager before it builds the screen. The mesh parts start with one
 * shared material, so a test learns whether the effect holds a copy by comparing a part's material
 * with `shared`. Most tests change the scene, step a frame and read the renderers; where a check
 * follows without a step, the effect has to react within the call itself.
 */
#include "core/layers/GameLayers.h"
#include "core/scheduling/Scheduler.h"
#include "engine/base/Time.h"
#include "engine/content/Resources.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/embedded/UIEffect.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"
#include "ui/widgets/orders/UIOverrideOrder.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

// The bit that the option table gives to "ClipRect". The first test ties the two together, and the
// mask test uses this bit to pick the clip out of `_PostEffectType`.
constexpr int kClipRectFlag = 64;

class UIEffectTest : public Testing::EngineTest {
protected:
    UIEffectTest() {
        Engine::RegisterUiTypes(types);
        RegisterPresentationTypes(types);
        RegisterUiWidgetsTypes(types);
        keywords = Engine::Resources::Load<OptimizeShaderKeywordAsset>("presentation/OptimizeShaderKeywordAsset");
        Corvane::Scheduler::CheckInstance();
        OverrideOrderGroupMgr::Instance().OnGameStartup();
        screen = GameObject::Create("screen");
        // The base for the expected orders: the first effect renderer above this canvas lands on
        // 21.
        screen->AddComponent<Engine::Canvas>()->SetSortingOrder(20);
        screen->AddComponent<Engine::CanvasScaler>();
        shared = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Particles"));
    }

    Ref<GameObject> Node(const char* name, const Ref<GameObject>& parent, Engine::Vector2 size = {100, 100}) {
        const auto node = GameObject::Create(name, &parent->GetTransform());
        // The cast relies on the object's transform being the RectTransform that was just added,
        // so the component has to be there before the size is set.
        static_cast<Engine::RectTransform&>(node->AddComponent<Engine::RectTransform>()->GetTransform())
            .SetSizeDelta(size);
        return node;
    }

    Ref<Engine::MeshRenderer> Part(const char* name, const Ref<GameObject>& parent, int order) {
        const auto object = GameObject::Create(name, &parent->GetTransform());
        const auto renderer = object->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    /// An effect of renderers with the recorded orders, its component added last, as templates hold it.
    Ref<UIEffect> Effect(const char* name, const Ref<GameObject>& parent, std::initializer_list<int> orders) {
        const auto root = Node(name, parent, {10, 10});
        for (const int order : orders) {
            // Parts pile up over several calls: with two effects of one renderer each, `parts[0]`
            // belongs to the first and `parts[1]` to the second.
            parts.push_back(Part("part", root, order));
        }
        return root->AddComponent<UIEffect>();
    }

    static int PostEffectType(const Engine::Material& material) { return material.GetInt("_PostEffectType"); }

    Ref<OptimizeShaderKeywordAsset> keywords;
    Ref<GameObject> screen;
    // Tests compare against this by reference, and also read its values to show that the effect
    // writes to its copies and not to the material others may use.
    Ref<Engine::Material> shared;
    std::vector<Ref<Engine::MeshRenderer>> parts;
};

TEST_F(UIEffectTest, TheShippedOptionTableNamesTheClipAndDefinitionOptions) {
    // A failed load leaves nothing to dereference below, so the test has to end here instead of
    // going on.
    ASSERT_TRUE(keywords);
    EXPECT_EQ(keywords->GetKeywordMask("ClipRect"), kClipRectFlag);
    EXPECT_EQ(keywords->GetKeywordMask("HDTexture"), 1);
}

TEST_F(UIEffectTest, RenderersSharingARecordedOrderShareTheirOrderAndTheBandsLastStaysFree) {
    const auto effect = Effect("spark", screen, {0, 0, 5, 7});
    for (const auto& part : parts) {
        // No frame has been stepped yet, so the layer must be set while the component is being
        // added.
        EXPECT_EQ(part->GetGameObject().Layer(), GameLayers::UIEffect1());
    }
    // No rank can be negative, so a 2 read afterwards must have been written by the call.
    int increment = -1;
    // The recorded orders 0, 0, 5, 7 hold three distinct values, ranked 0, 1 and 2. Added to the
    // start of 21 they give 21, 21, 22 and 23: gaps are closed and equal orders stay equal. The
    // increment comes back as the highest rank, 2.
    effect->SetOverrideOrder(21, 60, 80, increment);
    EXPECT_EQ(increment, 2);
    EXPECT_EQ(parts[0]->SortingOrder(), 21);
    EXPECT_EQ(parts[1]->SortingOrder(), 21);
    EXPECT_EQ(parts[2]->SortingOrder(), 22);
    EXPECT_EQ(parts[3]->SortingOrder(), 23);

    // Starting at 80, the ranks would give 80, 81 and 82. All are held at 79, one below the band's
    // end of 80, and the offset of 100 is added after that, which makes 179. With the offset added
    // first, the limit would have brought the result back to 79.
    effect->orderOffset = 100;
    effect->SetOverrideOrder(80, 60, 80, increment);
    for (const auto& part : parts) {
        EXPECT_EQ(part->SortingOrder(), 179);
    }

    // In its screen's band, between the canvases around it.
    effect->orderOffset = 0;
    const auto frame = Node("frame", screen);
    frame->AddComponent<Engine::Canvas>();
    frame->AddComponent<UIOverrideOrder>();
    // No order is passed by hand this time. The step hands orders out from the canvas at 20: the
    // effect takes 21 to 23, so the next canvas in the group gets 24 and draws above all of the
    // effect.
    runtime.StepFrame();
    EXPECT_EQ(effect->GroupCanvas(), screen->GetComponent<Engine::Canvas>().Get());
    EXPECT_EQ(parts[0]->SortingOrder(), 21);
    EXPECT_EQ(parts[3]->SortingOrder(), 23);
    EXPECT_EQ(frame->GetComponent<Engine::Canvas>()->SortingOrder(), 24);
}

TEST_F(UIEffectTest, CanvasGroupsFadeTheCopiesAndTheSharedMaterialsComeBackAtOne) {
    const auto panel = Node("panel", screen);
    const auto group = panel->AddComponent<Engine::CanvasGroup>();
    const auto effect = Effect("spark", panel, {0, 1});
    group->SetAlpha(0.5f);
    runtime.StepFrame();
    ASSERT_NE(parts[0]->SharedMaterial(), shared);
    // The fade goes to the copy alone. The shared material still reads 1, so something else drawn
    // with it would not fade along with this panel.
    EXPECT_EQ(parts[0]->SharedMaterial()->GetFloat("_AlphaMultiplier"), 0.5f);
    EXPECT_EQ(effect->CanvasGroupAlpha(), 0.5f);
    EXPECT_EQ(shared->GetFloat("_AlphaMultiplier"), 1.0f);

    group->SetAlpha(1.0f);
    runtime.StepFrame();
    EXPECT_EQ(parts[0]->SharedMaterial(), shared);
    EXPECT_EQ(parts[1]->SharedMaterial(), shared);
    // Swapping the shared material back is not enough: the copies must also be released, or the
    // manager would still count records for them.
    EXPECT_EQ(MaterialMgr::Instance().RecordCount(), 0u);
}

TEST_F(UIEffectTest, ARectangularMaskClipsInWorldSpaceAndCullsAnEffectOutsideIt) {
    const auto view = Node("view", screen, {40, 20});
    view->AddComponent<Engine::RectMask2D>();
    const auto effect = Effect("spark", view, {0});
    runtime.StepFrame();
    const Ref<Engine::Material> clone = parts[0]->SharedMaterial();
    ASSERT_NE(clone, shared);
    EXPECT_EQ(PostEffectType(*clone) & kClipRectFlag, kClipRectFlag);
    EXPECT_TRUE(clone->IsKeywordEnabled(OptimizeShaderKeywordAsset::kPostEffectKeyword));
    // The mask's rectangle around the screen's centre, in the world.
    const Engine::Vector3 centre = screen->GetTransform().Position();
    // The components are the left, bottom, right and top edges. The view is 40 by 20, so its edges
    // lie 20 units to each side of the centre and 10 above and below it.
    const Engine::Vector4 expected(centre.x - 20, centre.y - 10, centre.x + 20, centre.y + 10);
    EXPECT_EQ(clone->GetVector("_ClipRect"), expected);
    EXPECT_EQ(effect->CurClipRect(), expected);

    // Moved wholly outside the mask, the effect's renderers stop drawing; back inside they draw again.
    effect->GetTransform().SetLocalPosition({500, 0, 0});
    runtime.StepFrame();
    EXPECT_FALSE(parts[0]->Enabled());
    effect->GetTransform().SetLocalPosition({0, 0, 0});
    runtime.StepFrame();
    EXPECT_TRUE(parts[0]->Enabled());

    // Moved while a change holds the copies (the depth test here), the clip is switched off on them.
    effect->isOffZTest = true;
    // The flag is a plain field, and setting it runs no code of the effect. Disabling and enabling
    // makes the effect take it up.
    effect->SetEnabled(false);
    effect->SetEnabled(true);
    runtime.StepFrame();
    ASSERT_EQ(PostEffectType(*parts[0]->SharedMaterial()) & kClipRectFlag, kClipRectFlag);
    // No frame is stepped between this move and the checks, so the clip must go during the change
    // of parent. The renderer keeps a copy because the depth test setting still needs one; only
    // the clip's keyword is switched off on it.
    effect->GetTransform().SetParent(&Node("elsewhere", screen)->GetTransform());
    EXPECT_NE(parts[0]->SharedMaterial(), shared);
    EXPECT_FALSE(parts[0]->SharedMaterial()->IsKeywordEnabled(OptimizeShaderKeywordAsset::kPostEffectKeyword));
    // With the flag cleared, the clip is the only reason left to hold a copy. Otherwise the shared
    // material could not return when the effect leaves the view below.
    effect->isOffZTest = false;
    effect->GetTransform().SetParent(&view->GetTransform());
    runtime.StepFrame();

    // Taken out of the mask, the clip goes and the shared material comes back.
    effect->GetTransform().SetParent(&screen->GetTransform());
    runtime.StepFrame();
    EXPECT_EQ(parts[0]->SharedMaterial(), shared);
    // The bit must be clear here as well, which shows that the clip was written to copies only.
    EXPECT_EQ(PostEffectType(*shared) & kClipRectFlag, 0);
}

TEST_F(UIEffectTest, TheDepthTestSettingSurvivesEnablingAndMovingTheEffect) {
    const auto root = Node("spark", screen, {10, 10});
    parts.push_back(Part("part", root, 0));
    // The flag is handed over with the component itself, so the first enabling has to keep it and
    // not put a default in its place.
    const auto effect = root->AddComponent<UIEffect>([](UIEffect& added) { added.isOffZTest = true; });
    runtime.StepFrame();
    EXPECT_TRUE(effect->isOffZTest);
    ASSERT_NE(parts[0]->SharedMaterial(), shared);
    EXPECT_EQ(parts[0]->SharedMaterial()->GetInt("_ZTest"), 8);
    // A new parent and then a disable and enable, with no frame between them, could each drop the
    // copy or rebuild it without the setting. The value must still be 8 afterwards, while the
    // shared material keeps its own 4.
    root->GetTransform().SetParent(&Node("other", screen)->GetTransform());
    effect->SetEnabled(false);
    effect->SetEnabled(true);
    EXPECT_EQ(parts[0]->SharedMaterial()->GetInt("_ZTest"), 8);
    EXPECT_EQ(shared->GetInt("_ZTest"), 4);
}

TEST_F(UIEffectTest, AStencilMaskCutsTheEffectsThroughOneSharedClearingGraphic) {
    const auto bag = Node("bag", screen);
    bag->AddComponent<Engine::ImageGraphic>();
    const auto mask = bag->AddComponent<Engine::Mask>();
    const auto first = Effect("spark", bag, {0});
    first->SetIsSupportMask(true);
    const auto second = Effect("glow", bag, {0});
    second->SetIsSupportMask(true);
    runtime.StepFrame();

    // This reference is tested again at the end. It turns false once the graphic behind it is
    // destroyed, so it serves as the probe for the graphic's lifetime.
    const Ref<ClearMaskGraphic> clearer(first->MaskClearer());
    ASSERT_TRUE(clearer);
    EXPECT_EQ(clearer->GetGameObject().Name(), "ClearMask");
    EXPECT_EQ(second->MaskClearer(), clearer.Get());
    EXPECT_EQ(bag->GetComponentsInChildren<ClearMaskGraphic>().size(), 1u);
    // The mask's stencil stays for the renderers that draw after its subtree, which test it as its children do.
    EXPECT_FALSE(mask->GetGraphic()->GetCanvasRenderer().GetPopMaterial());
    const Ref<Engine::Material> clone = parts[0]->SharedMaterial();
    ASSERT_NE(clone, shared);
    EXPECT_EQ(clone->GetInt("_Stencil"), 1);
    EXPECT_EQ(clone->GetInt("_StencilComp"), 3);

    // The last one that uses it takes it away.
    Engine::DestroyImmediate(Ref<GameObject>(&first->GetGameObject()));
    EXPECT_TRUE(clearer);
    second->SetIsSupportMask(false);
    EXPECT_FALSE(clearer);
}

TEST_F(UIEffectTest, StencilValuesFromScriptsNeedAllSix) {
    Effect("spark", screen, {0});
    // A list of three is refused with an error that names the method, and refused before anything
    // is applied: the part still has its shared material.
    EXPECT_THAT(LuaError(R"(
        Engine.GameObject.Find("screen/spark"):GetComponent(UIEffect):ResumeSteniclOp({3, 1, 0})
    )"),
                testing::HasSubstr("ResumeSteniclOp"));
    EXPECT_EQ(parts[0]->SharedMaterial(), shared);
    RunLua(R"(Engine.GameObject.Find("screen/spark"):GetComponent(UIEffect):ResumeSteniclOp({3, 2, 0, 255, 255, 15}))");
    const Ref<Engine::Material> clone = parts[0]->SharedMaterial();
    ASSERT_NE(clone, shared);
    // The first value of the list goes to `_StencilComp` and the second to `_Stencil`. They
    // differ, 3 and 2, so a swap would show.
    EXPECT_EQ(clone->GetInt("_StencilComp"), 3);
    EXPECT_EQ(clone->GetInt("_Stencil"), 2);
}

TEST_F(UIEffectTest, ParticlesMoveOnRealTimeAtATimeScaleOfZeroOnlyWhenAsked) {
    const auto root = Node("spark", screen, {10, 10});
    const auto system = GameObject::Create("sparks", &root->GetTransform())->AddComponent<Engine::ParticleSystem>();
    system->GetGameObject().AddComponent<Engine::ParticleSystemRenderer>()->SetSharedMaterial(shared);
    // Far longer than the few seconds this test plays, so the playback time neither stops nor
    // starts over.
    system->main.duration = 100.0f;
    system->Play();
    const auto effect = root->AddComponent<UIEffect>([](UIEffect& added) { added.IsIgnoreTimeScale = true; });
    effect->SetEnabled(false);
    runtime.StepFrames(200);  // Four seconds that the disabled effect does not see.
    // Read after the disabled stretch, so only what is added from here on counts. An effect that
    // measured from its last active frame would jump by about 4 s at this point.
    const float before = system->PlaybackTime();
    Engine::Time::SetTimeScale(0.0f);
    effect->SetEnabled(true);
    // The tolerance of 0.021 leaves room for one frame more or less in the expected 0.1 s, but not
    // for two.
    runtime.StepFrames(5);
    // Five frames of 0.02 s, not the seconds since start-up.
    EXPECT_NEAR(system->PlaybackTime() - before, 0.1f, 0.021f);

    // The flag is cleared on a running effect, with the time scale still at zero. The times are
    // compared exactly, because not even a part of a frame may be added now.
    effect->IsIgnoreTimeScale = false;
    const float frozen = system->PlaybackTime();
    runtime.StepFrames(5);
    EXPECT_EQ(system->PlaybackTime(), frozen);
    // The scale is set through a static call and does not belong to this scene, so it is put back
    // before the test ends.
    Engine::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace Game
