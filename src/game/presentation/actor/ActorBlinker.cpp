/*
 * Runs a rim flash as three timers that count down one after the other: rise, hold and fall. Blink
 * loads the timers from its arguments, not from the stored fade fields, and collects the wrappers
 * below the object; OnUpdate then moves the intensity along until EndBlink lets the wrappers go.
 * The renderer list doubles as the running flag: while it is empty, OnUpdate does nothing.
 */
#include "game/presentation/actor/ActorBlinker.h"

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/scene/CorvaneRenderer.h"

namespace Game {
namespace {

/// The wrappers' keyword slot of the rim.
constexpr int kRimKeyword = 2;
// Top rim intensity: the rise climbs from 0 towards it and the fall starts at it.
constexpr float kPeak = 3.5f;

// Each name is turned into its id when the object is built, so the per-frame writes pass integers.
struct PropertyIds {
    int srcBlend = Engine::PropertyId("_SrcBlend");
    int dstBlend = Engine::PropertyId("_DstBlend");
    int mainColor = Engine::PropertyId("_MainColor");
    int rimIntensity = Engine::PropertyId("_RimIntensity");
    int rimFresnel = Engine::PropertyId("_RimFresnel");
};

const PropertyIds& Ids() {
    return Engine::Service<PropertyIds>();
}

}  // namespace

int ShaderProperty::SrcBlend() {
    return Ids().srcBlend;
}
int ShaderProperty::DstBlend() {
    return Ids().dstBlend;
}
int ShaderProperty::MainColor() {
    return Ids().mainColor;
}
int ShaderProperty::RimIntensity() {
    return Ids().rimIntensity;
}
int ShaderProperty::RimFresnel() {
    return Ids().rimFresnel;
}

void ActorBlinker::Describe(Engine::TypeBuilder<ActorBlinker>& type) {
    type.Named("ActorBlinker").Base<Engine::Component>();
    type.Stored<&ActorBlinker::fadeIn>("fadeIn");
    type.Stored<&ActorBlinker::fadeHold>("fadeHold");
    type.Stored<&ActorBlinker::fadeOut>("fadeOut");
}

void ActorBlinker::Blink(float in, float hold, float out) {
    blinkFadeIn = blinkFadeInTotal = in;
    blinkFadeHold = hold;
    blinkFadeOut = blinkFadeOutTotal = out;
    // Must come before the list is replaced: a wrapper that has since left the children would
    // otherwise keep its rim keyword.
    EndBlink();
    renderers = GetGameObject().GetComponentsInChildren<Corvane::CorvaneRenderer>();
    for (const auto& renderer : renderers) {
        renderer->SetKeyword(kRimKeyword);
    }
}

void ActorBlinker::EndBlink() {
    for (const auto& renderer : renderers) {
        if (renderer) {
            renderer->UnsetKeyword(kRimKeyword);
        }
    }
    renderers.clear();
}

void ActorBlinker::WriteIntensity(float intensity) {
    const int id = ShaderProperty::RimIntensity();
    for (const auto& renderer : renderers) {
        if (renderer) {
            renderer->PropertyBlock()->sheet.SetFloat(id, intensity);
        }
    }
}

// One phase runs per frame, and time left over from a phase is not carried into the next. A rise
// of 0.5 seconds at 0.125 per frame writes 0, 0.875, 1.75 and 2.625; the hold writes nothing, so
// 2.625 stays until the fall begins at 3.5.
void ActorBlinker::OnUpdate() {
    if (renderers.empty()) {
        return;
    }
    const float delta = Engine::Time::DeltaTime();
    if (blinkFadeIn > 0.0f) {
        WriteIntensity((1.0f - blinkFadeIn / blinkFadeInTotal) * kPeak);
        blinkFadeIn -= delta;
    } else if (blinkFadeHold > 0.0f) {
        blinkFadeHold -= delta;
    } else if (blinkFadeOut > 0.0f) {
        WriteIntensity(blinkFadeOut / blinkFadeOutTotal * kPeak);
        blinkFadeOut -= delta;
        if (blinkFadeOut <= 0.0f) {
            EndBlink();
        }
    }
}

}  // namespace Game
