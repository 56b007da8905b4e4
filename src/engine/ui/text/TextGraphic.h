#pragma once

#include <string>

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/MaskableGraphic.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/text/TextGenerator.h"

namespace Engine {

/// The UI's text component, "Engine.Text" to scripts and documents: a graphic that draws text in its rectangle, from
/// the font's atlas at the canvas's pixel size, and tells the layout how large the text wants to be. Without a font of
/// its own it takes the default one; with none it draws nothing.
class TextGraphic : public MaskableGraphic, public LayoutSource, public CanvasScaleListener {
public:
    static void Describe(TypeBuilder<TextGraphic>& type);

    /// What the text shows. A text of richer markup overrides both, to keep its own form beside the drawn one.
    virtual const std::string& GetText() const { return text; }
    virtual void SetText(std::string value);
    /// The font that draws: its own, or the default.
    Font* GetFont() const;
    void SetFont(const Ref<Font>& value);
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    FontStyle GetFontStyle() const { return fontStyle; }
    void SetFontStyle(FontStyle value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool SupportRichText() const { return supportRichText; }
    void SetSupportRichText(bool value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value);

    /// Pixels a unit: the canvas's scale factor.
    float PixelsPerUnit() const;

    /// The settings that lay the text out in a rectangle of this size.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;

    /// The layout of the mesh last made, in pixels: quads, their source indices, characters and lines.
    const TextGenerator& CachedTextGenerator() const { return generator; }
    /// The generator that measures preferred sizes, apart from the one that draws.
    TextGenerator& CachedTextGeneratorForLayout() const { return layoutGenerator; }

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;

    Font* MainFont() const override { return GetFont(); }

protected:
    /// For a text that draws its own mesh: the generator whose layout CachedTextGenerator shows.
    TextGenerator& MeshGenerator() { return generator; }
    /// The stored text, to change without asking for a rebuild.
    std::string& StoredText() { return text; }

    void OnPopulateMesh(VertexHelper& mesh) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasScaleChanged() override { SetAllDirty(); }

private:
    template <class T>
    void Change(T& field, T value) {
        if (field != value) {
            field = std::move(value);
            SetVerticesDirty();
            SetLayoutDirty();
        }
    }
    void Subscribe();

    std::string text;
    Ref<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    TextGenerator generator;
    mutable TextGenerator layoutGenerator;
    Subscription atlasRebuilt;
    Font* subscribedTo = nullptr;
};

}  // namespace Engine
