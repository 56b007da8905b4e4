/*
 * Copies render textures and buffers back from the GPU without making the caller wait. Request
 * starts a read on the device and puts the request on the service's pending list; Poll, run in
 * each frame's Present phase, takes finished ones off and calls Finish, which fetches the bytes
 * and runs the callback. WaitForCompletion and WaitAllRequests reach the same Finish early. A
 * request that cannot start is finished as failed and never joins the list.
 */
#include "engine/graphics/AsyncGPUReadback.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Runtime.h"

namespace Engine {

void AsyncGPUReadbackRequest::Describe(TypeBuilder<AsyncGPUReadbackRequest>& type) {
    type.Named("Engine.AsyncGPUReadbackRequest");
    type.Property<&AsyncGPUReadbackRequest::Done>("done");
    type.Property<&AsyncGPUReadbackRequest::HasError>("hasError");
    type.Property<&AsyncGPUReadbackRequest::Width>("width");
    type.Property<&AsyncGPUReadbackRequest::Height>("height");
    type.Method<&AsyncGPUReadbackRequest::WaitForCompletion>("WaitForCompletion");
    type.Method("GetData", [](const AsyncGPUReadbackRequest& request) { return request.GetData(); });
}

void AsyncGPUReadbackRequest::Finish(bool ok) {
    auto& device = Service<Gl::Device>();
    if (ok) {
        data.resize(pending.size);
        device.FinishRead(pending, data.data());
    } else {
        device.CancelRead(pending);
    }
    // Both flags are set before the callback, so it sees the final state, and a WaitForCompletion
    // from inside it returns at once.
    done = true;
    hasError = !ok;
    if (callback) {
        Guarded([&] { callback(*this); });
        // Dropping the callback releases what it captured, which matters if that includes a
        // pointer to this very request.
        callback = nullptr;
    }
}

void AsyncGPUReadbackRequest::WaitForCompletion() {
    if (!done) {
        Finish(pending.pixelBuffer != 0);
        // The list may hold the last reference, so nothing may touch the request's members after
        // this.
        std::erase_if(
            Service<AsyncGPUReadback>().pending,
            [this](const std::shared_ptr<AsyncGPUReadbackRequest>& request) { return request.get() == this; });
    }
}

void AsyncGPUReadback::Describe(TypeBuilder<AsyncGPUReadback>& type) {
    type.Named("Engine.AsyncGPUReadback");
    type.Static("Request", [](const Ref<Texture>& texture) { return Request(texture); });
    type.Static("Request", [](const Ref<GraphicsBuffer>& buffer) { return Request(buffer); });
    type.Static<&AsyncGPUReadback::WaitAllRequests>("WaitAllRequests");
}

AsyncGPUReadback::AsyncGPUReadback() : frame(Runtime::On(FramePhase::Present).Add([this] { Poll(false); })) {}

AsyncGPUReadback::~AsyncGPUReadback() {
    // The device may already be gone at shutdown. Reads still on their way are cancelled without
    // running their callbacks.
    if (auto* device = ExistingService<Gl::Device>()) {
        for (const auto& request : pending) {
            device->CancelRead(request->pending);
        }
    }
}

std::shared_ptr<AsyncGPUReadbackRequest> AsyncGPUReadback::Request(const Ref<Texture>& texture, Callback callback) {
    auto request = std::make_shared<AsyncGPUReadbackRequest>();
    request->callback = std::move(callback);
    auto* target = dynamic_cast<RenderTexture*>(texture.Get());
    // A null texture fails the cast and ends here as well.
    if (!target || target->ColorFormat() == RenderTextureFormat::Depth || !target->Create()) {
        Log::Error("AsyncGPUReadback: only colour render textures can be read back");
        // The callback runs inside this call, before the caller has received the request.
        request->Finish(false);
        return request;
    }
    auto& device = Service<Gl::Device>();
    // StartRead is given no framebuffer, so the target is bound for it and the earlier binding is
    // put back.
    const uint32_t previous = device.BoundFramebuffer();
    device.BindFramebuffer(target->Framebuffer());
    request->width = target->Width();
    request->height = target->Height();
    request->isFloat = target->IsFloat();
    request->pending = device.StartRead({0, 0}, {target->Width(), target->Height()}, request->isFloat);
    device.BindFramebuffer(previous);
    Service<AsyncGPUReadback>().pending.push_back(request);
    return request;
}

std::shared_ptr<AsyncGPUReadbackRequest> AsyncGPUReadback::Request(const Ref<GraphicsBuffer>& buffer,
                                                                   Callback callback) {
    auto request = std::make_shared<AsyncGPUReadbackRequest>();
    request->callback = std::move(callback);
    if (!buffer || !buffer->IsValid()) {
        Log::Error("AsyncGPUReadback: the buffer is missing or released");
        request->Finish(false);
        return request;
    }
    // A buffer has no rows: 256 bytes are reported as 256 wide and 1 high.
    request->width = static_cast<int>(buffer->GpuBytes());
    request->height = 1;
    request->pending = Service<Gl::Device>().StartBufferRead(buffer->Handle(), 0, buffer->GpuBytes());
    Service<AsyncGPUReadback>().pending.push_back(request);
    return request;
}

void AsyncGPUReadback::WaitAllRequests() {
    Service<AsyncGPUReadback>().Poll(true);
}

void AsyncGPUReadback::Poll(bool wait) {
    auto& device = Service<Gl::Device>();
    // Completed in the order they were asked for; a callback may ask for more.
    size_t index = 0;
    while (index < pending.size()) {
        const std::shared_ptr<AsyncGPUReadbackRequest> request = pending[index];
        if (wait || device.IsReadDone(request->pending)) {
            // Taken off the list before Finish, because the callback may add to the list and move
            // its storage; the local pointer keeps the request alive meanwhile. Erasing shifts the
            // next request into this index, so the index does not advance. The size is read anew
            // each round, so when waiting, requests added by callbacks are completed too.
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
            request->Finish(true);
        } else {
            ++index;
        }
    }
}

}  // namespace Engine
