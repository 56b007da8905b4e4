#pragma once

#include <memory>
#include <vector>

namespace SrpEngine::Modules {
class NetClient;
}

namespace Game {

/// Keeps the socket clients alive while they are registered for delivery, a service. It is made after the network
/// thread, so the clients go before the thread does.
class LiveClients {
public:
    LiveClients();
    ~LiveClients();

    void Hold(std::shared_ptr<SrpEngine::Modules::NetClient> client);
    void Release(const SrpEngine::Modules::NetClient* client);

private:
    std::vector<std::shared_ptr<SrpEngine::Modules::NetClient>> clients;
};

}  // namespace Game
