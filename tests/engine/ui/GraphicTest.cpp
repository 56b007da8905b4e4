/*
 * Checks how graphics become meshes and how a canvas gathers those meshes into batches. A graphic
 * fills a mesh, mesh modifiers on the same object reshape it in component order, and the canvas
 * writes the result into shared vertices and index ranges when a frame is stepped. Tests change a
 * graphic, step a frame, then compare its own mesh, the canvas's batches or the running counters
 * of the update registry. Those counters tell a full rebuild of the batches from a patch that
 * rewrites vertices in place.
 */
#include <cmath>
#include <functional>

#include "UiTest.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/graphic/MeshModifier.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/graphic/Shadow.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

/// Moves every vertex by its offset, then scales it, so that the order of modifiers shows in the result.
class Nudge final : public Component, public MeshModifier {
public:
    // The defaults leave a mesh as it is, so a test sets just the half it wants to see.
    Vector2 offset{0, 0};
    float scale = 1;

private:
    void ModifyMesh(VertexHelper& mesh) override {
        for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
            UIVertex vertex = mesh.GetUIVertex(i);
            // Offset first, then scale: with offset 10 and scale 2, x = -1 becomes 18, where the
            // other order would give 8.
            vertex.position = (vertex.position + Vector3(offset, 0)) * scale;
            mesh.SetUIVertex(vertex, i);
        }
    }
};

/// Writes a value that is not a number into its mesh.
class Poison final : public Component, public MeshModifier {
    // Spoils the first vertex alone and reads it without a check, so the graphic it sits on must
    // have a mesh that is not empty.
    void ModifyMesh(VertexHelper& mesh) override {
        UIVertex vertex = mesh.GetUIVertex(0);
        vertex.position.x = NAN;
        vertex.uv0.y = INFINITY;
        mesh.SetUIVertex(vertex, 0);
    }
};

/// A texture that stands only for itself: batching looks at nothing else, and it needs no GL context.
class StandInTexture final : public Texture {
public:
    static void Describe(TypeBuilder<StandInTexture>& type) { type.Named("Testing.StandInTexture").Base<Texture>(); }
};

/// Notes when its mesh is made and when the frame's update of every graphic is over.
class Watcher final : public Graphic {
public:
    // Belongs to the test and must be set before the first frame after the watcher is added, since
    // both overrides write through it unchecked.
    std::vector<std::string>* notes = nullptr;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override {
        // The base class still makes the quad; the note is added once that is done.
        Graphic::OnPopulateMesh(mesh);
        notes->push_back("mesh " + Name());
    }
    void GraphicUpdateComplete() override { notes->push_back("complete " + Name()); }
};

// Fixture with one root canvas. Graphics added through it are measured from the canvas centre, and
// nothing reaches the meshes or batches until the test steps a frame.
class GraphicTest : public Testing::UiTest {
protected:
    GraphicTest() {
        types.Add<StandInTexture>();
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
        runtime.StepFrame();
    }

    template <class T = Graphic>
    Ref<T> Add(const std::string& name, Vector2 size, Vector2 at, const Ref<Transform>& parent = nullptr) {
        // Without a parent the graphic goes straight under the canvas, and the order of the Add
        // calls becomes the drawing order.
        auto object = GameObject::Create(name, parent ? parent : Ref<Transform>(&canvas->GetTransform()));
        auto graphic = object->AddComponent<T>();
        graphic->GetRectTransform().SetSizeDelta(size);
        graphic->GetRectTransform().SetAnchoredPosition(at);
        return graphic;
    }

    // Reads the mesh as a plain triangle list, in which a quad's four vertices appear as six.
    // Positions are relative to the graphic, not to the canvas.
    static std::vector<Vector3> StreamPositions(const Graphic& graphic) {
        std::vector<UIVertex> stream;
        graphic.GetCanvasRenderer().Mesh().GetUIVertexStream(stream);
        std::vector<Vector3> positions;
        for (const UIVertex& vertex : stream) {
            positions.push_back(vertex.position);
        }
        return positions;
    }

    // Gives a reference to the canvas's live data, which later frames change. Copy what has to
    // outlast a frame.
    const CanvasBatches& Batches() const { return canvas->Batches(); }
    static const CanvasUpdateRegistry& Registry() { return Service<CanvasUpdateRegistry>(); }

    Ref<Canvas> canvas;
};

TEST_F(GraphicTest, AGraphicIsAQuadFromItsBottomLeftCornerClockwise) {
    const auto graphic = Add("quad", {40, 20}, {0, 0});
    graphic->SetColor({1, 0, 0, 0.5f});
    runtime.StepFrame();

    // Two triangles that share a diagonal: bottom left, top left, top right, then top right,
    // bottom right, bottom left. A size of 40 by 20 around the centre gives x of 20 either way and
    // y of 10.
    EXPECT_THAT(StreamPositions(*graphic), ElementsAre(Vector3(-20, -10, 0), Vector3(-20, 10, 0), Vector3(20, 10, 0),
                                                       Vector3(20, 10, 0), Vector3(20, -10, 0), Vector3(-20, -10, 0)));
    // Half alpha is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(graphic->GetCanvasRenderer().Mesh().Colors()[0], (Color32{255, 0, 0, 128}));
}

TEST_F(GraphicTest, ModifiersReshapeTheMeshInComponentOrder) {
    const auto graphic = Add("quad", {2, 2}, {0, 0});
    const auto first = graphic->GetGameObject().AddComponent<Nudge>();
    first->offset = {10, 0};
    const auto second = graphic->GetGameObject().AddComponent<Nudge>();
    second->scale = 2;
    runtime.StepFrame();
    // The corner (-1, -1) is moved to (9, -1) by the first modifier and doubled to (18, -2) by the
    // second.
    EXPECT_EQ(StreamPositions(*graphic)[0], Vector3(18, -2, 0));

    // A disabled modifier has no say.
    first->SetEnabled(false);
    // Nudge tells the graphic nothing when it is switched off, so the mesh is marked for
    // rebuilding by hand. Scaling alone then gives (-2, -2).
    graphic->SetVerticesDirty();
    runtime.StepFrame();
    EXPECT_EQ(StreamPositions(*graphic)[0], Vector3(-2, -2, 0));
}

TEST_F(GraphicTest, ShadowAndOutlineDrawTintedCopiesBehindTheMesh) {
    const auto graphic = Add("quad", {2, 2}, {0, 0});
    graphic->SetColor({1, 1, 1, 0.5f});
    const auto shadow = graphic->GetGameObject().AddComponent<Shadow>();
    shadow->SetEffectDistance({3, -4});
    shadow->SetEffectColor({0, 0, 1, 0.5f});
    runtime.StepFrame();

    std::vector<UIVertex> stream;
    graphic->GetCanvasRenderer().Mesh().GetUIVertexStream(stream);
    // Six vertices for the shadow and six for the quad, with the shadow first so that it is drawn
    // behind.
    ASSERT_THAT(stream, SizeIs(12));
    // The corner (-1, -1) moved by the effect distance (3, -4).
    EXPECT_EQ(stream[0].position, Vector3(2, -5, 0));
    // The effect's alpha is multiplied by the graphic's: 128 * 128 / 255 is 64 in whole numbers.
    EXPECT_EQ(stream[0].color, (Color32{0, 0, 255, 128 * 128 / 255}));
    EXPECT_EQ(stream[6].position, Vector3(-1, -1, 0));
    EXPECT_EQ(stream[6].color, (Color32{255, 255, 255, 128}));

    // From here the shadow takes its alpha from the effect colour alone, so its vertices have 128
    // instead of 64.
    shadow->SetUseGraphicAlpha(false);
    const auto outline = graphic->GetGameObject().AddComponent<Outline>();
    outline->SetEffectDistance({1, 1});
    runtime.StepFrame();
    graphic->GetCanvasRenderer().Mesh().GetUIVertexStream(stream);
    // The outline receives the 12 vertices left by the shadow and puts four copies in front of
    // them in the stream: 5 * 12 = 60.
    ASSERT_THAT(stream, SizeIs(60));
    // The outline tints what the shadow made, which has lost the graphic's alpha.
    EXPECT_EQ(stream[0].color.a, 64);
    // Index 48 is where the untouched input begins, after the four copies. Its first vertex is the
    // shadow's, with alpha 128.
    EXPECT_EQ(stream[48].color.a, 128);
    // The outline's four copies go towards each diagonal, each of the shadowed mesh.
    const Vector3 firstOfEach[] = {{3, -4, 0}, {3, -6, 0}, {1, -4, 0}, {1, -6, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stream[static_cast<size_t>(i) * 12].position, firstOfEach[i]) << i;
    }
    EXPECT_EQ(stream[48].position, Vector3(2, -5, 0));
}

TEST_F(GraphicTest, NeighboursThatShareATextureAreOneBatch) {
    const Ref<Texture> atlas = Create<StandInTexture>();
    const Ref<Texture> other = Create<StandInTexture>();
    const auto names = {"a", "b", "c", "d"};
    std::vector<Ref<RawImage>> images;
    for (const char* name : names) {
        // The number of images so far gives the position, so they stand at x = 0, 20, 40 and 60
        // without touching.
        images.push_back(Add<RawImage>(name, {10, 10}, {static_cast<float>(images.size()) * 20, 0}));
    }
    images[0]->SetTexture(atlas);
    images[1]->SetTexture(atlas);
    images[2]->SetTexture(other);
    images[3]->SetTexture(atlas);
    runtime.StepFrame();

    // The fourth image uses the atlas again but is not joined to the first two, because the third
    // stands between them in drawing order.
    ASSERT_THAT(Batches().batches, SizeIs(3));
    EXPECT_EQ(Batches().batches[0].texture, atlas.Get());
    // Two quads of six indices each. The next batch adds six more, which is why the third starts
    // at index 18.
    EXPECT_EQ(Batches().batches[0].indexCount, 12u);
    EXPECT_EQ(Batches().batches[1].texture, other.Get());
    EXPECT_EQ(Batches().batches[2].firstIndex, 18u);
    // Depth counts from 0 in drawing order, so the fourth image has 3.
    EXPECT_EQ(images[3]->Depth(), 3);
    // In the canvas's space, each image stands where its anchored position puts it.
    EXPECT_EQ(Batches().vertices[12].position, Vector3(55, -5, 0));

    // With the odd texture gone, all four images are neighbours that share the atlas.
    images[2]->SetTexture(atlas);
    runtime.StepFrame();
    EXPECT_THAT(Batches().batches, SizeIs(1));
}

TEST_F(GraphicTest, AnIdleFrameRebuildsNothingAndAChangeRebuildsOnlyItself) {
    std::vector<Ref<Graphic>> graphics;
    for (int i = 0; i < 10; ++i) {
        graphics.push_back(Add(fmt::format("g{}", i), {10, 10}, {static_cast<float>(i) * 10, 0}));
    }
    runtime.StepFrame();
    // The registry's counts run on over frames, so the values after the first build serve as the
    // baseline.
    const uint64_t elements = Registry().ElementRebuildCount();
    const uint64_t batches = Registry().BatchRebuildCount();
    const uint64_t generation = Batches().generation;

    runtime.StepFrames(3);
    EXPECT_EQ(Registry().ElementRebuildCount(), elements);
    EXPECT_EQ(Registry().BatchRebuildCount(), batches);
    EXPECT_EQ(Batches().generation, generation);

    const uint64_t patches = Registry().BatchPatchCount();
    graphics[4]->SetColor({0, 1, 0, 1});
    // Two changes before one frame cost a single rebuild of the element, and the later colour is
    // the one drawn.
    graphics[4]->SetColor({0, 0, 1, 1});
    runtime.StepFrame();
    EXPECT_EQ(Registry().ElementRebuildCount(), elements + 1);
    // Only its own four vertices are written again, in place.
    EXPECT_EQ(Registry().BatchRebuildCount(), batches);
    EXPECT_EQ(Registry().BatchPatchCount(), patches + 1);
    EXPECT_EQ(Batches().generation, generation);
    // Graphic 4 owns vertices 16 to 19. Vertex 12 belongs to graphic 3 and must keep its white.
    EXPECT_EQ(Batches().vertices[16].color, (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Batches().vertices[12].color, (Color32{255, 255, 255, 255}));
    // The patched range is half open: it starts at 16 and stops before 20.
    EXPECT_THAT(Batches().patched, ElementsAre(std::pair<uint32_t, uint32_t>{16, 20}));
}

TEST_F(GraphicTest, TheUpdateOfAllGraphicsIsCompleteBeforeAnyHearsOfIt) {
    std::vector<std::string> notes;
    const auto first = Add<Watcher>("a", {10, 10}, {0, 0});
    const auto second = Add<Watcher>("b", {10, 10}, {20, 0});
    // Set before the first frame, because the watchers write to the list as soon as their meshes
    // are made.
    first->notes = &notes;
    second->notes = &notes;
    runtime.StepFrame();
    EXPECT_THAT(notes, ElementsAre("mesh a", "mesh b", "complete a", "complete b"));

    notes.clear();
    runtime.StepFrame();
    EXPECT_THAT(notes, testing::IsEmpty());
    // Only the graphic that was marked makes its mesh again and hears of completion; the other
    // stays silent.
    second->SetVerticesDirty();
    runtime.StepFrame();
    EXPECT_THAT(notes, ElementsAre("mesh b", "complete b"));
}

TEST_F(GraphicTest, AGraphicWhoseCanvasWentWhileItWaitedForAPatchIsPatchedUnderItsNextCanvas) {
    const auto first = GameObject::Create("first", &canvas->GetTransform())->AddComponent<Canvas>();
    // Overriding the sorting gives this canvas batches of its own, so the graphic is at first
    // drawn there and not in the root's batches.
    first->SetOverrideSorting(true);
    const auto graphic = Add("graphic", {10, 10}, {0, 0}, &first->GetTransform());
    runtime.StepFrame();
    graphic->GetCanvasRenderer().SetColor({1, 0, 0, 1});
    // Destroys the Canvas component, not its object, while the colour change still waits for a
    // frame. The graphic lives on and now belongs to the root canvas.
    DestroyImmediate(first);
    runtime.StepFrame();

    // A second change, made after the move to the root canvas, must still be taken up: nothing
    // left from the lost canvas may hold it back.
    graphic->GetCanvasRenderer().SetColor({0, 1, 0, 1});
    runtime.StepFrame();
    ASSERT_EQ(Batches().vertices.size(), 4u);
    EXPECT_EQ(Batches().vertices[0].color, (Color32{0, 255, 0, 255}));
}

TEST_F(GraphicTest, NewValuesPatchTheBatchesAndNewShapesOrGroupsRebuildThem) {
    // One change to a graphic, and whether it should cost a rebuild of the batches. Changes marked
    // false keep the number and order of vertices, the texture and the clipping, so new values can
    // be written over the old ones.
    struct Case {
        const char* change;
        std::function<void(Graphic&)> apply;
        bool rebuilds;
    };
    const Ref<Texture> texture = Create<StandInTexture>();
    const std::vector<Case> cases = {
        {"colour",
         [](Graphic& g) {
             g.SetColor({1, 0, 0, 1});
         },
         false},
        {"renderer tint",
         [](Graphic& g) {
             g.GetCanvasRenderer().SetColor({0.5f, 0.5f, 0.5f, 1});
         },
         false},
        {"move",
         [](Graphic& g) {
             g.GetRectTransform().SetAnchoredPosition({-40, 5});
         },
         false},
        {"size",
         [](Graphic& g) {
             g.GetRectTransform().SetSizeDelta({30, 3});
         },
         false},
        {"renderer alpha 0", [](Graphic& g) { g.GetCanvasRenderer().SetAlpha(0); }, true},
        {"culled", [](Graphic& g) { g.GetCanvasRenderer().SetCull(true); }, true},
        {"texture", [&](Graphic& g) { g.GetCanvasRenderer().SetTexture(texture); }, true},
        {"clipping",
         [](Graphic& g) {
             g.GetCanvasRenderer().EnableRectClipping({0, 0, 5, 5});
         },
         true},
        {"index list", [](Graphic& g) { g.GetGameObject().AddComponent<Shadow>(); }, true},
        {"order", [](Graphic& g) { g.GetTransform().SetAsFirstSibling(); }, true},
    };
    for (const Case& each : cases) {
        const auto before = Add("before", {10, 10}, {-20, 0});
        const auto changed = Add("changed", {10, 10}, {0, 0});
        runtime.StepFrame();
        // Read after the frame that takes in the two new graphics and the removal of the last
        // pair, so that only the change under test counts.
        const uint64_t rebuilds = Registry().BatchRebuildCount();
        each.apply(*changed);
        runtime.StepFrame();
        EXPECT_EQ(Registry().BatchRebuildCount(), rebuilds + (each.rebuilds ? 1 : 0)) << each.change;

        // Either way the batches are what a rebuild from nothing makes.
        const std::vector<UIVertex> drawn = Batches().vertices;
        canvas->MarkBatchesDirty();
        runtime.StepFrame();
        // Stops the test on a mismatch, because the loop below uses the same index for both lists.
        ASSERT_EQ(drawn.size(), Batches().vertices.size()) << each.change;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].position, Batches().vertices[i].position) << each.change << " " << i;
            EXPECT_EQ(drawn[i].color, Batches().vertices[i].color) << each.change << " " << i;
        }
        // Each case starts from an empty canvas, so the effects of one change do not reach the
        // next.
        DestroyImmediate(before->GetGameObject());
        DestroyImmediate(changed->GetGameObject());
    }
}

TEST_F(GraphicTest, GroupsRendererAlphaAndNestedCanvasesShapeTheBatches) {
    const auto panel = Add("panel", {100, 100}, {0, 0});
    const auto child = Add("child", {10, 10}, {0, 0}, &panel->GetTransform());
    const auto popup = Add("popup", {10, 10}, {0, 0}, &panel->GetTransform());
    const auto nested = popup->GetGameObject().AddComponent<Canvas>();
    // The popup gets batches of its own, although it still stands under the panel in the
    // hierarchy.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(3);
    panel->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    runtime.StepFrame();

    // Panel and child have four vertices each; the popup's four are counted in the nested canvas.
    // Index 4 is the child's first vertex, which shows the panel's group alpha of 0.5 as 128.
    EXPECT_EQ(Batches().vertices.size(), 8u);
    EXPECT_EQ(Batches().vertices[4].color.a, 128);
    EXPECT_EQ(nested->Batches().vertices.size(), 4u);

    child->SetIsForceRenderingOff(true);
    runtime.StepFrame();
    // With rendering forced off, the child's vertices leave the batches altogether instead of
    // being drawn with alpha 0.
    EXPECT_EQ(Batches().vertices.size(), 4u);
    EXPECT_EQ(child->CanvasRendereAlpha(), 0.0f);

    child->SetIsForceRenderingOff(false);
    child->SetCanvasRendereAlpha(0.25f);
    nested->SetOverrideSorting(false);
    runtime.StepFrame();
    // Without its own sorting the nested canvas is drawn as part of the root, so panel, child and
    // popup add up to 12 vertices.
    EXPECT_EQ(Batches().vertices.size(), 12u);
    // Group alpha and renderer alpha multiply: 0.5 * 0.25 * 255 is 31.9, which rounds to 32.
    EXPECT_EQ(Batches().vertices[4].color.a, 32);
}

TEST_F(GraphicTest, BadSizesAndValuesGiveNoVertexThatIsNotANumber) {
    const auto inverted = Add("inverted", {-10, 5}, {0, 0});
    const auto empty = Add("empty", {0, 0}, {0, 0});
    const auto poisoned = Add("poisoned", {10, 10}, {0, 0});
    poisoned->GetGameObject().AddComponent<Poison>();
    runtime.StepFrame();

    // A negative width gives no mesh at all, while a size of zero still gives a quad whose four
    // corners coincide.
    EXPECT_EQ(inverted->GetCanvasRenderer().Mesh().CurrentVertCount(), 0);
    EXPECT_EQ(empty->GetCanvasRenderer().Mesh().CurrentVertCount(), 4);
    for (const UIVertex& vertex : Batches().vertices) {
        // One sum checks all four values, because an infinity or a NaN in any of them makes the
        // total not finite.
        EXPECT_TRUE(std::isfinite(vertex.position.x + vertex.position.y + vertex.uv0.x + vertex.uv0.y));
    }
}

TEST_F(GraphicTest, ScriptsBuildMeshesAndStyleGraphics) {
    Add<RawImage>("image", {10, 10}, {0, 0});
    runtime.StepFrame();
    Lua();
    // The first number is 4 because the shadow was added in this same script and no frame has yet
    // rebuilt the image's mesh. Lua counts from 1, so stream[3] is the third vertex, at x = 1.
    EXPECT_EQ(RunLua(R"(
        local image = Engine.GameObject.Find("canvas/image"):GetComponent(Engine.RawImage)
        image.color = Engine.Color.New(1, 0, 0, 1)
        image.uvRect = Engine.Rect.New(0, 0, 0.5, 0.5)
        local shadow = image.gameObject:AddComponent(Engine.Shadow)
        shadow.effectDistance = Engine.Vector2.New(2, 2)
        local mesh = Engine.VertexHelper()
        image:CopyMesh(mesh)
        local before = mesh.currentVertCount
        mesh:Clear()
        mesh:AddVert(Engine.Vector3.New(0, 0, 0), Engine.Color.New(1, 1, 1, 1), Engine.Vector2.New(0, 0))
        mesh:AddVert(Engine.Vector3.New(0, 1, 0), Engine.Color.New(1, 1, 1, 1), Engine.Vector2.New(0, 1))
        mesh:AddVert(Engine.Vector3.New(1, 1, 0), Engine.Color.New(1, 1, 1, 1), Engine.Vector2.New(1, 1))
        mesh:AddTriangle(0, 1, 2)
        local stream = mesh:GetUIVertexStream()
        return table.concat({before, #stream, stream[3].position.x, shadow.effectDistance.y,
                             image.uvRect.width}, " ")
    )"),
              "4 3 1 2 0.5");
    // The shadow takes effect only with this frame.
    runtime.StepFrame();
    // The shadow's triangles come as a plain stream: twice six vertices.
    EXPECT_EQ(canvas->Batches().vertices.size(), 12u);
}

}  // namespace
}  // namespace Engine
