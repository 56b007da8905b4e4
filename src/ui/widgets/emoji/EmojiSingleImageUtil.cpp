/*
 * Turns a tab-separated text into a map from emoji name to its frame rectangles and on-screen
 * size, and answers lookups by name. The build empties the map held by the service and refills it
 * one line at a time, and the lookup reads that same map. A reference handed out by the lookup
 * points into the map, so it holds only until the next build.
 */
#include "ui/widgets/emoji/EmojiSingleImageUtil.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"

namespace EmojiTextSpace {
namespace {

// The transparent comparator lets find take a string_view without building a string.
struct SingleImageTable {
    std::map<std::string, EmojiSingleImageUtil::EmojiSingleInfo, std::less<>> emojiRects;
};

// Empty for text that does not parse and for a parsed NaN or infinity; the build treats both
// alike.
std::optional<float> Number(std::string_view field) {
    const std::optional<double> value = Engine::Text::ParseDouble(field);
    return value && std::isfinite(*value) ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
}

}  // namespace

void EmojiSingleImageUtil::BuildEmojiSingleImageLookUp(std::string_view emojiContent) {
    auto& table = Engine::Service<SingleImageTable>().emojiRects;
    table.clear();
    static constexpr const char* kFieldNames[] = {"name_frame", "x",      "y",      "width",
                                                  "height",     "size_w", "size_h", "frames"};
    const std::vector<std::string_view> lines = Engine::Text::Split(emojiContent, "\n");
    for (size_t number = 1; number < lines.size(); ++number) {
        std::string_view line = lines[number];
        // A carriage return left by CRLF line ends would otherwise stick to the frame count, the
        // last field.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (Engine::Text::Trim(line).empty()) {
            continue;
        }
        const auto bad = [&](size_t field, std::string_view why) {
            Engine::Log::Error("Animated emoji table line {}, field {} ({}): {}", number + 1, field, kFieldNames[field],
                               why);
        };
        const std::vector<std::string_view> fields = Engine::Text::Split(line, "\t");
        if (fields.size() < 8) {
            // The field count is also the index of the first missing field: five fields report
            // index 5, size_w.
            bad(std::min<size_t>(fields.size(), 7), "missing; a line holds 8 fields");
            return;
        }
        const std::vector<std::string_view> naming = Engine::Text::Split(fields[0], "_");
        // The number is the part after the first underscore, so a name cannot itself contain one.
        const std::optional<int32_t> frame = naming.size() > 1 ? Engine::Text::ParseInt(naming[1]) : std::nullopt;
        if (!frame) {
            bad(0, "no frame number after the name");
            return;
        }
        float values[6];
        for (size_t k = 0; k < 6; ++k) {
            const std::optional<float> value = Number(fields[1 + k]);
            if (!value) {
                bad(1 + k, "not a number");
                return;
            }
            values[k] = *value;
        }
        const std::optional<int32_t> frames = Engine::Text::ParseInt(fields[7]);
        // The cap bounds the allocation below. Zero and negative counts pass here and are dropped
        // by the next test, which no frame number can then meet.
        if (!frames || *frames > kMaxFrames) {
            bad(7, frames ? "above 1024" : "not a whole number");
            return;
        }
        if (*frame < 1 || *frame > *frames) {
            continue;
        }
        const Engine::Rect rect{values[0], values[1], values[2], values[3]};
        const std::string name(naming[0]);
        // The first line kept for a name fixes its size and frame count. Later lines only fill
        // their own rectangle, and a frame beyond that count is dropped.
        if (const auto found = table.find(name); found != table.end()) {
            if (static_cast<size_t>(*frame) <= found->second.rect.size()) {
                found->second.rect[static_cast<size_t>(*frame - 1)] = rect;
            }
            continue;
        }
        EmojiSingleInfo info;
        // Frames may come in any order: frame 3 of 4 arriving first makes four rectangles and
        // fills index 2.
        info.rect.assign(static_cast<size_t>(*frames), Engine::Rect{0.0f, 0.0f, 0.0f, 0.0f});
        info.rect[static_cast<size_t>(*frame - 1)] = rect;
        info.size_w = values[4];
        info.size_h = values[5];
        table.emplace(name, std::move(info));
    }
}

const EmojiSingleImageUtil::EmojiSingleInfo& EmojiSingleImageUtil::GetEmojiSingleImage(std::string_view emoji) {
    static const EmojiSingleInfo kEmpty;
    const auto& table = Engine::Service<SingleImageTable>().emojiRects;
    const auto found = table.find(emoji);
    return found == table.end() ? kEmpty : found->second;
}

}  // namespace EmojiTextSpace
