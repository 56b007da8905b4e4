#include "engine/graphics/ComputeShader.h"

#include <charconv>
#include <map>

#include "engine/base/BuiltinFiles.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Texture.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

// One registry for the process, filled by Parse. The transparent comparison lets Find search with
// a string_view without building a string.
struct ComputeShaders {
    std::map<std::string, Ref<ComputeShader>, std::less<>> byName;
    bool builtinsRead = false;
};

// Resolves an include of a built-in kernel file against the "shaders/" folder. An unknown path
// gives nullopt.
std::optional<std::string> BuiltinSource(std::string_view path) {
    if (const auto file = BuiltinFiles::Find(fmt::format("shaders/{}", path))) {
        return std::string(*file);
    }
    return std::nullopt;
}

}  // namespace

// The names here are those that reflection exposes, so "SetTexture" and "SetBuffer" lead to the
// overloads that take a property name and not an id. The group sizes are returned as a tuple of
// three unsigned numbers in place of a vector.
void ComputeShader::Describe(TypeBuilder<ComputeShader>& type) {
    type.Named("Engine.ComputeShader").Base<Asset>();
    type.Static<&ComputeShader::Find>("Find");
    type.Method<&ComputeShader::FindKernel>("FindKernel");
    type.Method<&ComputeShader::HasKernel>("HasKernel");
    type.Method<&ComputeShader::SetFloat>("SetFloat");
    type.Method<&ComputeShader::SetInt>("SetInt");
    type.Method<&ComputeShader::SetVector>("SetVector");
    type.Method<&ComputeShader::SetMatrix>("SetMatrix");
    type.Method<&ComputeShader::SetTextureByName>("SetTexture");
    type.Method<&ComputeShader::SetBufferByName>("SetBuffer");
    type.Method<&ComputeShader::EnableKeyword>("EnableKeyword");
    type.Method<&ComputeShader::DisableKeyword>("DisableKeyword");
    type.Method<&ComputeShader::IsKeywordEnabled>("IsKeywordEnabled");
    type.Method<&ComputeShader::Dispatch>("Dispatch");
    type.Method("GetKernelThreadGroupSizes", [](ComputeShader& shader, int kernel) {
        const Vector3Int size = shader.KernelThreadGroupSizes(kernel);
        return std::tuple<uint32_t, uint32_t, uint32_t>(size.x, size.y, size.z);
    });
}

// The first call parses every built-in kernel file, later calls only search the map. An unknown
// name gives a null reference and logs nothing.
Ref<ComputeShader> ComputeShader::Find(std::string_view name) {
    ComputeShaders& shaders = Service<ComputeShaders>();
    if (!shaders.builtinsRead) {
        // Set before the loop, so a file that fails to parse is reported once and not tried again
        // at each lookup.
        shaders.builtinsRead = true;
        for (const BuiltinFiles::File& file : BuiltinFiles::All()) {
            if (file.path.starts_with("shaders/") && file.path.ends_with(".compute")) {
                // Both "shaders/" and ".compute" have 8 characters, hence 8 and 16:
                // "shaders/Blur.compute" has 20 characters, and substr(8, 4) leaves "Blur".
                const std::string_view base = file.path.substr(8, file.path.size() - 16);
                try {
                    Parse(base, file.Contents(), &BuiltinSource);
                } catch (const Error& error) {
                    Log::Error("{}: {}", file.path, error.what());
                }
            }
        }
    }
    const auto found = shaders.byName.find(name);
    return found != shaders.byName.end() ? found->second : Ref<ComputeShader>();
}

// Scans the text line by line for the directives that matter before compilation. Only the lines of
// this text are searched for kernels and keywords, not those of its includes. Parsing a name again
// replaces the registered shader, while references already handed out keep the old one.
Ref<ComputeShader> ComputeShader::Parse(std::string_view name, std::string_view text,
                                        const Shader::SourceLookup& lookup) {
    Ref<ComputeShader> shader = Create<ComputeShader>();
    shader->SetName(std::string(name));
    shader->source = std::string(name) + ".compute";
    // The main text is stored among its own includes, because ExpandSource starts from `source`
    // and looks it up there.
    shader->includes.emplace(shader->source, std::string(text));
    for (const std::string_view line : Text::Split(text, "\n")) {
        const std::string_view trimmed = Text::Trim(line);
        if (trimmed.starts_with("#pragma kernel ")) {
            shader->kernels.emplace_back(Text::Trim(trimmed.substr(15)));
        } else if (trimmed.starts_with("#pragma multi_compile ")) {
            for (const std::string_view keyword : Text::Split(trimmed.substr(22), " ")) {
                if (!keyword.empty() && keyword != "_" && keyword != "__") {
                    shader->keywords.push_back(PropertyId(keyword));
                }
            }
        } else if (trimmed.starts_with("#include")) {
            const size_t open = trimmed.find('"');
            const size_t close = trimmed.rfind('"');
            if (open != trimmed.npos && close > open) {
                Shader::ReadSources(std::string(trimmed.substr(open + 1, close - open - 1)), lookup, shader->includes);
            }
        }
    }
    if (shader->kernels.empty()) {
        Throw("compute shader \"{}\" names no kernel with \"#pragma kernel\"", name);
    }
    // A variant is identified by a 64-bit mask with one bit for each keyword.
    if (shader->keywords.size() > 64) {
        Throw("compute shader \"{}\" declares more than 64 keywords", name);
    }
    shader->compiled.resize(shader->kernels.size());
    shader->kernelValues.resize(shader->kernels.size());
    // Registered last, so a text that throws above never becomes visible to Find.
    Service<ComputeShaders>().byName[std::string(name)] = shader;
    return shader;
}

int ComputeShader::FindKernel(std::string_view kernel) const {
    for (size_t index = 0; index < kernels.size(); ++index) {
        if (kernels[index] == kernel) {
            return static_cast<int>(index);
        }
    }
    Log::Error("Compute shader \"{}\" has no kernel \"{}\"", Name(), kernel);
    return -1;
}

bool ComputeShader::HasKernel(std::string_view kernel) const {
    return std::find(kernels.begin(), kernels.end(), kernel) != kernels.end();
}

// Chooses the kind from the count alone: 1 is a float, 4 a vector, 16 a matrix and any other count
// a float array. A caller whose array may happen to have 4 or 16 entries must use the overload
// that takes the kind.
void ComputeShader::SetFloats(int id, std::span<const float> numbers) {
    if (numbers.size() == 1) {
        values.SetFloat(id, numbers[0]);
    } else if (numbers.size() == 4) {
        values.SetVector(id, {numbers[0], numbers[1], numbers[2], numbers[3]});
    } else {
        values.SetFloats(id, numbers,
                         numbers.size() == 16 ? PropertySheet::Kind::Matrix : PropertySheet::Kind::FloatArray);
    }
}

// Stores the texture in the kernel's sheet and notes its level separately, as the sheet holds no
// level. A bad kernel changes nothing; a bad level is logged and level 0 is used. A null texture
// counts as having one level.
void ComputeShader::SetTexture(int kernel, int id, const Ref<Texture>& texture, int mipLevel) {
    if (kernel < 0 || static_cast<size_t>(kernel) >= kernels.size()) {
        Log::Error("Compute shader \"{}\" has no kernel {}", Name(), kernel);
        return;
    }
    const int levels = texture ? texture->MipmapCount() : 1;
    if (mipLevel < 0 || mipLevel >= levels) {
        Log::Error("Compute shader \"{}\": the texture has no mip level {}", Name(), mipLevel);
        mipLevel = 0;
    }
    kernelValues[static_cast<size_t>(kernel)].SetTexture(id, texture);
    if (imageLevels.size() < kernels.size()) {
        imageLevels.resize(kernels.size());
    }
    std::vector<ImageLevel>& list = imageLevels[static_cast<size_t>(kernel)];
    // Removing the old entry first keeps at most one per property, and setting level 0 again
    // thereby cancels an earlier choice. Level 0 itself is not listed, so most kernels leave
    // BindImageLevels at its first test.
    std::erase_if(list, [id](const ImageLevel& level) { return level.property == id; });
    if (mipLevel != 0) {
        list.push_back({id, mipLevel});
    }
}

// Must run after BindVariant, whose image bindings it replaces. The property is matched against
// the variant's bindings, since an image unit belongs to a compiled program and can differ between
// variants.
void ComputeShader::BindImageLevels(const Shader::Variant& variant, int kernel) const {
    if (static_cast<size_t>(kernel) >= imageLevels.size() || imageLevels[static_cast<size_t>(kernel)].empty()) {
        return;
    }
    const PropertySheet& sheet = kernelValues[static_cast<size_t>(kernel)];
    auto& device = Service<Gl::Device>();
    for (const ImageLevel& level : imageLevels[static_cast<size_t>(kernel)]) {
        const PropertySheet::Value* value = sheet.Find(level.property);
        if (!value || value->kind != PropertySheet::Kind::Texture) {
            continue;
        }
        const Ref<Texture>& texture = sheet.TextureOf(*value);
        if (!texture) {
            continue;
        }
        for (const Shader::Variant::Binding& binding : variant.bindings) {
            // Samplers of the same property are passed over and keep their view of all levels.
            if (binding.property == level.property && binding.type == Gl::UniformType::Image) {
                device.BindImage(binding.unit, texture->GpuHandle(), texture->GpuFormat(), level.mipLevel,
                                 texture->Kind() != Gl::TextureKind::Texture2D);
            }
        }
    }
}

// Sheets hold the raw GPU handle, not a reference to the buffer, and a null buffer is stored as
// handle 0. A buffer with a counter is bound a second time under the derived name, so "Particles"
// also sets "Particles_Counter".
void ComputeShader::SetBuffer(int kernel, int id, const Ref<GraphicsBuffer>& buffer) {
    if (kernel < 0 || static_cast<size_t>(kernel) >= kernels.size()) {
        Log::Error("Compute shader \"{}\" has no kernel {}", Name(), kernel);
        return;
    }
    PropertySheet& sheet = kernelValues[static_cast<size_t>(kernel)];
    sheet.SetBuffer(id, buffer ? buffer->Handle() : 0);
    if (buffer && buffer->CounterHandle()) {
        sheet.SetBuffer(PropertyId(Service<ShaderNames>().NameOf(id) + "_Counter"), buffer->CounterHandle());
    }
}

// Keeps each id at most once. A keyword that the shader does not declare can be enabled too, but
// has no bit in the mask and so no effect on the variant.
void ComputeShader::EnableKeyword(std::string_view keyword) {
    const int id = PropertyId(keyword);
    if (std::find(enabled.begin(), enabled.end(), id) == enabled.end()) {
        enabled.push_back(id);
    }
}

void ComputeShader::DisableKeyword(std::string_view keyword) {
    std::erase(enabled, PropertyId(keyword));
}

bool ComputeShader::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(enabled.begin(), enabled.end(), PropertyId(keyword)) != enabled.end();
}

// Gives the stage as two pieces, the header with the defines and the expanded text. For kernel
// "Blur" the header has "#define KERNEL_Blur 1" and "#define Blur main"; a mask of 5 (binary 101)
// adds defines for keywords 0 and 2. The index is not checked here.
std::vector<std::string> ComputeShader::KernelSource(int kernel, uint64_t mask) const {
    const std::string& name = kernels[static_cast<size_t>(kernel)];
    std::string header = Shader::StageHeader(Gl::StageSource::Compute);
    header += fmt::format("#define KERNEL_{} 1\n#define {} main\n", name, name);
    for (size_t bit = 0; bit < keywords.size(); ++bit) {
        if (mask & (uint64_t{1} << bit)) {
            header += fmt::format("#define {} 1\n", Service<ShaderNames>().NameOf(keywords[bit]));
        }
    }
    std::vector<std::string> files;
    return {std::move(header), Shader::ExpandSource(includes, source, files)};
}

// Finds or compiles the variant for the keywords in force now. The pointer refers into a vector
// that grows with each new variant of the kernel, so it must not be kept beyond the current call.
const ComputeShader::Compiled* ComputeShader::Program(int kernel) {
    if (kernel < 0 || static_cast<size_t>(kernel) >= kernels.size()) {
        Log::Error("Compute shader \"{}\" has no kernel {}", Name(), kernel);
        return nullptr;
    }
    uint64_t mask = 0;
    for (size_t bit = 0; bit < keywords.size(); ++bit) {
        // A keyword counts when it is enabled on this shader or globally, so a global change can
        // select another variant by itself.
        if (std::find(enabled.begin(), enabled.end(), keywords[bit]) != enabled.end() ||
            Shader::GlobalKeyword(keywords[bit])) {
            mask |= uint64_t{1} << bit;
        }
    }
    auto& variants = compiled[static_cast<size_t>(kernel)];
    for (const Compiled& entry : variants) {
        if (entry.mask == mask) {
            // Failures are cached as well: a broken variant is compiled and logged once, and later
            // calls get null at once.
            return entry.variant.failed ? nullptr : &entry;
        }
    }
    std::string log;
    int failedStage = -1;
    std::vector<std::string> files;
    // Expanded here only for the list of files, with which DescribeLog can relate the compiler's
    // messages to the sources.
    Shader::ExpandSource(includes, source, files);
    const Gl::StageSource stages[] = {{Gl::StageSource::Compute, KernelSource(kernel, mask)}};
    const auto program = Service<Gl::Device>().CreateProgram(stages, log, failedStage);
    Compiled& entry = variants.emplace_back();
    entry.mask = mask;
    if (!program) {
        Log::Error("Compute shader \"{}\", kernel \"{}\" does not compile:{}", Name(),
                   kernels[static_cast<size_t>(kernel)], Shader::DescribeLog(log, files, source));
        entry.variant.failed = true;
        return nullptr;
    }
    entry.variant = Shader::VariantOf(*program);
    entry.localSize = Service<Gl::Device>().LocalSizeOf(program->id);
    return &entry;
}

// The size comes from the linked program, so this call may compile the kernel. A failure gives a
// size of zero on each axis.
Vector3Int ComputeShader::KernelThreadGroupSizes(int kernel) {
    const Compiled* entry = Program(kernel);
    return entry ? entry->localSize : Vector3Int(0);
}

void ComputeShader::Dispatch(int kernel, int x, int y, int z) {
    const Compiled* entry = Program(kernel);
    if (!entry) {
        return;
    }
    const Gl::Capabilities& caps = Service<Gl::Device>().Caps();
    if (x < 0 || y < 0 || z < 0 || x > 65535 || y > 65535 || z > 65535 || !caps.supportsCompute) {
        Log::Error("Compute shader \"{}\": cannot dispatch {}x{}x{} groups", Name(), x, y, z);
        return;
    }
    // Zero groups on any axis is valid and means no work, so it returns without an error and
    // before anything is bound.
    if (x == 0 || y == 0 || z == 0) {
        return;
    }
    auto& submitter = Service<DrawSubmitter>();
    submitter.BindVariant(entry->variant, nullptr, &values, &kernelValues[static_cast<size_t>(kernel)]);
    BindImageLevels(entry->variant, kernel);
    submitter.Invalidate();
    Service<Gl::Device>().Dispatch({x, y, z});
}

void ComputeShader::DispatchIndirect(int kernel, const GraphicsBuffer& arguments, size_t offset) {
    const Compiled* entry = Program(kernel);
    // The arguments are three 32-bit group counts, 12 bytes at a multiple of 4. In a buffer of 16
    // bytes, offset 4 fits exactly (4 + 12 = 16) and offset 8 is refused.
    if (!entry || !arguments.IsValid() || offset % 4 != 0 || offset + 12 > arguments.GpuBytes()) {
        Log::Error("Compute shader \"{}\": cannot dispatch from that argument buffer", Name());
        return;
    }
    auto& submitter = Service<DrawSubmitter>();
    submitter.BindVariant(entry->variant, nullptr, &values, &kernelValues[static_cast<size_t>(kernel)]);
    BindImageLevels(entry->variant, kernel);
    submitter.Invalidate();
    Service<Gl::Device>().DispatchIndirect(arguments.Handle(), offset);
}

// Changes `enabled` for each round and restores it at the end. With keywords A and B the rounds
// are A, B and none, as the loop runs one step past the last keyword; combinations are not tried.
bool ComputeShader::CompileAll() {
    const std::vector<int> chosen = enabled;
    bool clean = true;
    for (size_t bit = 0; bit <= keywords.size(); ++bit) {
        enabled.clear();
        if (bit < keywords.size()) {
            enabled.push_back(keywords[bit]);
        }
        for (size_t kernel = 0; kernel < kernels.size(); ++kernel) {
            // Program stands before `clean`, otherwise the first failure would short-circuit the
            // test and the remaining kernels would not be compiled.
            clean = Program(static_cast<int>(kernel)) != nullptr && clean;
        }
    }
    enabled = chosen;
    return clean;
}

}  // namespace Engine
