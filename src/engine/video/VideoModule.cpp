/*
 * Enters the video classes and three enumerations into the type registry, pairing each enumeration
 * value with a text name.
 */
#include "engine/video/VideoModule.h"

#include "engine/object/TypeRegistry.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

void RegisterVideoTypes(TypeRegistry& types) {
    types.Add<VideoClip, VideoPlayer>();
    // The names are plain strings, separate from the C++ enumerators: renaming an enumerator does
    // not change its registered text, and a new one has to be added here by hand.
    types.AddEnum<VideoSource>("Engine.Video.VideoSource",
                               {{"VideoClip", VideoSource::VideoClip}, {"Url", VideoSource::Url}});
    types.AddEnum<VideoRenderMode>("Engine.Video.VideoRenderMode", {{"RenderTexture", VideoRenderMode::RenderTexture},
                                                                    {"APIOnly", VideoRenderMode::APIOnly}});
    types.AddEnum<VideoAudioOutputMode>(
        "Engine.Video.VideoAudioOutputMode",
        {{"None", VideoAudioOutputMode::None}, {"AudioSource", VideoAudioOutputMode::AudioSource}});
}

}  // namespace Engine
