// Builds the emoji tables, static and animated, from the input, and parses and shows markup that names them.
#include "FuzzRuntime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "ui/widgets/emoji/EmojiSingleImage.h"
#include "ui/widgets/emoji/EmojiSingleImageUtil.h"
#include "ui/widgets/emoji/EmojiText.h"
#include "ui/widgets/emoji/EmojiTextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine;
    Fuzz::FuzzRuntime runtime;
    // The same text feeds both builders, so one input has to serve the static and the animated
    // table.
    const std::string table(reinterpret_cast<const char*>(data), size);
    EmojiTextSpace::EmojiTextUtil::BuildEmojiLookUp(table);
    EmojiTextSpace::EmojiSingleImageUtil::BuildEmojiSingleImageLookUp(table);
    const auto text = GameObject::Create("text")->AddComponent<EmojiTextSpace::EmojiText>();
    // The markup is fixed, so an input reaches the emoji paths by naming its rows after these
    // tags, for example "smile", which the picture below asks for too.
    text->SetText("[a][smile][long][1][name]<button><1>[x]</button>");
    VertexHelper mesh;
    // The text has no canvas above it, so its mesh is requested directly.
    text->PopulateMesh(mesh);
    const auto picture = GameObject::Create("picture");
    picture->AddComponent<RawImage>();
    const auto image = picture->AddComponent<EmojiTextSpace::EmojiSingleImage>();
    image->SetEmojiSingleString("smile");
    runtime.StepFrames(3);
    return 0;
}
