#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/object/Asset.h"

namespace Engine {

/// Data on the GPU for shaders: structured (storage), constant, argument records for indirect draws and dispatches,
/// and append buffers, which carry a counter that shaders bump. Made at once; sizes beyond the device throw.
class GraphicsBuffer final : public Asset {
public:
    static void Describe(TypeBuilder<GraphicsBuffer>& type);

    /// Flags, combinable.
    enum Target : int {
        kVertex = 1,
        kIndex = 2,
        kCopySource = 4,
        kCopyDestination = 8,
        kStructured = 16,
        kRaw = 32,
        kAppend = 64,
        kCounter = 128,
        kIndirectArguments = 256,
        kConstant = 512,
    };

    GraphicsBuffer() = default;
    GraphicsBuffer(int target, int count, int stride);
    ~GraphicsBuffer() override;

    int TargetFlags() const { return target; }
    int Count() const { return count; }
    int Stride() const { return stride; }
    bool IsValid() const { return buffer != 0; }

    /// Writes `bytes` at element `first`; the length must be whole elements within the buffer.
    void SetData(ByteView bytes, int first = 0);
    /// Reads `elements` elements from `first`; waits for the GPU.
    Bytes GetData(int first = 0, int elements = -1) const;
    template <class T>
    void SetElements(const std::vector<T>& values, int first = 0) {
        SetData(MemoryOf(values), first);
    }
    template <class T>
    std::vector<T> GetElements(int first = 0, int elements = -1) const {
        const Bytes bytes = GetData(first, elements);
        std::vector<T> values(bytes.size() / sizeof(T));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
        return values;
    }

    /// The counter of an append buffer: the number of elements appended.
    void SetCounterValue(uint32_t value);
    uint32_t CounterValue() const;
    /// Copies the counter of `source` into this buffer at a byte offset, for indirect arguments.
    void CopyCount(const GraphicsBuffer& source, int byteOffset);

    void Release();

    uint32_t Handle() const { return buffer; }
    uint32_t CounterHandle() const { return counter; }
    size_t GpuBytes() const { return static_cast<size_t>(count) * static_cast<size_t>(stride); }

private:
    int target = kStructured;
    int count = 0;
    int stride = 4;
    uint32_t buffer = 0;
    uint32_t counter = 0;
};

}  // namespace Engine
