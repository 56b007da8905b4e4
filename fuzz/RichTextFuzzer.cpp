// Lays the input out as a rich text, as a UI text and as the pieces of a rich text group, and lets the frame draw it.
// The first seven bytes are the settings: flags (rich text, wrapping, truncation, style, anchor), the font size, the
// rectangle's width and height, line spacing, scale and the group's row width; the rest is the text.
#include <array>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

#include "FuzzRuntime.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Text.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextGenerator.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/layout/RichTextGroup.h"

namespace {

using namespace Engine;

constexpr size_t kSettings = 7;
/// Past this the group makes more objects than a fuzzer can wait for, and finds nothing new.
constexpr size_t kMaxGroupText = 600;

constexpr std::array kRowWidths{0, 9, 120, 2000};

/// A canvas holding a rich text group of a flowing layout with its text template, and an icon with a label; the row
/// width goes in.
constexpr std::string_view kGroupTemplate = R"({{"name": "canvas", "components": [
    {{"type": "Engine.RectTransform", "sizeDelta": [800, 600]}}, {{"type": "Engine.Canvas"}}],
    "children": [
        {{"name": "group", "components": [
            {{"type": "Engine.RectTransform", "sizeDelta": [400, 400]}},
            {{"type": "Corvane.FlowLayoutGroup", "workingRowWidth": {}, "spacing": [3, 2]}},
            {{"type": "Corvane.RichTextGroup", "textPrefab": "#template"}}],
            "children": [{{"id": "template", "name": "template", "active": false, "components": [
                {{"type": "Engine.RectTransform", "sizeDelta": [50, 24]}}, {{"type": "Engine.Text", "fontSize": 20}}]}}]}},
        {{"name": "icon", "components": [{{"type": "Engine.RectTransform", "sizeDelta": [30, 30]}}],
            "children": [{{"name": "label", "components": [
                {{"type": "Engine.RectTransform"}}, {{"type": "Engine.Text"}}]}}]}}]}})";

std::string GroupAsset(int rowWidth) {
    return fmt::format("assets/fuzz/group{}.prefab", rowWidth);
}

/// The groups of every row width, in a bundle written once for the process.
const Path& GroupBundle() {
    static const Path file = std::filesystem::temp_directory_path() / fmt::format("corvane-fuzz-rich-{}", getpid());
    static std::once_flag written;
    std::call_once(written, [] {
        BundleWriter writer("fuzz");
        for (const int width : kRowWidths) {
            writer.AddDocument(GroupAsset(width), Json::Parse(fmt::format(fmt::runtime(kGroupTemplate), width)));
        }
        std::move(writer).Write(file);
        std::atexit([] { std::filesystem::remove(file); });
    });
    return file;
}

TextGenerationSettings SettingsOf(const uint8_t* bytes) {
    TextGenerationSettings settings;
    settings.font = Font::Default();
    settings.richText = (bytes[0] & 1) == 0;
    settings.horizontalOverflow = (bytes[0] & 2) != 0 ? HorizontalWrapMode::Overflow : HorizontalWrapMode::Wrap;
    settings.verticalOverflow = (bytes[0] & 4) != 0 ? VerticalWrapMode::Overflow : VerticalWrapMode::Truncate;
    settings.fontStyle = static_cast<FontStyle>((bytes[0] >> 3) & 3);
    settings.textAnchor = static_cast<TextAnchor>((bytes[0] >> 5) % 9);
    settings.fontSize = static_cast<int8_t>(bytes[1]);
    settings.generationExtents = {bytes[2] * 4.0f, bytes[3] * 2.0f};
    settings.lineSpacing = static_cast<int8_t>(bytes[4]) / 16.0f;
    settings.scaleFactor = bytes[5] / 32.0f;
    return settings;
}

/// What every layout must hold: one character a UTF-16 unit, four vertices a quad, quads in the order of the text.
void Check(const TextGenerator& generator, size_t units) {
    if (generator.Characters().size() != units ||
        generator.Verts().size() != generator.QuadSourceIndices().size() * 4) {
        __builtin_trap();
    }
    int previous = -1;
    for (const int source : generator.QuadSourceIndices()) {
        if (source <= previous || static_cast<size_t>(source) >= units) {
            __builtin_trap();
        }
        previous = source;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kSettings) {
        return 0;
    }
    Fuzz::FuzzRuntime runtime;
    const std::string text(reinterpret_cast<const char*>(data) + kSettings, size - kSettings);
    const TextGenerationSettings settings = SettingsOf(data);
    TextGenerator generator;
    static_cast<void>(generator.GetPreferredWidth(text, settings));
    if (generator.Populate(text, settings)) {
        Check(generator, Text::ToUtf16(text).size());
    }
    static_cast<void>(generator.GetPreferredHeight(text, settings));

    const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(GroupBundle());
    const Ref<GameObject> canvas =
        Instantiate(bundle->LoadAsset<GameObject>(GroupAsset(kRowWidths[data[6] % kRowWidths.size()])));
    const auto group = canvas->GetTransform().Find("group")->GetGameObject().GetComponent<Corvane::RichTextGroup>();
    const Ref<GameObject> icon(&canvas->GetTransform().Find("icon")->GetGameObject());
    icon->GetComponentInChildren<TextGraphic>()->SetText(text);
    const std::string_view grouped = std::string_view(text).substr(0, kMaxGroupText);

    Corvane::RichTextGroup::SetPool(Ref<Transform>(&canvas->GetTransform()), nullptr);
    group->AddText(std::string(grouped));
    group->AddObject(icon);
    group->AddNewLine();
    runtime.StepFrame();
    group->Clear();
    group->AddText(std::string(grouped.substr(grouped.size() / 2)));
    runtime.StepFrame();
    Corvane::RichTextGroup::ClearPool();
    bundle->Unload(true);
    runtime.StepFrame();
    return 0;
}
