/*
 * Checks the defaults of a PrefabDataConfig and that a record written as JSON in a template reads
 * back field by field. The fixture registers the presentation types and a small holder component
 * first, so that Spawn can build the holder from its type name. The record then travels from the
 * text through the holder's stored "config" field into the nested lists that the test inspects.
 */
#include "game/actors/ActorTest.h"
#include "game/actors/PrefabDataConfig.h"
#include "game/presentation/PresentationModule.h"

namespace Testing {
namespace {

using Game::PrefabDataConfig;

/// Carries a tool's record in a template, as an editing tool keeps it.
class ConfigHolder final : public Engine::Component {
public:
    // The two strings here are the ones the template text uses: "Test.ConfigHolder" as the
    // component's type and "config" as the key of the record. Changing either means changing the
    // JSON below too.
    static void Describe(Engine::TypeBuilder<ConfigHolder>& type) {
        type.Named("Test.ConfigHolder").Base<Engine::Component>();
        type.Stored<&ConfigHolder::config>("config");
    }

    PrefabDataConfig config;
};

class PrefabDataConfigTest : public ActorTest {
protected:
    PrefabDataConfigTest() {
        Game::RegisterPresentationTypes(types);
        types.Add<ConfigHolder>();
    }
};

TEST_F(PrefabDataConfigTest, AFreshRecordHasItsFourPartsEmptyAndTheShakeDefaults) {
    const PrefabDataConfig config;
    EXPECT_TRUE(config.actorController.projectiles.empty());
    EXPECT_TRUE(config.actorController.hurts.empty());
    EXPECT_TRUE(config.actorController.QualityCtrlList.empty());
    EXPECT_TRUE(config.actorController.beHurtEffecct.IsEmpty());
    EXPECT_TRUE(config.actorTriggers.effects.empty());
    EXPECT_TRUE(config.actorTriggers.footsteps.empty());
    EXPECT_EQ(config.actorBlinker.blinkFadeIn, 0.0f);
    EXPECT_TRUE(config.TimeLineList.empty());
    // The shake defaults belong to the list's element type, so one is made by itself, without any
    // JSON.
    const PrefabDataConfig::CameraShakeData shake;
    EXPECT_EQ(shake.numberOfShakes, 2);
    EXPECT_EQ(shake.distance, 0.05f);
    EXPECT_EQ(shake.speed, 0.5f);
    EXPECT_EQ(shake.delay, 0.2f);
    EXPECT_EQ(shake.decay, 0.0f);
}

TEST_F(PrefabDataConfigTest, WhatATemplateToolWroteReadsBackByTheFixedNames) {
    // The keys, odd spellings included, are the names under which the fields are stored. Renaming
    // a stored name would cut off templates already written with it. Enums are written as plain
    // numbers.
    const auto holder = Spawn(R"({"name": "Hero", "components": [{"type": "Test.ConfigHolder", "config": {
        "actorController": {
            "projectiles": [{"Action": "skill1", "HurtPosition": 1, "Projectile": {"bundleName": "fx/bolt", "assetName": "bolt.prefab"},
                             "FromPosHierarchyPath": "Model/hand_r", "DeleProjectileDelay": 2.5}],
            "hurts": [{"Action": "skill1", "HurtRotation": 1, "HitCount": 3, "HitInterval": 0.2,
                       "HitFreeDelay": 1.5, "HurtBtnName": "hurt 1"}],
            "beHurtNodeName": "chest", "beHurtAttach": true,
            "QualityCtrlList": [{"GameObjectName": "cape", "QualityLevel": 2}]},
        "actorTriggers": {
            "cameraShakes": [{"eventName": "quake", "numberOfShakes": 4}],
            "sceneFades": [{"fadeEventName": "dark", "fadeColor": {"colorR": 0.1, "colorA": 0.5}, "fadeHold": 1}],
            "footsteps": [{"footStepEventName": "step", "footNodeHierarchyPath": "Model/foot_l"}]},
        "actorBlinker": {"blinkFadeIn": 0.1, "blinkFadeHold": 0.2, "blinkFadeOut": 0.3},
        "TimeLineList": [{"TimeLineEvent": "hit", "NormalizedTime": 0.4, "TimeLineBtnName": "t1"}]}}]})");
    ASSERT_TRUE(holder);
    // A reference into the component, so it is good only as long as the spawned object lives.
    const PrefabDataConfig& config = holder->GetComponent<ConfigHolder>()->config;
    // An empty list makes at() throw, so a part that was not read fails the test instead of
    // reading past the end.
    const auto& projectile = config.actorController.projectiles.at(0);
    // The 1 in the text must map to this enumerator, so reordering the enum would change the
    // meaning of stored data.
    EXPECT_EQ(projectile.HurtPosition, Game::HurtPositionEnum::HurtPoint);
    EXPECT_EQ(projectile.Projectile.ToString(), "fx/bolt: bolt.prefab");
    EXPECT_EQ(projectile.FromPosHierarchyPath, "Model/hand_r");
    EXPECT_EQ(projectile.DeleProjectileDelay, 2.5f);
    const auto& hurt = config.actorController.hurts.at(0);
    EXPECT_EQ(hurt.HurtRotation, Game::HurtRotationEnum::HitDirection);
    EXPECT_EQ(hurt.HitCount, 3);
    EXPECT_EQ(hurt.HitFreeDelay, 1.5f);
    EXPECT_EQ(hurt.HurtBtnName, "hurt 1");
    EXPECT_TRUE(config.actorController.beHurtAttach);
    EXPECT_EQ(config.actorController.QualityCtrlList.at(0).QualityLevel, 2);
    const auto& shake = config.actorTriggers.cameraShakes.at(0);
    EXPECT_EQ(shake.numberOfShakes, 4);
    EXPECT_EQ(shake.distance, 0.05f);  // Absent fields keep their defaults.
    const auto& fade = config.actorTriggers.sceneFades.at(0);
    // Exact comparison works because 0.1 in the text and 0.1f end up as the same nearest float.
    EXPECT_EQ(fade.fadeColor.colorR, 0.1f);
    EXPECT_EQ(fade.fadeColor.colorA, 0.5f);
    // Written as the integer 1 and read into a float field.
    EXPECT_EQ(fade.fadeHold, 1.0f);
    EXPECT_EQ(config.actorTriggers.footsteps.at(0).footNodeHierarchyPath, "Model/foot_l");
    EXPECT_EQ(config.actorBlinker.blinkFadeOut, 0.3f);
    EXPECT_EQ(config.TimeLineList.at(0).NormalizedTime, 0.4f);
}

}  // namespace
}  // namespace Testing
