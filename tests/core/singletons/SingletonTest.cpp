/*
 * Checks two kinds of single instance made on first use: a plain object that C++ and Lua share,
 * and a component that lives on an object of the persistent scene. The plain one is checked by
 * counting constructor runs in a service, the component by finding its object, then by destroying
 * it or a second instance and looking at the slot again.
 */
#include "core/singletons/Singleton.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

struct Constructions {
    int count = 0;
};

class Tally final : public Singleton<Tally> {
public:
    static void Describe(Engine::TypeBuilder<Tally>& type) {
        type.Named("Tally");
        type.StaticProperty<&Tally::Instance>("Instance");
        type.Method<&Tally::Add>("Add");
    }

    // The count lives in a service and not in the object, so a second construction would show as 2
    // although each object starts its own total at 0.
    Tally() { ++Engine::Service<Constructions>().count; }

    void Add() { ++total; }

    int total = 0;
};

namespace Sound {

class AudioManager final : public SceneSingleton<AudioManager> {
public:
    Engine::Ref<AudioManager> seenWhileCreated;

private:
    // The test expects this to equal the finished instance, so the slot has to be filled before
    // OnCreate runs.
    void OnCreate() override { seenWhileCreated = Instance(); }
};

}  // namespace Sound

using Sound::AudioManager;

class SingletonTest : public Testing::EngineTest {};

TEST_F(SingletonTest, APlainSingletonIsMadeOnceAndScriptsShareIt) {
    types.Add<Tally>();
    Tally& tally = Tally::Instance();
    EXPECT_EQ(&Tally::Instance(), &tally);

    RunLua("Tally.Instance:Add() Tally.Instance:Add()");

    EXPECT_EQ(tally.total, 2);
    EXPECT_EQ(Engine::Service<Constructions>().count, 1);
}

TEST_F(SingletonTest, ASceneSingletonLivesOnAPersistentObjectNamedAfterItsClass) {
    EXPECT_FALSE(AudioManager::InstanceExisted());
    EXPECT_FALSE(Engine::GameObject::Find("AudioManager"));

    const auto manager = AudioManager::Instance();

    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->seenWhileCreated, manager);
    EXPECT_EQ(Engine::GameObject::FindAllWithTag("Untagged").size(), 1u);
    EXPECT_TRUE(AudioManager::InstanceExisted());
    EXPECT_EQ(AudioManager::Instance(), manager);
    EXPECT_EQ(manager->GetGameObject().Name(), "AudioManager");
    EXPECT_EQ(manager->GetGameObject().GetScene(), Engine::Service<Engine::Scenes>().PersistentScene());
}

TEST_F(SingletonTest, DestroyingTheObjectOrAnyOtherInstanceEmptiesTheSlot) {
    const auto first = AudioManager::Instance();
    Engine::Destroy(&first->GetGameObject());
    // Destroy takes effect with the frame step, while DestroyImmediate further down needs none.
    runtime.StepFrame();
    EXPECT_FALSE(AudioManager::InstanceExisted());

    const auto second = AudioManager::Instance();
    EXPECT_NE(second, first);
    EXPECT_TRUE(AudioManager::InstanceExisted());

    const auto stray = Engine::GameObject::Create("stray")->AddComponent<AudioManager>();
    Engine::DestroyImmediate(stray);
    EXPECT_TRUE(second);
    // The slot is empty although second is still alive, so the next Instance() call gives neither
    // second nor stray.
    EXPECT_FALSE(AudioManager::InstanceExisted());
    EXPECT_NE(AudioManager::Instance(), second);
}

}  // namespace
}  // namespace Corvane
