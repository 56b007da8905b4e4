/*
 * Wraps a sound file's unchanged bytes in an audio clip document, after a temporary clip made from
 * the same bytes has shown that it yields at least one sample.
 */
#include "pack/AudioImporter.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Error.h"

namespace Pack {

using namespace Engine;

void ImportAudioClip(AssetImport& import) {
    Bytes contents = import.ReadSource();
    const Ref<AudioClip> probe = Create<AudioClip>();
    probe->data = contents;
    if (probe->Samples() <= 0) {
        Throw("it is no sound that can be decoded");
    }
    Json document = Json::Object();
    document["type"] = Json(std::string("Engine.AudioClip"));
    document["data"] = import.AddBlob(contents);
    import.SetMainAsset(document);
}

}  // namespace Pack
