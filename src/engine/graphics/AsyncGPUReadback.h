#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Event.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/Ref.h"

namespace Engine {

class GraphicsBuffer;
class Texture;

/// One read-back on its way: the copy is queued on the GPU now and lands in CPU memory a few frames later, without
/// stalling. The callback runs on the main thread when it is done, also when it failed.
class AsyncGPUReadbackRequest {
public:
    static void Describe(TypeBuilder<AsyncGPUReadbackRequest>& type);

    bool Done() const { return done; }
    bool HasError() const { return hasError; }
    int Width() const { return width; }
    int Height() const { return height; }
    /// Texels as RGBA bytes, or RGBA floats for float targets; a buffer's bytes as they are.
    const Bytes& GetData() const { return data; }
    bool IsFloat() const { return isFloat; }
    /// Waits for the GPU and completes now.
    void WaitForCompletion();

private:
    friend class AsyncGPUReadback;

    void Finish(bool ok);

    Gl::Device::PendingRead pending;
    std::function<void(AsyncGPUReadbackRequest&)> callback;
    Bytes data;
    int width = 0;
    int height = 0;
    bool isFloat = false;
    bool done = false;
    bool hasError = false;
};

/// Starts read-backs of render targets and buffers, and completes them once a frame. A service.
class AsyncGPUReadback {
public:
    static void Describe(TypeBuilder<AsyncGPUReadback>& type);

    AsyncGPUReadback();
    ~AsyncGPUReadback();

    using Callback = std::function<void(AsyncGPUReadbackRequest&)>;

    /// A render texture's first layer; any other texture fails at once with an error.
    static std::shared_ptr<AsyncGPUReadbackRequest> Request(const Ref<Texture>& texture, Callback callback = {});
    static std::shared_ptr<AsyncGPUReadbackRequest> Request(const Ref<GraphicsBuffer>& buffer, Callback callback = {});
    static void WaitAllRequests();

    size_t PendingCount() const { return pending.size(); }

private:
    friend class AsyncGPUReadbackRequest;

    void Poll(bool wait);

    std::vector<std::shared_ptr<AsyncGPUReadbackRequest>> pending;
    Subscription frame;
};

}  // namespace Engine
