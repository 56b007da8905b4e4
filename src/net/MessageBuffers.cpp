/*
 * Frames outgoing bodies and stores received ones, with free lists so that a steady flow reuses
 * storage. SetData on a group takes a WriteMessage from the pool, has it write a length field and
 * a copy of the body, and appends it; freeing the group gives its messages back. NetBuffer is a
 * flat byte window: call Prepare, write at the position it returns, then Submit, and later
 * Consume. ReadMessage lays bodies end to end in such a window, and its ring of lengths is the
 * only record of where one body ends and the next begins.
 */
#include "net/MessageBuffers.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Error.h"
#include "engine/base/Service.h"

namespace SrpEngine::Modules {

namespace {

/// The process-wide free lists. Main thread only.
struct MessagePools {
    std::vector<std::unique_ptr<WriteMessage>> messages;
    std::vector<std::unique_ptr<WriteMessageGroup>> groups;
};

MessagePools& Pools() {
    return Engine::Service<MessagePools>();
}

// Low byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00.
void WriteLength(uint8_t* to, uint32_t length) {
    for (int i = 0; i < 4; ++i) {
        to[i] = static_cast<uint8_t>(length >> (8 * i));
    }
}

}  // namespace

uint16_t MessageNumberOf(Engine::ByteView body) {
    return body.size() < 2 ? 0 : static_cast<uint16_t>(body[0] | (body[1] << 8));
}

std::unique_ptr<WriteMessage> WriteMessage::Alloc() {
    auto& pool = Pools().messages;
    if (pool.empty()) {
        return std::make_unique<WriteMessage>();
    }
    auto message = std::move(pool.back());
    pool.pop_back();
    return message;
}

void WriteMessage::Free(std::unique_ptr<WriteMessage> message) {
    if (!message) {
        return;
    }
    auto& pool = Pools().messages;
    if (pool.size() >= PoolCount) {
        message->Dispose();
        return;
    }
    // The stream is kept, so the next SetData can write into storage that is already there.
    message->length = 0;
    message->ByteSended = 0;
    pool.push_back(std::move(message));
}

void WriteMessage::SetData(Engine::ByteView data) {
    if (stream) {
        stream->clear();
    } else {
        stream = std::make_unique<Engine::Bytes>();
        stream->reserve(data.size() + 4);
    }
    // The size becomes exactly the body plus 4, and the sender compares ByteSended with it through
    // BufferLength(); a 10-byte body gives 14.
    stream->resize(data.size() + 4);
    WriteLength(stream->data(), static_cast<uint32_t>(data.size()));
    if (!data.empty()) {
        std::memcpy(stream->data() + 4, data.data(), data.size());
    }
    length = static_cast<uint32_t>(data.size());
}

std::unique_ptr<WriteMessageGroup> WriteMessageGroup::Alloc() {
    auto& pool = Pools().groups;
    if (pool.empty()) {
        return std::make_unique<WriteMessageGroup>();
    }
    auto group = std::move(pool.back());
    pool.pop_back();
    return group;
}

void WriteMessageGroup::Free(std::unique_ptr<WriteMessageGroup> group) {
    if (!group) {
        return;
    }
    group->Dispose();
    auto& pool = Pools().groups;
    if (pool.size() < PoolCount) {
        pool.push_back(std::move(group));
    }
}

void WriteMessageGroup::SetData(Engine::ByteView data) {
    auto message = WriteMessage::Alloc();
    message->SetData(data);
    message->ByteSended = 0;
    // Dispose leaves emptied slots behind in messagesList, so a reused group fills those before
    // the vector grows.
    const auto slot = static_cast<size_t>(totalMessageCount);
    if (slot < messagesList.size()) {
        messagesList[slot] = std::move(message);
    } else {
        messagesList.push_back(std::move(message));
    }
    ++totalMessageCount;
}

WriteMessage& WriteMessageGroup::GetWriteMessage() {
    // The bound is totalMessageCount, not the vector's size, because slots past it may hold null.
    return *messagesList[Engine::CheckedIndex(curIndex, static_cast<size_t>(totalMessageCount))];
}

const WriteMessage& WriteMessageGroup::MessageAt(int32_t index) const {
    return *messagesList[Engine::CheckedIndex(index, static_cast<size_t>(totalMessageCount))];
}

void WriteMessageGroup::Dispose() {
    for (int32_t i = 0; i < totalMessageCount; ++i) {
        WriteMessage::Free(std::move(messagesList[static_cast<size_t>(i)]));
    }
    totalMessageCount = 0;
    curIndex = 0;
}

int32_t NetBuffer::Prepare(int32_t length) {
    if (Capacity() - writePos >= length) {
        return writePos;
    }
    // Example: capacity 16, window 10 to 14, length 6. Only 2 bytes are free at the end, so
    // Reserve(10) moves the 4 held bytes to the front and the write position becomes 4.
    Reserve(length + writePos - readPos);
    return writePos;
}

void NetBuffer::Reserve(int32_t capacity) {
    const int32_t held = Payload();
    if (Capacity() >= capacity) {
        std::memmove(buffer.data(), buffer.data() + readPos, static_cast<size_t>(held));
    } else {
        const int64_t doubled = 2 * static_cast<int64_t>(Capacity());
        const int64_t wanted = std::max<int64_t>(doubled, capacity);
        // Positions are 32-bit: the window stays below 2 GiB.
        Engine::Bytes larger(static_cast<size_t>(std::min<int64_t>(wanted, INT32_MAX)));
        std::memcpy(larger.data(), buffer.data() + readPos, static_cast<size_t>(held));
        buffer = std::move(larger);
    }
    readPos = 0;
    writePos = held;
}

bool NetBuffer::Submit(int32_t length) {
    if (static_cast<int64_t>(writePos) + length > Capacity()) {
        writePos = Capacity();
        return false;
    }
    writePos += length;
    return true;
}

void NetBuffer::Consume(int32_t length) {
    readPos = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(readPos) + length, writePos));
    if (readPos >= writePos) {
        readPos = 0;
        writePos = 0;
    }
}

// A body of length 0 still gets an entry in the ring, so it counts as a message and can be popped
// like the others.
void ReadMessage::PushBuffer(const uint8_t* source, int32_t sourceIndex, int32_t length) {
    const int32_t position = buffer.Prepare(length);
    if (length > 0) {
        std::memcpy(buffer.Buffer() + position, source + sourceIndex, static_cast<size_t>(length));
    }
    buffer.Submit(length);
    if (count == lengths.size()) {
        std::vector<int32_t> larger(lengths.size() * 2);
        // Unrolls the full ring from its oldest entry: with 64 lengths and head 10, old slots 10
        // to 63 and then 0 to 9 land in 0 to 63, and the new length goes to 64.
        for (size_t i = 0; i < count; ++i) {
            larger[i] = lengths[(head + i) % lengths.size()];
        }
        lengths = std::move(larger);
        head = 0;
    }
    lengths[(head + count) % lengths.size()] = length;
    ++count;
}

int32_t ReadMessage::PeekBufferLength() const {
    if (count == 0) {
        Engine::Throw("No message body is waiting");
    }
    return lengths[head];
}

void ReadMessage::PopBuffer(uint8_t* messageBuffer) {
    // Throws on an empty queue before head or count change.
    const int32_t length = PeekBufferLength();
    head = (head + 1) % lengths.size();
    --count;
    if (length > 0) {
        std::memcpy(messageBuffer, buffer.Buffer() + buffer.DataStart(), static_cast<size_t>(length));
    }
    buffer.Consume(length);
}

}  // namespace SrpEngine::Modules
