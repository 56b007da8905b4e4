// Parses the input as chat markup against an emoji table with every kind of entry, in an emoji text of a row width
// from the first byte, and builds its mesh with the real text generator. Every record must lie inside the drawn
// string; without tags, visible index k must stand where the generator put quad k.
#include "FuzzRuntime.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/VertexHelper.h"
#include "ui/widgets/emoji/EmojiText.h"
#include "ui/widgets/emoji/EmojiTextUtil.h"

namespace {

using namespace Engine;
using EmojiTextSpace::EmojiText;
using EmojiTextSpace::EmojiTextUtil;

constexpr const char* kTable =
    "id\tname\tcount\tx\ty\tw\th\tflags\n"
    "1\ta\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\tb\t1\t0.25\t0\t0.25\t0.25\t2\n"
    "3\tlong\t3\t0.5\t0\t0.25\t0.25\t4\n"
    "4\twide\t7\t0.75\t0.25\t0.25\t0.25\t4\n"
    "5\tzero\t0\t0\t0.5\t0.25\t0.25\t4\n"
    "6\tbad\t2\t1.5\t0.5\t0\t0.25\t4\n"
    "7\tplain\t1\t0\t0.75\t0.25\t0.25\t9\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    Fuzz::FuzzRuntime runtime;
    EmojiTextUtil::BuildEmojiLookUp(kTable);
    const std::string markup(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Ref<Canvas> canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    const auto text = GameObject::Create("text", &canvas->GetTransform())->AddComponent<EmojiText>();
    text->SetFontSize(10 + data[0] % 20);
    text->SetIconScale((data[0] & 1) ? 1.5f : 1.0f);
    text->SetLongIconScale((data[0] & 2) ? 2.0f : 1.0f);
    text->SetText(markup);

    const size_t units = Text::ToUtf16(text->EmojiTextContent()).size();
    const int32_t handle = text->EmojiHandleID();
    int32_t output = 0;
    std::vector<int32_t> positions;
    for (int32_t visible = 0; EmojiTextUtil::TryGetNewIndex(handle, visible, output); ++visible) {
        const int32_t position = output + EmojiTextUtil::GetLineOffset(handle, output);
        if (position < 0 || static_cast<size_t>(position) >= units) {
            __builtin_trap();
        }
        positions.push_back(position);
    }
    VertexHelper mesh;
    text->PopulateMesh(mesh);
    if (markup.find('<') == std::string::npos) {
        const std::vector<int>& sources = text->CachedTextGenerator().QuadSourceIndices();
        for (size_t quad = 0; quad < sources.size() && quad < positions.size(); ++quad) {
            if (sources[quad] != positions[quad]) {
                __builtin_trap();
            }
        }
    }
    runtime.StepFrame();
    return 0;
}
