/*
 * Draws a textured dome as the pipeline's override skybox and moves the scene's fog and the dome's
 * texture gradually to new values. Enabling prepares mesh and material, then registers the dome
 * with the render features and in a shared holder; disabling undoes both. A change only records
 * targets and sets the progress to 0, and OnUpdate then does the moving, frame by frame. The fog
 * itself lives in the engine's shared render settings, so the dome saves the old values before it
 * heads for new ones.
 */
#include "render/environment/atmosphere/BackgroundDome.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/object/TypeBuilder.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"

namespace Game {
namespace {

/// The dome that overrides the skybox.
struct DomeInstance {
    Engine::Ref<BackgroundDome> dome;
};

// The shader property ids, looked up by name once and then shared by all domes through the
// service.
struct DomeIds {
    int mainTexST = Engine::PropertyId("_MainTex_ST");
    int heightScale = Engine::PropertyId("_HeightScale");
    int brightness = Engine::PropertyId("_Brightness");
    int saturation = Engine::PropertyId("_Saturation");
    int contrast = Engine::PropertyId("_Contrast");
    int transparency = Engine::PropertyId("_Transparency");
};

const DomeIds& Ids() {
    return Engine::Service<DomeIds>();
}

/// A property that scripts read and write, whose write counts as an edit.
template <auto kMember>
void EditableField(Engine::TypeBuilder<BackgroundDome>& type, const char* name) {
    using Value = std::remove_cvref_t<decltype(std::declval<BackgroundDome&>().*kMember)>;
    // The same name is given to the stored field and to the script property, so only writes
    // through the property run the check and Edited.
    type.Stored<kMember>(name);
    type.Property(
        name, [](const BackgroundDome& dome) { return dome.*kMember; },
        [](BackgroundDome& dome, const Value& value) {
            if constexpr (std::is_same_v<Value, float>) {
                // Checked before the assignment, so a refused value leaves both the member and the
                // material as they were.
                if (!std::isfinite(value)) {
                    Engine::Throw("{} must be finite", value);
                }
            }
            dome.*kMember = value;
            dome.Edited();
        });
}

}  // namespace

BackgroundDome* BackgroundDome::Instance() {
    // Find returns null when no holder has been made yet, so merely asking for the dome does not
    // create one.
    const DomeInstance* instance = Engine::Services::Find<DomeInstance>();
    return instance ? instance->dome.Get() : nullptr;
}

void BackgroundDome::Describe(Engine::TypeBuilder<BackgroundDome>& type) {
    type.Named("BackgroundDome").Base<Engine::Component>();
    EditableField<&BackgroundDome::SkyDome>(type, "SkyDome");
    EditableField<&BackgroundDome::Shader>(type, "Shader");
    EditableField<&BackgroundDome::texture>(type, "texture");
    EditableField<&BackgroundDome::MainTexST>(type, "MainTexST");
    EditableField<&BackgroundDome::DrawLayer>(type, "DrawLayer");
    EditableField<&BackgroundDome::factor>(type, "factor");
    EditableField<&BackgroundDome::brightness>(type, "brightness");
    EditableField<&BackgroundDome::saturation>(type, "saturation");
    EditableField<&BackgroundDome::contrast>(type, "contrast");
    EditableField<&BackgroundDome::preTexture>(type, "preTexture");
    // This field and isChangeSky are state of the fade rather than inputs of the material, so
    // writing them does not trigger an edit.
    type.Stored<&BackgroundDome::showTexture>("showTexture");
    type.Stored<&BackgroundDome::isChangeSky>("isChangeSky");
    EditableField<&BackgroundDome::heightScale>(type, "heightScale");
    type.Method<&BackgroundDome::ChangeSceneAtmosphere>("ChangeSceneAtmosphere");
    type.Method<&BackgroundDome::RecoverSceneAtmosphere>("RecoverSceneAtmosphere");
    type.Method<&BackgroundDome::Draw>("Draw");
}

void BackgroundDome::OnLoaded() {
    // OnUpdate overwrites texture during a fade, so the loaded one is kept here as the way back.
    showTexture = texture;
}

bool BackgroundDome::initMesh() {
    if (!SkyDome) {
        return false;
    }
    const Engine::Ref<Engine::MeshFilter> filter = SkyDome->GetComponent<Engine::MeshFilter>();
    if (!filter || !filter->SharedMesh()) {
        return false;
    }
    _mesh = filter->SharedMesh();
    // Never culled.
    _mesh->SetBounds({Engine::kZero, Engine::Vector3(1e9f)});
    return true;
}

bool BackgroundDome::initMaterial() {
    // An existing material is kept even if Shader has changed since, so Edited must drop it first
    // to get a new one.
    if (_material) {
        return true;
    }
    if (!Shader || !texture) {
        return false;
    }
    _material = Engine::Create<Engine::Material>(Shader);
    _material->SetName("BackgroundDome");
    _material->SetMainTexture(texture);
    _material->SetVector(Ids().mainTexST, MainTexST);
    _material->SetFloat(Ids().heightScale, heightScale);
    return true;
}

// Needs a material, so callers run initMaterial first. It also sets brightness, saturation and
// contrast, which initMaterial leaves out.
void BackgroundDome::updateMaterial() {
    const DomeIds& ids = Ids();
    _material->SetMainTexture(texture);
    _material->SetVector(ids.mainTexST, MainTexST);
    _material->SetFloat(ids.heightScale, heightScale);
    _material->SetFloat(ids.brightness, brightness);
    _material->SetFloat(ids.saturation, saturation);
    _material->SetFloat(ids.contrast, contrast);
}

void BackgroundDome::OnEnable() {
    // Registration comes last, so a dome that lacks its mesh, shader or texture leaves the current
    // skybox in place.
    if (!initMesh() || !initMaterial()) {
        return;
    }
    updateMaterial();
    SrpEngine::Features::Instance().SetOverrideSkybox(this);
    Engine::Service<DomeInstance>().dome = this;
}

void BackgroundDome::OnDisable() {
    if (_material) {
        // The material was created by this component and is destroyed with its use; the next
        // enabling builds a fresh one.
        Engine::DestroyImmediate(_material);
        _material = {};
    }
    // A dome enabled later has taken over the holder, and disabling the earlier one must not
    // remove it. The override is compared separately because something else may have replaced it.
    if (Instance() == this) {
        Engine::Service<DomeInstance>().dome = {};
        SrpEngine::Features& features = SrpEngine::Features::Instance();
        if (features.GetOVerrideSkybox() == this) {
            features.SetOverrideSkybox(nullptr);
        }
    }
}

void BackgroundDome::Edited() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Clearing the material makes initMaterial below build it again from the new shader and
    // texture. If either is now null, no material is left and Draw does nothing.
    if (_material && (_material->GetShader() != Shader || _material->MainTexture() != texture)) {
        Engine::DestroyImmediate(_material);
        _material = {};
    }
    if (initMesh() && initMaterial()) {
        updateMaterial();
    }
}

void BackgroundDome::Draw(SrpEngine::PipelineContext& context) {
    if (!_mesh || !_material || !context.context) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get("DrawSkybox");
    for (int pass = 0; pass < _material->PassCount(); ++pass) {
        // The matrix is the identity, so the transform of SkyDome plays no part.
        cmd->DrawMesh(_mesh, Engine::Matrix4x4(1.0f), _material, 0, pass);
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void BackgroundDome::ChangeSceneAtmosphere(const Engine::Color& fogColor, float fogStatDis, float fogEndDis,
                                           bool changeSky, bool isUseOriginal) {
    if (!std::isfinite(fogStatDis) || !std::isfinite(fogEndDis)) {
        Engine::Throw("fog distances {} and {} must be finite", fogStatDis, fogEndDis);
    }
    // Refused before anything is saved or retargeted, so a running change goes on undisturbed.
    if (changeSky && !preTexture) {
        return;
    }
    const Engine::RenderSettings& settings = Engine::Service<Engine::RenderSettings>();
    // Taken from the live settings at every call: after two changes in a row, recovery leads to
    // the fog found at the second call.
    oldFogColor = settings.fogColor;
    oldFogStartDis = settings.fogStartDistance;
    oldFogEndDis = settings.fogEndDistance;
    curFogColor = fogColor;
    curFogStartDis = fogStatDis;
    curFogEndDis = fogEndDis;
    colorPer = 0.0f;
    if (isUseOriginal) {
        // Compared before curTexture is overwritten, since afterwards the two would always be
        // equal and the dome would never fade.
        isChangeSky = showTexture != curTexture;
        curTexture = showTexture;
    } else {
        isChangeSky = changeSky;
        if (changeSky) {
            curTexture = preTexture;
        }
    }
}

void BackgroundDome::RecoverSceneAtmosphere() {
    // No texture has been targeted yet, so there is nothing to go back to.
    if (!curTexture) {
        return;
    }
    curFogColor = oldFogColor;
    curFogStartDis = oldFogStartDis;
    curFogEndDis = oldFogEndDis;
    colorPer = 0.0f;
    // isChangeSky stays as the last change left it, so the dome fades back only if that change
    // faded it.
    curTexture = showTexture;
}

void BackgroundDome::OnUpdate() {
    // The progress starts at 1, which keeps this idle until a change sets it to 0. The negated
    // comparisons also stop on NaN.
    if (!_mesh || !_material || !(colorPer < 1.0f) || !(curFogStartDis > 0.0f)) {
        return;
    }
    // A constant step per rendered frame, as the change was authored.
    colorPer += Engine::Time::FixedDeltaTime() * factor;
    Engine::RenderSettings& settings = Engine::Service<Engine::RenderSettings>();
    // Each step starts from the value already reached, so the steps compound. With progress rising
    // by 0.2 a frame, a start distance going from 100 to 200 passes 120, 152, 180.8 and 196.16 and
    // arrives at progress 1.
    settings.fogColor = Engine::Lerp(settings.fogColor, curFogColor, colorPer);
    settings.fogStartDistance = Engine::Lerp(settings.fogStartDistance, curFogStartDis, colorPer);
    settings.fogEndDistance = Engine::Lerp(settings.fogEndDistance, curFogEndDis, colorPer);
    if (!isChangeSky) {
        return;
    }
    if (colorPer <= 0.5f) {
        // The value falls from 1 to 0 over the first half and rises again over the second:
        // progress 0.25 gives 0.5, 0.5 gives 0, and 0.75 gives 0.5.
        _material->SetFloat(Ids().transparency, 2.0f * (0.5f - colorPer));
        return;
    }
    // The swap waits for the second half, just past the point where the value is 0, and happens
    // once per fade. Updating the material with it also keeps Edited from finding a mismatch and
    // rebuilding.
    if (texture != curTexture) {
        texture = curTexture;
        updateMaterial();
    }
    _material->SetFloat(Ids().transparency, 2.0f * (colorPer - 0.5f));
}

}  // namespace Game
