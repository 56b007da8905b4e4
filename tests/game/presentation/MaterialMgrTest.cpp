/*
 * Checks how MaterialMgr lends a renderer its own material copies and later puts the originals
 * back. A first request makes a copy, places it in the renderer and records the original; single
 * and array requests keep separate records for the same renderer. Resuming or switching the shared
 * material ends the records and destroys the copies, which the tests observe after stepping a
 * frame. Further tests cover records left by destroyed renderers, resets of keywords and queue,
 * limited cloning and syncing copies with their originals.
 */
#include "PresentationTest.h"

namespace Testing {
namespace {

using Game::MaterialMgr;

class MaterialMgrTest : public PresentationTest {
protected:
    // Declared before renderer because members are initialised in declaration order and Part needs
    // the material.
    Engine::Ref<Engine::Material> shared = RoleMaterial("skin");
    Engine::Ref<Engine::MeshRenderer> renderer = Part("body", shared);
};

TEST_F(MaterialMgrTest, HandsOutOneCopyAndPutsTheSharedMaterialBackDestroyingIt) {
    const auto copy = Manager().GetClonedMaterial(renderer.Get());
    EXPECT_NE(copy, shared);
    // A second request must find the record and return the same copy, or changes made through the
    // first handle would be lost from view.
    EXPECT_EQ(Manager().GetClonedMaterial(renderer.Get()), copy);
    EXPECT_EQ(Manager().GetSharedMaterial(renderer.Get()), shared);
    EXPECT_EQ(renderer->SharedMaterial(), copy);

    Manager().ResumeSharedMaterials(renderer.Get());
    // The copy is checked after a frame has passed. A Ref to a destroyed object then tests false,
    // while the original must still be alive.
    runtime.StepFrame();
    EXPECT_EQ(renderer->SharedMaterial(), shared);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(shared);
    EXPECT_EQ(Manager().RecordCount(), 0u);
}

TEST_F(MaterialMgrTest, AnArrayRecordTakenAfterASingleCopyStartsWithTheOriginal) {
    const auto second = RoleMaterial("cloth");
    renderer->SetSharedMaterials({shared, second});
    // Slot 0 now holds a copy. The array record taken next must look through it to the original,
    // otherwise resuming would restore a copy that is about to be destroyed.
    Manager().GetClonedMaterial(renderer.Get());

    const auto copies = Manager().GetClonedMaterials(renderer.Get());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[1], second);
    EXPECT_EQ(Manager().GetSharedMaterials(renderer.Get()),
              (std::vector<Engine::Ref<Engine::Material>>{shared, second}));

    Manager().ResumeSharedMaterials(renderer.Get());
    runtime.StepFrame();
    EXPECT_EQ(renderer->SharedMaterials(), (std::vector<Engine::Ref<Engine::Material>>{shared, second}));
    EXPECT_FALSE(copies[0]);
    EXPECT_FALSE(copies[1]);
}

TEST_F(MaterialMgrTest, ResumingANeverClonedRendererChangesNothing) {
    const auto other = RoleMaterial("other");
    // The material is set directly on the renderer and no record exists, so resuming has nothing
    // to restore. A null renderer is accepted as well.
    renderer->SetSharedMaterial(other);
    Manager().ResumeSharedMaterials(renderer.Get());
    Manager().ResumeSharedMaterials(nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), other);
}

TEST_F(MaterialMgrTest, SwitchingTheSharedMaterialDestroysTheCopiesButNeverAMaterialPutInSince) {
    const auto copy = Manager().GetClonedMaterial(renderer.Get());
    // Gives the renderer both kinds of record, so that the switch below has to drop both.
    Manager().GetClonedMaterials(renderer.Get());
    const auto hd = RoleMaterial("hd");
    Manager().SetSharedMaterial(renderer.Get(), hd);
    runtime.StepFrame();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(Manager().HasSingleRecord(*renderer));
    EXPECT_FALSE(Manager().HasArrayRecord(*renderer));
    EXPECT_EQ(renderer->SharedMaterial(), hd);

    // A shared material put in the slot behind the manager's back is not a copy of the renderer's own.
    Manager().GetClonedMaterial(renderer.Get());
    renderer->SetSharedMaterial(shared);
    // The slot holds shared while the record names hd. Resuming goes by the record and puts hd
    // back, and it may not destroy whatever it happens to find in the slot.
    Manager().ResumeSharedMaterials(renderer.Get());
    runtime.StepFrame();
    EXPECT_TRUE(shared);
    EXPECT_EQ(renderer->SharedMaterial(), hd);

    // A null replacement is ignored and the renderer keeps its material.
    Manager().SetSharedMaterial(renderer.Get(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), hd);
}

TEST_F(MaterialMgrTest, CopiesGoWithTheirRendererAndTheRecordsOneAFrame) {
    std::vector<Engine::Ref<Engine::Material>> copies;
    for (int index = 0; index < 10; ++index) {
        const auto part = Part("part", shared);
        // Each of the ten parts gets an array record and a single record, hence the 20 expected
        // below.
        Manager().GetClonedMaterials(part.Get());
        copies.push_back(Manager().GetClonedMaterial(part.Get()));
        Engine::Destroy(Engine::Ref<Engine::Object>(&part->GetGameObject()));
    }
    runtime.StepFrame();
    // One frame is enough for the copies of all ten destroyed renderers to go.
    for (const auto& copy : copies) {
        EXPECT_FALSE(copy);
    }
    ASSERT_EQ(Manager().RecordCount(), 20u);
    for (int frame = 1; frame <= 10; ++frame) {
        // Records outlive their renderers and are cleared gradually. Each Update drops one single
        // and one array record, so the count runs 18, 16 and so on, down to 0 at the tenth call.
        MaterialMgr::Update();
        EXPECT_EQ(Manager().RecordCount(), 20u - 2u * static_cast<size_t>(frame));
    }
}

TEST_F(MaterialMgrTest, TheCopiesTakeBackTheRecordedKeywordsAndQueueOnly) {
    // Set before cloning, so it belongs to the recorded state that is restored later.
    shared->EnableKeyword("ENABLE_MAIN_COLOR");
    const auto copy = Manager().GetClonedMaterials(renderer.Get()).front();
    copy->SetShaderKeywords({"ENABLE_RIM"});
    copy->SetRenderQueue(3000);
    // A plain property is changed along with the keywords and queue to show that the reset leaves
    // it at 7.
    copy->SetFloat("_RimIntensity", 7.0f);

    Manager().ResumeMaterialsKeywordsAndRenderQueue(renderer.Get());
    EXPECT_EQ(copy->ShaderKeywords(), std::vector<std::string>{"ENABLE_MAIN_COLOR"});
    EXPECT_EQ(copy->RenderQueue(), shared->RenderQueue());
    EXPECT_EQ(copy->GetFloat("_RimIntensity"), 7.0f);
}

TEST_F(MaterialMgrTest, WithCloningLimitedTheSharedMaterialsAreHandedOut) {
    Manager().isLimitMaterialClone = true;
    EXPECT_EQ(Manager().GetClonedMaterial(renderer.Get()), shared);
    EXPECT_EQ(Manager().GetClonedMaterials(renderer.Get()).front(), shared);
    // Handing out the original leaves nothing to restore, so no record may be made.
    EXPECT_EQ(Manager().RecordCount(), 0u);
    Manager().isLimitMaterialClone = false;
}

TEST_F(MaterialMgrTest, SyncedCopiesFollowTheirSharedMaterialButForWhatTheyKeep) {
    Manager().isNeedSyncMaterial = true;
    const auto copy = Manager().GetClonedMaterials(renderer.Get()).front();
    copy->SetFloat("_RimFresnel", 9.0f);
    copy->EnableKeyword("ENABLE_RIM");
    Manager().RegisterSyncMaterials(renderer.Get(), {"ENABLE_RIM"}, {"_RimFresnel"});
    // Registering again with empty lists must not erase what the first call asked to keep; the
    // checks below still expect the rim values to survive.
    Manager().RegisterSyncMaterials(renderer.Get(), {}, {});

    shared->SetFloat("_Metallic", 0.75f);
    shared->SetFloat("_RimFresnel", 1.0f);
    shared->EnableKeyword("ENABLE_TINT_COLOR");
    // The copy takes _Metallic 0.75 and the tint keyword from the shared material. It keeps
    // _RimFresnel at 9 instead of taking 1, and keeps ENABLE_RIM although the shared material
    // lacks it.
    Manager().UpdateSyncMaterials();
    EXPECT_EQ(copy->GetFloat("_Metallic"), 0.75f);
    EXPECT_EQ(copy->GetFloat("_RimFresnel"), 9.0f);
    EXPECT_TRUE(copy->IsKeywordEnabled("ENABLE_RIM"));
    EXPECT_TRUE(copy->IsKeywordEnabled("ENABLE_TINT_COLOR"));

    Manager().UnRegisterSyncMaterials(renderer.Get());
    // After unregistering, the copy stays at 0.75 and no longer follows the change to 0.25.
    shared->SetFloat("_Metallic", 0.25f);
    Manager().UpdateSyncMaterials();
    EXPECT_EQ(copy->GetFloat("_Metallic"), 0.75f);

    // The renderer now has two slots although its array record was taken with one, and registering
    // it logs a single error.
    renderer->SetSharedMaterials({copy, shared});
    Manager().RegisterSyncMaterials(renderer.Get(), {}, {});
    EXPECT_EQ(TakeLogs("[MaterialMgr] RegisterSyncMaterials error"), 1);
    Manager().isNeedSyncMaterial = false;
}

TEST_F(MaterialMgrTest, TellsTheShaderFamiliesByName) {
    EXPECT_TRUE(MaterialMgr::IsRoleMaterial(shared.Get()));
    EXPECT_TRUE(MaterialMgr::IsRoleMaterial(RoleMaterial("phong", "QVSRP/Standard/QVRole_Phong").Get()));
    EXPECT_FALSE(MaterialMgr::IsEffectMaterial(shared.Get()));
    EXPECT_TRUE(MaterialMgr::IsEffectMaterial(RoleMaterial("spark", "QVSRP/Standard/QVEffect").Get()));
    EXPECT_FALSE(MaterialMgr::IsMapMaterial(shared.Get()));
    // Null and a freshly created material that was given no shader name both answer false.
    EXPECT_FALSE(MaterialMgr::IsRoleMaterial(nullptr));
    EXPECT_FALSE(MaterialMgr::IsRoleMaterial(Engine::Create<Engine::Material>().Get()));
}

}  // namespace
}  // namespace Testing
