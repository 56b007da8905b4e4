/*
 * Supplies compile-time settings, so that pool code can be written once and instantiated for any
 * of six asset types. Each struct holds no state and gives, under shared member names, its object
 * type, message texts, limits, default times, the type to ask for and the rule for names. The
 * exception is kRetainNull, which exists only where kHasRetain is true, so code that names it must
 * be compiled for those kinds alone.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Text.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/object/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/image/Sprite.h"
#include "engine/ui/text/Font.h"

namespace Corvane {

/// What sets the six asset pools and their entries apart. The three queued kinds normalise names, start loads whose
/// bundle is on the device a few at a time, count in game time and sweep once a second with a cap; the others take
/// names as they are, load at once, count in real time and sweep every frame.
namespace PoolKinds {

struct Prefab {
    using Object = Engine::GameObject;
    static constexpr std::string_view kPool = "PrefabPool";
    static constexpr std::string_view kCache = "PrefabCache";
    static constexpr std::string_view kNullName = "Prefab";
    static constexpr std::string_view kRetainNull = "Try to Retain a null Prefab.";
    static constexpr std::string_view kWrongKind = "This asset: {0} is not a GameObject";
    static constexpr std::string_view kAlreadyMapped = "The prefab {0} has been loaded.";
    // Has two places to fill, where kWrongKind and kAlreadyMapped have one, so formatting it takes
    // two values.
    static constexpr std::string_view kOverFree = "[PrefabCache] referenceCount is error {0} {1}";
    static constexpr std::string_view kCounterError = "[PrefabPool] loadingCount is occur error ";
    static constexpr bool kQueued = true;
    static constexpr bool kHasRetain = true;
    // The tightest of the loading limits: one prefab at a time, against four sprites or three
    // textures.
    static constexpr int32_t kMaxLoading = 1;
    // With 12 entries due at once, three sweeps release 5, 5 and 2, so the last ones stay about
    // two seconds past their time.
    static constexpr int32_t kMostReleasesPerSweep = 5;
    static constexpr float kPoolDefault = 30.0f;
    static constexpr float kEntryDefault = 30.0f;
    // Both default times are 30 here, so which of them a new entry takes matters only once a
    // pool's default has been changed.
    static constexpr bool kNewEntryTakesPoolDefault = true;

    static const Engine::TypeInfo& AskedType() { return Engine::TypeOf<Engine::GameObject>(); }
    // Makes names with and without the extension, and in either case, meet in one form: "UI/Hero"
    // and "ui/hero.prefab" both give "ui/hero.prefab". A result passed in again comes back
    // unchanged.
    static std::string Normalise(std::string name) {
        return Engine::Text::ToLower(name.ends_with(".prefab") ? name : name + ".prefab");
    }
};

// Shares its sweep cap, times and Retain support with Prefab; the loading limit and the extension
// differ.
struct Sprite {
    using Object = Engine::Sprite;
    static constexpr std::string_view kPool = "SpritePool";
    static constexpr std::string_view kCache = "SpriteCache";
    static constexpr std::string_view kNullName = "Sprite";
    static constexpr std::string_view kRetainNull = "Try to Retain a null sprite.";
    static constexpr std::string_view kWrongKind = "The asset {0} is not a Sprite.";
    static constexpr std::string_view kAlreadyMapped = "The sprite {0} has been loaded.";
    static constexpr std::string_view kOverFree = "[SpriteCache] referenceCount is error {0} {1}";
    static constexpr std::string_view kCounterError = "[SpritePool] loadingCount is occur error ";
    static constexpr bool kQueued = true;
    static constexpr bool kHasRetain = true;
    static constexpr int32_t kMaxLoading = 4;
    static constexpr int32_t kMostReleasesPerSweep = 5;
    static constexpr float kPoolDefault = 30.0f;
    static constexpr float kEntryDefault = 30.0f;
    static constexpr bool kNewEntryTakesPoolDefault = true;

    static const Engine::TypeInfo& AskedType() { return Engine::TypeOf<Engine::Sprite>(); }
    // Only ".png" counts as an extension here: "Icon" gives "icon.png", but "Icon.jpg" gives
    // "icon.jpg.png", unlike in Texture. Texture also turns "Icon" into "icon.png", so a
    // normalised name alone does not tell the two kinds apart.
    static std::string Normalise(std::string name) {
        return Engine::Text::ToLower(name.ends_with(".png") ? name : name + ".png");
    }
};

// The one queued kind without Retain. Its entries get half the time of the others' but leave more
// slowly when many fall due together.
struct Texture {
    using Object = Engine::Texture;
    static constexpr std::string_view kPool = "TexturePool";
    static constexpr std::string_view kCache = "TextureCache";
    static constexpr std::string_view kNullName = "Texture";
    static constexpr std::string_view kWrongKind = "This asset: {0} is not a Texture";
    static constexpr std::string_view kAlreadyMapped = "The texture {0} has been loaded.";
    static constexpr std::string_view kOverFree = "[TextureCahce] referenceCount is error {0} {1}";
    static constexpr std::string_view kCounterError = "[TexturePool] loadingCount is occur error ";
    static constexpr bool kQueued = true;
    static constexpr bool kHasRetain = false;
    static constexpr int32_t kMaxLoading = 3;
    // Twelve entries due at once need twelve sweeps, about twelve seconds, where the other queued
    // kinds need three.
    static constexpr int32_t kMostReleasesPerSweep = 1;
    static constexpr float kPoolDefault = 15.0f;
    static constexpr float kEntryDefault = 15.0f;
    static constexpr bool kNewEntryTakesPoolDefault = false;

    // The one kind that asks for a type other than its Object. The request alone therefore does
    // not ensure a texture, and the result has to be checked before it is used as one.
    static const Engine::TypeInfo& AskedType() { return Engine::TypeOf<Engine::Object>(); }
    static std::string Normalise(std::string name) {
        // Either extension is kept, but a bare name always means ".png": "Icon" gives "icon.png",
        // so a JPEG must be asked for as "Icon.jpg".
        return Engine::Text::ToLower(name.ends_with(".png") || name.ends_with(".jpg") ? name : name + ".png");
    }
};

// The first of three unqueued kinds, which share the same limits, times and flags.
struct Scriptable {
    using Object = Engine::SettingsAsset;
    static constexpr std::string_view kPool = "ScriptablePool";
    static constexpr std::string_view kCache = "ScriptableCache";
    static constexpr std::string_view kNullName = "ScriptableObject";
    static constexpr std::string_view kWrongKind = "The asset {0} is not a ScriptableObject.";
    static constexpr std::string_view kAlreadyMapped = "The scriptable object {0} has been loaded.";
    static constexpr bool kQueued = false;
    static constexpr bool kHasRetain = false;
    // Not a ban on loading: this kind does not queue, so there is no limit to set. The same holds
    // for the zero cap on releases below.
    static constexpr int32_t kMaxLoading = 0;
    static constexpr int32_t kMostReleasesPerSweep = 0;
    static constexpr std::string_view kOverFree = "";
    static constexpr std::string_view kCounterError = "";
    static constexpr float kPoolDefault = 30.0f;
    static constexpr float kEntryDefault = 30.0f;
    static constexpr bool kNewEntryTakesPoolDefault = false;

    static const Engine::TypeInfo& AskedType() { return Engine::TypeOf<Engine::SettingsAsset>(); }
    // Case and extension count, so "Data/Level" and "data/level" remain two different names and
    // callers must spell a name the same way each time.
    static std::string Normalise(std::string name) { return name; }
};

// Differs from Scriptable and Font only in its types and message texts, so a rule meant for all
// unqueued kinds has to be changed in all three.
struct Material {
    using Object = Engine::Material;
    static constexpr std::string_view kPool = "MaterialPool";
    static constexpr std::string_view kCache = "MaterialCache";
    static constexpr std::string_view kNullName = "Material";
    static constexpr std::string_view kWrongKind = "The asset {0} is not a Material.";
    static constexpr std::string_view kAlreadyMapped = "The material {0} has been loaded.";
    static constexpr bool kQueued = false;
    static constexpr bool kHasRetain = false;
    static constexpr int32_t kMaxLoading = 0;
    static constexpr int32_t kMostReleasesPerSweep = 0;
    static constexpr std::string_view kOverFree = "";
    static constexpr std::string_view kCounterError = "";
    static constexpr float kPoolDefault = 30.0f;
    static constexpr float kEntryDefault = 30.0f;
    static constexpr bool kNewEntryTakesPoolDefault = false;

    static const Engine::TypeInfo& AskedType() { return Engine::TypeOf<Engine::Material>(); }
    // No extension is added; the caller gives the name in full.
    static std::string Normalise(std::string name) { return name; }
};

// Takes the unqueued rules too, so its name reaches the pool exactly as the caller wrote it.
struct Font {
    using Object = Engine::Font;
    static constexpr std::string_view kPool = "FontPool";
    static constexpr std::string_view kCache = "FontCache";
    static constexpr std::string_view kNullName = "Font";
    static constexpr std::string_view kWrongKind = "The asset {0} is not a Font.";
    static constexpr std::string_view kAlreadyMapped = "The font {0} has been loaded.";
    static constexpr bool kQueued = false;
    static constexpr bool kHasRetain = false;
    static constexpr int32_t kMaxLoading = 0;
    static constexpr int32_t kMostReleasesPerSweep = 0;
    static constexpr std::string_view kOverFree = "";
    static constexpr std::string_view kCounterError = "";
    static constexpr float kPoolDefault = 30.0f;
    static constexpr float kEntryDefault = 30.0f;
    static constexpr bool kNewEntryTakesPoolDefault = false;

    static const Engine::TypeInfo& AskedType() { return Engine::TypeOf<Engine::Font>(); }
    static std::string Normalise(std::string name) { return name; }
};

}  // namespace PoolKinds
}  // namespace Corvane
