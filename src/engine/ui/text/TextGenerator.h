#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/graphic/VertexHelper.h"
#include "engine/ui/text/Font.h"

namespace Engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

/// What a text is laid out by. Sizes are in the units of the rectangle; `scaleFactor` pixels make a unit, and the
/// generator works in pixels.
struct TextGenerationSettings {
    Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    float scaleFactor = 1.0f;
    Color color = kWhite;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 generationExtents{0.0f, 0.0f};
    Vector2 pivot{0.5f, 0.5f};
};

/// Where a character of the text lies, in pixels: the pen position at the top of its line, and its advance.
struct UICharInfo {
    Vector2 cursorPos{0.0f, 0.0f};
    float charWidth = 0.0f;
};

/// A line of the laid-out text: its first character, the top edge and the height, in pixels.
struct UILineInfo {
    int startCharIdx = 0;
    float topY = 0.0f;
    float height = 0.0f;
};

/// Lays out text: rich-text tags, wrapping (between words, and inside a word that fills a line by itself), truncation,
/// alignment and line spacing, and the glyph quads. A quad comes for every UTF-16 unit of the text, spaces and
/// missing glyphs included, except for tabs, line feeds, the tags that are closed and the lines that are truncated.
/// Each quad is four vertices from the top-left corner clockwise, in pixels relative to the pivot; the source index
/// of every quad is published. The tags are <b>, <i>, <size=n> and <color=#rrggbb[aa]> or <color=name>; a tag of
/// any other name that is closed is left out with no effect, and a tag that is not closed is plain text.
class TextGenerator {
public:
    static constexpr float kMaxLineSpacing = 100.0f;

    /// Lays the text out. False when there is no font, or the settings say nothing can show.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UIVertex>& Verts() const { return verts; }
    /// For each quad, the UTF-16 index of the character that made it.
    const std::vector<int>& QuadSourceIndices() const { return quadSources; }
    /// One for each UTF-16 unit of the text.
    const std::vector<UICharInfo>& Characters() const { return characters; }
    const std::vector<UILineInfo>& Lines() const { return lines; }
    int LineCount() const { return static_cast<int>(lines.size()); }
    int CharacterCountVisible() const { return static_cast<int>(quadSources.size()); }

    /// The area the shown lines cover, in pixels relative to the pivot.
    const Rect& RectExtents() const { return extents; }

    /// In units: the width with no wrapping, and the height when wrapped at the settings' width.
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    enum class Kind : uint8_t { Glyph, Hidden, LineFeed, Tab, Trail };

    struct Unit {
        char32_t code = 0;
        Kind kind = Kind::Glyph;
        FontStyle style = FontStyle::Normal;
        int pixelSize = 0;
        Color32 color;
        Font::Glyph glyph;
        float advance = 0.0f;
    };

    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0.0f;
        float height = 0.0f;
        float ascent = 0.0f;
    };

    void Parse(std::u16string_view text, const TextGenerationSettings& settings);
    void MeasureGlyphs(Font& font);
    void BreakLines(const TextGenerationSettings& settings, float maxWidth);
    void FinishLine(size_t begin, size_t end, const TextGenerationSettings& settings);
    void Emit(const TextGenerationSettings& settings, Font& font);
    void Clear();

    /// Decodes into units16 unless the text is the one decoded last.
    void Decode(std::string_view text);

    std::u16string units16;
    std::string decodedText;
    bool decodedValid = false;
    std::vector<Unit> units;
    std::vector<Line> layout;
    std::vector<UIVertex> verts;
    std::vector<int> quadSources;
    std::vector<UICharInfo> characters;
    std::vector<UILineInfo> lines;
    Rect extents;
    float basePixelSize = 0.0f;
};

}  // namespace Engine
