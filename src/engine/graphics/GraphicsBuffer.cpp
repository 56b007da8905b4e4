/*
 * Gives an asset one device buffer and, for the append and counter flags, a second four-byte
 * buffer that holds the count. The constructor creates and zeroes the storage; SetData and GetData
 * turn element positions into byte ranges, check them against count times stride and hand them to
 * the device service. Release sets both handles to 0, after which data access throws.
 */
#include "engine/graphics/GraphicsBuffer.h"

#include <cstring>

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

/// Storage buffers of any size the device allows, but a sane ceiling against garbage sizes.
constexpr int64_t kMaxBytes = int64_t{1} << 30;

}  // namespace

void GraphicsBuffer::Describe(TypeBuilder<GraphicsBuffer>& type) {
    type.Named("Engine.GraphicsBuffer").Base<Asset>();
    type.Constructor<int, int, int>();
    type.Property<&GraphicsBuffer::Count>("count");
    type.Property<&GraphicsBuffer::Stride>("stride");
    type.Property<&GraphicsBuffer::TargetFlags>("target");
    type.Method<&GraphicsBuffer::IsValid>("IsValid");
    type.Method<&GraphicsBuffer::SetCounterValue>("SetCounterValue");
    type.Method<&GraphicsBuffer::Release>("Release");
    // The registered pair works on floats, yet SetData still wants whole elements: with a stride
    // of 16 the number of floats must be a multiple of 4.
    type.Method("SetData",
                [](GraphicsBuffer& buffer, const std::vector<float>& values) { buffer.SetElements(values); });
    type.Method("GetData", [](const GraphicsBuffer& buffer) { return buffer.GetElements<float>(); });
}

GraphicsBuffer::GraphicsBuffer(int targetFlags, int elementCount, int elementStride)
    : target(targetFlags), count(elementCount), stride(elementStride) {
    // The product is taken in 64 bits because 65536 elements of 65536 bytes would already overflow
    // an int before the comparison with the ceiling.
    if (count < 1 || stride < 1 || stride % 4 != 0 || static_cast<int64_t>(count) * stride > kMaxBytes) {
        Throw(
            "A buffer of {} elements of {} bytes cannot be made: counts start at 1, strides are multiples of 4, "
            "and the whole stays within {} bytes",
            count, stride, kMaxBytes);
    }
    auto& device = Service<Gl::Device>();
    buffer = device.CreateBuffer(static_cast<size_t>(count) * static_cast<size_t>(stride), nullptr, true);
    // CreateBuffer was given no initial data, so this upload is what makes unwritten elements read
    // as zero.
    const std::vector<uint8_t> zeros(static_cast<size_t>(count) * static_cast<size_t>(stride), 0);
    device.UpdateBuffer(buffer, 0, zeros.size(), zeros.data());
    if (target & (kAppend | kCounter)) {
        const uint32_t zero = 0;
        counter = device.CreateBuffer(sizeof(zero), &zero, true);
    }
    device.CheckErrors("making a buffer");
}

GraphicsBuffer::~GraphicsBuffer() {
    Release();
}

void GraphicsBuffer::Release() {
    // Without a device there is nothing to delete and the handles are just zeroed. A second call
    // finds both at 0, so the destructor can follow an explicit Release.
    if (auto* device = ExistingService<Gl::Device>()) {
        if (buffer) {
            device->DeleteBuffer(buffer);
        }
        if (counter) {
            device->DeleteBuffer(counter);
        }
    }
    buffer = counter = 0;
}

void GraphicsBuffer::SetData(ByteView bytes, int first) {
    if (!buffer) {
        Throw("Buffer \"{}\" was released", Name());
    }
    // With 4 elements of 16 bytes, 16 bytes at element 3 end at 64 and fit, while 32 bytes would
    // end at 80 and throw.
    const int64_t offset = static_cast<int64_t>(first) * stride;
    if (first < 0 || bytes.size() % static_cast<size_t>(stride) != 0 ||
        offset + static_cast<int64_t>(bytes.size()) > static_cast<int64_t>(count) * stride) {
        Throw("Buffer \"{}\" of {} elements of {} bytes cannot take {} bytes at element {}", Name(), count, stride,
              bytes.size(), first);
    }
    Service<Gl::Device>().UpdateBuffer(buffer, static_cast<size_t>(offset), bytes.size(), bytes.data());
}

Bytes GraphicsBuffer::GetData(int first, int elements) const {
    if (!buffer) {
        Throw("Buffer \"{}\" was released", Name());
    }
    // A negative count means everything from `first` on: 10 elements read from 4 give 6. A `first`
    // beyond the end leaves the count negative, which the next check rejects.
    if (elements < 0) {
        elements = count - first;
    }
    if (first < 0 || elements < 0 || first + elements > count) {
        Throw("Buffer \"{}\" has {} elements, not {} from {}", Name(), count, elements, first);
    }
    Bytes bytes(static_cast<size_t>(elements) * static_cast<size_t>(stride));
    Service<Gl::Device>().ReadBuffer(buffer, static_cast<size_t>(first) * static_cast<size_t>(stride), bytes.size(),
                                     bytes.data());
    return bytes;
}

// Silently does nothing for a buffer without a counter, just as CounterValue then returns 0.
void GraphicsBuffer::SetCounterValue(uint32_t value) {
    if (counter) {
        Service<Gl::Device>().UpdateBuffer(counter, 0, sizeof(value), &value);
    }
}

uint32_t GraphicsBuffer::CounterValue() const {
    uint32_t value = 0;
    if (counter) {
        Service<Gl::Device>().ReadBuffer(counter, 0, sizeof(value), &value);
    }
    return value;
}

void GraphicsBuffer::CopyCount(const GraphicsBuffer& source, int byteOffset) {
    // The count takes 4 bytes, so in a buffer of 20 bytes the last offset accepted is 16.
    if (!source.counter || byteOffset < 0 || byteOffset % 4 != 0 ||
        static_cast<int64_t>(byteOffset) + 4 > static_cast<int64_t>(count) * stride) {
        Throw("CopyCount: \"{}\" has no counter, or offset {} lies outside \"{}\"", source.Name(), byteOffset, Name());
    }
    Service<Gl::Device>().CopyBuffer(source.counter, 0, buffer, static_cast<size_t>(byteOffset), 4);
}

}  // namespace Engine
