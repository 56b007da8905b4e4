/*
 * Adds the audio classes to the engine's type registry in a single call.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Add<AudioClip, AudioMixerGroup, AudioSource, AudioListener>();
}

}  // namespace Engine
