/*
 * Lays out a UTF-8 string, with optional rich-text tags, as coloured glyph quads. Text becomes one
 * unit per UTF-16 code unit; parsing gives each its kind, style, size and colour, measuring adds
 * glyphs and advances from the font, breaking groups the units into lines, and emitting places
 * them in the box. These steps share `units` and `layout` and must run in that order. Measuring a
 * preferred size runs the same steps but stops before emitting. Work is done in scaled pixels, and
 * preferred sizes are divided by the scale again at the end.
 */
#include "engine/ui/text/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Text.h"

namespace Engine {
namespace {

// Counted from the '<'. It ends the scan of a value, so a stray "<a=" in a long text does not
// search to its end.
constexpr size_t kMaxTagLength = 128;
constexpr int kSpacesInTab = 4;
constexpr float kFit = 1e-3f;  ///< Slack in pixels when deciding whether a line or a word fits.

// A tag as found in the text. `name` and `value` are views into that text and must not outlive it;
// `partner` is the index of the matching tag, or -1 while there is none.
struct Tag {
    size_t begin = 0;  ///< The '<'.
    size_t end = 0;    ///< Past the '>'.
    std::u16string_view name;
    std::u16string_view value;
    bool closing = false;
    int partner = -1;
};

bool IsLetter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

// The top six bits tell the halves of a pair apart: 0xD83D masks to 0xD800 (high), 0xDE00 to
// 0xDC00 (low).
bool IsHighSurrogate(char16_t unit) {
    return (unit & 0xFC00) == 0xD800;
}

bool IsLowSurrogate(char16_t unit) {
    return (unit & 0xFC00) == 0xDC00;
}

/// Ideographs and kana break anywhere, as Chinese and Japanese text does.
bool IsIdeographic(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x3FFFF);
}

bool IsBreakingSpace(char32_t code) {
    return code == U' ' || code == U'\t';
}

// Unlike IsBreakingSpace this includes the no-break space: it is left out of a line's width at the
// end, but a line may not break at it.
bool IsSpace(char32_t code) {
    return code == U' ' || code == U'\t' || code == 0xA0;
}

// Reads one tag starting at the '<' at `at`. "<size=20>" at 0 gives name "size", value "20" and
// end 9. Nothing comes back for "< b>", for a tag cut off by the end of the text or by another
// '<', or for an end tag with a value; the caller then treats the '<' as an ordinary character.
std::optional<Tag> ReadTag(std::u16string_view text, size_t at) {
    Tag tag;
    tag.begin = at;
    size_t i = at + 1;
    if (i < text.size() && text[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < text.size() && IsLetter(text[i])) {
        ++i;
    }
    if (i == nameStart || i >= text.size()) {
        return std::nullopt;
    }
    tag.name = text.substr(nameStart, i - nameStart);
    if (text[i] == u'=' && !tag.closing) {
        const size_t valueStart = ++i;
        while (i < text.size() && text[i] != u'>' && text[i] != u'<' && i - at < kMaxTagLength) {
            ++i;
        }
        tag.value = text.substr(valueStart, i - valueStart);
    }
    if (i >= text.size() || text[i] != u'>') {
        return std::nullopt;
    }
    tag.end = i + 1;
    return tag;
}

// Names and hex digits match in either case. An unknown colour gives nothing, in which case a
// closed tag pair is still hidden but changes no colour.
std::optional<Color> ParseColor(std::u16string_view value) {
    const std::string text = Text::ToLower(Text::ToUtf8(value));
    if (text.starts_with('#')) {
        return Color::ParseHex(text);
    }
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},      {"cyan", {0, 1, 1, 1}},          {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},  {"brown", {0.647f, 0.165f, 0.165f, 1}},
    };
    for (const auto& [name, color] : kNames) {
        if (name == text) {
            return color;
        }
    }
    return std::nullopt;
}

// Rounds to whole pixels: 14 units at scale 1.2 are 16.8, so 17. The finite check and the clamp
// come before the cast, because converting NaN or an out-of-range float to int is undefined.
int PixelSizeOf(float units, float scale) {
    const float pixels = std::nearbyint(units * scale);
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, static_cast<float>(Font::kMinPixelSize),
                                                               static_cast<float>(Font::kMaxPixelSize)))
                                 : Font::kMinPixelSize;
}

// Zero, negative, infinite and NaN scales count as 1, so the preferred sizes can be divided by the
// result.
float SafeScale(float scale) {
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace

void TextGenerator::Clear() {
    verts.clear();
    quadSources.clear();
    characters.clear();
    lines.clear();
    layout.clear();
    extents = {};
}

// Fills `units` with exactly one entry per UTF-16 code unit, tags included, so an index into
// `units` is also an index into the text. First come characters with the base style, then tags are
// found, paired and applied.
void TextGenerator::Parse(std::u16string_view text, const TextGenerationSettings& settings) {
    const float scale = SafeScale(settings.scaleFactor);
    const int pixelSize = PixelSizeOf(static_cast<float>(settings.fontSize), scale);
    basePixelSize = static_cast<float>(pixelSize);
    const Color32 color = Color32::From(settings.color);
    const auto style = static_cast<FontStyle>(static_cast<int>(settings.fontStyle) & 3);
    units.assign(text.size(), Unit{0, Kind::Glyph, style, pixelSize, color, {}, 0.0f});

    for (size_t i = 0; i < text.size(); ++i) {
        Unit& unit = units[i];
        const char16_t first = text[i];
        if (first == u'\n') {
            unit.kind = Kind::LineFeed;
        } else if (first == u'\t') {
            unit.kind = Kind::Tab;
            unit.code = U'\t';
        } else if (IsHighSurrogate(first) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // For the pair D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The first
            // unit carries the code; the second stays as a Trail without a glyph or advance, which
            // keeps the indexes aligned.
            unit.code = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units[i + 1].kind = Kind::Trail;
            ++i;
        } else {
            // Half a pair on its own is no character and shows as U+FFFD, the replacement
            // character.
            unit.code = IsHighSurrogate(first) || IsLowSurrogate(first) ? 0xFFFD : first;
        }
    }
    if (!settings.richText) {
        return;
    }

    std::vector<Tag> tags;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'<') {
            continue;
        }
        if (auto tag = ReadTag(text, i)) {
            tags.push_back(*tag);
            // One short of the end, since the loop steps on by itself.
            i = tag->end - 1;
        }
    }
    // An end tag closes the latest open tag of its name; what stays open is plain text.
    std::vector<int> open;
    // Pairs may overlap: in "<b><i>x</b>y</i>" the "</b>" reaches past the open "<i>", and both
    // pairs close. In "<b><i>x</b>" the "<i>" finds no partner and is shown as written.
    for (int t = 0; t < static_cast<int>(tags.size()); ++t) {
        if (!tags[t].closing) {
            open.push_back(t);
            continue;
        }
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (tags[*it].name == tags[t].name) {
                tags[*it].partner = t;
                tags[t].partner = *it;
                // `base()` of a reverse iterator points one element further on; stepping first
                // makes it the element just matched.
                open.erase(std::next(it).base());
                break;
            }
        }
    }

    // Sweep the closed tags in order, with a stack of each kind of effect.
    struct Effect {
        int tag;
        int pixelSize;
        Color32 color;
    };
    std::vector<int> bold;
    std::vector<int> italic;
    std::vector<Effect> sizes;
    std::vector<Effect> colors;
    // Removes an effect by the index of its start tag, wherever it lies in the stack. Popping the
    // top would be wrong for overlapping pairs: at the "</b>" of "<b><i>x</b>y</i>", the italic
    // must last until "</i>".
    const auto drop = [](auto& stack, int tag) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if constexpr (std::is_same_v<std::decay_t<decltype(*it)>, int>) {
                if (*it == tag) {
                    stack.erase(std::next(it).base());
                    return;
                }
            } else if (it->tag == tag) {
                stack.erase(std::next(it).base());
                return;
            }
        }
    };
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        while (next < tags.size() && tags[next].begin == i) {
            const Tag& tag = tags[next];
            if (tag.partner < 0) {
                ++next;
                break;
            }
            const int id = tag.closing ? tag.partner : static_cast<int>(next);
            if (tag.closing) {
                // An index sits in at most one stack, so the other calls find nothing. The same
                // goes for a start tag whose value could not be read and was not pushed.
                drop(bold, id);
                drop(italic, id);
                drop(sizes, id);
                drop(colors, id);
            } else if (tag.name == u"b") {
                bold.push_back(id);
            } else if (tag.name == u"i") {
                italic.push_back(id);
            } else if (tag.name == u"size") {
                if (const auto value = Text::ParseInt(Text::ToUtf8(tag.value)); value && *value > 0) {
                    // Sizes in tags are in the same units as the font size, so they get the same
                    // scale.
                    sizes.push_back({id, PixelSizeOf(static_cast<float>(*value), scale), {}});
                }
            } else if (tag.name == u"color") {
                if (const auto value = ParseColor(tag.value)) {
                    colors.push_back({id, 0, Color32::From(*value)});
                }
            }
            for (size_t hidden = tag.begin; hidden < tag.end; ++hidden) {
                units[hidden].kind = Kind::Hidden;
            }
            ++next;
        }
        if (next < tags.size() && tags[next].begin < i) {
            ++next;  // An unclosed tag that began before: plain text.
        }
        Unit& unit = units[i];
        if (unit.kind == Kind::Hidden) {
            continue;
        }
        // Bold is bit 1 and italic bit 2, so tags add to the base style and cannot take it away:
        // italic inside a bold text gives 3, BoldAndItalic. For size and colour the latest tag
        // still open wins.
        int styleBits = static_cast<int>(unit.style);
        styleBits |= bold.empty() ? 0 : 1;
        styleBits |= italic.empty() ? 0 : 2;
        unit.style = static_cast<FontStyle>(styleBits);
        if (!sizes.empty()) {
            unit.pixelSize = sizes.back().pixelSize;
        }
        if (!colors.empty()) {
            unit.color = colors.back().color;
        }
    }
}

// Keeps a copy of each glyph in its unit, because the font's references do not survive its cache
// being cleared. Needs the sizes and styles that Parse has set.
void TextGenerator::MeasureGlyphs(Font& font) {
    // A glyph added while measuring may rebuild the atlas, which moves the glyphs met before: measure again then.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = font.AtlasGeneration();
        for (Unit& unit : units) {
            if (unit.kind == Kind::Glyph && unit.code < 0x20) {
                // Control characters keep their quad, but show and take up nothing.
                unit.glyph = {};
                unit.advance = 0.0f;
            } else if (unit.kind == Kind::Glyph) {
                unit.glyph = font.GetGlyph(unit.code, unit.pixelSize, unit.style);
                unit.advance = unit.glyph.advance;
            } else if (unit.kind == Kind::Tab) {
                // A tab is as wide as four spaces of its own size and style, wherever it stands;
                // there are no tab stops.
                unit.advance = font.GetGlyph(U' ', unit.pixelSize, unit.style).advance * kSpacesInTab;
            }
        }
        if (font.AtlasGeneration() == generation) {
            return;
        }
    }
}

// Appends the units from `begin` up to `end` to `layout` as one line, as high as its tallest
// glyph. Spaces at the end do not count in the width, or centred and right-aligned lines would
// look shifted: advances of 10, 10 and two spaces of 5 sum to 30, less 10 trailing, so the width
// is 20.
void TextGenerator::FinishLine(size_t begin, size_t end, const TextGenerationSettings& settings) {
    Line line{begin, end, 0.0f, 0.0f, 0.0f};
    float trailing = 0.0f;
    float width = 0.0f;
    bool anyGlyph = false;
    for (size_t i = begin; i < end; ++i) {
        const Unit& unit = units[i];
        if (unit.kind == Kind::Hidden || unit.kind == Kind::LineFeed) {
            continue;
        }
        width += unit.advance;
        trailing = IsSpace(unit.code) ? trailing + unit.advance : 0.0f;
        if (unit.kind == Kind::Glyph) {
            const Font::Metrics metrics = settings.font->GetMetrics(unit.pixelSize);
            line.height = std::max(line.height, metrics.lineHeight);
            line.ascent = std::max(line.ascent, metrics.ascent);
            anyGlyph = true;
        }
    }
    // A blank line, or one with only tabs, has no glyph to take a height from and gets that of the
    // base font size.
    if (!anyGlyph) {
        const Font::Metrics metrics = settings.font->GetMetrics(static_cast<int>(basePixelSize));
        line.height = metrics.lineHeight;
        line.ascent = metrics.ascent;
    }
    // Spacing scales the height, which sets the distance to the next line, but not the ascent, so
    // the baseline keeps its distance from the line's top.
    const float spacing =
        std::isfinite(settings.lineSpacing) ? std::clamp(settings.lineSpacing, 0.0f, kMaxLineSpacing) : 1.0f;
    line.height *= spacing;
    line.width = width - trailing;
    layout.push_back(line);
}

// Fills each line greedily and, on overflow, goes back to the last place where a break is allowed.
// With a width of 50 and advances of 10, "abc def" overflows at 'e'; the last break is after the
// space, so the lines are "abc " and "def".
void TextGenerator::BreakLines(const TextGenerationSettings& settings, float maxWidth) {
    layout.clear();
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    size_t lineStart = 0;
    float x = 0.0f;
    size_t lastBreak = SIZE_MAX;  ///< The unit after which the line may end.
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = units[i];
        if (unit.kind == Kind::LineFeed) {
            // The line feed belongs to the line it ends.
            FinishLine(lineStart, i + 1, settings);
            lineStart = i + 1;
            x = 0.0f;
            lastBreak = SIZE_MAX;
            continue;
        }
        if (unit.kind == Kind::Hidden) {
            continue;
        }
        // Spaces may hang over the edge instead of starting a new line. Requiring `i > lineStart`
        // gives each line at least one unit, so a glyph wider than the box cannot loop forever.
        if (wrap && i > lineStart && !IsBreakingSpace(unit.code) && x + unit.advance > maxWidth + kFit) {
            // Without an allowed break on this line, the word itself is split before the unit that
            // does not fit.
            const size_t end = lastBreak != SIZE_MAX && lastBreak + 1 > lineStart ? lastBreak + 1 : i;
            FinishLine(lineStart, end, settings);
            lineStart = end;
            x = 0.0f;
            lastBreak = SIZE_MAX;
            i = end - 1;  // Lay out again from the start of the new line.
            continue;
        }
        x += unit.advance;
        // Also allows a break between a Latin word and the ideograph right after it.
        const bool nextIdeographic = i + 1 < units.size() && IsIdeographic(units[i + 1].code);
        if (IsBreakingSpace(unit.code) || IsIdeographic(unit.code) || nextIdeographic) {
            lastBreak = i;
        }
    }
    // Runs even with no units left, so an empty text has one line and "a\n" has two.
    FinishLine(lineStart, units.size(), settings);
}

// Turns `layout` into quads around the pivot, with y up. A box of 100 by 40 with its pivot at the
// centre has left -50 and top 20. Appends to `lines`, `verts` and `quadSources`, so Clear must
// have run before.
void TextGenerator::Emit(const TextGenerationSettings& settings, Font& font) {
    const float scale = SafeScale(settings.scaleFactor);
    const float width = std::max(0.0f, settings.generationExtents.x * scale);
    const float height = std::max(0.0f, settings.generationExtents.y * scale);
    const Vector2 pivot = glm::clamp(settings.pivot, Vector2(-10.0f), Vector2(10.0f));
    const float left = -pivot.x * width;
    const float top = (1.0f - pivot.y) * height;
    const int anchor = std::clamp(static_cast<int>(settings.textAnchor), 0, 8);

    size_t shown = 0;
    float shownHeight = 0.0f;
    for (const Line& line : layout) {
        // Drops whole lines, from the first that does not fit onwards. Their units keep empty
        // entries in `characters`.
        if (settings.verticalOverflow == VerticalWrapMode::Truncate && shownHeight + line.height > height + kFit) {
            break;
        }
        shownHeight += line.height;
        ++shown;
    }
    // The anchor counts row by row through a 3 by 3 grid: the quotient by 3 is the row, the
    // remainder the column, each taking none, half or all of the free space. Anchor 4 is the
    // middle; if 60 pixels of lines stand in a height of 40, the offset is -10 and the text sticks
    // out evenly at both ends.
    const float offsetY = (height - shownHeight) * static_cast<float>(anchor / 3) * 0.5f;
    characters.assign(units.size(), UICharInfo{});
    verts.reserve(units.size() * 4);
    quadSources.reserve(units.size());

    float lineTop = top - offsetY;
    float minX = INFINITY;
    float maxX = -INFINITY;
    for (size_t l = 0; l < shown; ++l) {
        const Line& line = layout[l];
        const float x0 = left + (width - line.width) * static_cast<float>(anchor % 3) * 0.5f;
        const float baseline = std::nearbyint(lineTop - line.ascent);
        lines.push_back({static_cast<int>(line.begin), lineTop, line.height});
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x0 + line.width);
        float pen = x0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Unit& unit = units[i];
            // Hidden units get an entry as well, with no width, so that `characters` can be
            // indexed by position in the text.
            characters[i] = {{pen, lineTop}, unit.kind == Kind::Hidden ? 0.0f : unit.advance};
            if (unit.kind == Kind::Hidden || unit.kind == Kind::LineFeed || unit.kind == Kind::Tab) {
                pen += unit.kind == Kind::Tab ? unit.advance : 0.0f;
                continue;
            }
            const Font::Glyph& glyph = unit.glyph;
            // Only the quad is rounded to whole pixels; the pen keeps its fraction, so errors do
            // not add up. Advances of 7.4 put the pen at 0, 7.4 and 14.8, and quads without
            // bearing at 0, 7 and 15.
            const float x = std::nearbyint(pen + glyph.bearing.x);
            const float y = baseline + glyph.bearing.y;
            const auto w = static_cast<float>(glyph.size.x);
            const auto h = static_cast<float>(glyph.size.y);
            const Rect uv = glyph.size.x > 0 ? font.UvOf(glyph) : Rect{};
            UIVertex vertex;
            vertex.color = unit.color;
            // Clockwise from the upper left. The top corners take the larger v, because atlas rows
            // run upwards.
            const Vector3 corners[] = {{x, y, 0.0f}, {x + w, y, 0.0f}, {x + w, y - h, 0.0f}, {x, y - h, 0.0f}};
            const Vector2 uvs[] = {
                {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
            for (int corner = 0; corner < 4; ++corner) {
                vertex.position = corners[corner];
                vertex.uv0 = {uvs[corner], 0.0f, 0.0f};
                verts.push_back(vertex);
            }
            // Tags, tabs and line feeds have no quad, so a quad's number differs from its text
            // position; this leads back to the unit.
            quadSources.push_back(static_cast<int>(i));
            pen += unit.advance;
        }
        lineTop -= line.height;
    }
    // With no line shown, `minX` and `maxX` are still infinite, hence the empty rectangle.
    extents = shown == 0 ? Rect{} : Rect::FromMinMax({minX, top - offsetY - shownHeight}, {maxX, top - offsetY});
}

void TextGenerator::Decode(std::string_view text) {
    // The same text again, as when only its colour or effects change, is not decoded, and allocates nothing.
    if (!decodedValid || text != decodedText) {
        Text::ToUtf16(text, units16);
        decodedText.assign(text);
        decodedValid = true;
    }
}

// Clears first, so after a refused call, without a font or with a size of zero or less, no old
// quads remain.
bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    Clear();
    if (!settings.font || settings.fontSize <= 0) {
        return false;
    }
    Font& font = *settings.font;
    Decode(text);
    Parse(units16, settings);
    MeasureGlyphs(font);
    const float scale = SafeScale(settings.scaleFactor);
    BreakLines(settings, std::max(0.0f, settings.generationExtents.x * scale));
    Emit(settings, font);
    return true;
}

// Measures without wrapping, so only line feeds end a line, and returns the widest: 90 pixels at
// scale 2 are 45 units. It overwrites `units` and `layout`, but leaves the quads of the last
// Populate in place.
float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    if (!settings.font || settings.fontSize <= 0) {
        return 0.0f;
    }
    TextGenerationSettings unwrapped = settings;
    unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
    Decode(text);
    Parse(units16, unwrapped);
    MeasureGlyphs(*settings.font);
    BreakLines(unwrapped, std::numeric_limits<float>::infinity());
    float widest = 0.0f;
    for (const Line& line : layout) {
        widest = std::max(widest, line.width);
    }
    return widest / SafeScale(settings.scaleFactor);
}

// Wraps at the width in the settings, as Populate does, but counts all lines, since truncation
// happens only in Emit. Three lines of 20 pixels at scale 2 give 30.
float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    if (!settings.font || settings.fontSize <= 0) {
        return 0.0f;
    }
    Decode(text);
    Parse(units16, settings);
    MeasureGlyphs(*settings.font);
    const float scale = SafeScale(settings.scaleFactor);
    BreakLines(settings, std::max(0.0f, settings.generationExtents.x * scale));
    float total = 0.0f;
    for (const Line& line : layout) {
        total += line.height;
    }
    return total / scale;
}

}  // namespace Engine
