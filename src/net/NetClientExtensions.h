#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "engine/base/Event.h"
#include "net/NetClient.h"

namespace SrpEngine::Modules {

/// Names a handler that ListenMessage or ListenDisconnect added, for its removal.
struct NetListener {
    static void Describe(Engine::TypeBuilder<NetListener>& type);

    Engine::EventHandle handle;
};

/// The scripts' side of a socket client, called as methods of the client: the message hook, disconnect handlers,
/// and the optional scrambling of the game-server protocol, in which every body is XOR-ed with a 256-byte key that
/// the client draws and sends to the server in a handshake. The flag and the key are process-wide. Main thread only.
class NetClientExtensions {
public:
    static constexpr int32_t ECNRYPT_KEY_LEN = 256;
    static constexpr uint16_t kHandshakeNumber = 0xFFFF;

    using Key = std::array<uint8_t, ECNRYPT_KEY_LEN>;

    /// The scripts' function: the plain body as a byte string, and its length.
    using ReceiveMessageDelegate = std::function<void(Engine::ByteView message, int32_t len)>;

    /// Adds a receive handler that hands each delivered body, descrambled when scrambling is active, to the function.
    static std::shared_ptr<NetListener> ListenMessage(NetClient& client, ReceiveMessageDelegate receiveDelegate);
    static void UnlistenMessage(NetClient& client, const std::shared_ptr<NetListener>& handle);

    static std::shared_ptr<NetListener> ListenDisconnect(NetClient& client, NetClient::DisconnectDelegate handler);
    static void UnlistenDisconnect(NetClient& client, const std::shared_ptr<NetListener>& handle);

    static void SetIsNeedEncryptMsg(NetClient& client, bool isNeed);

    /// When scrambling is wanted: draws a key if there is none and sends it, unscrambled.
    static void TrySendEncryptKeyToServer(NetClient& client);

    /// The next handshake draws a new key.
    static void ClearEncryptKey(NetClient& client);

    /// Sends the data, scrambled when scrambling is active.
    static void TrySendEncryptMsg(NetClient& client, Engine::Bytes data);

    /// Give a copy with its first `dataLen` bytes scrambled or descrambled; unchanged with no key. A length beyond
    /// the data throws.
    static Engine::Bytes EncryptMsg(NetClient& client, Engine::Bytes data, int32_t dataLen);
    static Engine::Bytes DecryptMsg(NetClient& client, Engine::Bytes data, int32_t dataLen);

    /// In place, when scrambling is active and `dataLen` is above 0.
    static void TryDecryptMsg(NetClient& client, std::span<uint8_t> data, int32_t dataLen);

    /// Wanted and keyed.
    static bool IsActive();

    /// The key, when one has been drawn.
    static const std::optional<Key>& EncryptKey();

    /// XORs byte i with key[i mod 256].
    static void Scramble(std::span<uint8_t> data, const Key& key);

    /// The same from one buffer into another, or in place.
    static void ScrambleInto(uint8_t* to, const uint8_t* from, size_t length, const Key& key);
};

}  // namespace SrpEngine::Modules
