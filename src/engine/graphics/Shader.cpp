/*
 * Reads shaders from JSON, selects a sub-shader by level of detail, and compiles its passes into
 * GL programs on demand. Parse gathers the state, keywords and GLSL files of each pass and
 * registers the shader by name. GetVariant then looks up a pass by keyword mask and has Compile
 * expand the includes, add the stage header and link a program when the mask is new. Property
 * values, keywords and the shader names shared by all shaders live in one service, and names are
 * turned into interned ids throughout. A change of the global level-of-detail limit reaches a
 * shader the next time Active is asked.
 */
#include "engine/graphics/Shader.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/base/BuiltinFiles.h"
#include "engine/base/Error.h"
#include "engine/base/Json.h"
#include "engine/base/JsonCursor.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

// A variant is chosen by a uint64_t with one bit per keyword, so a pass cannot have more than 64.
constexpr size_t kMaxKeywordsPerPass = 64;
// Include cycles end by themselves because a file is emitted once; this bounds long chains of
// different files.
constexpr int kMaxIncludeDepth = 16;

/// The global half of property look-up, and the shaders by name.
struct ShaderGlobals {
    PropertySheet values;
    // Grown on demand by SetGlobalKeyword; an id past the end counts as off.
    std::vector<bool> keywords;  ///< By interned id.
    // The transparent comparator lets Find search with a string_view without building a string.
    std::map<std::string, Ref<Shader>, std::less<>> byName;
    bool builtinsRead = false;
};

ShaderGlobals& State() {
    return Service<ShaderGlobals>();
}

// Accepts a plain number or a queue name with an optional offset: "2450" gives 2450, "Geometry+10"
// gives 2010 and "Transparent-100" gives 2900. Anything else falls back to 2000.
int QueueOf(std::string_view text) {
    static constexpr std::pair<std::string_view, int> kQueues[] = {
        {"Background", 1000}, {"Geometry", 2000}, {"AlphaTest", 2450}, {"Transparent", 3000}, {"Overlay", 4000}};
    int number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc()) {
        return number;
    }
    for (const auto& [name, queue] : kQueues) {
        if (text.starts_with(name)) {
            const std::string_view rest = text.substr(name.size());
            int offset = 0;
            if (!rest.empty()) {
                // from_chars does not accept a leading plus, so it is stepped over; a minus is
                // parsed as part of the number.
                const char* begin = rest.data() + (rest.front() == '+' ? 1 : 0);
                std::from_chars(begin, rest.data() + rest.size(), offset);
            }
            return queue + offset;
        }
    }
    return 2000;
}

std::vector<std::pair<std::string, std::string>> ReadTags(const JsonCursor& json) {
    std::vector<std::pair<std::string, std::string>> tags;
    if (const auto found = json.Find("tags")) {
        found->ForEachMember(
            [&](const std::string& name, const JsonCursor& value) { tags.emplace_back(name, value.Text()); });
    }
    return tags;
}

// A state value is a constant with a property id, where -1 means that no property is read. A
// number in the JSON gives the constant; a text gives the property and keeps the fallback as its
// constant.
StateValue ReadState(const JsonCursor& json, std::string_view field, StateValue fallback) {
    const auto found = json.Find(field);
    if (!found) {
        return fallback;
    }
    if (found->IsText()) {
        // "[_Cull]" or "_Cull" reads a material float; the fallback stays for materials without it.
        std::string_view name = found->Text();
        if (name.starts_with('[') && name.ends_with(']')) {
            name = name.substr(1, name.size() - 2);
        }
        return {fallback.constant, PropertyId(name)};
    }
    return {found->Float(), -1};
}

Shader::PassState ReadPassState(const JsonCursor& pass) {
    Shader::PassState state;
    const auto json = pass.Find("state");
    if (!json) {
        // Without a "state" object the pass keeps the defaults of PassState.
        return state;
    }
    state.cull = ReadState(*json, "cull", state.cull);
    state.zWrite = ReadState(*json, "zWrite", state.zWrite);
    state.zTest = ReadState(*json, "zTest", state.zTest);
    // Blend is an array of up to four entries: source, destination, then the same two for alpha.
    // With two entries the alpha factors keep their defaults.
    if (const auto blend = json->Find("blend")) {
        const auto factor = [&](size_t index, StateValue fallback) {
            if (index >= blend->Size()) {
                return fallback;
            }
            const JsonCursor element = blend->At(index);
            if (element.IsText()) {
                return StateValue{fallback.constant, PropertyId(element.Text())};
            }
            return StateValue{element.Float(), -1};
        };
        state.srcBlend = factor(0, state.srcBlend);
        state.dstBlend = factor(1, state.dstBlend);
        state.srcBlendAlpha = factor(2, state.srcBlendAlpha);
        state.dstBlendAlpha = factor(3, state.dstBlendAlpha);
    }
    state.colorMask = ReadState(*json, "colorMask", state.colorMask);
    state.offsetFactor = ReadState(*json, "offsetFactor", state.offsetFactor);
    state.offsetUnits = ReadState(*json, "offsetUnits", state.offsetUnits);
    state.stencilComp = ReadState(*json, "stencilComp", state.stencilComp);
    state.stencilPass = ReadState(*json, "stencilPass", state.stencilPass);
    state.stencilRef = ReadState(*json, "stencilRef", state.stencilRef);
    state.stencilReadMask = ReadState(*json, "stencilReadMask", state.stencilReadMask);
    state.stencilWriteMask = ReadState(*json, "stencilWriteMask", state.stencilWriteMask);
    return state;
}

/// Drivers differ in whether they report the source number of "#line", so the file's index goes into the line.
constexpr int kLinesPerFile = 100000;

int LineOf(int fileIndex, int line) {
    return (fileIndex + 1) * kLinesPerFile + line;
}

// Include paths are relative to the built-in "shaders/" folder. An absent file gives nullopt,
// which ReadSources turns into an error.
std::optional<std::string> BuiltinSource(std::string_view path) {
    if (const auto file = BuiltinFiles::Find(fmt::format("shaders/{}", path))) {
        return std::string(*file);
    }
    return std::nullopt;
}

/// The includes of a file, in the order they appear.
std::vector<std::string> IncludesOf(std::string_view text) {
    std::vector<std::string> includes;
    for (const std::string_view line : Text::Split(text, "\n")) {
        std::string_view trimmed = Text::Trim(line);
        if (!trimmed.starts_with("#include")) {
            continue;
        }
        const size_t open = trimmed.find('"');
        const size_t close = trimmed.rfind('"');
        // Takes what lies between the first and last quote; a line with fewer than two quotes is
        // passed over.
        if (open != trimmed.npos && close > open) {
            includes.emplace_back(trimmed.substr(open + 1, close - open - 1));
        }
    }
    return includes;
}

}  // namespace

// The strings are the registered names and need not match the C++ ones: FindPassIndex is
// registered as "FindPass".
void Shader::Describe(TypeBuilder<Shader>& type) {
    type.Named("Engine.Shader").Base<Asset>();
    type.Static<&Shader::Find>("Find");
    type.Static<&Shader::PropertyToID>("PropertyToID");
    type.Property<&Shader::MaximumLOD, &Shader::SetMaximumLOD>("maximumLOD");
    type.Property<&Shader::PassCount>("passCount");
    type.Property<&Shader::RenderQueue>("renderQueue");
    type.Method<&Shader::FindPassIndex>("FindPass");
    type.StaticProperty<&Shader::GlobalMaximumLOD, &Shader::SetGlobalMaximumLOD>("globalMaximumLOD");
    type.Static<&Shader::SetGlobalFloat>("SetGlobalFloat");
    type.Static<&Shader::SetGlobalInt>("SetGlobalInt");
    type.Static<&Shader::SetGlobalVector>("SetGlobalVector");
    type.Static<&Shader::SetGlobalColor>("SetGlobalColor");
    type.Static<&Shader::SetGlobalMatrix>("SetGlobalMatrix");
    type.Static<&Shader::SetGlobalTexture>("SetGlobalTexture");
    type.Static<&Shader::SetGlobalFloatArray>("SetGlobalFloatArray");
    type.Static<&Shader::SetGlobalVectorArray>("SetGlobalVectorArray");
    type.Static<&Shader::GetGlobalFloat>("GetGlobalFloat");
    type.Static<&Shader::GetGlobalVector>("GetGlobalVector");
    type.Static<&Shader::GetGlobalColor>("GetGlobalColor");
    type.Static<&Shader::GetGlobalMatrix>("GetGlobalMatrix");
    type.Static<&Shader::GetGlobalTexture>("GetGlobalTexture");
    type.Static<&Shader::EnableKeyword>("EnableKeyword");
    type.Static<&Shader::DisableKeyword>("DisableKeyword");
    type.Static<&Shader::IsKeywordEnabled>("IsKeywordEnabled");
}

// The first call parses all built-in shaders, and Parse itself puts them into the name map. An
// unknown name gives an empty Ref.
Ref<Shader> Shader::Find(std::string_view name) {
    ShaderGlobals& globals = State();
    if (!globals.builtinsRead) {
        // Set before the loop, so the built-ins are read once even when some of them fail.
        globals.builtinsRead = true;
        for (const BuiltinFiles::File& file : BuiltinFiles::All()) {
            if (file.path.starts_with("shaders/") && file.path.ends_with(".shader")) {
                // An Error is caught per file, so one broken shader does not keep the others from
                // loading.
                try {
                    Ref<Shader> shader = Parse(file.Contents(), &BuiltinSource);
                    shader->SetName(shader->Name());
                } catch (const Error& error) {
                    Log::Error("{}: {}", file.path, error.what());
                }
            }
        }
    }
    const auto found = globals.byName.find(name);
    return found != globals.byName.end() ? found->second : Ref<Shader>();
}

// Builds the whole shader before registering it, so a text that throws on the way leaves the name
// map as it was. No GL program is made here; that waits for GetVariant.
Ref<Shader> Shader::Parse(std::string_view text, const SourceLookup& lookup) {
    const Json document = Json::Parse(text);
    const JsonCursor json(document);
    Ref<Shader> shader = Create<Shader>();
    shader->SetName(json["name"].Text());
    if (const auto properties = json.Find("properties")) {
        properties->ForEachMember([&](const std::string& name, const JsonCursor& value) {
            const int id = PropertyId(name);
            if (value.IsText()) {
                // A text value names a default texture. The sheet gets a null texture under the
                // id, while the name is kept apart for DefaultTexture. The matching "_ST" vector
                // starts with scale 1 and offset 0.
                shader->defaultTextures.emplace_back(id, value.Text());
                shader->defaults.SetTexture(id, nullptr);
                shader->defaults.SetVector(PropertyId(name + "_ST"), {1, 1, 0, 0});
            } else if (value.IsArray()) {
                // Missing components come from this vector: [0.5, 0.2] becomes (0.5, 0.2, 0, 1).
                // Entries after the fourth are ignored.
                Vector4 vector(0.0f, 0.0f, 0.0f, 1.0f);
                for (size_t index = 0; index < std::min<size_t>(value.Size(), 4); ++index) {
                    vector[static_cast<int>(index)] = value.At(index).Float();
                }
                shader->defaults.SetVector(id, vector);
            } else {
                shader->defaults.SetFloat(id, value.Float());
            }
        });
    }
    int queue = 2000;
    json["subShaders"].ForEachElement([&](const JsonCursor& subJson) {
        SubShader sub;
        // A sub-shader without "lod" gets 0, which fits under any limit that is not negative.
        sub.lod = subJson.Find("lod") ? subJson["lod"].Int() : 0;
        sub.tags = ReadTags(subJson);
        subJson["passes"].ForEachElement([&](const JsonCursor& passJson) {
            Pass pass;
            pass.name = passJson.Find("name") ? passJson["name"].Text() : "";
            pass.tags = ReadTags(passJson);
            for (const auto& [tag, value] : pass.tags) {
                if (tag == "LightMode") {
                    // The light mode is interned once here, so FindPassByTag can compare integers
                    // instead of strings.
                    pass.lightMode = PropertyId(value);
                }
            }
            pass.source = passJson["source"].Text();
            if (const auto keywords = passJson.Find("keywords")) {
                // The order in the JSON fixes the mask: the first keyword is bit 0, the second bit
                // 1, and so on.
                keywords->ForEachElement(
                    [&](const JsonCursor& keyword) { pass.keywords.push_back(PropertyId(keyword.Text())); });
                if (pass.keywords.size() > kMaxKeywordsPerPass) {
                    keywords->Fail("a pass takes at most {} keywords", kMaxKeywordsPerPass);
                }
            }
            if (const auto defines = passJson.Find("defines")) {
                defines->ForEachElement([&](const JsonCursor& define) { pass.defines.push_back(define.Text()); });
            }
            pass.state = ReadPassState(passJson);
            // Read the sources now, so that a missing file is known at once.
            try {
                // All passes share one source map, so a file used by several of them is looked up
                // once.
                ReadSources(pass.source, lookup, shader->sources);
            } catch (const Error& error) {
                // Reported again through the JSON cursor, so that the error is tied to the
                // "source" field of this pass.
                passJson["source"].Fail("{}", error.what());
            }
            sub.passes.push_back(std::move(pass));
        });
        for (const auto& [tag, value] : sub.tags) {
            // The list is still empty while the first sub-shader is being read, so its Queue tag
            // alone decides the queue. This test has to come before the push_back below.
            if (tag == "Queue" && shader->subShaders.empty()) {
                queue = QueueOf(value);
            }
        }
        shader->subShaders.push_back(std::move(sub));
    });
    if (shader->subShaders.empty()) {
        json["subShaders"].Fail("a shader needs a sub-shader");
    }
    shader->renderQueue = queue;
    // Needs the complete list of sub-shaders, since it compares their lod values in order.
    shader->ChooseSubShader();
    // A later shader with the same name takes the place of the earlier one in Find.
    State().byName[shader->Name()] = shader;
    return shader;
}

// Takes the first sub-shader whose lod is within both the shader's own limit and the global one; a
// negative limit means none. With lods 600, 300 and 100, a limit of 400 picks index 1. A limit of
// 50 fits none and leaves the last, index 2. Sub-shaders should therefore be listed from the
// highest lod down.
void Shader::ChooseSubShader() {
    const int global = Service<ShaderLodState>().maximumLOD;
    const int limit = std::min(maximumLOD < 0 ? INT32_MAX : maximumLOD, global < 0 ? INT32_MAX : global);
    // The fallback when nothing fits; with no sub-shaders it is -1, which Active catches before
    // indexing.
    active = static_cast<int>(subShaders.size()) - 1;
    for (size_t index = 0; index < subShaders.size(); ++index) {
        if (subShaders[index].lod <= limit) {
            active = static_cast<int>(index);
            break;
        }
    }
    // Remembers which global limit this choice was made under, so Active can tell when it is out
    // of date.
    lodEpoch = Service<ShaderLodState>().epoch;
}

const Shader::SubShader& Shader::Active() const {
    // A shader made by a script, or one whose source failed, has nothing to offer but an empty sub-shader.
    static const SubShader kNone{};
    if (subShaders.empty()) {
        return kNone;
    }
    // SetGlobalMaximumLOD does not visit the shaders; each one chooses again here when its epoch
    // differs. The const_cast lets const queries refresh this cached choice.
    if (lodEpoch != Service<ShaderLodState>().epoch) {
        const_cast<Shader*>(this)->ChooseSubShader();
    }
    return subShaders[static_cast<size_t>(active)];
}

void Shader::SetMaximumLOD(int lod) {
    maximumLOD = lod;
    // The epoch follows the global limit alone, so a change of the shader's own limit has to
    // choose at once.
    ChooseSubShader();
}

// The index counts within the active sub-shader, so it may mean another pass, or none, after a
// level-of-detail change.
int Shader::FindPassIndex(std::string_view passName) const {
    const auto& passes = Active().passes;
    for (size_t index = 0; index < passes.size(); ++index) {
        if (passes[index].name == passName) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int Shader::FindPassByTag(int lightModeTag) const {
    const auto& passes = Active().passes;
    for (size_t index = 0; index < passes.size(); ++index) {
        // A pass without a LightMode tag has a negative id and is treated as if it carried the
        // default unlit tag.
        const int mode = passes[index].lightMode < 0 ? ShaderIds::kDefaultUnlitTag : passes[index].lightMode;
        if (mode == lightModeTag) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// The view points into the shader's own tag strings and must not outlive them. A missing tag gives
// an empty view.
std::string_view Shader::GetTag(std::string_view tag) const {
    for (const auto& [name, value] : Active().tags) {
        if (name == tag) {
            return value;
        }
    }
    return {};
}

std::string_view Shader::GetPassTag(int pass, std::string_view tag) const {
    const auto& passes = Active().passes;
    // An index outside the active sub-shader, such as the -1 of a failed search, gives an empty
    // view.
    if (pass < 0 || static_cast<size_t>(pass) >= passes.size()) {
        return {};
    }
    for (const auto& [name, value] : passes[static_cast<size_t>(pass)].tags) {
        if (name == tag) {
            return value;
        }
    }
    return {};
}

// Gives the texture name that the JSON declared for a property; one without a declared texture is
// answered with "white".
std::string_view Shader::DefaultTexture(int property) const {
    for (const auto& [id, name] : defaultTextures) {
        if (id == property) {
            return name;
        }
    }
    return "white";
}

// Collects a file and everything it includes, directly or not, into the map. It walks with a list
// of pending names instead of recursion.
void Shader::ReadSources(const std::string& file, const SourceLookup& lookup, SourceMap& sources) {
    std::vector<std::string> pending{file};
    while (!pending.empty()) {
        std::string next = std::move(pending.back());
        pending.pop_back();
        // Skips files already collected for this or an earlier pass, which also ends include
        // cycles.
        if (sources.contains(next)) {
            continue;
        }
        std::optional<std::string> text = lookup(next);
        if (!text) {
            Throw("there is no GLSL file \"{}\"", next);
        }
        for (std::string& include : IncludesOf(*text)) {
            pending.push_back(std::move(include));
        }
        // The name and text are moved only now, after the error message and the include search
        // have used them.
        sources.emplace(std::move(next), std::move(*text));
    }
}

// Pastes the includes in place and returns one text. The files are appended to the list in the
// order they are first entered, and their position there is the index that LineOf packs into the
// line numbers. DescribeLog needs this same list to translate a log back.
std::string Shader::ExpandSource(const SourceMap& sources, const std::string& file, std::vector<std::string>& files) {
    std::string out;
    const std::function<void(const std::string&, int)> emit = [&](const std::string& path, int depth) {
        if (depth > kMaxIncludeDepth) {
            Throw("includes nest deeper than {} levels at \"{}\"", kMaxIncludeDepth, path);
        }
        if (std::find(files.begin(), files.end(), path) != files.end()) {
            return;  // Every file goes in once, as if it guarded itself.
        }
        const auto found = sources.find(path);
        if (found == sources.end()) {
            Throw("there is no GLSL file \"{}\"", path);
        }
        const auto index = static_cast<int>(files.size());
        files.push_back(path);
        out += fmt::format("#line {} {}\n", LineOf(index, 1), index + 1);
        int lineNumber = 0;
        for (const std::string_view line : Text::Split(found->second, "\n")) {
            ++lineNumber;
            const std::string_view trimmed = Text::Trim(line);
            if (trimmed.starts_with("#include")) {
                const size_t open = trimmed.find('"');
                const size_t close = trimmed.rfind('"');
                emit(std::string(trimmed.substr(open + 1, close - open - 1)), depth + 1);
                // Back in the including file, the count resumes at the line after the include.
                // Without this, the numbers would run on from the included file.
                out += fmt::format("#line {} {}\n", LineOf(index, lineNumber + 1), index + 1);
                continue;
            }
            if (trimmed.starts_with("#version") || trimmed.starts_with("#pragma kernel") ||
                trimmed.starts_with("#pragma multi_compile")) {
                out += "\n";
                continue;
            }
            out.append(line);
            out += '\n';
        }
    };
    emit(file, 0);
    return out;
}

// How many instances fit into the uniform space of the device. With 256 vertex and 224 fragment
// vectors, (256 - 128) / 11 gives 11 and (224 - 160) / 7 gives 9, so the capacity is 9. The clamp
// keeps at least 1 on a device whose limits lie below the reserves, and at most 128.
int Shader::InstanceCapacity() {
    // An instance takes a matrix (4 vectors) and its packed probes (7) in the vertex stage and the probes in the
    // fragment stage; the rest of a lit pass's uniforms stay below these reserves.
    constexpr int kVertexReserve = 128;
    constexpr int kFragmentReserve = 160;
    constexpr int kMostInstances = 128;
    const Gl::Capabilities& caps = Service<Gl::Device>().Caps();
    const int byVertex = (caps.maxVertexUniformVectors - kVertexReserve) / (4 + 7);
    const int byFragment = (caps.maxFragmentUniformVectors - kFragmentReserve) / 7;
    return std::clamp(std::min(byVertex, byFragment), 1, kMostInstances);
}

// The text put before every stage, with #version first as GLSL demands. GLSL ES has no default
// precision for several of these sampler types, nor for floats in fragment shaders, so they are
// declared here once for all sources.
std::string Shader::StageHeader(Gl::StageSource::Kind stage) {
    static constexpr std::string_view kStages[] = {"VERTEX", "FRAGMENT", "COMPUTE"};
    std::string header = "#version 310 es\nprecision highp float;\nprecision highp int;\n";
    header += "precision highp sampler2DArray;\nprecision highp sampler3D;\nprecision highp sampler2DShadow;\n";
    if (stage == Gl::StageSource::Compute) {
        header += "precision highp image2D;\n";
    }
    // The stage value indexes kStages, so the order of the names must follow the order of the
    // enum.
    header += fmt::format("#define {} 1\n", kStages[stage]);
    header += fmt::format("#define INSTANCE_CAPACITY {}\n", InstanceCapacity());
    return header;
}

// Gives two pieces, the header with its defines and then the expanded source. The defines must
// come first because the source tests them.
std::vector<std::string> Shader::StageSources(int subShader, int pass, uint64_t mask,
                                              Gl::StageSource::Kind stage) const {
    const Pass& info = subShaders[static_cast<size_t>(subShader)].passes[static_cast<size_t>(pass)];
    std::string header = StageHeader(stage);
    for (const std::string& define : info.defines) {
        header += fmt::format("#define {}\n", define);
    }
    for (size_t bit = 0; bit < info.keywords.size(); ++bit) {
        // Bit n stands for the nth keyword of the pass: mask 5 defines keywords 0 and 2.
        if (mask & (uint64_t{1} << bit)) {
            header += fmt::format("#define {} 1\n", Service<ShaderNames>().NameOf(info.keywords[bit]));
        }
    }
    // The list is needed by ExpandSource but dropped here; Compile makes its own for the error
    // log.
    std::vector<std::string> files;
    return {std::move(header), ExpandSource(sources, info.source, files)};
}

std::string Shader::DescribeLog(std::string_view log, std::span<const std::string> files,
                                std::string_view fallbackFile) {
    // Mesa writes "0:LINE(COLUMN): error: ..."; the line carries our file's index.
    std::string message;
    for (const std::string_view line : Text::Split(log, "\n")) {
        int fileIndex = 0;
        int lineNumber = 0;
        const auto colon = line.find(':');
        const auto paren = line.find('(');
        // The number before the colon is parsed merely to recognise the format; fileIndex is then
        // overwritten with the file taken from the line number. The range check guards the access
        // to files below.
        if (colon != line.npos && paren != line.npos && paren > colon &&
            std::from_chars(line.data(), line.data() + colon, fileIndex).ec == std::errc() &&
            std::from_chars(line.data() + colon + 1, line.data() + paren, lineNumber).ec == std::errc() &&
            (fileIndex = lineNumber / kLinesPerFile) >= 1 && static_cast<size_t>(fileIndex) <= files.size()) {
            lineNumber %= kLinesPerFile;
            message += fmt::format("\n{}:{}: {}", files[static_cast<size_t>(fileIndex - 1)], lineNumber,
                                   Text::Trim(line.substr(line.find(':', paren) + 1)));
        } else if (!Text::Trim(line).empty()) {
            message += fmt::format("\n{}: {}", fallbackFile, Text::Trim(line));
        }
    }
    return message;
}

// Sorts the uniforms of a linked program. The two object matrices get fields of their own, and the
// rest become bindings that tie a property id to a location. Storage and uniform blocks are listed
// by id and binding point.
Shader::Variant Shader::VariantOf(const Gl::ProgramInfo& program) {
    Variant variant;
    variant.program = program.id;
    for (const Gl::UniformInfo& uniform : program.uniforms) {
        const int id = PropertyId(uniform.name);
        if (id == ShaderIds::kObjectToWorld) {
            variant.objectToWorld = uniform.location;
            continue;
        }
        if (id == ShaderIds::kWorldToObject) {
            variant.worldToObject = uniform.location;
            continue;
        }
        Variant::Source source = Variant::Source::Value;
        int property = id;
        // The suffix has 10 characters, so "_MainTex_TexelSize" is bound to the property
        // "_MainTex" and marked as its texel size rather than its value.
        if (std::string_view(uniform.name).ends_with("_TexelSize")) {
            source = Variant::Source::TexelSize;
            property = PropertyId(std::string_view(uniform.name).substr(0, uniform.name.size() - 10));
        }
        variant.bindings.push_back({property, uniform.location, uniform.type, uniform.count, uniform.unit, source});
    }
    for (const Gl::BlockInfo& block : program.storageBlocks) {
        variant.storage.push_back({PropertyId(block.name), block.binding});
    }
    for (const Gl::BlockInfo& block : program.uniformBlocks) {
        variant.uniformBlocks.push_back({PropertyId(block.name), block.binding, block.size});
    }
    return variant;
}

// Builds the program for one pass of the active sub-shader and one keyword mask. It does not throw
// an Error from its sources or from the link; it logs the failure and returns a variant marked as
// failed.
Shader::Variant Shader::Compile(int pass, uint64_t mask) const {
    const Pass& info = Active().passes[static_cast<size_t>(pass)];
    std::vector<std::string> files;
    std::string log;
    int failedStage = -1;
    std::optional<Gl::ProgramInfo> program;
    try {
        // Run for the file list alone, before the stages are built, so the list is at hand if the
        // link fails.
        ExpandSource(sources, info.source, files);
        const Gl::StageSource stages[] = {
            {Gl::StageSource::Vertex, StageSources(active, pass, mask, Gl::StageSource::Vertex)},
            {Gl::StageSource::Fragment, StageSources(active, pass, mask, Gl::StageSource::Fragment)}};
        program = Service<Gl::Device>().CreateProgram(stages, log, failedStage);
    } catch (const Error& error) {
        // Missing files and includes that nest too deep end up in the same log as the driver's
        // messages.
        log = error.what();
    }
    if (!program) {
        Log::Error("Shader \"{}\", pass \"{}\"{} does not compile:{}", Name(), info.name,
                   failedStage == 0 ? " (vertex)" : (failedStage == 1 ? " (fragment)" : ""),
                   DescribeLog(log, files, info.source));
        Variant failed;
        failed.mask = mask;
        failed.failed = true;
        return failed;
    }
    Variant variant = VariantOf(*program);
    variant.mask = mask;
    return variant;
}

// Variants are made at the first request and searched by mask in a plain list. The first request
// for a mask therefore carries the cost of compiling.
const Shader::Variant& Shader::GetVariant(int pass, uint64_t mask) {
    Pass& info = subShaders[static_cast<size_t>(active)].passes[static_cast<size_t>(pass)];
    for (const Variant& variant : info.variants) {
        if (variant.mask == mask) {
            return variant;
        }
    }
    info.variants.push_back(Compile(pass, mask));
    const Variant& made = info.variants.back();
    return made.failed ? ErrorVariant() : made;
}

// Compiles each pass of all sub-shaders with no keyword and with each keyword alone. Three
// keywords give the masks 1, 2, 4 and 0; combinations are not tried.
bool Shader::CompileAll() {
    bool clean = true;
    // GetVariant picks its pass through the active index, so the loop borrows that field and the
    // choice is put back at the end.
    const int chosen = active;
    for (size_t sub = 0; sub < subShaders.size(); ++sub) {
        active = static_cast<int>(sub);
        for (size_t pass = 0; pass < subShaders[sub].passes.size(); ++pass) {
            const size_t count = subShaders[sub].passes[pass].keywords.size();
            for (size_t bit = 0; bit <= count; ++bit) {
                const uint64_t mask = bit == count ? 0 : uint64_t{1} << bit;
                // GetVariant stands before "clean", so the short circuit does not skip the
                // compiles that follow a failure.
                clean = &GetVariant(static_cast<int>(pass), mask) != &ErrorVariant() && clean;
            }
        }
    }
    active = chosen;
    return clean;
}

// A plain magenta program, made on first use and shared by all shaders. It carries its own source,
// so it does not depend on shader files or the stage header.
const Shader::Variant& Shader::ErrorVariant() {
    struct ErrorProgram {
        Variant variant;
    };
    ErrorProgram& error = Service<ErrorProgram>();
    // Program 0 without the failed mark means that it was not tried yet; the mark stops further
    // attempts after a failure.
    if (error.variant.program == 0 && !error.variant.failed) {
        static constexpr std::string_view kSource = R"(#version 310 es
precision highp float;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
#ifdef VERTEX
layout(location = 0) in vec3 position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(position, 1.0)); }
#else
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";
        const auto stage = [](Gl::StageSource::Kind kind, std::string_view define) {
            std::string text(kSource);
            // The define goes in after the first line, because #version has to stay first.
            text.insert(text.find('\n') + 1, fmt::format("#define {} 1\n", define));
            return Gl::StageSource{kind, {text}};
        };
        const Gl::StageSource stages[] = {stage(Gl::StageSource::Vertex, "VERTEX"),
                                          stage(Gl::StageSource::Fragment, "FRAGMENT")};
        std::string log;
        int failed = 0;
        const auto program = Service<Gl::Device>().CreateProgram(stages, log, failed);
        if (!program) {
            Log::Error("The error shader does not compile: {}", log);
            error.variant.failed = true;
            return error.variant;
        }
        error.variant.program = program->id;
        for (const Gl::UniformInfo& uniform : program->uniforms) {
            if (uniform.name == "_ObjectToWorld") {
                error.variant.objectToWorld = uniform.location;
            } else {
                // The source declares two uniforms, so what remains here is the view-projection
                // matrix.
                error.variant.bindings.push_back(
                    {PropertyId(uniform.name), uniform.location, uniform.type, 1, -1, Variant::Source::Value});
            }
        }
    }
    return error.variant;
}

PropertySheet& Shader::Globals() {
    return State().values;
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    Globals().SetFloat(PropertyId(name), value);
}

void Shader::SetGlobalInt(std::string_view name, int value) {
    // Integers are kept as floats, exact up to 16777216; 16777217 would come back as 16777216.
    Globals().SetFloat(PropertyId(name), static_cast<float>(value));
}

void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    Globals().SetVector(PropertyId(name), value);
}

void Shader::SetGlobalColor(std::string_view name, const Color& value) {
    // A color is stored as a vector under the same id, so GetGlobalVector and GetGlobalColor read
    // the same entry.
    Globals().SetVector(PropertyId(name), value.ToVector());
}

void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    Globals().SetMatrix(PropertyId(name), value);
}

void Shader::SetGlobalTexture(std::string_view name, const Ref<Texture>& value) {
    Globals().SetTexture(PropertyId(name), value);
}

void Shader::SetGlobalFloatArray(std::string_view name, const std::vector<float>& values) {
    Globals().SetFloats(PropertyId(name), values, PropertySheet::Kind::FloatArray);
}

void Shader::SetGlobalVectorArray(std::string_view name, const std::vector<Vector4>& values) {
    // Passes the vectors as one run of floats, two vectors giving 8 values. This relies on Vector4
    // being four floats without padding.
    Globals().SetFloats(PropertyId(name), {&values.data()->x, values.size() * 4}, PropertySheet::Kind::VectorArray);
}

float Shader::GetGlobalFloat(std::string_view name) {
    return Globals().GetFloat(PropertyId(name));
}

Vector4 Shader::GetGlobalVector(std::string_view name) {
    return Globals().GetVector(PropertyId(name));
}

Color Shader::GetGlobalColor(std::string_view name) {
    const Vector4 vector = GetGlobalVector(name);
    return {vector.x, vector.y, vector.z, vector.w};
}

Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) {
    return Globals().GetMatrix(PropertyId(name));
}

Ref<Texture> Shader::GetGlobalTexture(std::string_view name) {
    return Globals().GetTexture(PropertyId(name));
}

// An id that is negative or past the end was not switched on and reads as off.
bool Shader::GlobalKeyword(int keyword) {
    const auto& keywords = State().keywords;
    return keyword >= 0 && static_cast<size_t>(keyword) < keywords.size() && keywords[static_cast<size_t>(keyword)];
}

void Shader::SetGlobalKeyword(int keyword, bool enabled) {
    auto& keywords = State().keywords;
    if (static_cast<size_t>(keyword) >= keywords.size()) {
        // Grows with 64 entries to spare, so that new ids do not resize the list each time: id 100
        // makes room for 164.
        keywords.resize(static_cast<size_t>(keyword) + 64, false);
    }
    keywords[static_cast<size_t>(keyword)] = enabled;
}

void Shader::EnableKeyword(std::string_view keyword) {
    SetGlobalKeyword(PropertyId(keyword), true);
}

void Shader::DisableKeyword(std::string_view keyword) {
    SetGlobalKeyword(PropertyId(keyword), false);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
    return GlobalKeyword(PropertyId(keyword));
}

int Shader::GlobalMaximumLOD() {
    return Service<ShaderLodState>().maximumLOD;
}

void Shader::SetGlobalMaximumLOD(int lod) {
    Service<ShaderLodState>().maximumLOD = lod;
    // The new epoch makes every shader's choice stale, and Active renews it on the next query.
    // Without it, shaders would go on using the sub-shader chosen under the old limit.
    ++Service<ShaderLodState>().epoch;
}

}  // namespace Engine
