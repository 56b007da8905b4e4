/*
 * Publishes the shared QualitySettings service to scripts as static properties, whose getters and
 * setters look the service up again on each call. The plain fields are bound through a macro,
 * while the texture limit goes through its accessor pair, since its field is private and its
 * setter clamps.
 */
#include "engine/graphics/QualitySettings.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void QualitySettings::Describe(TypeBuilder<QualitySettings>& type) {
    type.Named("Engine.QualitySettings");
// The member's own identifier becomes the script-side name, so renaming a field also changes what
// scripts must write.
#define CORVANE_SETTING(member)                                    \
    type.StaticProperty(                                           \
        #member, [] { return Service<QualitySettings>().member; }, \
        [](const decltype(QualitySettings::member)& value) { Service<QualitySettings>().member = value; })
    CORVANE_SETTING(anisotropicFiltering);
    CORVANE_SETTING(antiAliasing);
    CORVANE_SETTING(billboardsFaceCameraPosition);
    CORVANE_SETTING(skinWeights);
    CORVANE_SETTING(vSyncCount);
    CORVANE_SETTING(lodBias);
    CORVANE_SETTING(maximumLODLevel);
    CORVANE_SETTING(particleRaycastBudget);
    CORVANE_SETTING(maxQueuedFrames);
    CORVANE_SETTING(asyncUploadBufferSize);
    CORVANE_SETTING(asyncUploadTimeSlice);
    CORVANE_SETTING(streamingMipmapsActive);
    CORVANE_SETTING(streamingMipmapsMemoryBudget);
    CORVANE_SETTING(streamingMipmapsMaxLevelReduction);
#undef CORVANE_SETTING
    type.StaticProperty(
        "masterTextureLimit", [] { return Service<QualitySettings>().MasterTextureLimit(); },
        [](int limit) { Service<QualitySettings>().SetMasterTextureLimit(limit); });
}

void QualitySettings::SetMasterTextureLimit(int limit) {
    // A limit of -3 is stored as 0 and 2 stays 2; no upper bound is applied here.
    masterTextureLimit = std::max(limit, 0);
}

}  // namespace Engine
