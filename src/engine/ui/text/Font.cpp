/*
 * Opens font files with FreeType and turns characters into greyscale bitmaps packed into one
 * square atlas. A glyph request looks in the cache first; on a miss the outline is rendered, given
 * a place in the atlas and copied there, which may make the atlas grow or start over. Such a
 * rebuild raises a generation counter and tells listeners, at once or when the last hold on
 * notices is released. A version counter rises with each bitmap added as well, and the texture is
 * uploaded only when it has fallen behind that version.
 */
#include "engine/ui/text/Font.h"

#include <algorithm>
#include <cstring>

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <ft2build.h>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/device/Settings.h"
#include "engine/graphics/Texture2D.h"

namespace Engine {
namespace {

/// Where Debian's Chinese font package puts its font, and the font that texts fall back to.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Empty pixels kept between neighbouring bitmaps, so that filtered sampling at a glyph's border
// does not pick up the next glyph.
constexpr int kPadding = 1;
/// About a twelfth of an em: a slant of 12 degrees for italics.
constexpr FT_Fixed kItalicShear = 0x3671;

class FreeTypeLibrary {
public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            Log::Error("FreeType could not start");
        }
    }
    ~FreeTypeLibrary() {
        if (library) {
            FT_Done_FreeType(library);
        }
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library library = nullptr;
};

// `tried` is set even when loading fails, so an unreadable default font is looked for once and not
// at every call.
struct DefaultFont {
    Ref<Font> font;
    bool tried = false;
};

// Packs the values into separate bits: a code point needs 21, a size of at most 512 fits in the 11
// above them, and the style starts at bit 32. 'A' at 16 pixels in the normal style gives 65 + 16 *
// 2^21 = 33554497. GetGlyph clamps the size and masks the style first, which keeps the fields from
// overlapping.
uint64_t KeyOf(char32_t character, int pixelSize, FontStyle style) {
    return static_cast<uint64_t>(character) | (static_cast<uint64_t>(pixelSize) << 21) |
           (static_cast<uint64_t>(style) << 32);
}

// FreeType's 26.6 fixed point counts 64ths of a pixel: 672 becomes 10.5.
float FromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

}  // namespace

// Owns the FreeType face and remembers the pixel size last set on it. FreeType reads from the
// font's `bytes` without copying them, so they must stay unchanged for as long as the face lives.
struct Font::Face {
    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
    }

    FT_Face face = nullptr;
    int pixelSize = 0;
};

void Font::Describe(TypeBuilder<Font>& type) {
    type.Named("Engine.Font").Base<Asset>();
    type.Static<&Font::FromFile>("Load");
    type.Method<&Font::HasCharacter>("HasCharacter");
    type.Property("atlasSize", [](const Font& self) { return self.AtlasSize(); });
    type.Event<&Font::TextureRebuilt>("textureRebuilt");
}

Font::Font() : atlas(static_cast<size_t>(kFirstAtlasSide) * kFirstAtlasSide, 0) {}

// Defined here, where Face is a complete type, as the unique_ptr needs for deleting it.
Font::~Font() = default;

Ref<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    Ref<Font> font = Create<Font>();
    font->SetName(std::move(name));
    font->bytes = std::move(bytes);
    if (!font->Open()) {
        Log::Error("\"{}\" is no font that can be read", font->Name());
        DestroyImmediate(font);
        return nullptr;
    }
    return font;
}

Ref<Font> Font::FromFile(const std::string& path) {
    if (!Files::IsFile(path)) {
        Log::Error("The font \"{}\" cannot be read", path);
        return nullptr;
    }
    try {
        return FromBytes(Files::ReadBytes(path), path);
    } catch (const Error& error) {
        Log::Error("The font \"{}\" cannot be read: {}", path, error.what());
        return nullptr;
    }
}

Font* Font::Default() {
    auto& holder = Service<DefaultFont>();
    if (!holder.font && !holder.tried) {
        holder.tried = true;
        holder.font = FromFile(DefaultPath());
    }
    return holder.font.Get();
}

std::string Font::DefaultPath() {
    return Settings::GetText("ui.font", kSystemFont);
}

// Takes the first face of the file, which matters for collections, and refuses bitmap-only fonts,
// since metrics come from design units and glyphs from outlines. On failure `opened` closes what
// it holds and `face` stays null.
bool Font::Open() {
    FT_Library library = Service<FreeTypeLibrary>().library;
    if (!library || bytes.empty()) {
        return false;
    }
    auto opened = std::make_unique<Face>();
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &opened->face) != 0 ||
        !FT_IS_SCALABLE(opened->face)) {
        return false;
    }
    face = std::move(opened);
    return true;
}

bool Font::HasCharacter(char32_t character) const {
    return face && FT_Get_Char_Index(face->face, character) != 0;
}

// With 1000 units per em, ascender 800, descender -200 and height 900, a size of 20 scales by
// 0.02: ascent 16, descent 4, and a line height of 20, because the font's own 18 would let lines
// overlap.
Font::Metrics Font::GetMetrics(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (!face) {
        return {};
    }
    // The face's design units scale linearly, which keeps the metrics free of the size currently set.
    const FT_Face f = face->face;
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(f->units_per_EM);
    const float ascent = static_cast<float>(f->ascender) * scale;
    const float descent = -static_cast<float>(f->descender) * scale;
    const float height = static_cast<float>(f->height) * scale;
    return {ascent, descent, std::max(height, ascent + descent)};
}

// The reference points into the cache. It survives later insertions, but not a full atlas starting
// over, so copy the glyph before asking for another.
const Font::Glyph& Font::GetGlyph(char32_t character, int pixelSize, FontStyle style) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const int styleBits = static_cast<int>(style) & 3;
    style = static_cast<FontStyle>(styleBits);
    const uint64_t key = KeyOf(character, pixelSize, style);
    if (auto found = glyphs.find(key); found != glyphs.end()) {
        return found->second;
    }
    // Render finishes before the insertion because it may clear `glyphs`; the new entry then lands
    // in the emptied cache. Glyphs that failed to render are cached too and not tried again.
    const Glyph glyph = Render(character, pixelSize, style);
    return glyphs.emplace(key, glyph).first->second;
}

Font::Glyph Font::Render(char32_t character, int pixelSize, FontStyle style) {
    Glyph glyph;
    if (!face) {
        return glyph;
    }
    const FT_Face f = face->face;
    if (face->pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        face->pixelSize = pixelSize;
    }
    const FT_UInt index = FT_Get_Char_Index(f, character);
    glyph.present = index != 0;
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = f->glyph;
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    FT_Pos extra = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (bold) {
            // Emboldens by a 24th of the em in 26.6 units: at 48 pixels the em is 3072, so `extra`
            // is 128, or 2 pixels. The advance grows by the same amount, or bold letters would
            // crowd each other.
            extra = std::max<FT_Pos>(FT_MulFix(f->units_per_EM, f->size->metrics.y_scale) / 24, 1);
            FT_Outline_Embolden(&slot->outline, extra);
        }
        if (italic) {
            FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    // Set before rasterising, so that a glyph without a bitmap, such as a space, still moves the
    // pen.
    glyph.advance = FromFixed(slot->advance.x + extra);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.size = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    if (glyph.size.x == 0 || glyph.size.y == 0) {
        return glyph;
    }
    // Must come before the copy: finding a place can replace `atlas` and change `atlasSide`.
    if (!Place(glyph.size, glyph.atlasPosition)) {
        glyph.size = {0, 0};
        return glyph;
    }
    // FreeType's rows run downwards and the atlas's upwards, like every texture here.
    for (int row = 0; row < glyph.size.y; ++row) {
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        const int atlasRow = glyph.atlasPosition.y + glyph.size.y - 1 - row;
        std::memcpy(&atlas[static_cast<size_t>(atlasRow) * atlasSide + glyph.atlasPosition.x], source,
                    static_cast<size_t>(glyph.size.x));
    }
    ++atlasVersion;
    return glyph;
}

// Fills the atlas in shelves from the bottom up, each as high as its tallest glyph. Returns false,
// leaving `at` alone, for a bitmap that even the largest atlas could not hold.
bool Font::Place(Vector2Int size, Vector2Int& at) {
    if (size.x + 2 * kPadding > kMaxAtlasSide || size.y + 2 * kPadding > kMaxAtlasSide) {
        return false;
    }
    for (;;) {
        if (cursor.x + size.x + kPadding > atlasSide) {
            cursor = {kPadding, cursor.y + shelfHeight + kPadding};
            shelfHeight = 0;
        }
        if (cursor.y + size.y + kPadding <= atlasSide) {
            at = cursor;
            cursor.x += size.x + kPadding;
            shelfHeight = std::max(shelfHeight, size.y);
            return true;
        }
        Grow();
    }
}

// Doubles the atlas, or empties it once it is at its largest side. Either way the cursor is reset,
// so Place has to test again afterwards.
void Font::Grow() {
    if (atlasSide >= kMaxAtlasSide) {
        // Full at the largest size: start again, and the glyphs that are still wanted come back.
        glyphs.clear();
        std::fill(atlas.begin(), atlas.end(), 0);
        cursor = {kPadding, kPadding};
        shelfHeight = 0;
        Rebuilt();
        return;
    }
    // The old atlas becomes the lower-left quarter of the new one, so glyphs keep their pixels and only their
    // texture coordinates change. New shelves start above it.
    const int oldSide = atlasSide;
    atlasSide *= 2;
    std::vector<uint8_t> grown(static_cast<size_t>(atlasSide) * atlasSide, 0);
    // Copied row by row because the row length differs between the two atlases.
    for (int row = 0; row < oldSide; ++row) {
        std::memcpy(&grown[static_cast<size_t>(row) * atlasSide], &atlas[static_cast<size_t>(row) * oldSide],
                    static_cast<size_t>(oldSide));
    }
    atlas.swap(grown);
    cursor = {kPadding, oldSide + kPadding};
    shelfHeight = 0;
    Rebuilt();
}

// The counters rise before anyone is told, so a listener already sees the new generation. While
// notices are held, several rebuilds leave a single one owed.
void Font::Rebuilt() {
    ++atlasVersion;
    ++atlasGeneration;
    if (noticesHeld > 0) {
        rebuildOwed = true;
        return;
    }
    TextureRebuilt.RaiseGuarded();
    AnyTextureRebuilt().RaiseGuarded(Ref<Font>(this));
}

Event<Ref<Font>>& Font::AnyTextureRebuilt() {
    struct Listeners {
        Event<Ref<Font>> event;
    };
    return Service<Listeners>().event;
}

// Divides by the current side, so results from before a growth are stale: a glyph at x 64 has u
// 0.25 in a 256 atlas and 0.125 in a 512 one.
Rect Font::UvOf(const Glyph& glyph) const {
    const auto side = static_cast<float>(atlasSide);
    return {static_cast<float>(glyph.atlasPosition.x) / side, static_cast<float>(glyph.atlasPosition.y) / side,
            static_cast<float>(glyph.size.x) / side, static_cast<float>(glyph.size.y) / side};
}

Texture2D& Font::AtlasTexture() {
    if (!texture) {
        texture = Create<Texture2D>(atlasSide, atlasSide, TextureFormat::Alpha8, false);
        texture->SetName(fmt::format("{} atlas", Name()));
        // A version the atlas does not reach, which forces the first upload.
        uploadedVersion = UINT64_MAX;
    }
    if (uploadedVersion != atlasVersion) {
        if (texture->Width() != atlasSide) {
            texture->Reinitialize(atlasSide, atlasSide, TextureFormat::Alpha8, false);
        }
        texture->LoadRawData(atlas);
        texture->Apply(false, false);
        uploadedVersion = atlasVersion;
    }
    return *texture;
}

Font::RebuildNoticesHeld::RebuildNoticesHeld(Font& font) : font(&font) {
    ++font.noticesHeld;
}

Font::RebuildNoticesHeld::~RebuildNoticesHeld() {
    if (!font) {
        return;
    }
    // Holds nest, and only the last release tells. The flag is cleared first, so a listener that
    // takes and releases its own hold does not raise the same notice again.
    if (--font->noticesHeld == 0 && font->rebuildOwed) {
        font->rebuildOwed = false;
        font->TextureRebuilt.RaiseGuarded();
        AnyTextureRebuilt().RaiseGuarded(Ref<Font>(font));
    }
}

}  // namespace Engine
