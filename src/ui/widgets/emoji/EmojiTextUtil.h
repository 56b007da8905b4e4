#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class TextGenerator;
class TextGraphic;
}  // namespace Engine

namespace EmojiTextSpace {

/// One entry of the emoji table: a cell of the emoji atlas, in texture coordinates, and how it is sized.
struct EmojiInfo {
    static constexpr int32_t kNormal = 1;       ///< Sized by the text's icon scale.
    static constexpr int32_t kBig = 2;          ///< Sized by the big icon scale.
    static constexpr int32_t kLong = 4;         ///< Spans `emojiCount` placeholder characters.
    static constexpr int32_t kIgnoreScale = 8;  ///< Never wrapped in a size tag.

    float x = 0.0f;  ///< Left edge of the cell.
    float y = 0.0f;  ///< Bottom edge of the cell.
    float size_x = 0.0f;
    float size_y = 0.0f;
    int32_t emojiCount = 0;  ///< Placeholders, and atlas cells, of a long emoji.
    int32_t advanced = 0;    ///< The flag bits above.

    bool IsNormalEmoji() const { return (advanced & kNormal) != 0; }
    bool IsBigEmoji() const { return (advanced & kBig) != 0; }
    bool IsLongEmoji() const { return (advanced & kLong) != 0; }
    bool IsIgnoreScale() const { return (advanced & kIgnoreScale) != 0; }

    static const EmojiInfo Empty;
};

/// What the emoji text hands the parser for one parse.
struct EmojiTextSetting {
    int32_t fontSize = 14;
    float emojiScale = 1.0f;
    float bigEmojiScale = 1.0f;
    float longEmojiScale = 1.0f;
    float workingRowWidth = 200.0f;  ///< The wrap width of the long-emoji line check.
    /// Lays the long-emoji line check out with its generation settings; none skips the check.
    const Engine::TextGraphic* text = nullptr;
};

/// Turns chat markup into the string the text generator draws, and records for each of its characters what the mesh
/// builder does with it: an emoji picture over it, a clickable button, an underline, a flash. The markup is rich text
/// with emoji names in brackets ("[smile]"), "[!x]" for a literal "[x]", and the tags <button><n>, <line> and
/// <flash>. It also holds the emoji table and a pool of result handles, one per emoji text. Main thread only; one
/// parse at a time.
///
/// Two index spaces: the output index of a character in the parsed string before any line break was put in for a
/// long emoji, and the visible index, which counts the characters that the generator draws as a quad (all but line
/// feeds, tabs and the characters of closed tags). Indexes count UTF-16 units.
class EmojiTextUtil {
public:
    static constexpr int32_t emojiLayer = 1;
    static constexpr int32_t buttonLayer = 2;
    static constexpr int32_t underLineLayer = 4;
    static constexpr int32_t flashLayer = 8;
    static constexpr char16_t emojiChar = u'\u54C1';  ///< The placeholder written for every emoji cell.
    static constexpr char16_t breakingSpace = u' ';
    static constexpr char16_t noBreakingSpace = u'\u00A0';
    static constexpr int32_t kMaxEmojiCount = 1024;  ///< Cells of a long emoji that a table may ask for.

    /// The custom layers of one character of the output.
    struct CharInfo {
        int32_t customLayer = 0;
        int32_t buttonIndex = -1;
        int32_t lineIndex = -1;
    };

    /// Replaces the emoji table. The first line is a header; each further line holds tab-separated fields: unread,
    /// name, cell count, x, y, width, height, flags. A bad line is logged naming its line and field and ends the
    /// build there; the entries before it stay.
    static void BuildEmojiLookUp(std::string_view emojiContent);

    /// The lowest free handle number, or a new handle.
    static int32_t AllocEmojiTextHandle();
    /// Clears the handle and frees its number; a number outside the pool is logged.
    static void ReleaseEmojiTextHandle(int32_t id);

    /// The string to draw, with the handle's records filled; the input unchanged when the handle is outside the pool,
    /// the table was never built or the content is empty.
    /// The returned string stays valid until the next parse.
    static const std::string& ParseText(const std::string& content, const EmojiTextSetting& setting, int32_t handleID);

    /// The generator whose lines answer same-line questions while a mesh is built; false outside the pool.
    static bool SetTextGenerator(int32_t handleID, const Engine::TextGenerator* generator);

    /// The queries take a visible index; outside the pool, or for a character without the record, they answer false.
    static bool TryGetNewIndex(int32_t handleID, int32_t visibleIndex, int32_t& outputIndex);
    static bool TryGetEmojiInfo(int32_t handleID, int32_t visibleIndex, EmojiInfo& info);
    static bool TryGetButtonIndex(int32_t handleID, int32_t visibleIndex, int32_t& buttonIndex);
    static bool TryGetUnderLineIndex(int32_t handleID, int32_t visibleIndex, int32_t& lineIndex);
    static bool IsFlash(int32_t handleID, int32_t visibleIndex);
    /// Whether the two characters lie on one line of the handle's generator (true while it has fewer than 2 lines).
    static bool IsSameLine(int32_t handleID, int32_t visibleA, int32_t visibleB);
    /// The visible index of each emoji placeholder of the last parse, in the order written.
    static std::span<const int32_t> GetEmojiIndex(int32_t handleID);
    /// Line breaks put in at or in front of the character at that output index.
    static int32_t GetLineOffset(int32_t handleID, int32_t outputIndex);
    /// The font size of an emoji's size tag, or -1 for none.
    static int32_t GetEmojiSize(const EmojiTextSetting& setting, const EmojiInfo& info);
};

}  // namespace EmojiTextSpace
