/*
 * Parses marked-up text into a drawable string, sizes the rectangle to it and builds a mesh that
 * mixes glyphs, emoji cells, underlines and clickable areas. Parsing comes first, because both
 * measuring and drawing work on the parsed string and on what the parser keeps under this text's
 * handle. The mesh build refills the button areas, which raycasts and clicks then test, so a click
 * is answered from the last mesh built. Generator positions are in pixels and are divided by the
 * pixels per unit on their way into the mesh.
 */
#include "ui/widgets/emoji/EmojiText.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "ui/widgets/emoji/EmojiTextUnderLineBuilder.h"

namespace EmojiTextSpace {
namespace {

struct EmojiTextStatics {
    bool drawRect = false;
    std::vector<EmojiInfo> reportedStrips;  ///< Long emoji already logged as undrawable.
};

EmojiTextStatics& Statics() {
    return Engine::Service<EmojiTextStatics>();
}

/// Scales, offsets and the like: NaN and what is below 0 become 0.
float AtLeastZero(float value) {
    // A comparison with NaN is false, so this one test covers NaN as well as negative values.
    return value > 0.0f ? value : 0.0f;
}

bool SameEntry(const EmojiInfo& a, const EmojiInfo& b) {
    return a.x == b.x && a.y == b.y && a.size_x == b.size_x && a.size_y == b.size_y && a.emojiCount == b.emojiCount &&
           a.advanced == b.advanced;
}

/// The strip of a long emoji reads whole cells of one atlas row, so its width must divide the atlas and its first
/// cell stand inside its row. Told once for each entry.
bool StripDrawable(const EmojiInfo& info) {
    // The size tests come first, so the divisions never see a zero width. With cells 0.125 wide, x
    // = 0.875 is column 7 of 8 and passes, while x = 1.0 gives column 8 and is refused.
    // AddLongEmoji relies on this to have at least one cell left in the first row.
    const bool drawable = info.size_x > 0.0f && info.size_x <= 1.0f && std::isfinite(info.x) &&
                          Engine::ToInt(info.x / info.size_x) < Engine::ToInt(1.0f / info.size_x) && info.x >= 0.0f;
    if (!drawable) {
        auto& reported = Statics().reportedStrips;
        if (std::none_of(reported.begin(), reported.end(),
                         [&](const EmojiInfo& seen) { return SameEntry(seen, info); })) {
            reported.push_back(info);
            Engine::Log::Error(
                "EmojiText: the long emoji at ({}, {}) of cell width {} cannot be drawn: its first cell "
                "lies outside its atlas row",
                info.x, info.y, info.size_x);
        }
    }
    return drawable;
}

/// The string without "</size>" and "<size=N>" tags, into a reused buffer.
void WithoutSizeTags(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 7, "</size>") == 0) {
            i += 7;
            continue;
        }
        if (text.compare(i, 6, "<size=") == 0) {
            size_t end = i + 6;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                ++end;
            }
            // At least one digit and the closing bracket are required. Something like "<size=>" or
            // "<size=1a>" is no tag and is copied on as ordinary characters.
            if (end > i + 6 && end < text.size() && text[end] == '>') {
                i = end + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
}

}  // namespace

void EmojiText::Describe(Engine::TypeBuilder<EmojiText>& type) {
    type.Named("EmojiTextSpace.EmojiText").Base<Engine::TextGraphic>();
    type.Stored<&EmojiText::_workingRowWidth>("_workingRowWidth");
    type.Stored<&EmojiText::_minRowWidth>("_minRowWidth");
    type.Stored<&EmojiText::_lineMode>("_lineMode");
    type.Stored<&EmojiText::_lineScale>("_lineScale");
    type.Stored<&EmojiText::_lineOffset>("_lineOffset");
    type.Stored<&EmojiText::_iconScale>("_iconScale");
    type.Stored<&EmojiText::_bigIconScale>("_bigIconScale");
    type.Stored<&EmojiText::_buttonScale>("_buttonScale");
    type.Stored<&EmojiText::_padding>("_padding");
    type.Stored<&EmojiText::_autoPadding>("_autoPadding");
    type.Stored<&EmojiText::_longIconScale>("_longIconScale");
    type.Stored<&EmojiText::_notChangeHeight>("_notChangeHeight");
    type.Stored<&EmojiText::_textOffect>("_textOffect");
    type.Stored<&EmojiText::_textOffect_line>("_textOffect_line");
    type.Stored<&EmojiText::is_textOffect>("is_textOffect");

    type.Static("BuildEmojiLookUp", [](const std::string& content) { BuildEmojiLookUp(content); });
    type.Method<&EmojiText::Clear>("Clear");
    type.Method<&EmojiText::AddClickListener>("AddClickListener");
    type.Method<&EmojiText::RemoveClickListener>("RemoveClickListener");
    type.Method<&EmojiText::GetRectSize>("GetRectSize");
    type.Method<&EmojiText::GetFirstLineHeight>("GetFirstLineHeight");
    type.Property<&EmojiText::PreferredWidth>("preferredWidth");
    type.Property<&EmojiText::PreferredHeight>("preferredHeight");
    type.Property<&EmojiText::WorkingRowWidth>("workingRowWidth");
    type.Property<&EmojiText::MinRowWidth>("minRowWidth");
    type.Property<&EmojiText::LineModeValue, &EmojiText::SetLineMode>("lineMode");
    type.Property<&EmojiText::LineScale, &EmojiText::SetLineScale>("lineScale");
    type.Property<&EmojiText::LineOffset, &EmojiText::SetLineOffset>("lineOffset");
    type.Property<&EmojiText::IconScale, &EmojiText::SetIconScale>("IconScale");
    type.Property<&EmojiText::BigIconScale, &EmojiText::SetBigIconScale>("BigIconScale");
    type.Property<&EmojiText::LongIconScale, &EmojiText::SetLongIconScale>("LongIconScale");
    type.Property<&EmojiText::TextOffect, &EmojiText::SetTextOffect>("TextOffect");
    type.Property<&EmojiText::TextOffect_line, &EmojiText::SetTextOffect_line>("TextOffect_line");
    type.Property<&EmojiText::ButtonScale, &EmojiText::SetButtonScale>("ButtonScale");
    type.Property<&EmojiText::Padding, &EmojiText::SetPadding>("Padding");
    type.Property<&EmojiText::AutoPadding, &EmojiText::SetAutoPadding>("AutoPadding");
    type.Property<&EmojiText::NotChangeHeight, &EmojiText::SetNotChangeHeight>("NotChangeHeight");
    type.Property<&EmojiText::Is_textOffect, &EmojiText::SetIs_textOffect>("Is_textOffect");
    type.StaticProperty<&EmojiText::DrawRect, &EmojiText::SetDrawRect>("drawRect");
}

bool EmojiText::DrawRect() {
    return Statics().drawRect;
}

void EmojiText::SetDrawRect(bool value) {
    Statics().drawRect = value;
}

void EmojiText::OnCreate() {
    TextGraphic::OnCreate();
    // The handle must exist before the first parse, which files its results under it, and the
    // button builder needs the same handle to look up button numbers.
    emojiHandleID = EmojiTextUtil::AllocEmojiTextHandle();
    buttonBuilder.SetEmojiHandleID(emojiHandleID, this);
    ParseText();
    CalculateRect();
}

void EmojiText::OnEnable() {
    TextGraphic::OnEnable();
    if (Engine::Canvas* canvas = GetCanvas()) {
        constexpr int kAll = Engine::kChannelTexCoord1 | Engine::kChannelTexCoord2 | Engine::kChannelTexCoord3 |
                             Engine::kChannelNormal | Engine::kChannelTangent;
        constexpr int kWanted =
            Engine::kChannelTexCoord1 | Engine::kChannelTexCoord2 | Engine::kChannelTexCoord3 | Engine::kChannelTangent;
        // Clears the five listed channels, sets four of them and leaves the canvas's other bits
        // alone, so normals are switched off here. The emoji cells and the flash mark travel in
        // the second texture coordinate, which the canvas has to pass on.
        const int channels = (canvas->AdditionalShaderChannels() & ~kAll) | kWanted;
        if (channels != canvas->AdditionalShaderChannels()) {
            canvas->SetAdditionalShaderChannels(channels);
        }
    }
}

void EmojiText::OnDestroy() {
    TextGraphic::OnDestroy();
    // The handle is still -1 if creation never ran, and then there is nothing to release.
    if (emojiHandleID >= 0) {
        EmojiTextUtil::ReleaseEmojiTextHandle(emojiHandleID);
    }
    // Without a text the builder refuses every new area.
    buttonBuilder.SetEmojiHandleID(emojiHandleID, nullptr);
    Clear();
}

void EmojiText::SetText(std::string value) {
    if (value.empty()) {
        StoredText().clear();
        ParseText();
        CalculateRect();
        SetVerticesDirty();
        return;
    }
    if (value == GetText()) {
        return;
    }
    StoredText() = std::move(value);
    // The order matters: CalculateRect measures the string that ParseText has just made.
    ParseText();
    CalculateRect();
    SetVerticesDirty();
    SetLayoutDirty();
}

// The rectangle keeps its size until the next CalculateRect. Since the stored text is emptied too,
// setting the former string again is not taken for a repeat and parses anew. Click listeners have
// to be added again afterwards.
void EmojiText::Clear() {
    StoredText().clear();
    emojiText.clear();
    buttonBuilder.Clear();
    callBackDir.clear();
    gradientMap.clear();
}

void EmojiText::AddClickListener(ClickCallback callback, int32_t index) {
    callBackDir[index] = std::move(callback);
}

void EmojiText::RemoveClickListener(int32_t index) {
    callBackDir.erase(index);
}

void EmojiText::ParseText() {
    // The font size, the scales and the row width are copied into the setting here, so a later
    // change to them reaches the parsed string only through another parse.
    const EmojiTextSetting setting{FontSize(), _iconScale, _bigIconScale, _longIconScale, _workingRowWidth, this};
    emojiText = EmojiTextUtil::ParseText(GetText(), setting, emojiHandleID);
}

// Measures the parsed string at the present rectangle, without the padding and the width limits
// that CalculateRect applies.
float EmojiText::PreferredWidth() const {
    return CachedTextGeneratorForLayout().GetPreferredWidth(emojiText, GetGenerationSettings(GetRectSize()));
}

float EmojiText::PreferredHeight() const {
    return CachedTextGeneratorForLayout().GetPreferredHeight(emojiText, GetGenerationSettings(GetRectSize()));
}

void EmojiText::CalculateRect() {
    const Engine::Vector2 size = GetRectSize();
    Engine::TextGenerator& layout = CachedTextGeneratorForLayout();
    const float preferred = layout.GetPreferredWidth(emojiText, GetGenerationSettings(size));
    // The width is settled before the height, since the height depends on where lines wrap. With
    // the default limits of 20 and 200 and a horizontal padding of 10, a preferred width of 350
    // gives 210 and one of 5 gives 30. The inner max keeps the bounds of clamp in order: a minimum
    // of 300 over a working width of 200 makes both 300.
    const float width = _padding.x + std::clamp(preferred, _minRowWidth, std::max(_minRowWidth, _workingRowWidth));
    float height = 0.0f;
    // Without its size tags an enlarged emoji does not raise the measured height. The other branch
    // measures the string as drawn and adds one unit.
    if (_notChangeHeight) {
        WithoutSizeTags(emojiText, measured);
        height = layout.GetPreferredHeight(measured, GetGenerationSettings({width, size.y}));
    } else {
        height = layout.GetPreferredHeight(emojiText, GetGenerationSettings({width, size.y})) + 1.0f;
    }
    height += _padding.y;
    if (size != Engine::Vector2(width, height)) {
        GetRectTransform().SetSizeDelta({width, height});
    }
}

void EmojiText::ChangeRebuilding(float& field, float value) {
    // Clamped before the comparison, so setting -3 on a field that is already 0 asks for no
    // rebuild. Only the mesh is marked; the text is not parsed again.
    value = AtLeastZero(value);
    if (field != value) {
        field = value;
        SetVerticesDirty();
    }
}

void EmojiText::SetLineMode(LineMode value) {
    if (_lineMode != value) {
        _lineMode = value;
        SetVerticesDirty();
    }
}

// Stored as given, without the clamp at 0 that ChangeRebuilding applies.
void EmojiText::SetLineScale(float value) {
    if (_lineScale != value) {
        _lineScale = value;
        SetVerticesDirty();
    }
}

void EmojiText::SetLineOffset(float value) {
    if (_lineOffset != value) {
        _lineOffset = value;
        SetVerticesDirty();
    }
}

void EmojiText::SetIconScale(float value) {
    ChangeRebuilding(_iconScale, value);
}

void EmojiText::SetBigIconScale(float value) {
    ChangeRebuilding(_bigIconScale, value);
}

void EmojiText::SetLongIconScale(float value) {
    ChangeRebuilding(_longIconScale, value);
}

void EmojiText::SetTextOffect(float value) {
    ChangeRebuilding(_textOffect, value);
}

void EmojiText::SetTextOffect_line(float value) {
    _textOffect_line = AtLeastZero(value);
}

void EmojiText::SetPadding(Engine::Vector2 value) {
    const Engine::Vector2 change = value - _padding;
    // The squared length is compared, so a change shorter than 0.00001 units is ignored and does
    // not measure the text again.
    if (!(glm::dot(change, change) < 1e-10f)) {
        _padding = value;
        CalculateRect();
    }
}

void EmojiText::SetAutoPadding(bool value) {
    if (_autoPadding != value) {
        _autoPadding = value;
        CalculateRect();
    }
}

void EmojiText::SetNotChangeHeight(bool value) {
    if (_notChangeHeight != value) {
        _notChangeHeight = value;
        CalculateRect();
    }
}

int EmojiText::GlyphPixelSize() const {
    // Font size 15 at 1.5 pixels per unit gives 22.5, which the default rounding mode takes to the
    // even 22. The clamp runs before the cast because converting a float outside the range of int
    // is undefined, and a product that is not finite falls back to the smallest size.
    const float pixels = std::nearbyint(static_cast<float>(FontSize()) * PixelsPerUnit());
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, static_cast<float>(Engine::Font::kMinPixelSize),
                                                               static_cast<float>(Engine::Font::kMaxPixelSize)))
                                 : Engine::Font::kMinPixelSize;
}

void EmojiText::OnPopulateMesh(Engine::VertexHelper& mesh) {
    Engine::Font* font = GetFont();
    if (!font) {
        return;
    }
    // Areas and quad numbers describe one mesh only. They are dropped before the text is laid out,
    // so a build that ends early leaves none from the previous mesh.
    buttonBuilder.Clear();
    gradientMap.clear();
    // Declared before the release guard and therefore destroyed after it: the handle has let go of
    // the generator by the time this hold on the font ends.
    const Engine::Font::RebuildNoticesHeld held(*font);
    // Whatever way the build ends, the handle lets go of the generator and the underlines of this text.
    const Engine::ScopeGuard release([this] {
        EmojiTextUtil::SetTextGenerator(emojiHandleID, nullptr);
        EmojiTextUnderLineBuilder::Clear();
    });
    Engine::TextGenerator& generator = MeshGenerator();
    // The test for an empty result also protects the read of the first vertex below.
    if (!generator.Populate(emojiText, GetGenerationSettings(GetRectSize())) || generator.Verts().empty()) {
        mesh.Clear();
        return;
    }
    const std::span<const Engine::UIVertex> verts = generator.Verts();
    const float unit = 1.0f / PixelsPerUnit();
    const Engine::Vector2 first = Engine::Vector2(verts[0].position) * unit;
    // How far the first corner has to move to stand on the pixel grid, in local units. The same
    // shift is applied to every glyph, so their spacing is kept.
    const Engine::Vector2 rounding = PixelAdjustPoint(first) - first;
    mesh.Clear();
    if (!EmojiTextUtil::SetTextGenerator(emojiHandleID, &generator)) {
        return;
    }
    EmojiTextUnderLineBuilder::Clear();
    // Shifts shorter than 0.00001 units count as none. This branch adds no button areas, so a mesh
    // built here answers no clicks.
    if (glm::dot(rounding, rounding) >= 1e-10f) {
        // Off the pixel grid the glyphs are moved onto it, and drawn as plain text.
        for (size_t i = 0; i + 3 < verts.size(); i += 4) {
            for (size_t corner = 0; corner < 4; ++corner) {
                m_TempVerts[corner] = verts[i + corner];
                m_TempVerts[corner].position *= unit;
                m_TempVerts[corner].position += Engine::Vector3(rounding, 0.0f);
            }
            mesh.AddUIVertexQuad(m_TempVerts);
            // The vertex count after adding, divided by four and less one, is the number of the
            // quad just added: 4 vertices give quad 0.
            gradientMap.push_back(mesh.CurrentVertCount() / 4 - 1);
        }
        return;
    }
    // Vertices beyond the last whole quad are ignored, since the code below reads all four corners
    // of a glyph.
    const size_t quads = verts.size() / 4;
    // The step differs by content: one vertex for a glyph, four for an emoji and four per cell for
    // a long emoji. Emoji steps are multiples of four, so i % 4 remains the corner number.
    for (size_t i = 0; i < quads * 4;) {
        EmojiInfo info;
        if (i % 4 == 0 && EmojiTextUtil::TryGetEmojiInfo(emojiHandleID, static_cast<int32_t>(i / 4), info)) {
            const auto at = static_cast<int32_t>(i);
            if (info.IsLongEmoji()) {
                // The last cell's quad, or the last one drawn where the line was cut short.
                const size_t cells = static_cast<size_t>(std::max(info.emojiCount, 1));
                // A three-cell emoji starting at vertex 40 covers quads 10 to 12. If only 12 quads
                // were generated, the last one used is 11.
                const size_t last = std::min(i / 4 + cells - 1, quads - 1);
                // Only the first cell's corners are passed, vertex 0 as top left and vertex 2 as
                // bottom right; the width of the whole strip is worked out from that cell.
                AddLongEmoji(verts[i].position, verts[i + 2].position, info, unit, mesh);
                // The builder divides the vertex index by four, so 43 and 40 both mean character
                // 10. Corners are passed in generator pixels, because the builder does its own
                // scaling.
                buttonBuilder.AddButtonRect(at + 3, verts[i].position, verts[last * 4 + 2].position);
                i += 4 * cells;
            } else {
                AddEmojiQuad(verts, i, info, unit, mesh);
                buttonBuilder.AddButtonRect(at + 3, verts[i].position, verts[i + 2].position);
                i += 4;
            }
            continue;
        }
        // A glyph is gathered corner by corner in the shared buffer and goes into the mesh at its
        // fourth corner. The generator's own vertices stay unchanged for the button and underline
        // code.
        Engine::UIVertex& vertex = m_TempVerts[i % 4];
        vertex = verts[i];
        vertex.position *= unit;
        if (is_textOffect) {
            vertex.position.y += _textOffect;
        }
        if (EmojiTextUtil::IsFlash(emojiHandleID, static_cast<int32_t>(i / 4))) {
            vertex.uv1 = {flashUV.x, flashUV.y, 0.0f, 0.0f};
        }
        if (i % 4 == 3) {
            const auto at = static_cast<int32_t>(i);
            // Both calls run before either result is tested, because one glyph can belong to a
            // button and to an underline. At i = 7 the corners are vertices 4 and 6.
            const bool button = buttonBuilder.AddButtonRect(at, verts[i - 3].position, verts[i - 1].position);
            const bool underlined = EmojiTextUnderLineBuilder::AddUnderLine(emojiHandleID, *this, at, verts, mesh);
            mesh.AddUIVertexQuad(m_TempVerts);
            if (!button && !underlined) {
                // Taken after the glyph's quad was added, so quads that the underline code put
                // into the mesh before it are counted.
                gradientMap.push_back(mesh.CurrentVertCount() / 4 - 1);
            }
        }
        ++i;
    }
}

void EmojiText::AddEmojiQuad(std::span<const Engine::UIVertex> verts, size_t i, const EmojiInfo& info, float unit,
                             Engine::VertexHelper& mesh) {
    for (size_t k = 0; k < 4; ++k) {
        // The corners are taken in reverse, so the buffer starts at the bottom left and the
        // texture corners below follow in the order bottom left, bottom right, top right, top
        // left.
        m_TempVerts[k] = verts[i + 3 - k];
        m_TempVerts[k].position *= unit;
        if (is_textOffect) {
            m_TempVerts[k].position.y += _textOffect;
        }
    }
    // Pulls the sampled area in by 1/64 of the cell width on each side, so that texture filtering
    // does not pick up neighbouring cells. A cell 0.125 wide is inset by about 0.002.
    const float inset = info.size_x / 64.0f;
    const float left = info.x + inset;
    const float right = info.x + info.size_x - inset;
    const float bottom = info.y + inset;
    const float top = info.y + info.size_y - inset;
    m_TempVerts[0].uv1 = {left, bottom, 0.0f, 0.0f};
    m_TempVerts[1].uv1 = {right, bottom, 0.0f, 0.0f};
    m_TempVerts[2].uv1 = {right, top, 0.0f, 0.0f};
    m_TempVerts[3].uv1 = {left, top, 0.0f, 0.0f};
    mesh.AddUIVertexQuad(m_TempVerts);
}

void EmojiText::AddLongEmoji(const Engine::Vector3& topLeft, const Engine::Vector3& bottomRight, const EmojiInfo& info,
                             float unit, Engine::VertexHelper& mesh) {
    // StripDrawable is asked last because it logs: a strip with no width on screen or no cells is
    // passed over silently.
    if (bottomRight.x - topLeft.x <= 0.0f || info.emojiCount <= 0 || !StripDrawable(info)) {
        return;
    }
    float left = topLeft.x * unit;
    const float top = topLeft.y * unit;
    const float z = topLeft.z * unit;
    const float bottom = bottomRight.y * unit;
    const float cellWidth = bottomRight.x * unit - left;
    const int32_t cellsPerRow = Engine::ToInt(1.0f / info.size_x);
    int32_t column = Engine::ToInt(info.x / info.size_x);
    const float inset = info.size_x / 64.0f;
    float u = info.x;
    float v = info.y;
    for (int32_t remaining = info.emojiCount; remaining > 0;) {
        // One quad covers the cells that lie in one atlas row. With cells 0.25 wide, x = 0.5 and
        // five cells, the first quad takes columns 2 and 3, and the second takes columns 0 to 2 of
        // the next row. On screen the two stand side by side.
        const int32_t cells = std::min(cellsPerRow - column, remaining);
        const float right = left + cellWidth * static_cast<float>(cells);
        const float span = info.size_x * static_cast<float>(cells);
        m_TempVerts[0].position = {left, top, z};
        m_TempVerts[1].position = {right, top, z};
        m_TempVerts[2].position = {right, bottom, z};
        m_TempVerts[3].position = {left, bottom, z};
        for (Engine::UIVertex& vertex : m_TempVerts) {
            // The buffer still holds the coordinates of whatever was written to it last, so they
            // are replaced on all four corners.
            vertex.uv0 = {1.0f, 1.0f, 0.0f, 0.0f};
        }
        m_TempVerts[0].uv1 = {u + inset, v + info.size_x - inset, 0.0f, 0.0f};
        m_TempVerts[1].uv1 = {u + span - inset, v + info.size_x - inset, 0.0f, 0.0f};
        m_TempVerts[2].uv1 = {u + span - inset, v + inset, 0.0f, 0.0f};
        m_TempVerts[3].uv1 = {u + inset, v + inset, 0.0f, 0.0f};
        mesh.AddUIVertexQuad(m_TempVerts);
        remaining -= cells;
        column = 0;
        u = 0.0f;
        // The cell width serves as the row height too, so the cells of a strip are taken as square
        // in atlas coordinates.
        v += info.size_x;
        left = right;
    }
}

bool EmojiText::LocalPointInButton(Engine::Vector2 local, int32_t& index) const {
    // The scale is applied when a point is tested, not when areas are stored, so changing it needs
    // no new mesh.
    return buttonBuilder.IsClickButton(local, _buttonScale, index);
}

bool EmojiText::IsClickButton(Engine::Vector2 screenPoint, int32_t& index) const {
    // Set before the early return, so a caller without a camera also reads -1.
    index = -1;
    Engine::Canvas* canvas = GetCanvas();
    Engine::Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
    if (!camera) {
        return false;
    }
    const auto local = Engine::RectTransformUtility::RayToLocalPoint(
        GetRectTransform(), camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f}));
    return local && LocalPointInButton(*local, index);
}

// Narrows the base class's hit to the button areas: a ray that meets the rectangle anywhere else
// is no hit.
bool EmojiText::Raycast(const Engine::Ray& ray) const {
    if (!TextGraphic::Raycast(ray)) {
        return false;
    }
    Engine::Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->WorldCamera()) {
        return false;
    }
    const auto local = Engine::RectTransformUtility::RayToLocalPoint(GetRectTransform(), ray);
    int32_t index = -1;
    return local && LocalPointInButton(*local, index);
}

void EmojiText::OnPointerClick(Engine::PointerEventData& eventData) {
    if (eventData.button != Engine::MouseButton::Left) {
        return;
    }
    int32_t index = -1;
    // Tests where the button was pressed, not where it was let go, and the callback gets that same
    // point.
    if (IsClickButton(eventData.pressPosition, index)) {
        ButtonClick(index, eventData.pressPosition.x, eventData.pressPosition.y);
    }
}

void EmojiText::ButtonClick(int32_t index, float x, float y) {
    const auto found = callBackDir.find(index);
    // A number without a listener is ignored, and so is an empty callback, which would throw when
    // called.
    if (found == callBackDir.end() || !found->second) {
        return;
    }
    // The callback may remove itself or clear the text: call a copy.
    const ClickCallback callback = found->second;
    // Exceptions derived from std::exception are logged and stop here, so a failing callback does
    // not break the event handling; other thrown types pass through.
    try {
        callback(x, y);
    } catch (const std::exception& error) {
        Engine::Log::Error("{}", error.what());
    }
}

}  // namespace EmojiTextSpace
