#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Geometry.h"
#include "engine/object/Asset.h"

namespace Engine {

class Texture2D;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// A TrueType or OpenType font that renders its glyphs on demand, at any pixel size and style, into one atlas that
/// grows as it fills. When the atlas is rebuilt every glyph moves, and TextureRebuilt tells those that drew from it.
class Font final : public Asset {
public:
    static void Describe(TypeBuilder<Font>& type);

    /// A glyph's place in the atlas and its metrics, in pixels with y up from the baseline.
    struct Glyph {
        Vector2Int atlasPosition{0, 0};  ///< Lower-left corner of its bitmap.
        Vector2Int size{0, 0};
        Vector2 bearing{0.0f, 0.0f};  ///< From the pen position to the bitmap's left edge and top edge.
        float advance = 0.0f;
        bool present = false;  ///< False for a character that the font lacks, drawn as its missing-glyph box.
    };

    struct Metrics {
        float ascent = 0.0f;   ///< Above the baseline.
        float descent = 0.0f;  ///< Below it, as a positive number.
        float lineHeight = 0.0f;
    };

    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;
    static constexpr int kFirstAtlasSide = 256;
    static constexpr int kMaxAtlasSide = 4096;

    Font();
    ~Font() override;

    /// A font from the bytes of a font file; null, with a logged error, when FreeType cannot read them.
    static Ref<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    static Ref<Font> FromFile(const std::string& path);

    /// The font that texts without one use: the file that the setting "ui.font" names, else the system's Chinese
    /// font. Null when neither can be read.
    static Font* Default();
    /// The file that Default reads.
    static std::string DefaultPath();

    /// Renders the glyph into the atlas when it is not there yet. `pixelSize` is clamped to the allowed range.
    const Glyph& GetGlyph(char32_t character, int pixelSize, FontStyle style);
    bool HasCharacter(char32_t character) const;
    Metrics GetMetrics(int pixelSize) const;

    /// Texture coordinates of a glyph in the atlas as it is now.
    Rect UvOf(const Glyph& glyph) const;

    Vector2Int AtlasSize() const { return {atlasSide, atlasSide}; }
    const std::vector<uint8_t>& AtlasPixels() const { return atlas; }

    /// Grows with every glyph added, and with every rebuild.
    uint64_t AtlasVersion() const { return atlasVersion; }

    /// Grows with every rebuild, after which glyphs from before are no longer valid.
    uint64_t AtlasGeneration() const { return atlasGeneration; }

    /// The atlas as a one-channel texture, uploaded when it has changed since the last call. Needs a GL context.
    Texture2D& AtlasTexture();

    /// The atlas was rebuilt: every glyph has moved, so meshes that use them must be made again.
    Event<> TextureRebuilt;

    /// Told after any font's TextureRebuilt, with the font.
    static Event<Ref<Font>>& AnyTextureRebuilt();

    /// Has every text that draws from this font laid out again, as after a rebuild, without telling
    /// AnyTextureRebuilt.
    void RelayoutTexts() { TextureRebuilt.RaiseGuarded(); }

    /// While held, rebuilds wait to be told until it is released; a text holds it while it builds its mesh.
    class RebuildNoticesHeld {
    public:
        explicit RebuildNoticesHeld(Font& font);
        ~RebuildNoticesHeld();
        RebuildNoticesHeld(const RebuildNoticesHeld&) = delete;
        RebuildNoticesHeld& operator=(const RebuildNoticesHeld&) = delete;

    private:
        Ref<Font> font;
    };

private:
    struct Face;

    bool Open();
    Glyph Render(char32_t character, int pixelSize, FontStyle style);
    bool Place(Vector2Int size, Vector2Int& at);
    void Grow();
    void Rebuilt();

    std::vector<uint8_t> bytes;
    std::unique_ptr<Face> face;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::vector<uint8_t> atlas;
    int atlasSide = kFirstAtlasSide;
    Vector2Int cursor{1, 1};
    int shelfHeight = 0;
    uint64_t atlasVersion = 0;
    uint64_t atlasGeneration = 0;
    uint64_t uploadedVersion = UINT64_MAX;
    Ref<Texture2D> texture;
    int noticesHeld = 0;
    bool rebuildOwed = false;
};

}  // namespace Engine
