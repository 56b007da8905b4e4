#include "net/NetClientExtensions.h"

#include <cstring>
#include <random>

#include "core/logging/CpuSpans.h"
#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Modules {

using Engine::Bytes;
using Engine::ByteView;

namespace {

/// The process-wide scrambling state; a later client uses the key an earlier one sent.
struct EncryptState {
    bool isNeedEncryptMg = false;
    std::optional<NetClientExtensions::Key> encryptKey;
};

EncryptState& State() {
    return Engine::Service<EncryptState>();
}

NetClientExtensions::Key DrawKey() {
    std::random_device entropy;
    std::mt19937 generator(entropy());
    std::uniform_int_distribution<int> byte(0, 254);
    NetClientExtensions::Key key;
    for (uint8_t& value : key) {
        value = static_cast<uint8_t>(byte(generator));
    }
    return key;
}

size_t CheckedLength(const Bytes& data, int32_t dataLen) {
    if (dataLen < 0 || static_cast<size_t>(dataLen) > data.size()) {
        Engine::Throw("dataLen {} is beyond the {} bytes of the data", dataLen, data.size());
    }
    return static_cast<size_t>(dataLen);
}

Bytes Scrambled(Bytes data, int32_t dataLen) {
    const size_t length = CheckedLength(data, dataLen);
    if (const auto& key = State().encryptKey) {
        NetClientExtensions::Scramble(std::span(data.data(), length), *key);
    }
    return data;
}

std::shared_ptr<NetListener> ListenerOf(Engine::EventHandle handle) {
    auto listener = std::make_shared<NetListener>();
    listener->handle = std::move(handle);
    return listener;
}

}  // namespace

void NetListener::Describe(Engine::TypeBuilder<NetListener>& type) {
    type.Named("SrpEngine.Modules.NetListener");
}

void NetClientExtensions::Scramble(std::span<uint8_t> data, const Key& key) {
    ScrambleInto(data.data(), data.data(), data.size(), key);
}

void NetClientExtensions::ScrambleInto(uint8_t* to, const uint8_t* from, size_t length, const Key& key) {
    // Eight bytes at a time: an offset that is a multiple of 8 never runs past the end of the key.
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word = 0;
        uint64_t keyWord = 0;
        std::memcpy(&word, from + i, 8);
        std::memcpy(&keyWord, key.data() + (i & (ECNRYPT_KEY_LEN - 1)), 8);
        word ^= keyWord;
        std::memcpy(to + i, &word, 8);
    }
    for (; i < length; ++i) {
        to[i] = from[i] ^ key[i & (ECNRYPT_KEY_LEN - 1)];
    }
}

bool NetClientExtensions::IsActive() {
    const EncryptState& state = State();
    return state.isNeedEncryptMg && state.encryptKey.has_value();
}

const std::optional<NetClientExtensions::Key>& NetClientExtensions::EncryptKey() {
    return State().encryptKey;
}

std::shared_ptr<NetListener> NetClientExtensions::ListenMessage(NetClient& client,
                                                                ReceiveMessageDelegate receiveDelegate) {
    if (!receiveDelegate) {
        Engine::Throw("ListenMessage needs a function");
    }
    // Each hook descrambles its own copy: the delivered bytes are shared by every handler.
    auto hook = [function = std::move(receiveDelegate), plain = Bytes()](ByteView message, int32_t length) mutable {
        const Corvane::CpuSpan span("NetClient_ReceiveMsg");
        const auto size = static_cast<size_t>(length);
        if (size == 0 || !IsActive()) {
            function(message.first(size), length);
            return;
        }
        if (plain.size() < size) {
            plain.resize(size);
        }
        ScrambleInto(plain.data(), message.data(), size, *State().encryptKey);
        function(ByteView(plain.data(), size), length);
    };
    return ListenerOf(client.ReceiveEvent.Add(std::move(hook)));
}

void NetClientExtensions::UnlistenMessage(NetClient& client, const std::shared_ptr<NetListener>& handle) {
    if (handle) {
        client.ReceiveEvent.Remove(handle->handle);
    }
}

std::shared_ptr<NetListener> NetClientExtensions::ListenDisconnect(NetClient& client,
                                                                   NetClient::DisconnectDelegate handler) {
    return ListenerOf(client.DisconnectEvent.Add(std::move(handler)));
}

void NetClientExtensions::UnlistenDisconnect(NetClient& client, const std::shared_ptr<NetListener>& handle) {
    if (handle) {
        client.DisconnectEvent.Remove(handle->handle);
    }
}

void NetClientExtensions::SetIsNeedEncryptMsg(NetClient& /*client*/, bool isNeed) {
    State().isNeedEncryptMg = isNeed;
}

void NetClientExtensions::TrySendEncryptKeyToServer(NetClient& client) {
    EncryptState& state = State();
    if (!state.isNeedEncryptMg) {
        return;
    }
    if (!state.encryptKey) {
        state.encryptKey = DrawKey();
    }
    std::array<uint8_t, 4 + ECNRYPT_KEY_LEN> body{};
    body[0] = kHandshakeNumber & 0xFF;
    body[1] = kHandshakeNumber >> 8;
    std::copy(state.encryptKey->begin(), state.encryptKey->end(), body.begin() + 4);
    client.SendMsg(ByteView(body.data(), body.size()));
}

void NetClientExtensions::ClearEncryptKey(NetClient& /*client*/) {
    State().encryptKey.reset();
}

void NetClientExtensions::TrySendEncryptMsg(NetClient& client, Bytes data) {
    if (IsActive()) {
        Scramble(data, *State().encryptKey);
    }
    client.SendMsg(data);
}

Bytes NetClientExtensions::EncryptMsg(NetClient& /*client*/, Bytes data, int32_t dataLen) {
    return Scrambled(std::move(data), dataLen);
}

Bytes NetClientExtensions::DecryptMsg(NetClient& /*client*/, Bytes data, int32_t dataLen) {
    return Scrambled(std::move(data), dataLen);
}

void NetClientExtensions::TryDecryptMsg(NetClient& /*client*/, std::span<uint8_t> data, int32_t dataLen) {
    if (dataLen <= 0 || !IsActive()) {
        return;
    }
    Scramble(data.first(std::min(data.size(), static_cast<size_t>(dataLen))), *State().encryptKey);
}

}  // namespace SrpEngine::Modules
