/*
 * Covers graphics that are drawn a second time on a shared canvas, one canvas for each sorting
 * order. A source flagged with useOverrideCanvas gets an SrpGraphic mirror, which copies its mesh,
 * place, scale and alpha and returns to a pool when the source is disabled. The shared canvases
 * are made from a class-wide prefab and placed under GameRoot/UILayer, with UICamera as their
 * camera. That prefab, the canvas provider and the creation callback belong to the Graphic class,
 * not to one object. The fixture therefore builds the scene first and installs the provider last.
 */
#include "engine/graphics/Camera.h"
#include "engine/object/ObjectStore.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphic/Shadow.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "render/environment/scene/EnvironmentSceneModule.h"
#include "render/environment/scene/MainCameraCullUI.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/mirror/MainCamerCullUIs.h"
#include "ui/widgets/mirror/OverrideCanvases.h"
#include "ui/widgets/mirror/SrpGraphic.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

class OverrideCanvasTest : public Testing::EngineTest {
protected:
    OverrideCanvasTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        SrpEngine::RegisterEnvironmentSceneTypes(types);
        // The names matter: the tests expect the shared canvases under UILayer and the camera at
        // GameRoot/UICamera.
        const auto root = GameObject::Create("GameRoot");
        GameObject::Create("UILayer", &root->GetTransform());
        const auto cameraObject = GameObject::Create("UICamera", &root->GetTransform());
        cameraObject->AddComponent<Engine::Camera>();
        // A template rather than a scene object; the shared canvases take its name and add the
        // order, as in GraphicCanvas_5.
        GameObject& prefab =
            GameObject::CreateTemplate("GraphicCanvas", nullptr, Engine::TypeOf<Engine::RectTransform>());
        prefab.AddComponent<Engine::Canvas>()->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        Engine::Graphic::SetCanvasPrefab(&prefab);
        OverrideCanvases::Install();
        screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>();
    }

    // The provider is class-wide and would outlive this test, so it is taken out before the next
    // one starts.
    ~OverrideCanvasTest() override { Engine::Graphic::SetOverrideCanvasProvider(nullptr); }

    // Both fields are set in the callback passed to AddComponent, so callers get a graphic already
    // marked for its order and need no further call.
    Ref<Engine::ImageGraphic> Mirrored(const char* name, int order, const Ref<GameObject>& parent) {
        const auto node = GameObject::Create(name, &parent->GetTransform());
        node->AddComponent<Engine::RectTransform>();
        return node->AddComponent<Engine::ImageGraphic>([order](Engine::ImageGraphic& image) {
            image.useOverrideCanvas = true;
            image.overrideCanvasOrder = order;
        });
    }

    // Call this only for a graphic that has a mirror at that moment, since it returns a reference.
    // A released mirror is no longer found this way, so tests that look at one later keep a Ref to
    // it.
    static SrpGraphic& MirrorOf(Engine::Graphic& graphic) {
        auto* mirror = dynamic_cast<SrpGraphic*>(graphic.OverrideMirror());
        EXPECT_TRUE(mirror);
        return *mirror;
    }

    Ref<GameObject> screen;
};

TEST_F(OverrideCanvasTest, GraphicsOfOneOrderShareACanvasAndDrawTheirMeshesThereAgain) {
    const auto badge = Mirrored("badge", 5, screen);
    static_cast<Engine::RectTransform&>(badge->GetTransform()).SetSizeDelta({40, 20});
    // The effect adds vertices after the graphic has made its own mesh, which tells whether the
    // mirror takes the finished mesh or the bare one.
    badge->GetGameObject().AddComponent<Engine::Outline>();
    badge->SetColor({1, 0, 0, 1});
    const auto label = Mirrored("label", 5, screen);
    const auto other = Mirrored("other", 9, screen);
    runtime.StepFrames(2);

    SrpGraphic& mirror = MirrorOf(*badge);
    EXPECT_EQ(badge->GetOverrideGraphic(), &mirror);
    Engine::Canvas* shared = mirror.GetCanvas();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->Name(), "GraphicCanvas_5");
    EXPECT_EQ(shared->GetTransform().Parent()->Name(), "UILayer");
    EXPECT_TRUE(shared->OverrideSorting());
    EXPECT_EQ(shared->SortingOrder(), 5);
    EXPECT_EQ(shared->WorldCamera(), GameObject::Find("GameRoot/UICamera")->GetComponent<Engine::Camera>().Get());
    // The label has the same order 5 and so lands on the same canvas; order 9 gets another.
    EXPECT_EQ(MirrorOf(*label).GetCanvas(), shared);
    EXPECT_EQ(MirrorOf(*other).GetCanvas()->Name(), "GraphicCanvas_9");

    // The outline's copies too: the mirror draws what the source draws, vertex for vertex.
    const Engine::VertexHelper& drawn = badge->GetCanvasRenderer().Mesh();
    const Engine::VertexHelper& again = mirror.GetCanvasRenderer().Mesh();
    // An outline adds four shifted copies to the original, hence five times a plain image: with 4
    // vertices in the label's mesh, at least 20 here. Without this check the comparison below
    // could pass on meshes that lack the outline.
    ASSERT_GE(drawn.CurrentVertCount(), 5 * label->GetCanvasRenderer().Mesh().CurrentVertCount());
    ASSERT_EQ(again.CurrentVertCount(), drawn.CurrentVertCount());
    for (int i = 0; i < drawn.CurrentVertCount(); ++i) {
        EXPECT_EQ(again.Positions()[i], drawn.Positions()[i]) << i;
        EXPECT_EQ(again.Colors()[i], drawn.Colors()[i]) << i;
    }

    // It follows the source's place and scale.
    badge->GetTransform().SetPosition({3, 4, 0});
    badge->GetTransform().SetLocalScale({2, 2, 2});
    runtime.StepFrame();
    EXPECT_LT(glm::distance(mirror.GetTransform().Position(), Engine::Vector3(3, 4, 0)), 1e-4f);
    // World scale is compared because the mirror has a different parent, the shared canvas, so its
    // local scale need not equal the source's.
    EXPECT_LT(glm::distance(mirror.GetTransform().LossyScale(), Engine::Vector3(2, 2, 2)), 1e-4f);
}

TEST_F(OverrideCanvasTest, ReleasedMirrorsArePooledUpToThirtyOne) {
    std::vector<Ref<Engine::ImageGraphic>> sources;
    // Forty is nine more than the pool holds, so both outcomes of a release occur.
    for (int i = 0; i < 40; ++i) {
        sources.push_back(Mirrored("icon", 3, screen));
    }
    std::vector<Ref<SrpGraphic>> mirrors;
    for (const auto& source : sources) {
        // Kept as Refs, which turn false for the mirrors that are destroyed.
        mirrors.emplace_back(&MirrorOf(*source));
    }
    for (const auto& source : sources) {
        source->SetEnabled(false);
        // The source lets go of its mirror at once, before any frame runs.
        EXPECT_FALSE(source->OverrideMirror());
    }
    runtime.StepFrame();
    EXPECT_EQ(SrpGraphic::PooledCount(), 31u);
    // 40 released less 31 pooled leaves 9 destroyed.
    EXPECT_EQ(std::count_if(mirrors.begin(), mirrors.end(), [](const auto& mirror) { return !mirror; }), 9);
    for (const auto& mirror : mirrors) {
        if (mirror) {
            EXPECT_FALSE(mirror->Enabled());
            // A pooled mirror must not point at its old source, which may be destroyed while the
            // mirror waits.
            EXPECT_FALSE(mirror->SourceGraphic());
        }
    }
    // Taken again from the pool, last released first.
    sources[0]->SetEnabled(true);
    // Releases ran from 0 to 39, so the pool filled with mirrors 0 to 30 and the later ones found
    // it full. Number 30 went in last and comes out first.
    EXPECT_EQ(sources[0]->OverrideMirror(), mirrors[30].Get());
    EXPECT_EQ(SrpGraphic::PooledCount(), 30u);
}

TEST_F(OverrideCanvasTest, ForcedOffDrawingAndAlphaReachTheMirror) {
    const auto group = screen->AddComponent<Engine::CanvasGroup>();
    const auto badge = Mirrored("badge", 5, screen);
    runtime.StepFrame();
    SrpGraphic& mirror = MirrorOf(*badge);
    EXPECT_EQ(mirror.GetCanvasRenderer().GetAlpha(), 1.0f);

    group->SetAlpha(0.5f);
    badge->SetCanvasRendereAlpha(0.5f);
    runtime.StepFrame();
    // The group's alpha and the graphic's own are multiplied: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(mirror.GetCanvasRenderer().GetAlpha(), 0.25f);

    badge->SetIsForceRenderingOff(true);
    // Forcing drawing off reaches the mirror directly, without waiting for a frame.
    EXPECT_TRUE(mirror.IsForceRenderingOff());
    EXPECT_EQ(mirror.GetCanvasRenderer().GetAlpha(), 0.0f);
    // Redrawn while off, it shows at the source's alpha again once drawing is back on.
    badge->SetVerticesDirty();
    // Frames run while drawing is off, so the redraw happens in that state and must not lose the
    // alpha that is due afterwards.
    runtime.StepFrames(3);
    badge->SetIsForceRenderingOff(false);
    runtime.StepFrame();
    EXPECT_FLOAT_EQ(mirror.GetCanvasRenderer().GetAlpha(), 0.25f);
    badge->SetIsForceRenderingOff(true);
    // A mirror given back draws again when taken next.
    const Ref<SrpGraphic> kept(&mirror);
    badge->SetEnabled(false);
    // The flag is cleared on release; left set, it would hide whichever graphic takes this mirror
    // next.
    EXPECT_FALSE(kept->IsForceRenderingOff());
}

TEST_F(OverrideCanvasTest, AnInactiveSourceShowsNoMirror) {
    const auto panel = GameObject::Create("panel", &screen->GetTransform());
    const auto badge = Mirrored("badge", 5, panel);
    runtime.StepFrame();
    const Ref<SrpGraphic> mirror(&MirrorOf(*badge));
    mirror->SetSourceGraphic(badge.Get());
    panel->SetActive(false);
    // Its graphic was disabled with the object: the mirror went back to the pool.
    EXPECT_FALSE(badge->OverrideMirror());
    EXPECT_FALSE(mirror->Enabled());
    // A mirror still told of an inactive source shrinks to nothing.
    mirror->SetEnabled(true);
    mirror->SetSourceGraphic(badge.Get());
    runtime.StepFrame();
    EXPECT_EQ(mirror->GetTransform().LocalScale(), Engine::Vector3(0.0f));
    // Undoes the manual setup: the mirror is in the pool and must be without a source and disabled
    // when it is taken again.
    mirror->SetSourceGraphic(nullptr);
    mirror->SetEnabled(false);
    panel->SetActive(true);
    runtime.StepFrame();
    EXPECT_EQ(badge->OverrideMirror(), mirror.Get());
    // The scale of 0 from before must not stick; following the source brings it back to 1.
    EXPECT_LT(glm::distance(mirror->GetTransform().LossyScale(), Engine::Vector3(1.0f)), 1e-4f);
}

TEST_F(OverrideCanvasTest, SharedCanvasesMadeAfterStartHideWhileTheMainCameraIsOff) {
    // Its canvas, GraphicCanvas_1, is made before Initialize runs and so never gets the culling
    // component.
    Mirrored("early", 1, screen);
    SrpEngine::WebGL::MainCamerCullUIs::Initialize();
    // The second call is deliberate: hooking in twice would put two culling components on each new
    // canvas, and the check for exactly one would fail.
    SrpEngine::WebGL::MainCamerCullUIs::Initialize();
    const auto badge = Mirrored("badge", 5, screen);
    const auto world = GameObject::Create("world");
    // The camera is recognised by its tag, not by its name, which is just world here.
    world->SetTag("MainCamera");
    const auto camera = world->AddComponent<Engine::Camera>();
    runtime.StepFrame();
    Engine::Canvas* shared = MirrorOf(*badge).GetCanvas();
    const auto group = shared->GetGameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(shared->GetGameObject().GetComponents<SrpEngine::WebGL::MainCameraCullUI>().size(), 1u);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(
        GameObject::Find("GameRoot/UILayer/GraphicCanvas_1")->GetComponent<SrpEngine::WebGL::MainCameraCullUI>());

    camera->SetEnabled(false);
    runtime.StepFrame();
    // The canvas is hidden through the group's alpha, so it stays active and comes back as soon as
    // the camera is on.
    EXPECT_EQ(group->Alpha(), 0.0f);
    camera->SetEnabled(true);
    runtime.StepFrame();
    EXPECT_EQ(group->Alpha(), 1.0f);

    SrpEngine::WebGL::MainCamerCullUIs::OnGameStop();
    // The callback is class-wide, so stopping the game has to take it out again.
    EXPECT_FALSE(Engine::Graphic::CreateOverrideCanvasCallback());
}

TEST_F(OverrideCanvasTest, WithoutTheUILayerTheSourceDrawsAloneAndItIsSaidOncePerOrder) {
    // Destroyed at once and before any graphic is made, so the very first request for a shared
    // canvas already fails.
    Engine::DestroyImmediate(GameObject::Find("GameRoot/UILayer"));
    const auto first = Mirrored("first", 5, screen);
    const auto second = Mirrored("second", 5, screen);
    runtime.StepFrame();
    EXPECT_FALSE(first->OverrideMirror());
    // Without a mirror the source stands in for it, so callers still get a graphic to work with.
    EXPECT_EQ(first->GetOverrideGraphic(), first.Get());
    // Two graphics ask for order 5, yet a single message is logged.
    EXPECT_EQ(TakeLogs("no shared canvas of order 5"), 1);
    // The failed attempts leave no mirror behind in the pool.
    EXPECT_EQ(SrpGraphic::PooledCount(), 0u);
    EXPECT_GT(second->GetCanvasRenderer().Mesh().CurrentVertCount(), 0);
}

TEST_F(OverrideCanvasTest, ScriptsReadAndSetTheClassWideTemplateAndHook) {
    // The counter made is a Lua global, so the second script can still read it after this one has
    // ended.
    EXPECT_EQ(RunLua(R"(
        local prefab = Engine.Graphic.CanvasPrefab
        assert(prefab.name == "GraphicCanvas")
        made = 0
        Engine.Graphic.createOverrideCanvasCallback = function(canvas) made = made + 1 end
        return tostring(Engine.Graphic.createOverrideCanvasCallback ~= nil)
    )"),
              "true");
    Mirrored("badge", 12, screen);
    // The callback has run by the time Mirrored returns, with no frame stepped: order 12 had no
    // canvas yet, so exactly one was made.
    EXPECT_EQ(RunLua("return made"), "1");
}

}  // namespace
}  // namespace Game
