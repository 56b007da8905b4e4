#include "render/environment/post/PostComponents.h"

#include "engine/graphics/Texture.h"

namespace SrpEngine {

#define CORVANE_POST_COMPONENT(Name)                                    \
    void Name::Describe(Engine::TypeBuilder<Name>& type) {              \
        type.Named("SrpEngine." #Name).Base<Engine::VolumeComponent>(); \
    }

CORVANE_POST_COMPONENT(Bloom)
CORVANE_POST_COMPONENT(DepthOfField)
CORVANE_POST_COMPONENT(ColorAdjustments)
CORVANE_POST_COMPONENT(ColorLookup)
CORVANE_POST_COMPONENT(Tonemapping)
CORVANE_POST_COMPONENT(WhiteBalance)
CORVANE_POST_COMPONENT(AmbientOcclusion)
CORVANE_POST_COMPONENT(RadiaBlur)
CORVANE_POST_COMPONENT(MotionBlur)
CORVANE_POST_COMPONENT(Distortion)
CORVANE_POST_COMPONENT(TemporalAntiAliasing)

#undef CORVANE_POST_COMPONENT

bool ColorLookup::ValidateLUT() const {
    const Engine::Ref<Engine::Texture>& strip = texture.Value();
    return strip && strip->Height() == 32 && contribution.Value() > 0.0f;
}

}  // namespace SrpEngine
