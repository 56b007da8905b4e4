/*
 * Blends a height fog between the settings of nested trigger volumes and hands the result to the
 * shaders as globals. A volume joins the fog's stack when the first collider enters and leaves it
 * with the last; each change starts a new blend toward the newest volume, or toward the kept
 * values once the stack is empty. OnUpdate advances the blend, and the camera callbacks switch the
 * fog keyword on before rendering and off after it. VerticalFogAttach does the same with a fog
 * found in the scene.
 */
#include "render/environment/atmosphere/VerticalFog.h"

#include "core/layers/GameLayers.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

void VerticalFog::Describe(Engine::TypeBuilder<VerticalFog>& type) {
    type.Named("Corvane.VerticalFog").Base<Engine::Component>();
    type.Stored<&VerticalFog::color>("color");
    type.Stored<&VerticalFog::density>("density");
    type.Stored<&VerticalFog::top>("top");
    type.Stored<&VerticalFog::bottom>("bottom");
}

namespace {

/// The ids of the fog's values, interned once for the running engine.
struct VerticalFogKeys {
    int color = Engine::Shader::PropertyToID("_VerticalFogColor");
    int param = Engine::Shader::PropertyToID("_VerticalFogParam");
};

}  // namespace

int VerticalFog::VerticalFogColorKey() {
    return Engine::Service<VerticalFogKeys>().color;
}

int VerticalFog::VerticalFogParamKey() {
    return Engine::Service<VerticalFogKeys>().param;
}

// The emptiness is read before the insert, because only the first volume may refresh the kept
// values. The caller holds the returned iterator until it leaves, so the stack must be a container
// whose iterators survive other inserts and erases.
VerticalFog::AtmosphereStack::iterator VerticalFog::AddAreaAtmosphere(AreaAtmosphere& atmosphere) {
    const bool wasEmpty = atmosphereStack.empty();
    const auto entry = atmosphereStack.insert(atmosphereStack.end(), Engine::Ref<AreaAtmosphere>(&atmosphere));
    UpdateAtmosphere(wasEmpty);
    return entry;
}

// The entry may lie anywhere in the stack. Removing one below the top restarts the blend toward
// the same newest volume, from the values of the moment.
void VerticalFog::RemoveAreaAtmosphere(AtmosphereStack::iterator node) {
    atmosphereStack.erase(node);
    UpdateAtmosphere(false);
}

void VerticalFog::UpdateAtmosphere(bool grewFromEmpty) {
    // The scene's own fog is what is in force when the first volume is entered; a stack that shrinks to one
    // entry must not take the blend of the moment for it, or the scene's fog is lost for good.
    if (grewFromEmpty) {
        vfogColorKeeper = color;
        vfogDensityKeeper = density;
        vfogStartHeightKeeper = top;
        vfogEndHeightKeeper = bottom;
    }
    // Starting from the current values keeps a change in the middle of a transition from making
    // the fog jump.
    vfogColorFrom = color;
    vfogDensityFrom = density;
    vfogStartHeightFrom = top;
    vfogEndHeightFrom = bottom;
    if (atmosphereStack.empty()) {
        vfogColorTo = vfogColorKeeper;
        vfogDensityTo = vfogDensityKeeper;
        vfogStartHeightTo = vfogStartHeightKeeper;
        vfogEndHeightTo = vfogEndHeightKeeper;
        // The way back takes as long as the transition last set by a volume, since
        // transmitTotalTime is left as it was.
        transmitLeftTime = transmitTotalTime;
        return;
    }
    const AreaAtmosphere& newest = *atmosphereStack.back();
    vfogColorTo = newest.vfogColor;
    vfogDensityTo = newest.vfogDensity;
    vfogStartHeightTo = newest.vfogStartHeight;
    vfogEndHeightTo = newest.vfogEndHeight;
    transmitLeftTime = newest.transmitTime;
    transmitTotalTime = newest.transmitTime;
}

void VerticalFog::OnUpdate() {
    // A negative remaining time means that no transition is running.
    if (transmitLeftTime < 0.0f) {
        return;
    }
    // With a total of 4 seconds, one second in leaves 3, so t = 1 - 3/4 = 0.25. Overshooting the
    // end makes t exceed 1, which lands on the target.
    transmitLeftTime -= Engine::Time::DeltaTime();
    // A transition of no length lands at once, also on a frame of no time.
    const float t = transmitTotalTime > 0.0f ? 1.0f - transmitLeftTime / transmitTotalTime : 1.0f;
    if (t >= 1.0f) {
        // Exactly the target: a blend at 1 can miss it by a rounding.
        color = vfogColorTo;
        density = vfogDensityTo;
        top = vfogStartHeightTo;
        bottom = vfogEndHeightTo;
    } else {
        color = Engine::Lerp(vfogColorFrom, vfogColorTo, t);
        density = Engine::Lerp(vfogDensityFrom, vfogDensityTo, t);
        top = Engine::Lerp(vfogStartHeightFrom, vfogStartHeightTo, t);
        bottom = Engine::Lerp(vfogEndHeightFrom, vfogEndHeightTo, t);
    }
    // With no length and no frame time the remainder would stay at 0 and the target would be
    // written again every frame; -1 ends the transition.
    if (transmitTotalTime <= 0.0f && transmitLeftTime >= 0.0f) {
        transmitLeftTime = -1.0f;
    }
}

void VerticalFog::OnDestroy() {
    // The volumes hold iterators into this stack. Clearing their flag keeps a later Leave from
    // erasing through one that is no longer valid.
    for (const Engine::Ref<AreaAtmosphere>& atmosphere : atmosphereStack) {
        if (atmosphere) {
            atmosphere->inStack = false;
        }
    }
    atmosphereStack.clear();
}

void VerticalFog::UpdateShaderSetting() const {
    Engine::Shader::EnableKeyword(kKeyword);
    Engine::PropertySheet& globals = Engine::Shader::Globals();
    globals.SetVector(VerticalFogColorKey(), color.ToVector());
    globals.SetVector(VerticalFogParamKey(), Engine::Vector4(density, top, bottom, 0.0f));
}

void VerticalFog::OnCameraPreRender(Engine::Camera& /*camera*/) {
    if (IsActiveAndEnabled()) {
        UpdateShaderSetting();
    }
}

void VerticalFog::OnCameraPostRender(Engine::Camera& /*camera*/) {
    // Done without asking whether the fog is active, so that a fog disabled since the pre-render
    // call does not leave the keyword on.
    Engine::Shader::DisableKeyword(kKeyword);
}

void AreaAtmosphere::Describe(Engine::TypeBuilder<AreaAtmosphere>& type) {
    type.Named("AreaAtmosphere").Base<Engine::Component>();
    type.Stored<&AreaAtmosphere::verticalFog>("verticalFog");
    type.Stored<&AreaAtmosphere::vfogColor>("vfogColor");
    type.Stored<&AreaAtmosphere::vfogDensity>("vfogDensity");
    type.Stored<&AreaAtmosphere::vfogStartHeight>("vfogStartHeight");
    type.Stored<&AreaAtmosphere::vfogEndHeight>("vfogEndHeight");
    type.Stored<&AreaAtmosphere::transmitTime>("transmitTime");
}

void AreaAtmosphere::OnStart() {
    GetGameObject().SetLayer(Game::GameLayers::AreaAtmosphere());
    // A fog assigned beforehand is kept; otherwise the main camera's object is asked. If neither
    // yields one, the volume only counts its visitors.
    if (!verticalFog) {
        if (const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main()) {
            verticalFog = camera->GetGameObject().GetComponent<VerticalFog>();
        }
    }
}

void AreaAtmosphere::OnTriggerEnter(Engine::Collider& /*other*/) {
    // Counts colliders, not visits: with two inside, the second entry adds nothing, the first exit
    // leaves the count at 1, and only the second exit takes the volume out.
    if (enterCount++ == 0 && verticalFog && !inStack) {
        node = verticalFog->AddAreaAtmosphere(*this);
        inStack = true;
    }
}

void AreaAtmosphere::OnTriggerExit(Engine::Collider& /*other*/) {
    if (--enterCount <= 0) {
        Leave();
    }
}

void AreaAtmosphere::Leave() {
    if (!inStack) {
        return;
    }
    // The flag makes leaving a one-time act, so destruction after a normal exit does not erase the
    // same entry again.
    inStack = false;
    if (verticalFog) {
        verticalFog->RemoveAreaAtmosphere(node);
    }
}

void AreaAtmosphere::OnDestroy() {
    Leave();
}

void VerticalFogAttach::Describe(Engine::TypeBuilder<VerticalFogAttach>& type) {
    type.Named("VerticalFogAttach").Base<Engine::Component>();
}

// Adopts a fog only if exactly one exists outside templates. Several are each logged by name and
// none is taken; with none at all, nothing is logged.
void VerticalFogAttach::OnStart() {
    std::vector<Engine::Ref<VerticalFog>> fogs;
    for (const Engine::Ref<VerticalFog>& fog : Engine::FindObjectsOfType<VerticalFog>()) {
        if (!fog->GetGameObject().IsTemplate()) {
            fogs.push_back(fog);
        }
    }
    if (fogs.size() == 1) {
        vertical_fog = fogs.front();
        return;
    }
    for (const Engine::Ref<VerticalFog>& fog : fogs) {
        Engine::Log::Error("Single VerticalFog Expected! Multi In{}", fog->GetGameObject().Name());
    }
}

void VerticalFogAttach::OnCameraPreRender(Engine::Camera& /*camera*/) {
    if (vertical_fog && vertical_fog->IsActiveAndEnabled()) {
        vertical_fog->UpdateShaderSetting();
    }
}

void VerticalFogAttach::OnCameraPostRender(Engine::Camera& /*camera*/) {
    if (vertical_fog) {
        Engine::Shader::DisableKeyword(VerticalFog::kKeyword);
    }
}

}  // namespace Corvane
