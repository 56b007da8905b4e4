/*
 * Registers the sound model and controller types in one call; AudioManager is not in this list.
 */
#include "audio/AudioModule.h"

#include "audio/AudioManager.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterAudioModelTypes(Engine::TypeRegistry& types) {
    types.Add<AudioSubItem, AudioGroup, AudioItem, AudioSourcePool, IAudioPlayer, IAudioController,
              AudioDummyController, AudioSingleController, AudioSequenceController>();
}

}  // namespace Corvane
