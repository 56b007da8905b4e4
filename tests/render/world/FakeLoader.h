#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/loaders/IAssetLoader.h"
#include "engine/graphics/Mesh.h"
#include "engine/object/TypeRegistry.h"

namespace Testing {

/// Keeps each load's callback until the test answers it, or answers at once when `immediate` holds. Meshes are made
/// per asset name and given out as they are asked for.
class FakeLoader final : public SrpEngine::Modules::IAssetLoader {
public:
    int32_t LoadObject(const std::string& bundle, const std::string& asset, const std::string& sub,
                       const Engine::TypeInfo& type, CallBack callBack) override {
        return Start(bundle, asset, sub, type, std::move(callBack), false);
    }
    int32_t LoadObjectAsync(const std::string& bundle, const std::string& asset, const std::string& sub,
                            const Engine::TypeInfo& type, CallBack callBack) override {
        return Start(bundle, asset, sub, type, std::move(callBack), true);
    }
    void ReleaseObject(const Engine::Ref<Engine::Object>& obj) override { released.push_back(obj->Name()); }
    void StopLoad(int32_t session) override {
        stopped.push_back(session);
        pending.erase(session);
    }

    /// Answers the load of the session with a mesh of the asset's name, or with nothing.
    void Deliver(int32_t session, bool fail = false) {
        const auto found = pending.find(session);
        ASSERT_NE(found, pending.end());
        const auto [asset, callBack] = found->second;
        pending.erase(found);
        callBack(fail ? nullptr : MeshNamed(asset));
    }
    void DeliverAll() {
        while (!pending.empty()) {
            Deliver(pending.begin()->first);
        }
    }

    Engine::Ref<Engine::Mesh> MeshNamed(const std::string& name) {
        Engine::Ref<Engine::Mesh>& mesh = meshes[name];
        if (!mesh) {
            mesh = Engine::Create<Engine::Mesh>();
            mesh->SetName(name);
        }
        return mesh;
    }

    bool immediate = false;
    std::vector<std::string> loads;  ///< "bundle/asset/sub" and whether it was asynchronous.
    std::vector<std::string> released;
    std::vector<int32_t> stopped;
    std::map<int32_t, std::pair<std::string, CallBack>> pending;

private:
    int32_t Start(const std::string& bundle, const std::string& asset, const std::string& sub,
                  const Engine::TypeInfo& type, CallBack callBack, bool async) {
        EXPECT_EQ(&type, &Engine::TypeOf<Engine::Mesh>());
        loads.push_back(bundle + "/" + asset + "/" + sub + (async ? " async" : " sync"));
        const int32_t session = ++sessions;
        if (immediate) {
            callBack(MeshNamed(asset));
        } else {
            pending[session] = {asset, std::move(callBack)};
        }
        return session;
    }

    int32_t sessions = 100;
    std::map<std::string, Engine::Ref<Engine::Mesh>> meshes;
};

}  // namespace Testing
