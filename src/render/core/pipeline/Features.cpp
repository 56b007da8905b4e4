/*
 * Keeps the registered render features in one list and runs them in that order, either for a pass
 * event or for a process step. A registration runs only if its quality switch is on and, where the
 * call concerns a camera, if the camera matches and its trigger agrees. While a walk is under way
 * the list must keep its shape, so additions and removals wait in two side lists. They are merged
 * at the end of the MonitorRenderEnd step, once no walk is running.
 */
#include "render/core/pipeline/Features.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/Profilings.h"

namespace SrpEngine {

void BaseFeatureSetting::Describe(Engine::TypeBuilder<BaseFeatureSetting>& type) {
    type.Named("SrpEngine.BaseFeatureSetting");
    type.Stored<&BaseFeatureSetting::enable>("enable");
    type.Stored<&BaseFeatureSetting::featureName>("featureName");
    type.Stored<&BaseFeatureSetting::isDirty>("isDirty");
}

void FeaturesSettings::Describe(Engine::TypeBuilder<FeaturesSettings>& type) {
    type.Named("SrpEngine.FeaturesSettings").Base<Engine::SettingsAsset>();
    // The table of named feature settings is not registered here; AddFeatureSetting fills it at
    // run time.
    type.Stored<&FeaturesSettings::qualityLevel>("qualityLevel");
}

// Writes the name into the setting, then points an existing row of that name at it or appends a
// new row, so a name has one row at most. A null setting changes nothing.
void FeaturesSettings::AddFeatureSetting(const std::string& featureName, BaseFeatureSetting* featureSetting) {
    if (!featureSetting) {
        return;
    }
    featureSetting->featureName = featureName;
    for (auto& [name, row] : featureSettingDic) {
        if (name == featureName) {
            row = featureSetting;
            return;
        }
    }
    featureSettingDic.emplace_back(featureName, featureSetting);
}

BaseFeatureSetting* FeaturesSettings::GetFeatureSetting(std::string_view featureName) const {
    for (const auto& [name, row] : featureSettingDic) {
        if (name == featureName) {
            return row;
        }
    }
    return nullptr;
}

// A name without a row counts as switched off.
bool FeaturesSettings::IsQualityEnable(std::string_view featureName) const {
    const BaseFeatureSetting* row = GetFeatureSetting(featureName);
    return row && row->enable;
}

// An instance that already exists is returned as it stands, without a call to Initialize; only the
// call that makes the service initialises it.
Features& Features::Instance() {
    if (Features* existing = Engine::ExistingService<Features>()) {
        return *existing;
    }
    Features& features = Engine::Service<Features>();
    features.Initialize();
    return features;
}

void Features::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    linkList.clear();
    waitAddLinkList.clear();
    waitDelLinkList.clear();
    isFeaturesExecuing = false;
}

// Registers by camera kind and leaves the camera unset. The row holds only a raw pointer, so the
// caller must keep the feature alive until its removal has taken effect.
void Features::AddFeature(IFeature* feature, CameraTagFlag cameraTagFlag, PassEvent passEvent, bool isExecuteInEditMode,
                          IFeatureTrigger* featureTrigger, const std::string& featureName) {
    FeatureItem item;
    item.feature = feature;
    item.cameraTagFlag = cameraTagFlag;
    item.passEvent = passEvent;
    item.isExecuteInEditMode = isExecuteInEditMode;
    item.featureTrigger = featureTrigger;
    item.featureName = featureName;
    Add(std::move(item));
}

void Features::AddFeature(IFeature* feature, Engine::Camera* camera, PassEvent passEvent, bool isExecuteInEditMode,
                          IFeatureTrigger* featureTrigger, const std::string& featureName) {
    // Refused here because a row with an unset camera would be treated as a by-kind registration
    // further on.
    if (!camera) {
        Engine::Log::Error("[Features] camera 不存在，考虑改用带CameraTagFlag 参数的AddFeature接口");
        return;
    }
    FeatureItem item;
    item.feature = feature;
    item.camera = camera;
    item.passEvent = passEvent;
    item.isExecuteInEditMode = isExecuteInEditMode;
    item.featureTrigger = featureTrigger;
    item.featureName = featureName;
    Add(std::move(item));
}

void Features::AddFeature(const std::shared_ptr<IFeature>& feature, CameraTagFlag cameraTagFlag, PassEvent passEvent,
                          bool isExecuteInEditMode, IFeatureTrigger* featureTrigger, const std::string& featureName) {
    FeatureItem item;
    item.feature = feature.get();
    // The row shares ownership, so the feature lives at least as long as its registration and the
    // caller may drop its own reference.
    item.owner = feature;
    item.cameraTagFlag = cameraTagFlag;
    item.passEvent = passEvent;
    item.isExecuteInEditMode = isExecuteInEditMode;
    item.featureTrigger = featureTrigger;
    item.featureName = featureName;
    Add(std::move(item));
}

void Features::Add(FeatureItem item) {
    if (!item.feature) {
        Engine::Log::Error("[Features] AddFeature，feauter is null");
        return;
    }
    // A duplicate is the same object in the same pass event; the camera and the tags play no part.
    // One feature may therefore stand in two pass events, but not twice in one for two cameras.
    // The waiting list is searched too, so two additions during the same walk are also caught.
    const auto same = [&](const FeatureItem& other) {
        return other.feature == item.feature && other.passEvent == item.passEvent;
    };
    if (std::any_of(linkList.begin(), linkList.end(), same) ||
        std::any_of(waitAddLinkList.begin(), waitAddLinkList.end(), same)) {
        Engine::Log::Error("[Features] AddFeature，不允许重复添加Feature到同个pass中");
        return;
    }
    // A registration without a camera is a by-kind one: it never counts as the main camera's own, even while
    // there is no main camera to compare with.
    item.isMainCamera = item.camera && item.camera.Get() == Cameras::mainCamera();
    // The reference gives the run-time class. Its full name is the key for the quality switch by
    // class, and the part after the last dot is the profiling label: "SrpEngine.DrawPass" gives
    // "DrawPass".
    const IFeature& feature = *item.feature;
    item.featureType = typeid(feature);
    item.featureFullName = FullClassName(typeid(feature));
    const size_t dot = item.featureFullName.rfind('.');
    item.profillingName = dot == std::string::npos ? item.featureFullName : item.featureFullName.substr(dot + 1);
    (isFeaturesExecuing ? waitAddLinkList : linkList).push_back(std::move(item));
}

// Drops the registrations of this object in whatever pass events it has. During a walk only the
// waiting additions go at once; rows already in the list stay until the merge.
void Features::RemoveFeature(IFeature* feature) {
    const auto of = [&](const FeatureItem& item) { return item.feature == feature; };
    if (isFeaturesExecuing) {
        waitAddLinkList.erase(std::remove_if(waitAddLinkList.begin(), waitAddLinkList.end(), of),
                              waitAddLinkList.end());
        // Keep an owned feature alive until the merge: its registrations still run for the rest of the frame.
        std::shared_ptr<IFeature> owner;
        for (const FeatureItem& item : linkList) {
            if (item.feature == feature && item.owner) {
                owner = item.owner;
            }
        }
        waitDelLinkList.emplace_back(feature, std::move(owner));
        return;
    }
    linkList.erase(std::remove_if(linkList.begin(), linkList.end(), of), linkList.end());
}

// One match is enough. The first test requires a set camera, so an unset one cannot match a
// context whose camera is null.
bool Features::IsVisitCamera(const FeatureItem& item, const PipelineContext& context) {
    if (item.camera && item.camera.Get() == context.camera) {
        return true;
    }
    // The mark was fixed at registration, so a feature added for the main camera follows that role
    // even when another camera object takes it over.
    if (item.isMainCamera && context.isMainCamera) {
        return true;
    }
    if (item.isExecuteInEditMode && context.isEditModeCamera) {
        return true;
    }
    return HasTag(item.cameraTagFlag, context.cameraTag);
}

// The feature name picks the source of the switch: an empty one asks the profile by full class
// name, any other asks the named settings. Without the settings object the feature is off.
bool Features::IsQualityOpen(const FeatureItem& item, const PipelineContext& context) {
    if (item.featureName.empty()) {
        return context.srpFeaturesSettings && context.srpFeaturesSettings->IsQualityEnable(item.featureFullName);
    }
    return context.featuresSetting && context.featuresSetting->IsQualityEnable(item.featureName);
}

// The trigger comes last, so it is asked only for a camera and a quality level that already let
// the feature through.
bool Features::IsExecuteInPass(const FeatureItem& item, PipelineContext& context) {
    return IsVisitCamera(item, context) && IsQualityOpen(item, context) &&
           (!item.featureTrigger || item.featureTrigger->OnCheckTrigger(context));
}

void Features::Execute(PassEvent passEvent, PipelineContext& pipelineContext) {
    // A feature that throws must not leave the registry marked as walking, or every later change would wait.
    const bool outer = !isFeaturesExecuing;
    isFeaturesExecuing = true;
    // Nested walks share this list like a stack. If the outer walk has noted 2 classes, the inner
    // one starts at index 2, compares only with its own entries and cuts the list back to 2 when
    // it ends, also after an exception.
    const size_t singlesBefore = tempFeatureItems.size();
    Engine::ScopeGuard done([&] {
        tempFeatureItems.erase(tempFeatureItems.begin() + static_cast<std::ptrdiff_t>(singlesBefore),
                               tempFeatureItems.end());
        if (outer) {
            isFeaturesExecuing = false;
        }
    });
    // By index and length at the start: additions go to the waiting list, so the list keeps its shape.
    const size_t count = linkList.size();
    for (size_t index = 0; index < count; ++index) {
        FeatureItem& item = linkList[index];
        if (item.passEvent != passEvent || !IsExecuteInPass(item, pipelineContext)) {
            continue;
        }
        // The limit is by class, not by object: of two instances with this flag, the first that
        // passes the checks runs and the second is skipped. A feature that fails the checks is not
        // noted and so blocks nobody.
        if (HasAny(item.feature->GetAttributeFlag(pipelineContext), AttributeFlag::SingleInPassEvent)) {
            if (std::find(tempFeatureItems.begin() + static_cast<std::ptrdiff_t>(singlesBefore), tempFeatureItems.end(),
                          item.featureType) != tempFeatureItems.end()) {
                continue;
            }
            tempFeatureItems.push_back(item.featureType);
        }
        ProfilingScope sample(item.profillingName, ProfilingLevel::Level3);
        item.feature->Execute(passEvent, pipelineContext);
    }
}

void Features::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    {
        // The inner block ends before the merge below, so the guard has lowered the flag by then;
        // with the flag still up MergePending would return without doing anything.
        const bool outer = !isFeaturesExecuing;
        isFeaturesExecuing = true;
        Engine::ScopeGuard done([&] {
            if (outer) {
                isFeaturesExecuing = false;
            }
        });
        // Only these three steps concern a single camera. At the others the camera and the trigger
        // are not consulted, and the quality switch alone decides.
        const bool perCamera = processStep == ProcessStep::CameraRenderBegin ||
                               processStep == ProcessStep::CamerRender || processStep == ProcessStep::CamerRenderEnd;
        const size_t count = linkList.size();
        for (size_t index = 0; index < count; ++index) {
            FeatureItem& item = linkList[index];
            if (!IsQualityOpen(item, pipelineContext)) {
                continue;
            }
            if (perCamera && (!IsVisitCamera(item, pipelineContext) ||
                              (item.featureTrigger && !item.featureTrigger->OnCheckTrigger(pipelineContext)))) {
                continue;
            }
            ProfilingScope sample(item.profillingName, ProfilingLevel::Level3);
            // The cast selects the Execute that takes a process step, the one declared by
            // IExecute, rather than the one for pass events.
            static_cast<IExecute*>(item.feature)->Execute(processStep, pipelineContext);
        }
    }
    if (processStep == ProcessStep::MonitorRenderEnd) {
        MergePending();
    }
}

// Does nothing inside an outer walk, which leaves both waiting lists as they are for a later
// merge. Otherwise additions join the list in the order they were made, and the removals follow.
void Features::MergePending() {
    if (isFeaturesExecuing) {
        return;
    }
    for (FeatureItem& item : waitAddLinkList) {
        linkList.push_back(std::move(item));
    }
    waitAddLinkList.clear();
    // Move the list out first: the owners it holds may be the last references, and their features may call back.
    auto removals = std::move(waitDelLinkList);
    waitDelLinkList.clear();
    for (auto entry = removals.rbegin(); entry != removals.rend(); ++entry) {
        // The flag is down here, so this call erases rows directly instead of queueing them again.
        // The owners in the local list keep their features alive until the function ends, after
        // the rows are gone.
        RemoveFeature(entry->first);
    }
}

// Joins the flags of the features that would run for the current camera, whatever their pass
// event. Triggers are asked here as well as in Execute, so they can be called several times per
// camera. The list is marked as being walked because those callbacks may add or remove features.
AttributeFlag Features::GetAttributeFlag(PipelineContext& pipelineContext) {
    AttributeFlag flags = AttributeFlag::None;
    const bool outer = !isFeaturesExecuing;
    isFeaturesExecuing = true;
    Engine::ScopeGuard done([&] {
        if (outer) {
            isFeaturesExecuing = false;
        }
    });
    const size_t count = linkList.size();
    for (size_t index = 0; index < count; ++index) {
        FeatureItem& item = linkList[index];
        if (IsExecuteInPass(item, pipelineContext)) {
            flags |= item.feature->GetAttributeFlag(pipelineContext);
        }
    }
    return flags;
}

}  // namespace SrpEngine
