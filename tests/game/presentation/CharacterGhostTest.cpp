/*
 * Checks the trail of fading copies that a character leaves behind, from the first ghost of a show
 * to the destruction of its objects. The fixture binds the ghost component to a character with one
 * skinned part, and the tests then start shows and step frames while reading the ghost list of a
 * type. Ghosts that have faded stay in that list as inactive objects, so its size and the number
 * of visible ghosts are separate measures.
 */
#include "PresentationTest.h"
#include "engine/base/Time.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "game/presentation/actor/CharacterGhost.h"

namespace Testing {
namespace {

using Game::CharacterGhost;

/// A character at (10, 0, 0), turned, with one skinned part of a single triangle one metre up its body.
class CharacterGhostTest : public PresentationTest {
protected:
    CharacterGhostTest() {
        character = Engine::GameObject::Create("hero");
        character->GetTransform().SetPosition({10, 0, 0});
        const auto part = Engine::GameObject::Create("body", character->GetTransform());
        // The offset from the character lets a test tell a mesh in the character's space from one
        // in the part's own space.
        part->GetTransform().SetLocalPosition({0, 1, 0});
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2}, 0);
        part->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMesh(mesh);
        ghostMaterial = RoleMaterial("ghost", "QVSRP/Standard/QVEffect");
        ghost = CharacterGhost::Bind(character);
        ghost->SetMaterial(ghostMaterial);
        runtime.StepFrame();
    }

    // Counts active ghost objects of type 1; a type without a list counts as 0.
    int Visible() const {
        const auto* ghosts = ghost->Ghosts(1);
        return ghosts ? static_cast<int>(std::count_if(ghosts->begin(), ghosts->end(),
                                                       [](const auto& g) { return g.gameObject->ActiveSelf(); }))
                      : 0;
    }

    Engine::Ref<Engine::GameObject> character;
    Engine::Ref<Engine::Material> ghostMaterial;
    Engine::Ref<CharacterGhost> ghost;
};

TEST_F(CharacterGhostTest, AShowLeavesItsGhostsAtTheIntervalFadesThemAndEnds) {
    const float start = Engine::Time::RealTime();
    ghost->ShowGhost(1, 5, 5, 0.2f);
    std::vector<float> shown;
    int mostVisible = 0;
    // The limit of 5 s ends the loop if the show doesn't end by itself.
    while (ghost->IsShowing() && Engine::Time::RealTime() - start < 5.0f) {
        runtime.StepFrame();
        const auto* ghosts = ghost->Ghosts(1);
        // The list grows when a ghost is made, so each growth yields the show time of the newest
        // entry.
        if (ghosts && ghosts->size() > shown.size()) {
            shown.push_back(ghosts->back().ShowTime);
        }
        mostVisible = std::max(mostVisible, Visible());
    }
    EXPECT_NEAR(Engine::Time::RealTime() - start, 1.2f, 0.03f);
    // Five ghosts have four gaps of 0.2 s between them, 0.8 s in all; the tolerance below allows
    // each gap one late step, 4 * 0.02 = 0.08 s.
    ASSERT_EQ(shown.size(), 5u);
    // Real time in float steps of 0.02 s may reach an interval one step late.
    EXPECT_NEAR(shown[4] - shown[0], 0.8f, 0.081f);
    EXPECT_LE(mostVisible, 4);
    EXPECT_EQ(Visible(), 0);
}

TEST_F(CharacterGhostTest, AGhostIsAStillCopyInTheCharactersPlaceThatFadesWithinTheFactor) {
    ghost->ShowGhost(1, 2, 5, 1.0f);
    // The first ghost comes once the interval has passed since the clock's start.
    while (ghost->Ghosts(1)->empty()) {
        runtime.StepFrame();
    }
    // Copied out of the list, so the entry stays usable if a second ghost makes the vector grow.
    const CharacterGhost::GhostInfo first = ghost->Ghosts(1)->front();
    EXPECT_EQ(first.gameObject->GetTransform().Position(), Engine::Vector3(10, 0, 0));
    const auto mesh = first.gameObject->GetComponent<Engine::MeshFilter>()->SharedMesh();
    // The part's triangle one metre up the character's body, in the character's own space.
    EXPECT_EQ(mesh->Vertices(), (std::vector<Engine::Vector3>{{0, 1, 0}, {1, 1, 0}, {0, 2, 0}}));
    // The ghost has a material of its own, so fading it leaves the assigned one alone.
    EXPECT_NE(first.Material, ghostMaterial);
    runtime.StepFrames(10);
    // Ten steps are 0.2 s, and at 2.5 per second the alpha falls by 0.5. Twenty steps bring it to
    // 0, well before the second ghost is due after 1 s.
    EXPECT_NEAR(first.Material->GetFloat("_Alpha"), 1.0f - 0.2f * 2.5f, 0.03f);
    runtime.StepFrames(10);
    EXPECT_NEAR(first.Material->GetFloat("_Alpha"), 0.0f, 1e-6f);
    // One step past the end the alpha must be exactly 0, not below it.
    runtime.StepFrame();
    EXPECT_EQ(first.Material->GetFloat("_Alpha"), 0.0f);
}

TEST_F(CharacterGhostTest, ALaterShowOfTheTypeReusesItsGhostsAndNewMeshesDropThem) {
    ghost->ShowGhost(1, 3, 5, 0.1f);
    runtime.StepFrames(40);
    const auto firstObject = ghost->Ghosts(1)->front().gameObject;
    const auto mesh = firstObject->GetComponent<Engine::MeshFilter>()->SharedMesh();
    // The second show must reuse the three entries of the first: a list of six or another front
    // object would mean new ghosts.
    ghost->ShowGhost(1, 3, 5, 0.1f);
    runtime.StepFrames(40);
    EXPECT_EQ(ghost->Ghosts(1)->size(), 3u);
    EXPECT_EQ(ghost->Ghosts(1)->front().gameObject, firstObject);

    ghost->ShowGhost(1, 3, 5, 0.1f);
    // Two steps are 0.04 s, less than the interval of 0.1 s, so the renderers are replaced in the
    // middle of a show.
    runtime.StepFrames(2);
    ghost->SetSkinnedMeshRenderer({});
    runtime.StepFrames(2);
    EXPECT_FALSE(ghost->IsShowing());
    // The references turn false because the objects are destroyed, although the test still holds
    // them.
    EXPECT_FALSE(firstObject);
    EXPECT_FALSE(mesh);
}

TEST_F(CharacterGhostTest, TypesAboveTheHighestAreRefused) {
    ghost->ShowGhost(2, 1, 1, 0.1f);
    EXPECT_TRUE(ghost->IsShowing());
    // The refused type only logs an error, so the show of type 2 is still there for Stop to end.
    ghost->ShowGhost(3, 1, 1, 0.1f);
    EXPECT_EQ(TakeLogs("error ghost type, max:2 type:3"), 1);
    ghost->Stop(0.0f);
    runtime.StepFrame();
    EXPECT_FALSE(ghost->IsShowing());
}

}  // namespace
}  // namespace Testing
