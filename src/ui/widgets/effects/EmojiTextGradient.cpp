/*
 * Recolours and outlines the plain glyphs of an emoji text while its mesh is built. OnCreate finds
 * the text and asks the canvas for the shader channels the effect fills. ModifyMesh then takes the
 * text's list of plain quads, expands their triangles, packs the outline data into spare vertex
 * fields, and has Modify lay on the two colours. The setters go through Change, which asks for a
 * new mesh when a value differs. Listed, and so Modify, relies on the quad list that the last
 * ModifyMesh stored.
 */
#include "ui/widgets/effects/EmojiTextGradient.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/widgets/effects/GlyphExpansion.h"
#include "ui/widgets/emoji/EmojiText.h"

namespace EmojiTextSpace {

void EmojiTextGradient::Describe(Engine::TypeBuilder<EmojiTextGradient>& type) {
    type.Named("EmojiTextSpace.EmojiTextGradient").Base<Engine::BaseMeshEffect>();
    type.Stored<&EmojiTextGradient::topColor>("topColor");
    type.Stored<&EmojiTextGradient::bottomColor>("bottomColor");
    type.Stored<&EmojiTextGradient::outlineColor>("outlineColor");
    type.Stored<&EmojiTextGradient::outlineWidth>("outlineWidth");
    type.Stored<&EmojiTextGradient::pow>("pow");
    type.Field<&EmojiTextGradient::topColor>("topColor");
    type.Field<&EmojiTextGradient::bottomColor>("bottomColor");
    type.Field<&EmojiTextGradient::outlineColor>("outlineColor");
    type.Field<&EmojiTextGradient::outlineWidth>("outlineWidth");
    type.Field<&EmojiTextGradient::pow>("pow");
    type.Property<&EmojiTextGradient::TopColor, &EmojiTextGradient::SetTopColor>("TopColor");
    type.Property<&EmojiTextGradient::BottomColor, &EmojiTextGradient::SetBottomColor>("BottomColor");
    type.Property<&EmojiTextGradient::OutlineColor, &EmojiTextGradient::SetOutlineColor>("OutlineColor");
    type.Property<&EmojiTextGradient::OutlineWidth, &EmojiTextGradient::SetOutlineWidth>("OutlineWidth");
    type.Property<&EmojiTextGradient::Pow, &EmojiTextGradient::SetPow>("Pow");
}

void EmojiTextGradient::OnCreate() {
    emojiText = GetGameObject().GetComponent<EmojiText>();
    // Corner, width, exponent and outline colour reach the shader only through the canvas's extra channels.
    if (const auto graphic = GetGameObject().GetComponent<Engine::Graphic>()) {
        if (Engine::Canvas* canvas = graphic->GetCanvas()) {
            constexpr int kWanted = Engine::kChannelTexCoord2 | Engine::kChannelTexCoord3;
            // Only missing bits are added, by OR, so channels that other effects on the same
            // canvas asked for stay on.
            if ((canvas->AdditionalShaderChannels() & kWanted) != kWanted) {
                canvas->SetAdditionalShaderChannels(canvas->AdditionalShaderChannels() | kWanted);
            }
        }
    }
    Refresh();
}

template <class T>
void EmojiTextGradient::Change(T& field, const T& value) {
    if (!(field == value)) {
        field = value;
        Refresh();
    }
}

void EmojiTextGradient::SetTopColor(const Engine::Color& value) {
    Change(topColor, value);
}

void EmojiTextGradient::SetBottomColor(const Engine::Color& value) {
    Change(bottomColor, value);
}

void EmojiTextGradient::SetOutlineColor(const Engine::Color& value) {
    Change(outlineColor, value);
}

void EmojiTextGradient::SetOutlineWidth(float value) {
    Change(outlineWidth, value);
}

void EmojiTextGradient::SetPow(float value) {
    Change(pow, value);
}

// Binary search, so emojiIndexHash must be in ascending order; an unsorted list would make some
// glyphs be missed.
bool EmojiTextGradient::Listed(size_t quad) const {
    return std::binary_search(emojiIndexHash.begin(), emojiIndexHash.end(), static_cast<int32_t>(quad));
}

std::vector<Engine::UIVertex>& EmojiTextGradient::Modify(std::vector<Engine::UIVertex>& list) {
    const Engine::Color32 top = Engine::Color32::From(topColor);
    const Engine::Color32 bottom = Engine::Color32::From(bottomColor);
    for (size_t j = 0; j < list.size(); ++j) {
        // Six stream vertices make one quad: vertex 13 belongs to quad 13 / 6 = 2, at corner 13 %
        // 6 = 1, and so takes the top colour.
        if (Listed(j / 6)) {
            const size_t corner = j % 6;
            // Position 5 repeats corner 0 and position 3 repeats corner 2, so both triangles must
            // give a shared corner the same colour or the gradient would break along the diagonal.
            list[j].color = corner == 0 || corner == 1 || corner == 5 ? top : bottom;
        }
    }
    return list;
}

void EmojiTextGradient::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled() || mesh.CurrentVertCount() == 0 || !emojiText) {
        return;
    }
    // The list is taken afresh for each mesh, because quad numbers shift when the text changes.
    const std::vector<int32_t>& plain = emojiText->GetEmojiButtonAndLineIndex();
    emojiIndexHash.assign(plain.begin(), plain.end());
    mesh.GetUIVertexStream(m_VetexList);
    const Engine::Vector4 outline(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a);
    for (size_t i = 0; i + 3 <= m_VetexList.size(); i += 3) {
        // Triangles at 6 and 9 both give quad 1, so the two halves of a glyph are kept or skipped
        // together.
        if (!Listed(i / 6)) {
            continue;
        }
        Engine::UIVertex* triangle = &m_VetexList[i];
        const Game::GlyphExpansion::TextureRect rect =
            Game::GlyphExpansion::Expand(triangle[0], triangle[1], triangle[2], outlineWidth);
        for (size_t k = 0; k < 3; ++k) {
            // The second triangle of a quad starts at i % 6 = 3 and so reads codes 3 to 5.
            const Engine::Vector2 corner = UV2s[(i + k) % 6];
            triangle[k].tangent = {rect.min.x, rect.min.y, rect.max.x, rect.max.y};
            triangle[k].uv3 = outline;
            triangle[k].uv2 = {corner.x, corner.y, outlineWidth, pow};
        }
    }
    Modify(m_VetexList);
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(m_VetexList);
}

}  // namespace EmojiTextSpace
