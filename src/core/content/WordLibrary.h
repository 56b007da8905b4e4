#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

/// The English words that disguise scrambled path names. The table is part of the scrambled-name format: it is
/// generated the same way every time, and must not change order.
class WordLibrary {
public:
    static constexpr size_t kWordCount = 14302;

    /// The entry at |index| mod the number of entries, the magnitude taken as an unsigned 32-bit number.
    static std::string_view GetEnWord(int32_t index);

private:
    std::vector<std::string> enWordAry;
};

}  // namespace Game
