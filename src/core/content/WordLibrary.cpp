#include "core/content/WordLibrary.h"

#include <array>

#include "engine/base/Service.h"

namespace Game {
namespace {

// The stems of the table: each alone, then every ordered pair joined in camel case.
constexpr std::array<std::string_view, 120> kStems{
    "apple",   "river",  "stone",   "cloud",  "forest",  "garden",  "hammer",  "island", "jacket", "kettle",
    "ladder",  "market", "needle",  "orange", "pepper",  "quiet",   "rabbit",  "silver", "table",  "umbrella",
    "valley",  "window", "yellow",  "zebra",  "anchor",  "basket",  "candle",  "desert", "engine", "feather",
    "glacier", "harbor", "iron",    "jungle", "kingdom", "lantern", "meadow",  "night",  "ocean",  "palace",
    "quarry",  "rocket", "shadow",  "temple", "unicorn", "violet",  "winter",  "yarn",   "zenith", "arrow",
    "bridge",  "castle", "dragon",  "ember",  "falcon",  "giant",   "horizon", "ivory",  "jewel",  "knight",
    "lemon",   "mirror", "nectar",  "oasis",  "pearl",   "quill",   "raven",   "summer", "tiger",  "urchin",
    "velvet",  "willow", "xylem",   "youth",  "zephyr",  "amber",   "bamboo",  "cedar",  "dune",   "eagle",
    "fable",   "grape",  "honey",   "indigo", "jasper",  "kite",    "lotus",   "maple",  "nimbus", "olive",
    "prism",   "quartz", "reef",    "saddle", "thunder", "upland",  "voyage",  "wheat",  "yonder", "zinc",
    "autumn",  "breeze", "crystal", "dawn",   "echo",    "frost",   "grove",   "hollow", "inlet",  "juniper",
    "kernel",  "lagoon", "mist",    "north",  "orchard", "pine",    "ridge",   "spring", "timber", "wander",
};

std::string Capitalized(std::string_view word) {
    std::string text(word);
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::vector<std::string> Generate() {
    std::vector<std::string> words;
    words.reserve(WordLibrary::kWordCount);
    for (const std::string_view stem : kStems) {
        words.emplace_back(stem);
    }
    for (size_t first = 0; first < kStems.size() && words.size() < WordLibrary::kWordCount; ++first) {
        for (size_t second = 0; second < kStems.size() && words.size() < WordLibrary::kWordCount; ++second) {
            if (first != second) {
                words.push_back(std::string(kStems[first]) + Capitalized(kStems[second]));
            }
        }
    }
    return words;
}

}  // namespace

std::string_view WordLibrary::GetEnWord(int32_t index) {
    auto& self = Engine::Service<WordLibrary>();
    if (self.enWordAry.empty()) {
        self.enWordAry = Generate();
    }
    // The magnitude of the lowest int32 is 2147483648, which only an unsigned number holds.
    const uint32_t magnitude = index < 0 ? 0u - static_cast<uint32_t>(index) : static_cast<uint32_t>(index);
    return self.enWordAry[magnitude % self.enWordAry.size()];
}

}  // namespace Game
