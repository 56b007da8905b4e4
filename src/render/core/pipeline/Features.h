#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/object/Asset.h"
#include "engine/object/Ref.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace Engine {
class Camera;
}

namespace SrpEngine {

/// The base of every quality switch by name.
struct BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<BaseFeatureSetting>& type);

    bool enable = false;
    std::string featureName;
    bool isDirty = true;
};

/// Quality switches of features by name. Derived assets register their switch rows when they are enabled.
class FeaturesSettings : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<FeaturesSettings>& type);

    /// Replaces a row of the same name; stamps the name into the row. The row must outlive this asset's use.
    void AddFeatureSetting(const std::string& featureName, BaseFeatureSetting* featureSetting);
    bool IsQualityEnable(std::string_view featureName) const;
    BaseFeatureSetting* GetFeatureSetting(std::string_view featureName) const;

    SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;  ///< Informative only.

protected:
    std::vector<std::pair<std::string, BaseFeatureSetting*>> featureSettingDic;
};

/// One registration of a feature.
struct FeatureItem {
    /// The one camera of a by-camera registration; once it is destroyed the registration meets no camera.
    Engine::Ref<Engine::Camera> camera;
    bool isMainCamera = false;  ///< That camera was the main camera when it registered.
    bool isExecuteInEditMode = false;
    PassEvent passEvent = PassEvent::BeforeEarlyDrawPass;
    IFeature* feature = nullptr;
    std::shared_ptr<IFeature> owner;  ///< Keeps a feature that the registry was given to own alive.
    std::type_index featureType = typeid(void);
    std::string featureFullName;  ///< The class name with namespace, which profile rows name.
    std::string featureName;      ///< The quality-switch name; empty for switching by class.
    CameraTagFlag cameraTagFlag = CameraTagFlag::None;
    IFeatureTrigger* featureTrigger = nullptr;
    std::string profillingName;
};

/// The feature registry: features register for a pass event and a set of camera kinds or one camera, under a
/// quality switch and an optional trigger; the draw steps raise the pass events. It is also the second step of the
/// forward renderer. Changes made while features run wait until the end of the frame. A service.
class Features final : public IExecute {
public:
    /// Made and initialised on first use; after a shut-down only the engine host initialises it again, in its turn.
    static Features& Instance();

    void Initialize();
    void Dispose() { isInitialized = false; }
    bool IsInitialized() const { return isInitialized; }

    /// For a set of camera kinds, switched by the feature's class, or by `featureName` when not empty. The
    /// registry does not own the feature; it must remove itself before it goes.
    void AddFeature(IFeature* feature, CameraTagFlag cameraTagFlag, PassEvent passEvent,
                    bool isExecuteInEditMode = false, IFeatureTrigger* featureTrigger = nullptr,
                    const std::string& featureName = {});
    /// For one camera; an empty camera is refused with a logged error.
    void AddFeature(IFeature* feature, Engine::Camera* camera, PassEvent passEvent, bool isExecuteInEditMode = false,
                    IFeatureTrigger* featureTrigger = nullptr, const std::string& featureName = {});
    /// The same for a feature that the registry keeps alive for as long as it is registered.
    void AddFeature(const std::shared_ptr<IFeature>& feature, CameraTagFlag cameraTagFlag, PassEvent passEvent,
                    bool isExecuteInEditMode = false, IFeatureTrigger* featureTrigger = nullptr,
                    const std::string& featureName = {});
    /// Every registration of the feature; during a walk, from the end of the frame on.
    void RemoveFeature(IFeature* feature);

    void Execute(PassEvent passEvent, PipelineContext& pipelineContext);
    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
    AttributeFlag GetAttributeFlag(PipelineContext& pipelineContext);

    void SetOverrideSkybox(ISkybox* skybox) { overrideSkybox = skybox; }
    ISkybox* GetOVerrideSkybox() const { return overrideSkybox; }

    const std::vector<FeatureItem>& Registrations() const { return linkList; }
    bool IsExecuting() const { return isFeaturesExecuing; }

    /// Applies the changes that waited for the walk to end; the end of each frame does it.
    void MergePending();

private:
    void Add(FeatureItem item);
    static bool IsExecuteInPass(const FeatureItem& item, PipelineContext& context);
    static bool IsVisitCamera(const FeatureItem& item, const PipelineContext& context);
    static bool IsQualityOpen(const FeatureItem& item, const PipelineContext& context);

    ISkybox* overrideSkybox = nullptr;
    std::vector<FeatureItem> linkList;
    std::vector<FeatureItem> waitAddLinkList;
    std::vector<std::pair<IFeature*, std::shared_ptr<IFeature>>> waitDelLinkList;
    bool isFeaturesExecuing = false;
    bool isInitialized = false;
    std::vector<std::type_index> tempFeatureItems;
};

/// The engine's table of switch names.
namespace SrpFeatures::FeaturesName {
inline constexpr const char* HightFog = "HightFog";
inline constexpr const char* SceneShadowProjector = "SceneShadowProjector";
inline constexpr const char* LensFare = "LensFare";
inline constexpr const char* WaterReflection = "WaterReflection";
inline constexpr const char* UIReflection = "UIReflection";
inline constexpr const char* VolumeLight = "VolumeLight";
inline constexpr const char* SceneDistort = "SceneDistort";
inline constexpr const char* UIGrab = "UIGrab";
inline constexpr const char* UIBlur = "UIBlur";
}  // namespace SrpFeatures::FeaturesName

}  // namespace SrpEngine
