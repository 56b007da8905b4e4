/*
 * Checks the JSON of a glTF model against a table of property types before anything reads it, and
 * finds that JSON inside a file. The table is written in a small type language that one recursive
 * function interprets, carrying the path of the current value so that an error can name it.
 * Indices are resolved against the model's root while walking. Byte ranges of buffer views compare
 * two objects with each other, so they follow as a second pass that relies on the types already
 * being right. The first violation ends the check by throwing.
 */
#include "pack/ModelSchema.h"

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "engine/base/Error.h"

namespace Pack {

using namespace Engine;

namespace {

/// A property's type: "number", "whole" (an integer of at least 0), "boolean", "string", "object" (any object),
/// "any", "#collection" (an index into that array of the model), "[type]" (an array of them), "{type}" (an object
/// whose every member is one), or the name of a kind of object below.
using Type = std::string_view;
using Kind = std::vector<std::pair<std::string_view, Type>>;

// A property missing from a value is accepted, and one missing from this table is ignored, so the
// table constrains only what is present and known. Code that needs a property must still test for
// it.
const std::map<std::string_view, Kind, std::less<>>& Kinds() {
    // Every bare name used as a type here must be a built-in one or a key of this map, because the
    // lookup in Check doesn't test for a miss. A channel's "sampler" is "whole" rather than
    // "#samplers" because it counts within its own animation, while "#" looks only in the arrays
    // at the root. No kind contains itself, as nodes refer to their children by index, so the
    // table bounds the depth of recursion.
    static const std::map<std::string_view, Kind, std::less<>> kinds = {
        {"glTF",
         {{"asset", "asset"},
          {"scene", "#scenes"},
          {"scenes", "[scene]"},
          {"nodes", "[node]"},
          {"meshes", "[mesh]"},
          {"accessors", "[accessor]"},
          {"bufferViews", "[bufferView]"},
          {"buffers", "[buffer]"},
          {"materials", "[material]"},
          {"textures", "[texture]"},
          {"images", "[image]"},
          {"samplers", "[sampler]"},
          {"skins", "[skin]"},
          {"cameras", "[camera]"},
          {"animations", "[animation]"},
          {"extensionsUsed", "[string]"},
          {"extensionsRequired", "[string]"}}},
        {"asset", {{"copyright", "string"}, {"generator", "string"}, {"version", "string"}, {"minVersion", "string"}}},
        {"scene", {{"nodes", "[#nodes]"}}},
        {"node",
         {{"camera", "#cameras"},
          {"children", "[#nodes]"},
          {"skin", "#skins"},
          {"matrix", "[number]"},
          {"mesh", "#meshes"},
          {"rotation", "[number]"},
          {"scale", "[number]"},
          {"translation", "[number]"},
          {"weights", "[number]"}}},
        {"mesh", {{"primitives", "[primitive]"}, {"weights", "[number]"}}},
        {"primitive",
         {{"attributes", "{#accessors}"},
          {"indices", "#accessors"},
          {"material", "#materials"},
          {"mode", "whole"},
          {"targets", "[{#accessors}]"}}},
        {"accessor",
         {{"bufferView", "#bufferViews"},
          {"byteOffset", "whole"},
          {"componentType", "whole"},
          {"normalized", "boolean"},
          {"count", "whole"},
          {"type", "string"},
          {"max", "[number]"},
          {"min", "[number]"},
          {"sparse", "sparse"}}},
        {"sparse", {{"count", "whole"}, {"indices", "sparseIndices"}, {"values", "sparseValues"}}},
        {"sparseIndices", {{"bufferView", "#bufferViews"}, {"byteOffset", "whole"}, {"componentType", "whole"}}},
        {"sparseValues", {{"bufferView", "#bufferViews"}, {"byteOffset", "whole"}}},
        {"bufferView",
         {{"buffer", "#buffers"},
          {"byteOffset", "whole"},
          {"byteLength", "whole"},
          {"byteStride", "whole"},
          {"target", "whole"}}},
        {"buffer", {{"uri", "string"}, {"byteLength", "whole"}}},
        {"material",
         {{"pbrMetallicRoughness", "pbrMetallicRoughness"},
          {"normalTexture", "normalTextureInfo"},
          {"occlusionTexture", "occlusionTextureInfo"},
          {"emissiveTexture", "textureInfo"},
          {"emissiveFactor", "[number]"},
          {"alphaMode", "string"},
          {"alphaCutoff", "number"},
          {"doubleSided", "boolean"}}},
        {"pbrMetallicRoughness",
         {{"baseColorFactor", "[number]"},
          {"baseColorTexture", "textureInfo"},
          {"metallicFactor", "number"},
          {"roughnessFactor", "number"},
          {"metallicRoughnessTexture", "textureInfo"}}},
        {"textureInfo", {{"index", "#textures"}, {"texCoord", "whole"}}},
        {"normalTextureInfo", {{"index", "#textures"}, {"texCoord", "whole"}, {"scale", "number"}}},
        {"occlusionTextureInfo", {{"index", "#textures"}, {"texCoord", "whole"}, {"strength", "number"}}},
        {"texture", {{"sampler", "#samplers"}, {"source", "#images"}}},
        {"image", {{"uri", "string"}, {"mimeType", "string"}, {"bufferView", "#bufferViews"}}},
        {"sampler", {{"magFilter", "whole"}, {"minFilter", "whole"}, {"wrapS", "whole"}, {"wrapT", "whole"}}},
        {"skin", {{"inverseBindMatrices", "#accessors"}, {"skeleton", "#nodes"}, {"joints", "[#nodes]"}}},
        {"camera", {{"orthographic", "orthographic"}, {"perspective", "perspective"}, {"type", "string"}}},
        {"orthographic", {{"xmag", "number"}, {"ymag", "number"}, {"zfar", "number"}, {"znear", "number"}}},
        {"perspective", {{"aspectRatio", "number"}, {"yfov", "number"}, {"zfar", "number"}, {"znear", "number"}}},
        {"animation", {{"channels", "[channel]"}, {"samplers", "[animationSampler]"}}},
        {"channel", {{"sampler", "whole"}, {"target", "channelTarget"}}},
        {"channelTarget", {{"node", "#nodes"}, {"path", "string"}}},
        {"animationSampler", {{"input", "#accessors"}, {"interpolation", "string"}, {"output", "#accessors"}}},
    };
    return kinds;
}

/// What every kind of object may carry besides its own properties.
const Kind kCommon = {{"name", "string"}, {"extensions", "{object}"}, {"extras", "any"}};

// The empty path stands for the root, whose members get no leading dot: "meshes", then
// "meshes[0].primitives".
std::string Member(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

/// The value as a whole number of at least 0, when it is one.
std::optional<uint64_t> WholeNumber(const Json& value) {
    // An integer is decided here for good: -1 gives nothing and never reaches the test for
    // doubles.
    if (const int64_t* number = value.Get<int64_t>()) {
        return *number >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(*number)) : std::nullopt;
    }
    // A number held as a double counts if it has no fraction: 3.0 gives 3, 2.5 gives nothing. The
    // bound of 2^63 is tested before the cast, which would be undefined for a value too large for
    // the result; NaN fails the comparisons.
    if (const double* number = value.Get<double>();
        number && *number >= 0 && *number < 0x1p63 && std::floor(*number) == *number) {
        return static_cast<uint64_t>(*number);
    }
    return std::nullopt;
}

// Holds the root by reference beside the value being checked, since an index deep in the tree can
// only be judged against an array at the top. The root must outlive the checker.
class SchemaCheck {
public:
    explicit SchemaCheck(const Json& root) : root(root) {}

    // Peels one layer off the type per call. For "targets", "[{#accessors}]" becomes
    // "{#accessors}" for each element, then "#accessors" for each member, and CheckIndex gets
    // "accessors", with a path such as "meshes[0].primitives[0].targets[1].POSITION". The first
    // character must be tested before the names, since the last branch takes whatever is left for
    // a key of Kinds.
    void Check(const Json& value, Type type, const std::string& path) const {
        if (type.starts_with('[')) {
            const Json::Array* elements = value.Get<Json::Array>();
            if (!elements) {
                Throw("{} must be an array", path);
            }
            for (size_t index = 0; index < elements->size(); ++index) {
                Check((*elements)[index], type.substr(1, type.size() - 2), fmt::format("{}[{}]", path, index));
            }
        } else if (type.starts_with('{')) {
            const Json::Members* members = value.Get<Json::Members>();
            if (!members) {
                Throw("{} must be an object", path);
            }
            for (const auto& [name, member] : *members) {
                Check(member, type.substr(1, type.size() - 2), Member(path, name));
            }
        } else if (type.starts_with('#')) {
            CheckIndex(value, type.substr(1), path);
        } else if (type == "number") {
            if (!value.IsNumber()) {
                Throw("{} must be a number", path);
            }
        } else if (type == "whole") {
            if (!WholeNumber(value)) {
                Throw("{} must be a whole number of at least 0", path);
            }
        } else if (type == "boolean") {
            if (!value.Get<bool>()) {
                Throw("{} must be true or false", path);
            }
        } else if (type == "string") {
            if (!value.Get<std::string>()) {
                Throw("{} must be a string", path);
            }
        } else if (type == "object") {
            if (!value.Get<Json::Members>()) {
                Throw("{} must be an object", path);
            }
        } else if (type != "any") {
            CheckObject(value, Kinds().find(type)->second, path);
        }
    }

private:
    void CheckObject(const Json& value, const Kind& kind, const std::string& path) const {
        if (!value.Get<Json::Members>()) {
            Throw("{} must be an object", path.empty() ? "the model" : path);
        }
        // The members of "extensions" are only required to be objects; indices inside them are not
        // checked here.
        for (const Kind* fields : {&kind, &kCommon}) {
            for (const auto& [name, type] : *fields) {
                if (const Json* member = value.Find(name)) {
                    Check(*member, type, Member(path, name));
                }
            }
        }
    }

    void CheckIndex(const Json& value, std::string_view collection, const std::string& path) const {
        const std::optional<uint64_t> index = WholeNumber(value);
        if (!index) {
            Throw("{} must be an index, a whole number of at least 0", path);
        }
        const Json* elements = root.Find(collection);
        // The collection may not have been checked yet: "scene" comes before "scenes" in the
        // table. Something other than an array therefore counts as empty here instead of being
        // dereferenced.
        const size_t count = elements && elements->Get<Json::Array>() ? elements->Get<Json::Array>()->size() : 0;
        // Both tests refuse the same indices; an empty collection only gets its own wording. With
        // 3 meshes, index 2 passes and 3 throws.
        if (*index >= count && count == 0) {
            Throw("{} names {}[{}], but the model has no {}", path, collection, *index, collection);
        }
        if (*index >= count) {
            Throw("{} names {}[{}], but the model has only {} of them", path, collection, *index, count);
        }
    }

    // Not owned.
    const Json& root;
};

}  // namespace

// The order matters: the dereferences below have no tests of their own and rely on Check having
// proved that the collections are arrays and the numbers whole.
void CheckModelSchema(const Json& root) {
    SchemaCheck(root).Check(root, "glTF", "");
    const auto elements = [&](std::string_view name) {
        const Json* array = root.Find(name);
        return array ? *array->Get<Json::Array>() : Json::Array();
    };
    const Json::Array buffers = elements("buffers");
    const Json::Array views = elements("bufferViews");
    for (size_t index = 0; index < views.size(); ++index) {
        const auto number = [&](const Json& object, std::string_view name) {
            const Json* member = object.Find(name);
            // An absent property counts as 0, which is also glTF's default for byteOffset.
            return member ? *WholeNumber(*member) : 0;
        };
        const uint64_t buffer = number(views[index], "buffer");
        if (buffer >= buffers.size()) {
            continue;  // A view without its buffer, which the loader refuses.
        }
        const uint64_t length = number(buffers[buffer], "byteLength");
        // The sum can't wrap, because WholeNumber keeps each term below 2^63. With offset 100 and
        // length 50 the end is 150, which fits a buffer of 150 bytes and throws for one of 149.
        const uint64_t end = number(views[index], "byteOffset") + number(views[index], "byteLength");
        if (end > length) {
            Throw("bufferViews[{}] ends at byte {}, beyond the {} bytes of buffers[{}]", index, end, length, buffer);
        }
    }
}

// The result is a view into the given bytes, so they must outlive it. A file without the binary
// signature is returned whole, as JSON text.
std::string_view ModelJsonText(std::string_view file) {
    if (!file.starts_with("glTF")) {
        return file;
    }
    // A header of 12 bytes, then the first chunk's length and type, and the JSON.
    constexpr size_t kJsonStart = 20;
    uint32_t length = 0;
    // The size is tested first, so that the comparison and the copy below stay within the file and
    // the subtraction from its size can't wrap.
    if (file.size() < kJsonStart || std::memcmp(file.data() + 16, "JSON", 4) != 0) {
        Throw("the binary model has no JSON chunk first");
    }
    // Copied rather than read through a pointer, since the bytes needn't be aligned for an
    // integer. GLB stores the length in little-endian order, and the copy takes the host's order.
    std::memcpy(&length, file.data() + 12, 4);
    // Comparing with what remains after the header avoids adding to an untested length: in a file
    // of 100 bytes, 80 passes and 81 throws.
    if (length > file.size() - kJsonStart) {
        Throw("the binary model's JSON chunk of {} bytes runs past its end", length);
    }
    return file.substr(kJsonStart, length);
}

}  // namespace Pack
