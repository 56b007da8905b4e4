#include "net/LiveClients.h"

#include "net/NetClient.h"
#include "net/Transport.h"

namespace Game {

LiveClients::LiveClients() {
    StartNetThread();
}

LiveClients::~LiveClients() {
    // A client's destructor must not find the list half torn down.
    auto dropped = std::move(clients);
    dropped.clear();
}

void LiveClients::Hold(std::shared_ptr<SrpEngine::Modules::NetClient> client) {
    clients.push_back(std::move(client));
}

void LiveClients::Release(const SrpEngine::Modules::NetClient* client) {
    const auto found =
        std::find_if(clients.begin(), clients.end(), [client](const auto& held) { return held.get() == client; });
    if (found == clients.end()) {
        return;
    }
    // Destroyed after it has left the list.
    const std::shared_ptr<SrpEngine::Modules::NetClient> last = std::move(*found);
    clients.erase(found);
}

}  // namespace Game
