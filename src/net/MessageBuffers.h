#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Bytes.h"

namespace SrpEngine::Modules {

/// One outgoing message, framed: a 4-byte little-endian body length and the body. Pooled; it keeps its storage there.
class WriteMessage {
public:
    static constexpr int32_t PoolCount = 20;

    /// From the pool, or a new empty one.
    static std::unique_ptr<WriteMessage> Alloc();

    /// Back to the pool while it holds fewer than PoolCount, else dropped with its storage.
    static void Free(std::unique_ptr<WriteMessage> message);

    /// Frames a copy of `data`, reusing the storage.
    void SetData(Engine::ByteView data);

    /// Releases the storage.
    void Dispose() { stream.reset(); }

    uint32_t Length() const { return length; }

    /// The storage, which may be longer than the frame; null when there is none.
    const uint8_t* Buffer() const { return stream ? stream->data() : nullptr; }
    int32_t BufferLength() const { return stream ? static_cast<int32_t>(stream->size()) : 0; }
    bool HasStorage() const { return stream != nullptr; }
    size_t Capacity() const { return stream ? stream->capacity() : 0; }

    int32_t ByteSended = 0;  ///< Frame bytes handed to the socket so far.

private:
    uint32_t length = 0;
    std::unique_ptr<Engine::Bytes> stream;
};

/// A batch of outgoing messages, sent one after the other. Pooled.
class WriteMessageGroup {
public:
    static constexpr int32_t PoolCount = 2;

    static std::unique_ptr<WriteMessageGroup> Alloc();

    /// Disposes the group, then pools it while the pool holds fewer than PoolCount.
    static void Free(std::unique_ptr<WriteMessageGroup> group);

    /// Appends one framed copy of `data`.
    void SetData(Engine::ByteView data);

    /// The message being sent. Asking past the stored messages throws.
    WriteMessage& GetWriteMessage();
    const WriteMessage& MessageAt(int32_t index) const;

    /// The current message is completely sent.
    void Pop() { ++curIndex; }

    /// Frees every message to the message pool, sent or not.
    void Dispose();

    int32_t TotalMessageCount() const { return totalMessageCount; }
    int32_t CurIndex() const { return curIndex; }

    /// Messages not yet completely sent.
    int32_t Payload() const { return totalMessageCount - curIndex; }

private:
    std::vector<std::unique_ptr<WriteMessage>> messagesList;
    int32_t totalMessageCount = 0;
    int32_t curIndex = 0;
};

/// A growable byte window: the held data is buffer[readPos, writePos). It compacts before it grows, and never
/// shrinks.
class NetBuffer {
public:
    explicit NetBuffer(int32_t capacity) : buffer(static_cast<size_t>(capacity)) {}

    /// Makes room for `length` more bytes and gives the position at which to write them.
    int32_t Prepare(int32_t length);

    /// Compacts or grows so that `capacity` bytes, held ones included, fit from the front.
    void Reserve(int32_t capacity);

    /// Counts written bytes; false, and clamped to the end, when they would pass it.
    bool Submit(int32_t length);

    /// Drops bytes from the front; an emptied window starts again at the front.
    void Consume(int32_t length);

    uint8_t* Buffer() { return buffer.data(); }
    const uint8_t* Buffer() const { return buffer.data(); }
    int32_t Capacity() const { return static_cast<int32_t>(buffer.size()); }
    int32_t DataStart() const { return readPos; }
    int32_t Payload() const { return writePos - readPos; }

private:
    Engine::Bytes buffer;
    int32_t readPos = 0;
    int32_t writePos = 0;
};

/// The received bodies waiting for delivery, back to back, with the queue of their lengths.
class ReadMessage {
public:
    static constexpr int32_t ReadLength = 0x10000;

    ReadMessage() : buffer(ReadLength) {}

    int32_t MessageCount() const { return static_cast<int32_t>(count); }

    /// Stores a copy of source[sourceIndex, sourceIndex + length).
    void PushBuffer(const uint8_t* source, int32_t sourceIndex, int32_t length);

    /// The oldest body's length; throws when there is none.
    int32_t PeekBufferLength() const;

    /// Copies the oldest body to the front of `messageBuffer`, which must hold it, and removes it.
    void PopBuffer(uint8_t* messageBuffer);

    /// Every waiting body, oldest first, for reports.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        int32_t position = buffer.DataStart();
        for (size_t i = 0; i < count; ++i) {
            const int32_t length = lengths[(head + i) % lengths.size()];
            visit(Engine::ByteView(buffer.Buffer() + position, static_cast<size_t>(length)));
            position += length;
        }
    }

private:
    // A ring of lengths: a steady stream of bodies allocates nothing.
    std::vector<int32_t> lengths = std::vector<int32_t>(64);
    size_t head = 0;
    size_t count = 0;
    NetBuffer buffer;
};

/// The message number of a body: its first two bytes, little-endian; 0 for a body shorter than that.
uint16_t MessageNumberOf(Engine::ByteView body);

}  // namespace SrpEngine::Modules
