/*
 * Moves glyph quads sideways to open or fill the gaps between letters, six stream vertices to a
 * quad. Both effects walk the characters line by line and match them to quads through the
 * generator's source indices, with a quad cursor that only moves forward, so those indices must
 * ascend. UILetterSpacing takes its lines from the generator and a fixed step from the font size.
 * UITextExpand splits at line feeds and derives its step from the width left over. When Modify
 * returns false, the mesh stays as it was.
 */
#include "ui/framework/effects/UILetterSpacing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/text/TextGraphic.h"

namespace Corvane {
namespace {

/// The length of the rich-text tag that starts at `at`, or 0: b, i, size, color and material, opening or closing.
size_t TagLength(std::u16string_view text, size_t at) {
    static constexpr std::array<std::u16string_view, 7> kPlain{u"<b>",     u"</b>",     u"<i>",        u"</i>",
                                                               u"</size>", u"</color>", u"</material>"};
    static constexpr std::array<std::u16string_view, 3> kValued{u"<size=", u"<color=", u"<material="};
    const std::u16string_view rest = text.substr(at);
    for (const std::u16string_view tag : kPlain) {
        if (rest.starts_with(tag)) {
            return tag.size();
        }
    }
    for (const std::u16string_view tag : kValued) {
        if (rest.starts_with(tag)) {
            // A valued tag runs to its closing bracket; without one the result is 0 and its
            // characters count as ordinary text.
            const size_t close = rest.find(u'>', tag.size());
            return close == std::u16string_view::npos ? 0 : close + 1;
        }
    }
    return 0;
}

/// Whether text[from, end) holds a character that would draw, once tags, tabs and line breaks are left out.
bool DrawsAnything(std::u16string_view text, size_t from, size_t end) {
    for (size_t at = from; at < end;) {
        // The view is cut at `end`, so a tag that `end` splits is not taken for a tag.
        if (const size_t tag = TagLength(text.substr(0, end), at); tag > 0) {
            at += tag;
            continue;
        }
        if (text[at] != u'\t' && text[at] != u'\n' && text[at] != u'\r') {
            return true;
        }
        ++at;
    }
    return false;
}

/// The characters of text[start, end) less the rich-text tags in it.
size_t LengthWithoutTags(std::u16string_view text, size_t start, size_t end) {
    // Starts from the full length and takes off each tag: "<b>Hi</b>" has 9 characters, loses 3
    // and 4, and leaves 2.
    size_t length = end - start;
    for (size_t at = start; at < end;) {
        const size_t tag = std::min(TagLength(text.substr(0, end), at), end - at);
        length -= tag;
        at += tag > 0 ? tag : 1;
    }
    return length;
}

float AlignmentFactor(Engine::TextAnchor anchor) {
    // Relies on the anchors being numbered in rows of three, left to right: value 4 gives column
    // 1, so 0.5.
    const int column = static_cast<int>(anchor) % 3;
    return column == 0 ? 0.0f : (column == 1 ? 0.5f : 1.0f);
}

}  // namespace

void UILetterSpacing::Describe(Engine::TypeBuilder<UILetterSpacing>& type) {
    type.Named("Corvane.UILetterSpacing").Base<UIMeshEffect>();
    type.Stored<&UILetterSpacing::spacing>("spacing");
    type.Property<&UILetterSpacing::Spacing, &UILetterSpacing::SetSpacing>("Spacing");
}

bool UILetterSpacing::Modify(std::vector<Engine::UIVertex>& stream) {
    const auto text = GetGameObject().GetComponent<Engine::TextGraphic>();
    if (!text) {
        Engine::Log::Warning("LetterSpacing: Missing Text component");
        return false;
    }
    const Engine::TextGenerator& generator = text->CachedTextGenerator();
    const std::vector<int>& sources = generator.QuadSourceIndices();
    const std::vector<Engine::UILineInfo>& lines = generator.Lines();
    units = Engine::Text::ToUtf16(text->GetText());
    // The step for one gap: a spacing of 0.1 at font size 20 moves each letter 2 units further
    // than the one before.
    const float letterOffset = spacing * static_cast<float>(text->FontSize());
    const float alignment = AlignmentFactor(text->Alignment());
    // Character g owns the quad whose source index is g; a character without a quad moves nothing.
    const size_t quads = std::min(sources.size(), stream.size() / 6);
    size_t quad = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        const auto start = static_cast<size_t>(std::max(lines[line].startCharIdx, 0));
        const size_t end =
            line + 1 < lines.size() ? static_cast<size_t>(std::max(lines[line + 1].startCharIdx, 0)) : units.size();
        // Skips empty lines, and lines that reach past the text when the generator's line data
        // does not match it. This also keeps units[end - 1] below in range.
        if (start >= end || end > units.size()) {
            continue;
        }
        // The last line runs to the end of the text; when the box cut the text off, only what shows of it counts,
        // with one more character for the break.
        size_t shownEnd = end;
        if (line + 1 == lines.size() && quads > 0) {
            // The quad with the highest source index marks the last character shown. If only tags,
            // tabs or line breaks follow it, the line still counts as complete.
            const auto lastShown = static_cast<size_t>(sources[quads - 1]) + 1;
            if (lastShown > start && lastShown < end && DrawsAnything(units, lastShown, end)) {
                shownEnd = lastShown;
            }
        }
        size_t length = text->SupportRichText() ? LengthWithoutTags(units, start, shownEnd) : shownEnd - start;
        length += shownEnd < end ? 1 : 0;
        const char16_t last = units[end - 1];
        // A line of n characters has n - 1 gaps, and a closing space or line feed takes one more
        // off. A centred "abc" plus line feed has length 4 and 2 gaps; with a step of 2 the line
        // offset is -2, so the letters move by -2, 0 and 2.
        const float gaps = static_cast<float>(length) - 1.0f - ((last == u' ' || last == u'\n') ? 1.0f : 0.0f);
        const float lineOffset = -alignment * letterOffset * gaps;
        int slot = 0;
        // The cursor carries on from the previous line. `slot` advances per quad, so tag
        // characters without a quad open no gap.
        for (; quad < quads && static_cast<size_t>(sources[quad]) < end; ++quad) {
            if (static_cast<size_t>(sources[quad]) < start) {
                continue;
            }
            const float moved = lineOffset + letterOffset * static_cast<float>(slot++);
            for (size_t k = 0; k < 6; ++k) {
                stream[quad * 6 + k].position.x += moved;
            }
        }
    }
    return true;
}

void UITextExpand::Describe(Engine::TypeBuilder<UITextExpand>& type) {
    type.Named("Corvane.UITextExpand").Base<UIMeshEffect>();
    type.Stored<&UITextExpand::fitWidth>("fitWidth");
    type.Stored<&UITextExpand::skips>("skips");
}

bool UITextExpand::IsSkip(int32_t index, int32_t length) const {
    // A negative skip is resolved against the line's length: in a line of 5, -1 matches index 3,
    // the gap between the last two letters.
    return std::any_of(skips.begin(), skips.end(),
                       [&](int32_t skip) { return skip >= 0 ? index == skip : index == skip + length - 1; });
}

bool UITextExpand::Modify(std::vector<Engine::UIVertex>& stream) {
    const auto text = GetGameObject().GetComponent<Engine::TextGraphic>();
    if (!text) {
        Engine::Log::Warning("LetterSpacing: Missing Text component");
        return false;
    }
    const float width = fitWidth > 0.0f ? fitWidth : text->GetRectTransform().GetRect().width;
    const float extra = width - text->PreferredWidth();
    units = Engine::Text::ToUtf16(text->GetText());
    const auto gaps = static_cast<int64_t>(units.size()) - 1 - static_cast<int64_t>(skips.size());
    // A text already wider than the target is left alone, as is one with no gap to widen. The
    // negated comparison also rejects NaN.
    if (!(extra >= 0.0f) || gaps <= 0 || text->FontSize() <= 0) {
        return false;
    }
    const float fontSize = static_cast<float>(text->FontSize());
    // For five letters without skips, 20 units of extra width over 4 gaps give 5 each; at font
    // size 20 that is a spacing of 0.25, multiplied by the font size again below.
    const float spacing = extra / static_cast<float>(gaps) / fontSize;
    const float alignment = AlignmentFactor(text->Alignment());
    // Character g owns the quad whose source index is g; one without a quad moves nothing.
    const std::vector<int>& sources = text->CachedTextGenerator().QuadSourceIndices();
    const size_t quads = std::min(sources.size(), stream.size() / 6);
    size_t quad = 0;
    size_t lineStart = 0;
    // The bound is inclusive so that an empty line at the very end is still visited; the step past
    // its end then stops the loop.
    while (lineStart <= units.size()) {
        size_t lineEnd = units.find(u'\n', lineStart);
        if (lineEnd == std::u16string::npos) {
            lineEnd = units.size();
        }
        const auto length = static_cast<int32_t>(lineEnd - lineStart);
        int32_t before = 0;
        for (int32_t j = 0; j < length; ++j) {
            const size_t g = lineStart + static_cast<size_t>(j);
            while (quad < quads && static_cast<size_t>(sources[quad]) < g) {
                ++quad;
            }
            if (quad < quads && static_cast<size_t>(sources[quad]) == g) {
                // With 5 units per gap, a centred line of five letters moves its first letter by
                // -10 and its last by 20 - 10 = 10.
                const float moved = fontSize * spacing * static_cast<float>(before) -
                                    alignment * fontSize * spacing * static_cast<float>(length - 1);
                for (size_t k = 0; k < 6; ++k) {
                    stream[quad * 6 + k].position.x += moved;
                }
            }
            // Tested after the move because a gap follows its character: skipping gap j gives
            // character j + 1 the same shift as j. Characters without a quad still count here.
            if (!IsSkip(j, length)) {
                ++before;
            }
        }
        lineStart = lineEnd + 1;
    }
    return true;
}

}  // namespace Corvane
