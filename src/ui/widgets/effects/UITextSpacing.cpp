/*
 * Adjusts the spacing of a text in three ways: between characters, after blank lines, and between
 * lines according to text length. The two mesh effects walk the generator's lines and quads
 * together, matching them by the UTF-16 index of each quad's character, and shift stream vertices.
 * The third component leaves the mesh alone; it listens for layout changes on the text and sets
 * its line spacing from a table.
 */
#include "ui/widgets/effects/UITextSpacing.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/text/TextGraphic.h"

namespace Game {
namespace {

/// Where a line of the text starts and ends in the text's UTF-16 units.
struct LineSpan {
    size_t start;
    // One past the last unit; a line feed that closes the line is inside the span.
    size_t end;
};

// A line ends where the next one starts, and the last ends with the text: starts 0 and 4 in a text
// of 7 units give [0, 4) and [4, 7). The clamps keep start <= end <= length even if the
// generator's lines don't fit the text, which the substr in TextHorSpacing depends on.
LineSpan SpanOf(const Engine::TextGenerator& generator, size_t line, size_t length) {
    const auto& lines = generator.Lines();
    const auto start = static_cast<size_t>(std::max(lines[line].startCharIdx, 0));
    const size_t end =
        line + 1 < lines.size() ? static_cast<size_t>(std::max(lines[line + 1].startCharIdx, 0)) : length;
    return {std::min(start, length), std::min(std::max(start, end), length)};
}

// Relies on the anchor values running left, centre, right in rows of three: 4 % 3 = 1 gives 0.5.
float AlignmentShare(Engine::TextAnchor anchor) {
    const int column = static_cast<int>(anchor) % 3;
    return column == 0 ? 0.0f : (column == 1 ? 0.5f : 1.0f);
}

}  // namespace

void UITextSpacing::BindNumSpacing::Describe(Engine::TypeBuilder<BindNumSpacing>& type) {
    type.Named("UITextSpacing.BindNumSpacing");
    type.Stored<&BindNumSpacing::textNum>("textNum");
    type.Stored<&BindNumSpacing::textSpacing>("textSpacing");
}

void UITextSpacing::Describe(Engine::TypeBuilder<UITextSpacing>& type) {
    type.Named("UITextSpacing").Base<Corvane::UIMeshEffect>();
    type.Stored<&UITextSpacing::_textSpacing>("_textSpacing");
    type.Stored<&UITextSpacing::set_spacing>("set_spacing");
}

bool UITextSpacing::Modify(std::vector<Engine::UIVertex>& stream) {
    const auto text = GetGameObject().GetComponent<Engine::TextGraphic>();
    if (!text) {
        Engine::Log::Error("Missing Text component");
        return false;
    }
    const auto length = static_cast<int32_t>(Engine::Text::Utf16Length(text->GetText()));
    // The first entry whose textNum equals the text's length wins; other lengths use _textSpacing.
    const auto entry = std::find_if(set_spacing.begin(), set_spacing.end(),
                                    [&](const BindNumSpacing& bind) { return bind.textNum == length; });
    _spacingValue = entry != set_spacing.end() ? entry->textSpacing : _textSpacing;
    // Each line's quads, found by their characters, move by their number within the line; a line feed has none.
    const Engine::TextGenerator& generator = text->CachedTextGenerator();
    const std::vector<int>& sources = generator.QuadSourceIndices();
    // The smaller count bounds the loops, so neither the source list nor the stream is read past
    // its end.
    const size_t quads = std::min(sources.size(), stream.size() / 6);
    const float share = AlignmentShare(text->Alignment());
    size_t quad = 0;
    for (size_t line = 0; line < generator.Lines().size(); ++line) {
        const LineSpan span = SpanOf(generator, line, static_cast<size_t>(length));
        size_t first = quad;
        // Both scans expect source indices in ascending order, since they stop at the first quad
        // outside the span.
        while (first < quads && static_cast<size_t>(sources[first]) < span.start) {
            ++first;
        }
        size_t end = first;
        while (end < quads && static_cast<size_t>(sources[end]) < span.end) {
            ++end;
        }
        const size_t count = end - first;
        // Shifts the line back by its alignment's share of the added width. Four centred quads
        // with spacing 2 get keep = -0.5 * 2 * 3 = -3 and move by -3, -1, 1 and 3; aligned right
        // they move by -6, -4, -2 and 0, so the right edge stays put. Testing count first keeps
        // count - 1 from wrapping on an empty line.
        const float keep = count > 1 ? -share * _spacingValue * static_cast<float>(count - 1) : 0.0f;
        for (size_t q = first; q < end; ++q) {
            const float moved = _spacingValue * static_cast<float>(q - first) + keep;
            for (size_t k = 0; k < 6; ++k) {
                stream[q * 6 + k].position.x += moved;
            }
        }
        quad = end;
    }
    return true;
}

void TextHorSpacing::Describe(Engine::TypeBuilder<TextHorSpacing>& type) {
    type.Named("TextHorSpacing").Base<Corvane::UIMeshEffect>();
    type.Stored<&TextHorSpacing::spacing_y>("spacing_y");
}

bool TextHorSpacing::Modify(std::vector<Engine::UIVertex>& stream) {
    const auto text = GetGameObject().GetComponent<Engine::TextGraphic>();
    if (!text) {
        Engine::Log::Error("Missing Text component");
        return false;
    }
    Engine::Log::Error("vertex_count:{}", stream.size());
    // Converted because the line starts count UTF-16 units; the views taken below point into this
    // string, so it must outlive the loop.
    const std::u16string units = Engine::Text::ToUtf16(text->GetText());
    const Engine::TextGenerator& generator = text->CachedTextGenerator();
    const std::vector<int>& sources = generator.QuadSourceIndices();
    const size_t quads = std::min(sources.size(), stream.size() / 6);
    int blanks = 0;
    size_t quad = 0;
    for (size_t line = 0; line < generator.Lines().size(); ++line) {
        const LineSpan span = SpanOf(generator, line, units.size());
        const std::u16string_view part = std::u16string_view(units).substr(span.start, span.end - span.start);
        // In "A\n\nB" the second line is just a line feed, so blanks becomes 1 and B moves by one
        // spacing_y while A stays. The first line is never counted, even if blank.
        if (line > 0 && (part.empty() || part == u"\n")) {
            ++blanks;
        }
        // The quad index carries on from line to line, so each quad moves once, by the number of
        // blank lines up to its own.
        for (; quad < quads && static_cast<size_t>(sources[quad]) < span.end; ++quad) {
            for (size_t k = 0; k < 6; ++k) {
                stream[quad * 6 + k].position.y += static_cast<float>(blanks) * spacing_y;
            }
        }
    }
    return true;
}

void UITextLineExpand::BindSpacing::Describe(Engine::TypeBuilder<BindSpacing>& type) {
    type.Named("UITextLineExpand.BindSpacing");
    type.Stored<&BindSpacing::textLength>("textLength");
    type.Stored<&BindSpacing::textSpacing>("textSpacing");
}

void UITextLineExpand::Describe(Engine::TypeBuilder<UITextLineExpand>& type) {
    type.Named("UITextLineExpand").Base<Engine::Component>();
    type.Stored<&UITextLineExpand::set_spacing>("set_spacing");
}

void UITextLineExpand::OnEnable() {
    m_text = GetGameObject().GetComponent<Engine::TextGraphic>();
    if (m_text) {
        // The handler holds a Ref and tests it before use, so a call that comes after the
        // component is gone does nothing.
        layoutDirtied = m_text->LayoutDirtied.Add([self = Engine::Ref<UITextLineExpand>(this)] {
            if (self) {
                self->ModifyLineSpacing();
            }
        });
    }
}

void UITextLineExpand::OnDisable() {
    // Dropping the stored connection ends the listening, so a disabled component no longer changes
    // the text.
    layoutDirtied = {};
}

void UITextLineExpand::ModifyLineSpacing() {
    if (!m_text || m_text->GetText().empty()) {
        return;
    }
    const auto length = static_cast<int32_t>(Engine::Text::Utf16Length(m_text->GetText()));
    const auto entry = std::find_if(set_spacing.begin(), set_spacing.end(),
                                    [&](const BindSpacing& bind) { return bind.textLength == length; });
    // Without an entry for this length the spacing stays as last set: after a match at 10 units, a
    // text of 11 keeps the value chosen for 10.
    if (entry != set_spacing.end()) {
        m_text->SetLineSpacing(entry->textSpacing);
    }
}

}  // namespace Game
