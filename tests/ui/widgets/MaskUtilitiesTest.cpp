/*
 * Follows the materials that the mask components make: who gets a variant or a copy, who shares it
 * and when it is destroyed. Components are set up under one canvas, a frame is run so that they
 * take effect, and then the materials are compared by identity and by property. A Ref here does
 * not keep its object alive; it turns false once the object is destroyed. The tests hold on to old
 * materials for that reason, and a false Ref shows that nothing was leaked.
 */
#include "engine/object/ObjectStore.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/mask/StencilMaterial.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/masks/UIClipModifier.h"
#include "ui/widgets/masks/UIRectMask2DEx.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

class MaskUtilitiesTest : public Testing::EngineTest {
protected:
    MaskUtilitiesTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>();
    }

    // Adding the RectTransform replaces what GetTransform returns with the rect kind that the cast
    // relies on, and the size gives the graphics an area to draw.
    Ref<GameObject> Node(const char* name, const Ref<GameObject>& parent) {
        const auto node = GameObject::Create(name, &parent->GetTransform());
        static_cast<Engine::RectTransform&>(node->AddComponent<Engine::RectTransform>()->GetTransform())
            .SetSizeDelta({100, 100});
        return node;
    }

    // Reads what the canvas renderer was handed, which can differ from the graphic's own
    // GetMaterial when a component swaps the material for drawing. It needs a frame to have run
    // first.
    static Ref<Engine::Material> Drawn(const Engine::Graphic& graphic) {
        return Ref<Engine::Material>(static_cast<Engine::Material*>(graphic.GetCanvasRenderer().GetMaterial().Get()));
    }

    Ref<GameObject> screen;
};

TEST_F(MaskUtilitiesTest, AClearMaskGraphicWritesZeroWithoutColourAndGivesItsVariantBackWhenDisabled) {
    auto& stencils = Engine::Service<Engine::StencilMaterial>();
    const auto clear = Node("ClearMask", screen)->AddComponent<ClearMaskGraphic>();
    EXPECT_FALSE(clear->RaycastTarget());
    runtime.StepFrame();
    const Ref<Engine::Material> variant = Drawn(*clear);
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant, clear->UnmaskMaterial());
    EXPECT_EQ(variant->GetInt("_Stencil"), 1);
    EXPECT_EQ(variant->GetInt("_StencilOp"), 1);
    EXPECT_EQ(variant->GetInt("_StencilComp"), 8);
    EXPECT_EQ(variant->GetInt("_ColorMask"), 0);
    // Counted while the variant is in use, so that giving it back must lower the number by exactly
    // one and taking it again must restore it.
    const size_t held = stencils.Count();

    clear->SetEnabled(false);
    // The variant goes back during SetEnabled itself, with no frame in between; getting it again
    // does take a frame.
    EXPECT_FALSE(clear->UnmaskMaterial());
    EXPECT_EQ(stencils.Count(), held - 1);
    clear->SetEnabled(true);
    runtime.StepFrame();
    EXPECT_TRUE(clear->UnmaskMaterial());
    EXPECT_EQ(stencils.Count(), held);
}

TEST_F(MaskUtilitiesTest, ASoftMaskGivesDefaultMaterialGraphicsACopyWithItsEdges) {
    const auto view = Node("view", screen);
    const auto mask = view->AddComponent<UIRectMask2DEx>();
    const auto icon = Node("icon", view)->AddComponent<Engine::ImageGraphic>();
    runtime.StepFrame();
    const Ref<Engine::Material> own = icon->GetMaterial();
    ASSERT_TRUE(own);
    EXPECT_NE(own, Engine::Graphic::DefaultMaterial());
    // A width of -1 is the value of an edge with no softness set, so a mask left at its defaults
    // still gives the graphic its own copy.
    EXPECT_EQ(own->GetFloat("_SoftMaskLeft"), -1.0f);
    EXPECT_EQ(own->GetFloat("_SoftMaskBottom"), -1.0f);
    EXPECT_EQ(Engine::Graphic::DefaultMaterial()->GetFloat("_SoftMaskLeft"), -1.0f);  // The shared one untouched.

    mask->m_SoftnessLeftBottom = {12, 4};
    mask->SetSoftness({1, 1});  // A new clipping step.
    runtime.StepFrame();
    // New widths are written into the copy the graphic already has; a new copy for each change
    // would alter the graphic's material every time.
    EXPECT_EQ(icon->GetMaterial(), own);
    EXPECT_EQ(own->GetFloat("_SoftMaskLeft"), 12.0f);
    EXPECT_EQ(own->GetFloat("_SoftMaskBottom"), 4.0f);

    // Put back on the default material, the graphic gets a fresh copy and the one it dropped goes.
    icon->SetMaterial(nullptr);
    // The value differs from the {1, 1} set before, so this is again a change that brings on a
    // clipping step.
    mask->SetSoftness({2, 2});
    runtime.StepFrames(2);
    EXPECT_FALSE(own);
    const Ref<Engine::Material> fresh = icon->GetMaterial();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, Engine::Graphic::DefaultMaterial());
    EXPECT_EQ(fresh->GetFloat("_SoftMaskLeft"), 12.0f);

    Engine::DestroyImmediate(Ref<GameObject>(&icon->GetGameObject()));
    runtime.StepFrame();
    // Destroying the graphic takes its copy along, although the mask itself lives on.
    EXPECT_FALSE(fresh);
}

TEST_F(MaskUtilitiesTest, AClipModifierSharesOneCountedCopyPerSourceMaterial) {
    const auto first = Node("first", screen);
    const auto second = Node("second", screen);
    const auto firstImage = first->AddComponent<Engine::ImageGraphic>();
    const auto secondImage = second->AddComponent<Engine::ImageGraphic>();
    const auto firstClip = first->AddComponent<Corvane::UIClipModifier>();
    second->AddComponent<Corvane::UIClipModifier>();
    runtime.StepFrame();
    const Ref<Engine::Material> copy = Drawn(*firstImage);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsKeywordEnabled("ENABLE_UI_CLIP"));
    EXPECT_FALSE(Engine::Graphic::DefaultMaterial()->IsKeywordEnabled("ENABLE_UI_CLIP"));
    // Both images start from the default material, so one copy with the keyword serves both and
    // the count is 1, not 2.
    EXPECT_EQ(Drawn(*secondImage), copy);
    EXPECT_EQ(Corvane::UIClipModifier::SharedCopies(), 1u);

    firstClip->SetEnabled(false);
    runtime.StepFrame();
    // The second image still uses the copy, so the first one leaving must not destroy it; only
    // when the second is destroyed does the count fall to 0.
    EXPECT_TRUE(copy);
    EXPECT_NE(Drawn(*firstImage), copy);
    Engine::DestroyImmediate(Ref<GameObject>(second.Get()));
    runtime.StepFrame();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Corvane::UIClipModifier::SharedCopies(), 0u);
}

}  // namespace
}  // namespace Game
