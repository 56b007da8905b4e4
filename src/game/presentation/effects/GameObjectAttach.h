#pragma once

#include "core/content/AssetID.h"
#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace SrpEngine::Modules {
class SRPEffect;
}

namespace Game {

class QVPostEffectHelper;

/// Marks a node of a template where an effect is shown. It does not load the effect: it tells the scripts, through
/// the event dispatcher, when the point becomes active, inactive or destroyed; the scripts load the named effect,
/// place it below the node and report back with `OnLoadComplete`. The point then gives the effect its quality bias,
/// its reflection mark and its post effects. Scripts use it to switch all effects of an actor or a scene off.
class GameObjectAttach final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameObjectAttach>& type);

    /// The scripts' report that the effect instance is in place below the node.
    void OnLoadComplete(const Engine::Ref<Engine::GameObject>& effect);
    void SetEffectQualityBias(int bias);
    /// Off reports the point inactive; on reports it active again after the delay.
    void SetIsDisableEffect(bool off);
    void SetIsSceneOptimize(bool off, int bias);
    bool IsSceneOptimize() const { return isDisableEffect; }

    void SetIsHdTexture(bool on);
    void SetIsGrey(bool on);
    void SetIsBingDong(bool on, const Engine::Color& color, float rimIntensity, float rimFresnel);
    void SetIsMultiColor(bool on, const Engine::Color& color);
    void SetIsSpecialGray(bool on, const Engine::Vector4& value);
    void ClearAllPostEffect();

    /// The point's post-effect helper, made on first read, applying to the renderers below.
    Engine::Ref<QVPostEffectHelper> PostEffectHelper();
    bool HasPostEffectHelper() const;

    std::optional<std::string> BundleName() const { return asset.BundleName(); }
    void SetBundleName(std::optional<std::string> name) { asset.SetBundleName(std::move(name)); }
    std::optional<std::string> AssetName() const { return asset.AssetName(); }
    void SetAssetName(std::optional<std::string> name) { asset.SetAssetName(std::move(name)); }
    const Corvane::AssetID& Asset() const { return asset; }
    /// Keeps the stored value when the new one names the same bundle and asset.
    void SetAsset(const Corvane::AssetID& value);

    const Engine::Ref<SrpEngine::Modules::SRPEffect>& SrpEffect() const { return srpEffect; }
    int EffectQualityBias() const { return effectQualityBias; }

    float delayTime = 0.0f;  ///< Seconds of real time between activation and the report.
    bool IsSyncLayer = true;
    int LoadPriority = 0;
    bool IsShouReflect = false;  ///< Marks the loaded effect for reflections in UI scenes.
    bool IsASyncLoad = true;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Hands the report to the scheduler's delayed queue; it is made only if the point is still on when due.
    void ReportActivation();

    bool isDisableEffect = false;
    Engine::Ref<SrpEngine::Modules::SRPEffect> srpEffect;
    int effectQualityBias = 0;
    Engine::Ref<QVPostEffectHelper> postEffectHelper;
    Corvane::AssetID asset;
};

}  // namespace Game
