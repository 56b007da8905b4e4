#pragma once

#include <string>
#include <vector>

#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"

namespace Engine {

class GraphicsBuffer;
class Texture;

/// GLSL ES 3.10 compute kernels in one file: each "#pragma kernel Name" line names a function `void Name()`, which
/// becomes `main` when that kernel is compiled (with KERNEL_Name defined, for its local size). Values are shared by
/// the kernels; textures and buffers are set per kernel. A storage block named "X_Counter" reads the counter of the
/// append buffer bound as "X". The layer inserts the barriers between dispatches and later reads.
class ComputeShader final : public Asset {
public:
    static void Describe(TypeBuilder<ComputeShader>& type);

    /// A built-in kernel file of content/shaders ("Name.compute" is found as "Name"), or one made with Parse.
    static Ref<ComputeShader> Find(std::string_view name);
    static Ref<ComputeShader> Parse(std::string_view name, std::string_view source, const Shader::SourceLookup& lookup);

    /// -1, with a logged error, when there is no such kernel.
    int FindKernel(std::string_view kernel) const;
    bool HasKernel(std::string_view kernel) const;
    /// The local size that the kernel declares.
    Vector3Int KernelThreadGroupSizes(int kernel);

    void SetFloat(std::string_view name, float value) { values.SetFloat(PropertyId(name), value); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, const Vector4& value) { values.SetVector(PropertyId(name), value); }
    void SetMatrix(std::string_view name, const Matrix4x4& value) { values.SetMatrix(PropertyId(name), value); }
    void SetFloats(int id, std::span<const float> numbers);
    void SetFloats(int id, std::span<const float> numbers, PropertySheet::Kind kind) {
        values.SetFloats(id, numbers, kind);
    }
    void SetTexture(int kernel, int id, const Ref<Texture>& texture) { SetTexture(kernel, id, texture, 0); }
    /// For an image, the mip level that the kernel reads and writes; samplers see every level whatever it is.
    void SetTexture(int kernel, int id, const Ref<Texture>& texture, int mipLevel);
    void SetTextureByName(int kernel, std::string_view name, const Ref<Texture>& texture) {
        SetTexture(kernel, PropertyId(name), texture);
    }
    void SetBuffer(int kernel, int id, const Ref<GraphicsBuffer>& buffer);
    void SetBufferByName(int kernel, std::string_view name, const Ref<GraphicsBuffer>& buffer) {
        SetBuffer(kernel, PropertyId(name), buffer);
    }
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    /// Runs the kernel over that many groups; nothing, with a logged error, for a bad kernel or group count.
    void Dispatch(int kernel, int x, int y, int z);
    void DispatchIndirect(int kernel, const GraphicsBuffer& arguments, size_t offset);

    /// Compiles every kernel with no keyword and with each keyword; false if one failed.
    bool CompileAll();
    std::vector<std::string> KernelSource(int kernel, uint64_t mask) const;
    std::span<const std::string> Kernels() const { return kernels; }

private:
    struct Compiled {
        uint64_t mask;
        Shader::Variant variant;
        Vector3Int localSize;
    };

    struct ImageLevel {
        int property;
        int mipLevel;
    };

    const Compiled* Program(int kernel);
    /// Rebinds the images of the kernel that were given a level other than 0.
    void BindImageLevels(const Shader::Variant& variant, int kernel) const;

    std::vector<std::string> kernels;
    std::vector<int> keywords;  ///< Declared with "#pragma multi_compile"; bit i of a mask is keyword i.
    std::vector<int> enabled;
    std::vector<std::vector<Compiled>> compiled;
    std::vector<PropertySheet> kernelValues;
    std::vector<std::vector<ImageLevel>> imageLevels;  ///< Per kernel.
    PropertySheet values;
    std::string source;
    std::unordered_map<std::string, std::string> includes;
};

}  // namespace Engine
