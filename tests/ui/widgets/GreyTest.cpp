/*
 * Checks which graphics turn grey with their panel, what material they get and what comes back
 * when grey ends. The fixture holds one panel with a UIGrey on it, and the first two tests hang
 * child graphics under that panel before calling SetIsGrey. They then read the children's
 * materials or the outline colour. The last test leaves UIGrey alone and asks the grey graphic
 * types for the material they render with.
 */
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/effects/OutlineEX.h"
#include "ui/widgets/grey/GreyGraphics.h"
#include "ui/widgets/grey/UIGrey.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

class GreyTest : public Testing::EngineTest {
protected:
    GreyTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        panel = GameObject::Create("panel");
        grey = panel->AddComponent<UIGrey>();
        greyMaterial = Engine::Create<Engine::Material>(Engine::Shader::Find("UI/Rect-Grey"));
    }

    // The object is created under the panel, so its component is within reach of the panel's
    // UIGrey as soon as this returns.
    template <class T>
    Ref<T> Child(const char* name) {
        return GameObject::Create(name, &panel->GetTransform())->AddComponent<T>();
    }

    Ref<GameObject> panel;
    Ref<UIGrey> grey;
    Ref<Engine::Material> greyMaterial;
};

TEST_F(GreyTest, APanelGreysItsImagesButNotItsTextsOrEffects) {
    const auto image = Child<Engine::ImageGraphic>("icon");
    const auto text = Child<Engine::TextGraphic>("name");
    const auto effect = Child<Engine::RawImage>("glow");
    effect->GetGameObject().SetTag("UIEffect");
    const auto hidden = Child<Engine::RawImage>("lock");
    // Switched off before the greying, this image must still get the material, or it would show in
    // full colour when turned on later.
    hidden->GetGameObject().SetActive(false);

    grey->SetIsGrey(true, greyMaterial, true);
    ASSERT_TRUE(image->GetMaterial());
    EXPECT_NE(image->GetMaterial(), greyMaterial);  // A copy of its own.
    EXPECT_EQ(image->GetMaterial()->GetShader()->Name(), "UI/Rect-Grey");
    // The two images share one copy instead of getting one each.
    EXPECT_EQ(hidden->GetMaterial(), image->GetMaterial());
    EXPECT_FALSE(text->GetMaterial());
    EXPECT_FALSE(effect->GetMaterial());
    EXPECT_TRUE(grey->GetIsGrey());

    // Another material later keeps the first copy; grey off needs none and takes the default back.
    const Ref<Engine::Material> copy = image->GetMaterial();
    grey->SetIsGrey(true, Engine::Create<Engine::Material>(Engine::Shader::Find("Wex/UIDefault")), false);
    EXPECT_EQ(image->GetMaterial(), copy);
    // The third argument was true in the first call, which left the text alone; with false the
    // text is greyed too and gets the copy already made.
    EXPECT_EQ(text->GetMaterial(), copy);
    grey->SetIsGrey(false, nullptr, false);
    EXPECT_FALSE(image->GetMaterial());
    EXPECT_FALSE(grey->GetIsGrey());
    // Grey on without a material does nothing.
    grey->SetIsGrey(true, nullptr, false);
    EXPECT_FALSE(image->GetMaterial());
    EXPECT_FALSE(grey->GetIsGrey());
}

TEST_F(GreyTest, AGraphicWithAShaderOutlineGreysOnlyItsOutline) {
    const auto image = Child<Engine::RawImage>("framed");
    const auto outline = image->GetGameObject().AddComponent<OutlineEX>();
    outline->OutlineColor = {1, 0, 0, 1};
    outline->RefreshOutLine();
    grey->SetIsGrey(true, greyMaterial, false);
    EXPECT_EQ(image->GetMaterial(), outline->outlineMaterial());
    // The outline's red {1, 0, 0, 1} is drawn as {0.5, 0.5, 0.5, 1} while grey is on. The red must
    // be kept somewhere meanwhile, because the call that turns grey off passes no colour to
    // restore.
    EXPECT_EQ(image->GetMaterial()->GetColor("_OutlineColor"), (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    grey->SetIsGrey(false, nullptr, false);
    EXPECT_EQ(image->GetMaterial()->GetColor("_OutlineColor"), (Engine::Color{1, 0, 0, 1}));
}

TEST_F(GreyTest, GreyGraphicsDrawGreyByDefaultAndAreNeverCulledByAMask) {
    const auto text = Child<GreyRectText>("t");
    const auto image = Child<RectGreyImage>("i");
    const auto raw = Child<RectGreyRawImage>("r");
    for (Engine::Graphic* graphic :
         {static_cast<Engine::Graphic*>(text.Get()), static_cast<Engine::Graphic*>(image.Get()),
          static_cast<Engine::Graphic*>(raw.Get())}) {
        const Ref<Engine::Material> drawn = graphic->MaterialForRendering();
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->GetShader()->Name(), "UI/Rect-Grey");
        EXPECT_EQ(graphic->MaterialForRendering(), drawn);  // Made once.
    }
    // A 1 by 1 rectangle at 1000, 1000 lies far away from the image, which is the case in which a
    // mask would normally cull it.
    raw->Cull({1000, 1000, 1, 1}, true);
    EXPECT_FALSE(raw->GetCanvasRenderer().Cull());
}

}  // namespace
}  // namespace Game
