/*
 * Describes a tree of settings records to the type builder, pairing a member pointer with a string
 * name for each registered field. The last function describes the root, whose four entries lead to
 * the controller, trigger, blinker and timeline settings. No record is read or filled here, so
 * values, defaults and units are not decided in these functions. The compiler checks the member
 * pointers but not the strings: a member renamed elsewhere stops the build here, while a new
 * member without a line of its own is silently absent from the description.
 */
#include "game/actors/PrefabDataConfig.h"

#include "engine/object/TypeBuilder.h"
#include "game/presentation/effects/EffectControl.h"
#include "game/presentation/ground/Footprint.h"

namespace Game {

void PrefabDataConfig::ProjectileData::Describe(Engine::TypeBuilder<ProjectileData>& type) {
    // The registered name joins the outer and inner type with a dot, not with the C++ scope marks.
    // It is a plain string, so renaming the type in code does not change it.
    type.Named("PrefabDataConfig.ProjectileData");
    type.Stored<&ProjectileData::Action>("Action");
    type.Stored<&ProjectileData::HurtPosition>("HurtPosition");
    type.Stored<&ProjectileData::Projectile>("Projectile");
    // The string repeats the member's spelling exactly, as it does for every field here. Anything
    // that looks the field up by name has to use the same letters, so correcting one means
    // changing both sides and whatever refers to it.
    type.Stored<&ProjectileData::ProjectilGoName>("ProjectilGoName");
    type.Stored<&ProjectileData::FromPosHierarchyPath>("FromPosHierarchyPath");
    type.Stored<&ProjectileData::DelayProjectileEff>("DelayProjectileEff");
    type.Stored<&ProjectileData::DeleProjectileDelay>("DeleProjectileDelay");
    type.Stored<&ProjectileData::ProjectilNodeHierarchyPath>("ProjectilNodeHierarchyPath");
    type.Stored<&ProjectileData::ProjectileBtnName>("ProjectileBtnName");
}

// Most fields come in pairs, one for Hurt and one for Hit: effect, object name, position,
// rotation, free delay and effect delay. A change to one side usually needs a look at the other.
// HitCount, HitInterval and HurtBtnName have no partner.
void PrefabDataConfig::HurtData::Describe(Engine::TypeBuilder<HurtData>& type) {
    type.Named("PrefabDataConfig.HurtData");
    // Action and HurtPosition are also registered by ProjectileData. The names do not clash,
    // because each is registered with the builder of its own type.
    type.Stored<&HurtData::Action>("Action");
    type.Stored<&HurtData::HurtEffect>("HurtEffect");
    type.Stored<&HurtData::HurtEffectGoName>("HurtEffectGoName");
    type.Stored<&HurtData::HurtPosition>("HurtPosition");
    type.Stored<&HurtData::HurtRotation>("HurtRotation");
    type.Stored<&HurtData::HitCount>("HitCount");
    type.Stored<&HurtData::HitInterval>("HitInterval");
    type.Stored<&HurtData::HurtFreeDelay>("HurtFreeDelay");
    type.Stored<&HurtData::HitFreeDelay>("HitFreeDelay");
    type.Stored<&HurtData::DelayHurtEffect>("DelayHurtEffect");
    type.Stored<&HurtData::DelayHitEffect>("DelayHitEffect");
    type.Stored<&HurtData::HitEffect>("HitEffect");
    type.Stored<&HurtData::HitEffectGoName>("HitEffectGoName");
    type.Stored<&HurtData::HitPosition>("HitPosition");
    type.Stored<&HurtData::HitRotation>("HitRotation");
    type.Stored<&HurtData::HurtBtnName>("HurtBtnName");
}

void PrefabDataConfig::QualityCtrlData::Describe(Engine::TypeBuilder<QualityCtrlData>& type) {
    type.Named("PrefabDataConfig.QualityCtrlData");
    type.Stored<&QualityCtrlData::GameObjectName>("GameObjectName");
    type.Stored<&QualityCtrlData::QualityLevel>("QualityLevel");
}

// Gathers the projectile, hurt and quality entries, and adds hurt effect settings of its own that
// sit beside the `hurts` entry instead of inside it.
void PrefabDataConfig::ActorControllerData::Describe(Engine::TypeBuilder<ActorControllerData>& type) {
    type.Named("PrefabDataConfig.ActorControllerData");
    type.Stored<&ActorControllerData::projectiles>("projectiles");
    type.Stored<&ActorControllerData::hurts>("hurts");
    type.Stored<&ActorControllerData::beHurtEffecct>("beHurtEffecct");
    type.Stored<&ActorControllerData::hurtEffectName>("hurtEffectName");
    type.Stored<&ActorControllerData::beHurtNodeName>("beHurtNodeName");
    type.Stored<&ActorControllerData::beHurtAttach>("beHurtAttach");
    type.Stored<&ActorControllerData::hurtEffectFreeDelay>("hurtEffectFreeDelay");
    // Begins with a capital, unlike the other names of this record. Names differing only in case
    // are different strings, so the case has to be kept.
    type.Stored<&ActorControllerData::QualityCtrlList>("QualityCtrlList");
}

// Has names for two events, triggerEventName and triggerStopEvent, where the other trigger records
// register just one.
void PrefabDataConfig::TriggerEffect::Describe(Engine::TypeBuilder<TriggerEffect>& type) {
    type.Named("PrefabDataConfig.TriggerEffect");
    type.Stored<&TriggerEffect::triggerEventName>("triggerEventName");
    type.Stored<&TriggerEffect::triggerDelay>("triggerDelay");
    type.Stored<&TriggerEffect::triggerFreeDelay>("triggerFreeDelay");
    type.Stored<&TriggerEffect::effectGoName>("effectGoName");
    type.Stored<&TriggerEffect::effectAsset>("effectAsset");
    type.Stored<&TriggerEffect::playerAtTarget>("playerAtTarget");
    type.Stored<&TriggerEffect::referenceNodeHierarchyPath>("referenceNodeHierarchyPath");
    type.Stored<&TriggerEffect::isAttach>("isAttach");
    type.Stored<&TriggerEffect::isRotation>("isRotation");
    type.Stored<&TriggerEffect::triggerStopEvent>("triggerStopEvent");
    type.Stored<&TriggerEffect::effectBtnName>("effectBtnName");
}

// Two times are kept apart here: haltDelay and haltContinueTime are separate fields, so neither
// can be worked out from the other.
void PrefabDataConfig::TriggerHalt::Describe(Engine::TypeBuilder<TriggerHalt>& type) {
    type.Named("PrefabDataConfig.TriggerHalt");
    type.Stored<&TriggerHalt::haltBtnName>("haltBtnName");
    type.Stored<&TriggerHalt::haltEventName>("haltEventName");
    type.Stored<&TriggerHalt::haltDelay>("haltDelay");
    type.Stored<&TriggerHalt::haltContinueTime>("haltContinueTime");
}

void PrefabDataConfig::TriggerSound::Describe(Engine::TypeBuilder<TriggerSound>& type) {
    type.Named("PrefabDataConfig.TriggerSound");
    type.Stored<&TriggerSound::soundEventName>("soundEventName");
    type.Stored<&TriggerSound::soundDelay>("soundDelay");
    type.Stored<&TriggerSound::soundAudioAsset>("soundAudioAsset");
    type.Stored<&TriggerSound::soundAudioGoName>("soundAudioGoName");
    type.Stored<&TriggerSound::soundIsMainRole>("soundIsMainRole");
}

void PrefabDataConfig::CameraShakeData::Describe(Engine::TypeBuilder<CameraShakeData>& type) {
    type.Named("PrefabDataConfig.CameraShakeData");
    type.Stored<&CameraShakeData::CameraShakeBtnName>("CameraShakeBtnName");
    // Registered without a prefix, as are the distance, speed, delay and decay below. The sibling
    // records put their own prefix on such names, so a search for "shake" does not find these.
    type.Stored<&CameraShakeData::eventName>("eventName");
    type.Stored<&CameraShakeData::numberOfShakes>("numberOfShakes");
    type.Stored<&CameraShakeData::distance>("distance");
    type.Stored<&CameraShakeData::speed>("speed");
    type.Stored<&CameraShakeData::delay>("delay");
    type.Stored<&CameraShakeData::decay>("decay");
}

void PrefabDataConfig::CameraFOV::Describe(Engine::TypeBuilder<CameraFOV>& type) {
    type.Named("PrefabDataConfig.CameraFOV");
    type.Stored<&CameraFOV::fovEventName>("fovEventName");
    type.Stored<&CameraFOV::fovDelay>("fovDelay");
    type.Stored<&CameraFOV::fovFiledOfView>("fovFiledOfView");
    // The only name in this record without the fov prefix.
    type.Stored<&CameraFOV::duration>("duration");
}

// The four channels are separate fields, registered in the order red, green, blue, alpha, and not
// as one packed colour.
void PrefabDataConfig::FadeColor::Describe(Engine::TypeBuilder<FadeColor>& type) {
    type.Named("PrefabDataConfig.FadeColor");
    type.Stored<&FadeColor::colorR>("colorR");
    type.Stored<&FadeColor::colorG>("colorG");
    type.Stored<&FadeColor::colorB>("colorB");
    type.Stored<&FadeColor::colorA>("colorA");
}

void PrefabDataConfig::SceneFade::Describe(Engine::TypeBuilder<SceneFade>& type) {
    type.Named("PrefabDataConfig.SceneFade");
    type.Stored<&SceneFade::fadeEventName>("fadeEventName");
    type.Stored<&SceneFade::fadeDelay>("fadeDelay");
    // One entry for the whole colour, so its channels lie one level deeper than the fade times
    // next to it.
    type.Stored<&SceneFade::fadeColor>("fadeColor");
    type.Stored<&SceneFade::fadeIn>("fadeIn");
    type.Stored<&SceneFade::fadeHold>("fadeHold");
    type.Stored<&SceneFade::fadeOut>("fadeOut");
}

// Brings together the node path, print, dust, asset and audio settings of a step under one event
// name and one delay.
void PrefabDataConfig::FootStep::Describe(Engine::TypeBuilder<FootStep>& type) {
    type.Named("PrefabDataConfig.FootStep");
    type.Stored<&FootStep::footStepEventName>("footStepEventName");
    type.Stored<&FootStep::footStepDelay>("footStepDelay");
    type.Stored<&FootStep::footNodeHierarchyPath>("footNodeHierarchyPath");
    type.Stored<&FootStep::footprint>("footprint");
    type.Stored<&FootStep::footStepDust>("footStepDust");
    type.Stored<&FootStep::footAsset>("footAsset");
    type.Stored<&FootStep::footAssetGoName>("footAssetGoName");
    type.Stored<&FootStep::footAudioAsset>("footAudioAsset");
    type.Stored<&FootStep::footAudioName>("footAudioName");
}

// Seven groups of triggers, one entry each. Their records share no common field names: the event
// is triggerEventName in one, haltEventName in another and plain eventName for camera shakes, and
// the delays vary in the same way. Code that handles all the groups by name needs the right name
// for each.
void PrefabDataConfig::ActorTriggersData::Describe(Engine::TypeBuilder<ActorTriggersData>& type) {
    type.Named("PrefabDataConfig.ActorTriggersData");
    type.Stored<&ActorTriggersData::effects>("effects");
    type.Stored<&ActorTriggersData::halts>("halts");
    type.Stored<&ActorTriggersData::sounds>("sounds");
    type.Stored<&ActorTriggersData::cameraShakes>("cameraShakes");
    type.Stored<&ActorTriggersData::cameraFOVs>("cameraFOVs");
    type.Stored<&ActorTriggersData::sceneFades>("sceneFades");
    type.Stored<&ActorTriggersData::footsteps>("footsteps");
}

// Registers the same in, hold and out steps as SceneFade, but under its own names and without an
// event, a delay or a colour.
void PrefabDataConfig::ActorBlinkerData::Describe(Engine::TypeBuilder<ActorBlinkerData>& type) {
    type.Named("PrefabDataConfig.ActorBlinkerData");
    type.Stored<&ActorBlinkerData::blinkFadeIn>("blinkFadeIn");
    type.Stored<&ActorBlinkerData::blinkFadeHold>("blinkFadeHold");
    type.Stored<&ActorBlinkerData::blinkFadeOut>("blinkFadeOut");
}

void PrefabDataConfig::TimeLineData::Describe(Engine::TypeBuilder<TimeLineData>& type) {
    type.Named("PrefabDataConfig.TimeLineData");
    type.Stored<&TimeLineData::TimeLineEvent>("TimeLineEvent");
    type.Stored<&TimeLineData::NormalizedTime>("NormalizedTime");
    type.Stored<&TimeLineData::TimeLineBtnName>("TimeLineBtnName");
}

// Three separate fields under one-letter names. The strings are lower case and have to match
// exactly.
void PrefabDataConfig::Vector3Data::Describe(Engine::TypeBuilder<Vector3Data>& type) {
    type.Named("PrefabDataConfig.Vector3Data");
    type.Stored<&Vector3Data::x>("x");
    type.Stored<&Vector3Data::y>("y");
    type.Stored<&Vector3Data::z>("z");
}

// The root of the tree. A new group of settings needs a Describe of its own and also a line here,
// or it cannot be reached from the root's description.
void PrefabDataConfig::Describe(Engine::TypeBuilder<PrefabDataConfig>& type) {
    type.Named("PrefabDataConfig");
    type.Stored<&PrefabDataConfig::actorController>("actorController");
    type.Stored<&PrefabDataConfig::actorTriggers>("actorTriggers");
    type.Stored<&PrefabDataConfig::actorBlinker>("actorBlinker");
    type.Stored<&PrefabDataConfig::TimeLineList>("TimeLineList");
}

}  // namespace Game
