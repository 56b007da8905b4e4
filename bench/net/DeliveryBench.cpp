/*
 * Measures how fast 1,000,000 scrambled message bodies get from a loopback socket to a Lua
 * function, through the full client and through a bare recv loop. A writer thread streams a
 * prepared block of frames while the benchmark's own thread receives, descrambles and calls Lua.
 * The client side must finish its handshake first, because the block is scrambled with the key
 * that the client sends. The same run also yields the allocations per body.
 */
#include <atomic>
#include <climits>
#include <random>
#include <thread>

#include <lua.hpp>

#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "engine/script/LuaState.h"
#include "net/LoopbackPeer.h"
#include "net/NetClient.h"
#include "net/NetClientExtensions.h"
#include "net/NetModule.h"
#include "support/Goal.h"

namespace SrpEngine::Modules {
namespace {

constexpr int kBlockFrames = 10000;
constexpr int kBlocks = 100;  // 1,000,000 bodies a run.
constexpr int kBodies = kBlockFrames * kBlocks;

/// Frames of 64 to 512 bytes, the same for both sides; scrambled with `key` when one is given.
std::vector<uint8_t> Block(const NetClientExtensions::Key* key) {
    // The fixed seed gives the same run of lengths in each call, so both benchmarks receive bodies
    // of the same sizes.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(64, 512);
    std::vector<uint8_t> block;
    for (int i = 0; i < kBlockFrames; ++i) {
        std::vector<uint8_t> body(static_cast<size_t>(length(random)), static_cast<uint8_t>(i));
        // Scrambled before framing, so the length in front of the body stays readable to the
        // receiver.
        if (key) {
            NetClientExtensions::Scramble(body, *key);
        }
        const auto frame = Testing::Frame(body);
        block.insert(block.end(), frame.begin(), frame.end());
    }
    return block;
}

/// Sends the block kBlocks times from a thread of its own.
std::thread Stream(Testing::LoopbackPeer& peer, const std::vector<uint8_t>& block) {
    // The thread holds references only: peer and block must outlive it, and the caller must join
    // it.
    return std::thread([&peer, &block] {
        for (int i = 0; i < kBlocks; ++i) {
            peer.Send(block);
        }
    });
}

/// The client, the scrambling hook and a Lua function that counts what it hears.
void ClientToLua(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Service<Engine::Console>().enabled = false;
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterSceneTypes(types);
    RegisterNetTypes(types);
    SRPEngine::StartUpEngine();
    SRPEngine::CheckRuntimeInstance();
    Engine::LuaState lua;
    // The net types are registered by now, so the registry handed to Lua includes NetClient for
    // the script below.
    lua.BindTypes(types);
    lua.Start();

    Testing::LoopbackPeer peer;
    lua.SetGlobal("port", peer.port);
    // The script reads `port`, which must be set before it runs. Receiving and sending the key
    // start in the connect callback, so frames have to be stepped before anything arrives.
    lua.DoString(R"(
        count = 0
        client = SrpEngine.Modules.NetClient()
        client.minReadMsgCountPerFrame = 0x7FFFFFFF
        client.maxReadMsgCountPerFrame = 0x7FFFFFFF
        client:SetIsNeedEncryptMsg(true)
        client:ListenMessage(function(body, length) count = count + 1 end)
        client:Connect("127.0.0.1", port, function(ok)
            client:StartReceive()
            client:TrySendEncryptKeyToServer()
        end)
    )",
                 "bench");
    peer.Accept();
    // Steps the runtime so the client can send its message, and gathers the pieces until 264 bytes
    // are there: 8 in front, then 256 of key.
    const auto handshake = [&] {
        std::vector<uint8_t> bytes;
        while (bytes.size() < 264 && peer.ReadAvailable(bytes)) {
            runtime.StepFrame();
        }
        return bytes;
    }();
    NetClientExtensions::Key key{};
    std::copy(handshake.begin() + 8, handshake.begin() + 264, key.begin());
    const std::vector<uint8_t> block = Block(&key);

    // The Lua count is never set back, so this total moves the target on: the first pass waits for
    // 1,000,000 and the second for 2,000,000.
    double delivered = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        std::thread writer = Stream(peer, block);
        // Read after the writer has been started, so creating the thread is not counted.
        const uint64_t before = Bench::AllocationCount();
        while (*lua.GetGlobal("count").Get<double>() < delivered + kBodies) {
            runtime.StepFrame();
        }
        allocations += Bench::AllocationCount() - before;
        delivered += kBodies;
        writer.join();
    }
    state.counters["allocations per body"] = static_cast<double>(allocations) / delivered;
}

/// A bare loop: recv, cut the frames, descramble each body in place, and hand it to the same Lua function.
void RecvToLua(benchmark::State& state) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    luaL_dostring(lua, "count = 0 function f(body, length) count = count + 1 end");
    lua_getglobal(lua, "f");
    // Takes the function off the stack and keeps it under a number, which spares a lookup by name
    // for each body.
    const int function = luaL_ref(lua, LUA_REGISTRYINDEX);

    Testing::LoopbackPeer peer;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(peer.port));
    // The peer's socket is already listening, so the connection can complete before Accept is
    // called on the same thread.
    connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    peer.Accept();
    NetClientExtensions::Key key{};
    for (size_t i = 0; i < key.size(); ++i) {
        // No client sends a key here, so one is computed; the cast keeps the low byte, and i = 2
        // gives 347, stored as 91.
        key[i] = static_cast<uint8_t>(i * 167 + 13);
    }
    const std::vector<uint8_t> block = Block(&key);

    // 2 MiB. The largest frame is 516 bytes, so there is always room behind an unfinished one.
    std::vector<uint8_t> window(2 << 20);
    for (auto _ : state) {
        std::thread writer = Stream(peer, block);
        size_t held = 0;
        for (int bodies = 0; bodies < kBodies;) {
            // Appends behind the bytes kept from the last round, since a frame may be split
            // between two reads.
            const ssize_t n = recv(socket, window.data() + held, window.size() - held, 0);
            if (n <= 0) {
                break;
            }
            held += static_cast<size_t>(n);
            size_t at = 0;
            while (held - at >= 4) {
                uint32_t length = 0;
                std::memcpy(&length, window.data() + at, 4);
                // The body has not fully arrived. With 296 bytes left and a length of 400, 404 are
                // needed, so the rest waits for the next read.
                if (held - at < length + 4) {
                    break;
                }
                uint8_t* body = window.data() + at + 4;
                for (uint32_t i = 0; i < length; ++i) {
                    // XOR undoes itself with the same key, and the key starts again at its first
                    // byte for each body.
                    body[i] ^= key[i % key.size()];
                }
                lua_rawgeti(lua, LUA_REGISTRYINDEX, function);
                lua_pushlstring(lua, reinterpret_cast<const char*>(body), length);
                lua_pushinteger(lua, length);
                // Removes the function and both arguments and leaves no result, so the Lua stack
                // does not grow over the run.
                lua_pcall(lua, 2, 0, 0);
                at += length + 4;
                ++bodies;
            }
            // Moves the unfinished frame to the front. The two ranges may overlap, which memmove
            // allows and memcpy does not.
            std::memmove(window.data(), window.data() + at, held - at);
            held -= at;
        }
        writer.join();
    }
    close(socket);
    lua_close(lua);
}

const Bench::Goal kDelivery("1,000,000 scrambled bodies from a socket to a Lua function", ClientToLua, RecvToLua, 2.0);
// Uses the same benchmark as kDelivery but looks at its counter: 0.05 per body would be 50,000
// allocations in a pass.
const Bench::CounterGoal kNoAllocation("Delivering a scrambled body to Lua", ClientToLua, "allocations per body", 0.05);

}  // namespace
}  // namespace SrpEngine::Modules
