/*
 * Groups plain value records into one tree: the config owns a controller record, a trigger record
 * and a blink record by value, plus a list of timed events. The controller and trigger records in
 * turn own vectors of smaller records, so copying a config copies its lists and strings as well.
 * Each record declares a static Describe for its own type and has no other behaviour, so nothing
 * here checks the contents. Nested types stand before the types that hold them by value, and that
 * order has to stay.
 */
#pragma once

#include <string>
#include <vector>

#include "core/content/AssetID.h"
#include "engine/object/Object.h"
#include "game/actors/ActorController.h"

namespace Corvane {
// Forward declarations are enough because FootStep names both types only as arguments of
// Engine::Ref. A member of either type held by value would need the full header here.
class EffectControl;
class Footprint;
}  // namespace Corvane

namespace Game {

/// The presentation data of one actor template as the template tools write it: the controller's projectile and
/// hurt records, the trigger lists, the blink timing and the timed events, with nodes named by their hierarchy path
/// below the template root and objects by their name. The running game neither reads nor writes it; the field
/// names, order and defaults are fixed so that what the tools wrote reads back.
struct PrefabDataConfig {
    static void Describe(Engine::TypeBuilder<PrefabDataConfig>& type);

    // The in-class initialisers give the plain numbers and enums a defined start; without them a
    // locally declared record would hold indeterminate floats. The type stays an aggregate, so a
    // brace list fills it by position, and a member put in the middle shifts the values after it.
    struct ProjectileData {
        static void Describe(Engine::TypeBuilder<ProjectileData>& type);

        std::string Action;
        HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
        Corvane::AssetID Projectile;
        std::string ProjectilGoName;
        std::string FromPosHierarchyPath;
        float DelayProjectileEff = 0.0f;
        float DeleProjectileDelay = 0.0f;
        std::string ProjectilNodeHierarchyPath;
        std::string ProjectileBtnName;
    };

    // Two effects are described side by side, one by the Hurt fields and one by the Hit fields.
    // Each side has its own asset, object name, position, rotation, delay and free delay, and both
    // start at Root and Target.
    struct HurtData {
        static void Describe(Engine::TypeBuilder<HurtData>& type);

        std::string Action;
        Corvane::AssetID HurtEffect;
        std::string HurtEffectGoName;
        HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
        HurtRotationEnum HurtRotation = HurtRotationEnum::Target;
        int HitCount = 0;
        float HitInterval = 0.0f;
        float HurtFreeDelay = 0.0f;
        float HitFreeDelay = 0.0f;
        float DelayHurtEffect = 0.0f;
        float DelayHitEffect = 0.0f;
        Corvane::AssetID HitEffect;
        std::string HitEffectGoName;
        HurtPositionEnum HitPosition = HurtPositionEnum::Root;
        HurtRotationEnum HitRotation = HurtRotationEnum::Target;
        std::string HurtBtnName;
    };

    struct QualityCtrlData {
        static void Describe(Engine::TypeBuilder<QualityCtrlData>& type);

        std::string GameObjectName;
        int QualityLevel = 0;
    };

    struct ActorControllerData {
        static void Describe(Engine::TypeBuilder<ActorControllerData>& type);

        std::vector<ProjectileData> projectiles;
        std::vector<HurtData> hurts;
        Corvane::AssetID beHurtEffecct;
        std::string hurtEffectName;
        std::string beHurtNodeName;
        bool beHurtAttach = false;
        float hurtEffectFreeDelay = 0.0f;
        std::vector<QualityCtrlData> QualityCtrlList;
    };

    // Start and stop are named by two separate event strings. The effect is given both by asset
    // and by object name, and nothing here keeps the two in step, so whoever fills the record sets
    // both.
    struct TriggerEffect {
        static void Describe(Engine::TypeBuilder<TriggerEffect>& type);

        std::string triggerEventName;
        float triggerDelay = 0.0f;
        float triggerFreeDelay = 0.0f;
        std::string effectGoName;
        Corvane::AssetID effectAsset;
        bool playerAtTarget = false;
        std::string referenceNodeHierarchyPath;
        bool isAttach = false;
        bool isRotation = false;
        std::string triggerStopEvent;
        std::string effectBtnName;
    };

    struct TriggerHalt {
        static void Describe(Engine::TypeBuilder<TriggerHalt>& type);

        std::string haltBtnName;
        std::string haltEventName;
        float haltDelay = 0.0f;
        float haltContinueTime = 0.0f;
    };

    struct TriggerSound {
        static void Describe(Engine::TypeBuilder<TriggerSound>& type);

        std::string soundEventName;
        float soundDelay = 0.0f;
        Corvane::AssetID soundAudioAsset;
        std::string soundAudioGoName;
        bool soundIsMainRole = false;
    };

    // The one record whose numbers do not all start at zero: a fresh entry already asks for 2
    // shakes with distance 0.05, speed 0.5 and delay 0.2.
    struct CameraShakeData {
        static void Describe(Engine::TypeBuilder<CameraShakeData>& type);

        std::string CameraShakeBtnName;
        std::string eventName;
        int numberOfShakes = 2;
        float distance = 0.05f;
        float speed = 0.5f;
        float delay = 0.2f;
        float decay = 0.0f;
    };

    struct CameraFOV {
        static void Describe(Engine::TypeBuilder<CameraFOV>& type);

        std::string fovEventName;
        float fovDelay = 0.0f;
        float fovFiledOfView = 0.0f;
        float duration = 0.0f;
    };

    // Must be complete before SceneFade, which embeds it by value. A default colour is zero in all
    // four components, alpha included.
    struct FadeColor {
        static void Describe(Engine::TypeBuilder<FadeColor>& type);

        float colorR = 0.0f;
        float colorG = 0.0f;
        float colorB = 0.0f;
        float colorA = 0.0f;
    };

    struct SceneFade {
        static void Describe(Engine::TypeBuilder<SceneFade>& type);

        std::string fadeEventName;
        float fadeDelay = 0.0f;
        FadeColor fadeColor;
        float fadeIn = 0.0f;
        float fadeHold = 0.0f;
        float fadeOut = 0.0f;
    };

    // Besides asset ids and names this record holds two object references, which no other record
    // here does. The referenced objects live outside the record.
    struct FootStep {
        static void Describe(Engine::TypeBuilder<FootStep>& type);

        std::string footStepEventName;
        float footStepDelay = 0.0f;
        std::string footNodeHierarchyPath;
        Engine::Ref<Corvane::Footprint> footprint;
        Engine::Ref<Corvane::EffectControl> footStepDust;
        Corvane::AssetID footAsset;
        std::string footAssetGoName;
        Corvane::AssetID footAudioAsset;
        std::string footAudioName;
    };

    // One list per kind of trigger: entries keep their order inside a list, but no order is
    // recorded between, say, an effect and a sound.
    struct ActorTriggersData {
        static void Describe(Engine::TypeBuilder<ActorTriggersData>& type);

        std::vector<TriggerEffect> effects;
        std::vector<TriggerHalt> halts;
        std::vector<TriggerSound> sounds;
        std::vector<CameraShakeData> cameraShakes;
        std::vector<CameraFOV> cameraFOVs;
        std::vector<SceneFade> sceneFades;
        std::vector<FootStep> footsteps;
    };

    struct ActorBlinkerData {
        static void Describe(Engine::TypeBuilder<ActorBlinkerData>& type);

        float blinkFadeIn = 0.0f;
        float blinkFadeHold = 0.0f;
        float blinkFadeOut = 0.0f;
    };

    // Nothing here clamps NormalizedTime or sorts the list of these records; entries stay in the
    // order they were added.
    struct TimeLineData {
        static void Describe(Engine::TypeBuilder<TimeLineData>& type);

        std::string TimeLineEvent;
        float NormalizedTime = 0.0f;
        std::string TimeLineBtnName;
    };

    struct Vector3Data {
        static void Describe(Engine::TypeBuilder<Vector3Data>& type);

        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    // The three single records are present in every config, so there is no null state to test for;
    // a part that was not filled in shows only as empty lists, empty strings and default numbers.
    ActorControllerData actorController;
    ActorTriggersData actorTriggers;
    ActorBlinkerData actorBlinker;
    std::vector<TimeLineData> TimeLineList;
};

}  // namespace Game
