/*
 * Turns the component's stored fields into generator settings, and the generator's pixel quads
 * into a mesh measured in units. Setters compare before they write, so only a real change marks
 * the graphic dirty, and the mesh is made later in OnPopulateMesh. One generator holds the layout
 * last drawn while another measures preferred sizes, so measuring never disturbs the published
 * layout. A subscription follows the font that draws and asks for new vertices when its atlas is
 * rebuilt.
 */
#include "engine/ui/text/TextGraphic.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Engine {

void TextGraphic::Describe(TypeBuilder<TextGraphic>& type) {
    type.Named("Engine.Text").Base<MaskableGraphic>();
    type.Stored<&TextGraphic::text>("text");
    type.Stored<&TextGraphic::font>("font");
    type.Stored<&TextGraphic::fontSize>("fontSize");
    type.Stored<&TextGraphic::fontStyle>("fontStyle");
    type.Stored<&TextGraphic::lineSpacing>("lineSpacing");
    type.Stored<&TextGraphic::supportRichText>("supportRichText");
    type.Stored<&TextGraphic::alignment>("alignment");
    type.Stored<&TextGraphic::horizontalOverflow>("horizontalOverflow");
    type.Stored<&TextGraphic::verticalOverflow>("verticalOverflow");
    // Properties write through the setters, so a change made here marks the graphic dirty just as
    // one from code does.
    type.Property<&TextGraphic::GetText, &TextGraphic::SetText>("text");
    // Reads give the font that draws, so a text with no font of its own reports the default one,
    // not null.
    type.Property(
        "font", [](const TextGraphic& self) { return Ref<Font>(self.GetFont()); },
        [](TextGraphic& self, const Ref<Font>& font) { self.SetFont(font); });
    type.Property<&TextGraphic::FontSize, &TextGraphic::SetFontSize>("fontSize");
    type.Property<&TextGraphic::GetFontStyle, &TextGraphic::SetFontStyle>("fontStyle");
    type.Property<&TextGraphic::LineSpacing, &TextGraphic::SetLineSpacing>("lineSpacing");
    type.Property<&TextGraphic::SupportRichText, &TextGraphic::SetSupportRichText>("supportRichText");
    type.Property<&TextGraphic::Alignment, &TextGraphic::SetAlignment>("alignment");
    type.Property<&TextGraphic::HorizontalOverflow, &TextGraphic::SetHorizontalOverflow>("horizontalOverflow");
    type.Property<&TextGraphic::VerticalOverflow, &TextGraphic::SetVerticalOverflow>("verticalOverflow");
    type.Property<&TextGraphic::PixelsPerUnit>("pixelsPerUnit");
    type.Property<&TextGraphic::PreferredWidth>("preferredWidth");
    type.Property<&TextGraphic::PreferredHeight>("preferredHeight");
    // Counts and source indices come from the layout last generated for drawing, so after SetText
    // they still describe the former text until the mesh is made again.
    type.Property("characterCountVisible",
                  [](const TextGraphic& self) { return self.generator.CharacterCountVisible(); });
    type.Property("lineCount", [](const TextGraphic& self) { return self.generator.LineCount(); });
    type.Method("GetQuadSourceIndices", [](const TextGraphic& self) { return self.generator.QuadSourceIndices(); });
}

void TextGraphic::SetText(std::string value) {
    Change(text, std::move(value));
}

Font* TextGraphic::GetFont() const {
    return font ? font.Get() : Font::Default();
}

void TextGraphic::SetFont(const Ref<Font>& value) {
    // Compares the stored font, not the one GetFont falls back to. Subscribe must follow the
    // assignment, because it asks GetFont which atlas to listen to.
    if (value.Get() != font.Get()) {
        font = value;
        Subscribe();
        SetAllDirty();
    }
}

void TextGraphic::SetFontSize(int value) {
    Change(fontSize, value);
}

void TextGraphic::SetFontStyle(FontStyle value) {
    Change(fontStyle, value);
}

void TextGraphic::SetLineSpacing(float value) {
    // NaN and infinities are dropped and the old spacing stays. NaN also differs from itself, so
    // Change would mark the text dirty on every call.
    if (std::isfinite(value)) {
        Change(lineSpacing, value);
    }
}

void TextGraphic::SetSupportRichText(bool value) {
    Change(supportRichText, value);
}

void TextGraphic::SetAlignment(TextAnchor value) {
    Change(alignment, value);
}

void TextGraphic::SetHorizontalOverflow(HorizontalWrapMode value) {
    Change(horizontalOverflow, value);
}

void TextGraphic::SetVerticalOverflow(VerticalWrapMode value) {
    Change(verticalOverflow, value);
}

float TextGraphic::PixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

TextGenerationSettings TextGraphic::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings settings;
    settings.font = GetFont();
    settings.fontSize = fontSize;
    settings.fontStyle = fontStyle;
    settings.lineSpacing = lineSpacing;
    settings.richText = supportRichText;
    settings.scaleFactor = PixelsPerUnit();
    settings.color = GetColor();
    settings.textAnchor = alignment;
    settings.horizontalOverflow = horizontalOverflow;
    settings.verticalOverflow = verticalOverflow;
    settings.generationExtents = extents;
    settings.pivot = GetRectTransform().Pivot();
    return settings;
}

float TextGraphic::PreferredWidth() const {
    // Zero extents do here, because the preferred width is measured without wrapping.
    return layoutGenerator.GetPreferredWidth(text, GetGenerationSettings({0.0f, 0.0f}));
}

float TextGraphic::PreferredHeight() const {
    // The height depends on the rectangle's present width, so the width has to be settled before
    // this answer is of use.
    const Vector2 size = GetRectTransform().GetRect().Size();
    return layoutGenerator.GetPreferredHeight(text, GetGenerationSettings({size.x, 0.0f}));
}

void TextGraphic::OnPopulateMesh(VertexHelper& mesh) {
    // Cleared before the early returns, so a text with no font or nothing to show leaves an empty
    // mesh, not its old one.
    mesh.Clear();
    Font* drawing = GetFont();
    if (!drawing) {
        return;
    }
    // Growing the atlas here would only dirty this text again; its mesh is made after all glyphs are in.
    const Font::RebuildNoticesHeld held(*drawing);
    const Vector2 size = GetRectTransform().GetRect().Size();
    if (!generator.Populate(text, GetGenerationSettings(size))) {
        return;
    }
    // At a scale factor of 2, a vertex at pixel 30 lands at unit 15.
    const float unitsPerPixel = 1.0f / PixelsPerUnit();
    const std::vector<UIVertex>& verts = generator.Verts();
    std::array<UIVertex, 4> quad;
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        for (size_t corner = 0; corner < 4; ++corner) {
            // Works on a copy, so the generator's own vertices stay in pixels for those who read
            // CachedTextGenerator.
            quad[corner] = verts[i + corner];
            quad[corner].position *= unitsPerPixel;
        }
        mesh.AddUIVertexQuad(quad);
    }
}

void TextGraphic::Subscribe() {
    // A disabled text has no target, which makes the same code unsubscribe it.
    Font* target = IsActiveAndEnabled() ? GetFont() : nullptr;
    if (target == subscribedTo) {
        return;
    }
    subscribedTo = target;
    // Assigning replaces the former subscription. Only vertices are marked dirty, since they hold
    // the atlas coordinates while the size of the text is unchanged.
    atlasRebuilt = target ? Subscription(target->TextureRebuilt.Add([self = Ref<TextGraphic>(this)] {
        if (self) {
            self->SetVerticesDirty();
        }
    }))
                          : Subscription();
}

void TextGraphic::OnEnable() {
    MaskableGraphic::OnEnable();
    Subscribe();
}

void TextGraphic::OnDisable() {
    MaskableGraphic::OnDisable();
    // Relies on IsActiveAndEnabled being false by now, so that the target is null and the
    // subscription is dropped.
    Subscribe();
}

}  // namespace Engine
