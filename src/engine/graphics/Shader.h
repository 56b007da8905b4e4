#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/Asset.h"

namespace Engine {

class Texture;

/// The engine's global maximum shader LOD (-1 for none), and a count of its changes that lets callers cache what
/// depends on the active sub-shader. A service, read inline on the draw path.
struct ShaderLodState {
    int maximumLOD = -1;
    int epoch = 0;
};

/// A render-state value of a pass: a constant, or a float property of the material (then the constant is the
/// fallback).
struct StateValue {
    float constant = 0.0f;
    int property = -1;
};

/// GLSL ES 3.10 programs described by a JSON document: properties with defaults, sub-shaders chosen by LOD, each with
/// tagged passes; a pass names one GLSL file, which holds both stages under VERTEX and FRAGMENT (and may #include
/// others), lists the keywords that it compiles variants for, and takes cull, depth and blend state from constants or
/// material floats. Variants are compiled when first drawn. One that does not compile logs its file, line and the
/// driver's message once and draws magenta.
class Shader final : public Asset {
public:
    static void Describe(TypeBuilder<Shader>& type);

    /// Gives the text of a GLSL file by its path, or nothing.
    using SourceLookup = std::function<std::optional<std::string>(std::string_view path)>;

    struct PassState {
        StateValue cull{2};
        StateValue zWrite{1};
        StateValue zTest{4};
        StateValue srcBlend{1};
        StateValue dstBlend{0};
        StateValue srcBlendAlpha{-1};  ///< -1 follows the colour factors.
        StateValue dstBlendAlpha{-1};
        StateValue colorMask{15};
        StateValue offsetFactor{0};
        StateValue offsetUnits{0};
        StateValue stencilComp{0};
        StateValue stencilPass{0};
        StateValue stencilRef{0};
        StateValue stencilReadMask{255};
        StateValue stencilWriteMask{255};
    };

    /// A compiled program with its uniforms matched to property ids.
    struct Variant {
        enum class Source : uint8_t { Value, TexelSize, Builtin };
        struct Binding {
            int property;
            int location;
            Gl::UniformType type;
            int count;
            int unit;
            Source source;
        };
        struct StorageBinding {
            int property;
            int binding;
            int size = 0;  ///< Of a uniform block, in bytes.
        };
        uint64_t mask = 0;
        bool failed = false;
        uint32_t program = 0;
        std::vector<Binding> bindings;
        std::vector<StorageBinding> storage;
        std::vector<StorageBinding> uniformBlocks;  ///< Bound from buffers set under the block's name.
        int objectToWorld = -1;                     ///< Locations of the per-draw matrices.
        int worldToObject = -1;
        int bonesOffset = -1;
    };

    struct Pass {
        std::string name;
        std::vector<std::pair<std::string, std::string>> tags;
        int lightMode = -1;  ///< The interned "LightMode" tag, or -1.
        std::string source;
        std::vector<int> keywords;         ///< Interned; bit i of a variant mask is keyword i.
        std::vector<std::string> defines;  ///< Always on, as "NAME" or "NAME VALUE".
        PassState state;
        std::vector<Variant> variants;
    };

    struct SubShader {
        int lod = 0;
        std::vector<std::pair<std::string, std::string>> tags;
        std::vector<Pass> passes;
    };

    /// A built-in shader of content/shaders, or one made with Parse, by its "name". Null when there is none.
    static Ref<Shader> Find(std::string_view name);

    /// Reads a shader document; throws an Error naming the field at fault. The GLSL is read now, compiled later.
    static Ref<Shader> Parse(std::string_view json, const SourceLookup& lookup);

    /// The sub-shader in use: the first whose LOD is within both maxima.
    const SubShader& Active() const;
    int ActiveIndex() const {
        Active();
        return active;
    }
    /// Moves whenever the global maximum LOD changes; with RawActiveIndex it lets callers cache pass look-ups.
    static int LodEpoch() { return Service<ShaderLodState>().epoch; }
    int RawActiveIndex() const { return lodEpoch == LodEpoch() ? active : -1; }
    int PassCount() const { return static_cast<int>(Active().passes.size()); }
    /// Whether this device can draw with it: it has a sub-shader with passes that the device takes.
    bool IsSupported() const { return PassCount() > 0; }
    /// The index of a pass of the active sub-shader, or -1.
    int FindPassIndex(std::string_view passName) const;
    /// The first pass of the active sub-shader whose "LightMode" matches; a pass without one counts as
    /// "SRPDefaultUnlit".
    int FindPassByTag(int lightModeTag) const;
    std::string_view GetTag(std::string_view tag) const;
    std::string_view GetPassTag(int pass, std::string_view tag) const;
    /// From the "Queue" tag: "Background" 1000, "Geometry" 2000, "AlphaTest" 2450, "Transparent" 3000, "Overlay"
    /// 4000, each with an optional "+N" or "-N", or a number.
    int RenderQueue() const { return renderQueue; }

    int MaximumLOD() const { return maximumLOD; }
    void SetMaximumLOD(int lod);
    const PropertySheet& Defaults() const { return defaults; }
    /// The default texture's name ("white", "black", "grey", "bump") of a texture property.
    std::string_view DefaultTexture(int property) const;

    /// The program for a pass of the active sub-shader and a keyword mask over its keywords; compiles it on first use.
    const Variant& GetVariant(int pass, uint64_t mask);
    /// Compiles every variant of one keyword on at a time (and none), for warm-up and checks. False if any failed.
    bool CompileAll();

    /// The GLSL text handed to the driver for a variant, with its includes expanded, for outside validators.
    std::vector<std::string> StageSources(int subShader, int pass, uint64_t mask, Gl::StageSource::Kind stage) const;
    std::span<const SubShader> SubShaders() const { return subShaders; }

    // Globals: the last place a property is looked for, and the keywords that every material has on.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalInt(std::string_view name, int value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, const Ref<Texture>& value);
    static void SetGlobalFloatArray(std::string_view name, const std::vector<float>& values);
    static void SetGlobalVectorArray(std::string_view name, const std::vector<Vector4>& values);
    static float GetGlobalFloat(std::string_view name);
    static Vector4 GetGlobalVector(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static Matrix4x4 GetGlobalMatrix(std::string_view name);
    static Ref<Texture> GetGlobalTexture(std::string_view name);
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    static int PropertyToID(std::string_view name) { return PropertyId(name); }
    static int GlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);
    static PropertySheet& Globals();
    static bool GlobalKeyword(int keyword);
    static void SetGlobalKeyword(int keyword, bool enabled);

    /// The program of shaders that fail: magenta wherever it draws.
    static const Variant& ErrorVariant();

    // Shared with compute shaders.
    using SourceMap = std::unordered_map<std::string, std::string>;
    /// Reads a file and everything it includes into `sources`; throws for a missing one.
    static void ReadSources(const std::string& file, const SourceLookup& lookup, SourceMap& sources);
    /// The file with its includes in place, each file once, with line directives that name it; `files` gets them.
    static std::string ExpandSource(const SourceMap& sources, const std::string& file, std::vector<std::string>& files);
    /// The driver's log as "file:line: message" lines.
    static std::string DescribeLog(std::string_view log, std::span<const std::string> files,
                                   std::string_view fallbackFile);
    /// Matches a linked program's uniforms and blocks to property ids.
    static Variant VariantOf(const Gl::ProgramInfo& program);
    /// How many instances one piece of an instanced draw holds on this device, for the shaders' per-instance
    /// arrays (INSTANCE_CAPACITY): as many as the least uniform room of its stages leaves, at most 128.
    static int InstanceCapacity();
    /// The lines that start every stage: version, precisions, the stage's define and the instance capacity.
    static std::string StageHeader(Gl::StageSource::Kind stage);

private:
    void ChooseSubShader();
    Variant Compile(int pass, uint64_t mask) const;

    std::vector<SubShader> subShaders;
    std::unordered_map<std::string, std::string> sources;  ///< GLSL files read at parse time, by path.
    PropertySheet defaults;
    std::vector<std::pair<int, std::string>> defaultTextures;
    int renderQueue = 2000;
    int maximumLOD = -1;
    int active = 0;
    int lodEpoch = -1;
};

}  // namespace Engine
