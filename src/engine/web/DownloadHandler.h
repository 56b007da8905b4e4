#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Bytes.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

/// Receives the body of a response, in pieces, on the main thread.
class DownloadHandler {
public:
    static void Describe(TypeBuilder<DownloadHandler>& type);

    virtual ~DownloadHandler() = default;

    /// The length that the response announces, before its first piece; not called when it announces none.
    virtual void ReceiveContentLength(uint64_t length) { (void)length; }

    /// The next piece of the body. False stops the transfer, which then fails with a data-processing error.
    virtual bool ReceiveData(ByteView data) = 0;

    /// After the last piece, whether or not the transfer succeeded.
    virtual void CompleteContent() {}
};

/// Keeps the whole body in memory.
class BufferDownloadHandler : public DownloadHandler {
public:
    bool ReceiveData(ByteView data) override;

    const Bytes& Data() const { return data; }
    std::string_view Text() const { return AsText(data); }

private:
    Bytes data;
};

}  // namespace Engine
