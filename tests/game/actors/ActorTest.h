#pragma once

#include "engine/graphics/GraphicsModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Transform.h"
#include "game/actors/ActorsModule.h"
#include "game/actors/MoveableObject.h"
#include "support/EngineTest.h"

namespace Testing {

/// A world of ground pieces on the game's layers, and actors that walk on them.
class ActorTest : public EngineTest {
protected:
    static constexpr int kWalkable = 8;
    static constexpr int kWater = 4;
    static constexpr int kBigBuilding = 14;
    static constexpr int kRole = 11;

    ActorTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterPhysicsTypes(types);
        Game::RegisterActorTypes(types);
    }

    /// A level square of ground from (x0, z0) to (x1, z1) at `height`.
    static Engine::Ref<Engine::MeshCollider> Ground(float x0, float z0, float x1, float z1, float height,
                                                    int layer = kWalkable) {
        const auto ground = Engine::GameObject::Create("ground");
        ground->SetLayer(layer);
        const auto mesh = ground->AddComponent<Engine::MeshCollider>();
        mesh->SetMesh({{x0, height, z0}, {x1, height, z0}, {x1, height, z1}, {x0, height, z1}}, {0, 2, 1, 0, 3, 2});
        return mesh;
    }

    /// A figure two metres tall whose feet are at its origin.
    static Engine::Ref<Game::MoveableObject> Actor(const Engine::Vector3& position) {
        const auto actor = Engine::GameObject::Create("actor");
        actor->SetLayer(kRole);
        actor->GetTransform().SetPosition(position);
        const auto body = actor->AddComponent<Engine::CapsuleCollider>();
        body->SetCenter({0.0f, 1.0f, 0.0f});
        return actor->AddComponent<Game::MoveableObject>();
    }

    /// Settings of a leap whose vertical speed falls evenly from `up` to -`up` over `seconds`.
    static Engine::Ref<Game::ActorQingGongObject> Leap(float up, float seconds) {
        const auto settings = Engine::Create<Game::ActorQingGongObject>();
        settings->verticalCurve = Engine::Curve::Linear(0.0f, up, seconds, -up);
        settings->enableVerticalCurve = true;
        return settings;
    }
};

}  // namespace Testing
