/*
 * Plays generated tones through AudioManager and watches what becomes of them: which clip sounds,
 * how many controllers live, where the sources go and how loud the mix is. Play on an item gives a
 * controller, or the shared AudioDummyController::Default() when a limit refuses it. Time moves
 * only when a test steps frames, and the expected values fit a frame of about 0.02 s, so 50 frames
 * are one second. A last fixture loads items and groups from a bundle instead of building them in
 * code.
 */
#include <cmath>

#include "assets/bundles/BundleTestBase.h"
#include "assets/pools/PoolsModule.h"
#include "assets/pools/PrefabPool.h"
#include "audio/AudioManager.h"
#include "audio/AudioModule.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/base/Time.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using Engine::Ref;
using testing::ElementsAre;

// Samples per second of the generated clips; a clip of 0.1 s has 4800 samples.
constexpr int kRate = 48000;

// Fills one channel with a 330 Hz sine of amplitude 0.5. The length is cut down to whole samples.
Ref<Engine::AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 330.0f * static_cast<float>(i) / kRate);
    }
    return Engine::AudioClip::Create(name, std::move(samples), 1, kRate);
}

class AudioItemTest : public Testing::EngineTest {
protected:
    AudioItemTest() {
        Engine::RegisterAudioTypes(types);
        RegisterAudioModelTypes(types);
    }

    /// An item of clips of these lengths, named "a", "b", ...
    Ref<AudioItem> Item(std::vector<float> lengths, AudioPlayMode mode = AudioPlayMode::SequencePick) {
        const auto item = Engine::Create<AudioItem>();
        item->SetName("item");
        item->playMode = mode;
        for (size_t i = 0; i < lengths.size(); ++i) {
            AudioSubItem subItem;
            subItem.audioClip = Tone(std::string(1, static_cast<char>('a' + i)), lengths[i]);
            item->subItems.push_back(subItem);
        }
        return item;
    }

    // Gives an empty name both for a missing source and for one whose clip was taken away.
    static std::string ClipOf(const Ref<Engine::AudioSource>& source) {
        return source && source->clip ? source->clip->Name() : "";
    }

    /// The sources of the manager's object that play now.
    std::vector<std::string> Playing() {
        // Only direct children are looked at. Those without an AudioSource, such as the pool's
        // holder, are skipped.
        std::vector<std::string> names;
        for (const auto& child : AudioManager::Instance()->GetTransform().Children()) {
            const auto source = child->GetGameObject().GetComponent<Engine::AudioSource>();
            if (source && source->IsPlaying()) {
                names.push_back(ClipOf(source));
            }
        }
        return names;
    }

    // Measures the root mean square of what is mixed during the given frames. The first frame and
    // everything mixed up to it are thrown away, so that earlier sound does not count. An empty
    // mix gives 0 and avoids a division by zero.
    float Loudness(int frames = 5) {
        auto& mixer = Engine::Service<Engine::AudioMixer>();
        runtime.StepFrame();
        mixer.TakeMixed();
        runtime.StepFrames(frames);
        double sum = 0;
        const auto mix = mixer.TakeMixed();
        for (const float sample : mix) {
            sum += static_cast<double>(sample) * sample;
        }
        return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
    }
};

TEST_F(AudioItemTest, AnItemRefusesPlaysTooSoonOrTooManyAndASilentPlayIsNotCounted) {
    const auto item = Item({1.0f});
    item->interval = 0.5f;
    // The interval counts from time 0 too.
    runtime.StepFrames(30);
    EXPECT_TRUE(AudioManager::Play(item)->IsPlaying());
    // 15 frames are about 0.3 s, still inside the interval of 0.5 s. The 11 that follow make it
    // 0.52 s, and the next play is let through.
    runtime.StepFrames(15);
    const auto early = AudioManager::Play(item);
    // Refused plays share one default controller, so comparing the reference is enough to tell a
    // refusal.
    EXPECT_EQ(early, AudioDummyController::Default());
    EXPECT_FALSE(early->IsPlaying());
    runtime.StepFrames(11);
    EXPECT_TRUE(AudioManager::Play(item)->IsPlaying());

    const auto limited = Item({5.0f});
    limited->maxCount = 2;
    const auto first = AudioManager::Play(limited);
    AudioManager::Play(limited);
    EXPECT_EQ(AudioManager::Play(limited), AudioDummyController::Default());
    // The third play was refused and is not counted. Stopping one of the two sounds frees a place
    // for the next.
    EXPECT_EQ(limited->PlayingCount(), 2);
    first->Stop();
    runtime.StepFrame();
    EXPECT_EQ(limited->PlayingCount(), 1);
    EXPECT_TRUE(AudioManager::Play(limited)->IsPlaying());
}

TEST_F(AudioItemTest, AFinishedControllerLetsGoOfItsSourceSoALateStopHitsNothing) {
    // SequencePick takes the clips in order: the first play gets the 0.1 s clip, the second the 5
    // s one.
    const auto item = Item({0.1f, 5.0f});
    const auto shortOne = AudioManager::Play(item);
    ASSERT_TRUE(shortOne->IsPlaying());
    runtime.StepFrames(10);
    EXPECT_FALSE(shortOne->IsPlaying());
    runtime.StepFrame();

    // The freed source goes to the next sound.
    const auto pool = AudioManager::Instance()->SourcePool();
    EXPECT_EQ(pool->FreeCount(), 1u);
    const auto longOne = AudioManager::Play(item);
    EXPECT_EQ(pool->FreeCount(), 0u);
    // This controller's old source now plays for longOne. If the finished controller still held
    // it, the stop would silence the wrong sound.
    shortOne->Stop();
    runtime.StepFrame();
    EXPECT_TRUE(longOne->IsPlaying());
    EXPECT_EQ(AudioManager::Instance()->ControllerCount(), 1u);
    EXPECT_EQ(item->PlayingCount(), 1);
}

TEST_F(AudioItemTest, AFinishedSourceIsBackInThePoolInactiveAndBare) {
    const auto item = Item({0.1f});
    AudioManager::Play(item);
    runtime.StepFrames(10);
    // The free sources hang below a child of the manager's object with this name, not directly
    // below the manager.
    const auto freed = AudioManager::Instance()->GetTransform().Find("Audio Source Pool");
    ASSERT_TRUE(freed);
    ASSERT_EQ(freed->ChildCount(), 1);
    const Engine::Transform& source = freed->GetChild(0);
    EXPECT_EQ(source.GetGameObject().Name(), "Free Audio Source");
    EXPECT_FALSE(source.GetGameObject().ActiveSelf());
    EXPECT_FALSE(source.GetGameObject().GetComponent<Engine::AudioSource>()->clip);
}

TEST_F(AudioItemTest, AGroupCutsTheSoundNearestItsEndOrSkipsTheNewOne) {
    // The limit belongs to the group, so two different items compete for its single place.
    const auto group = Engine::Create<AudioGroup>();
    group->maxCount = 1;
    group->eliminationMode = EliminationMode::StopByLeftTime;
    const auto first = Item({3.0f});
    const auto second = Item({3.0f});
    first->audioGroup = group;
    second->audioGroup = group;

    // With the group full, StopByLeftTime makes room: the older sound is cut at once, before any
    // frame is stepped.
    const auto playing = AudioManager::Play(first);
    const auto cutting = AudioManager::Play(second);
    EXPECT_FALSE(playing->IsPlaying());
    EXPECT_TRUE(cutting->IsPlaying());

    // The mode is changed while the second sound is still playing. With SkipCurrent that sound
    // stays, and the new play is the one refused.
    group->eliminationMode = EliminationMode::SkipCurrent;
    runtime.StepFrame();
    EXPECT_EQ(AudioManager::Play(first), AudioDummyController::Default());
}

TEST_F(AudioItemTest, ShufflePickPlaysEveryClipOnceARound) {
    const auto item = Item({0.5f, 0.5f, 0.5f}, AudioPlayMode::ShufflePick);
    const auto pool = AudioManager::Instance()->SourcePool();
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> heard;
        for (int i = 0; i < 3; ++i) {
            AudioManager::Play(item);
            auto names = Playing();
            heard.insert(heard.end(), names.begin(), names.end());
            // The clips last 0.5 s. Without the stop, the previous one would still be in Playing()
            // at the next pick and be counted again.
            AudioManager::StopAll();
            runtime.StepFrame();
        }
        // The order inside a round is random, so only the set of names is compared.
        std::sort(heard.begin(), heard.end());
        EXPECT_THAT(heard, ElementsAre("a", "b", "c")) << "round " << round;
    }
}

TEST_F(AudioItemTest, ALoopPlaysItsClipsInTurnOnOneSource) {
    const auto item = Item({0.1f, 0.1f, 0.1f}, AudioPlayMode::SequenceLoop);
    const auto loop = AudioManager::Play(item);
    std::vector<std::string> heard;
    // Five clips of 0.1 s take about 25 frames. The cap of 40 ends the test if the loop gets
    // stuck.
    for (int frame = 0; frame < 40 && heard.size() < 5; ++frame) {
        const auto names = Playing();
        // A clip lasts several frames, so a name is noted only when it differs from the last one
        // noted.
        if (!names.empty() && (heard.empty() || heard.back() != names[0])) {
            heard.push_back(names[0]);
        }
        runtime.StepFrame();
    }
    EXPECT_THAT(heard, ElementsAre("a", "b", "c", "a", "b"));
    EXPECT_TRUE(loop->IsPlaying());

    // With a single clip the name never changes, so the test checks that the sound still plays
    // after about 0.4 s, four times the clip's length.
    const auto single = Item({0.1f}, AudioPlayMode::SequenceLoop);
    const auto looped = AudioManager::Play(single);
    runtime.StepFrames(20);
    EXPECT_TRUE(looped->IsPlaying());
}

TEST_F(AudioItemTest, ShuffleLoopPlaysEveryClipEachLap) {
    const auto item = Item({0.1f, 0.1f, 0.1f}, AudioPlayMode::ShuffleLoop);
    ASSERT_NE(AudioManager::Play(item), AudioDummyController::Default());
    std::vector<std::string> heard;
    for (int frame = 0; frame < 60 && heard.size() < 6; ++frame) {
        const auto names = Playing();
        // The same clip twice running would be noted once. The six names therefore fall into two
        // full laps only if the second lap does not open with the clip that closed the first.
        if (!names.empty() && (heard.empty() || heard.back() != names[0])) {
            heard.push_back(names[0]);
        }
        runtime.StepFrame();
    }
    ASSERT_EQ(heard.size(), 6u);
    for (const auto& lap :
         {std::vector(heard.begin(), heard.begin() + 3), std::vector(heard.begin() + 3, heard.end())}) {
        auto sorted = lap;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_THAT(sorted, ElementsAre("a", "b", "c"));
    }
}

TEST_F(AudioItemTest, FadesRampTheVolumeLinearlyOnRealTime) {
    const auto item = Item({10.0f});
    item->subItems[0].fadeInTime = 2.0f;
    item->subItems[0].fadeOutTime = 1.0f;
    const auto controller = AudioManager::Play(item);
    // Index 1 depends on the order of children: the pool's holder is a child of the same object
    // and comes before the first source.
    const auto source =
        AudioManager::Instance()->GetTransform().GetChild(1).GetGameObject().GetComponent<Engine::AudioSource>();
    // With game time stopped, the volume can move only if the fade runs on real time.
    Engine::Time::SetTimeScale(0.0f);
    // One second of a two-second fade gives 0.5. After 60 more frames, 2.2 s in all, the volume
    // has to stand at 1 and not run past it.
    runtime.StepFrames(50);
    EXPECT_NEAR(source->volume, 0.5f, 0.02f);
    runtime.StepFrames(60);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);

    AudioManager::StopAll();
    // Half of the one-second fade-out leaves 0.5, and the controller still counts as playing.
    // After 52 frames, about 1.04 s, it has ended and the manager has dropped it.
    runtime.StepFrames(25);
    EXPECT_NEAR(source->volume, 0.5f, 0.03f);
    EXPECT_TRUE(controller->IsPlaying());
    runtime.StepFrames(27);
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_EQ(AudioManager::Instance()->ControllerCount(), 0u);
}

TEST_F(AudioItemTest, APlayedItemIsHeardInTheMix) {
    const auto item = Item({1.0f});
    item->volume = 0.5f;
    EXPECT_EQ(Loudness(), 0.0f);
    AudioManager::PlayAndForget(item);
    // Amplitude 0.5 times volume 0.5 is 0.25, a root mean square of about 0.18. The bound of 0.05
    // leaves room for how the mixer spreads the sound.
    EXPECT_GT(Loudness(), 0.05f);
}

TEST_F(AudioItemTest, ScriptsPlayAnItemIntoAPoolOfTheirOwn) {
    const auto item = Item({0.2f});
    Lua().SetGlobal("item", Engine::ScriptValue(Ref<Engine::Object>(item)));
    RunLua(R"(
        local root = Engine.GameObject("pool").transform
        pool = Corvane.AudioSourcePool(root, root)
        controller = item:Play(pool)
        controller:Play()
        assert(item:IsValid() and controller.IsPlaying and controller:ToString() == "item")
        assert(not Corvane.AudioDummyController.Default.IsPlaying)
    )");
    // 15 frames are about 0.3 s, past the end of the 0.2 s clip.
    runtime.StepFrames(15);
    EXPECT_EQ(RunLua("return tostring(controller.IsPlaying)"), "false");
    // The script finishes the controller itself, and does it twice: the count has to end at 0 and
    // not drop below it.
    RunLua("controller:FinshAudio() controller:FinshAudio()");
    EXPECT_EQ(item->PlayingCount(), 0);
}

/// Items and groups as authored, in a bundle of the package.
class AudioLoadTest : public BundleTestBase {
protected:
    // The asset pool types are needed because the tests load through ScriptablePool. The bundle
    // has to be added before it is packaged, and packaged before Start.
    AudioLoadTest() {
        Engine::RegisterAudioTypes(types);
        RegisterAudioModelTypes(types);
        RegisterAssetPoolTypes(types);
        bundles.Add("sounds/ui", {{"beep.asset", R"({"type": "Corvane.AudioItem", "playMode": 2, "volume": 0.5,
                                                     "maxCount": 3, "audioGroup": "sounds/ui:group.asset",
                                                     "subItems": [{"weight": 2, "fadeOutTime": 1}]})"},
                                  {"group.asset", R"({"type": "Corvane.AudioGroup", "eliminationMode": 1,
                                                      "maxCount": 1})"}});
        Package({"sounds/ui"});
        Start();
    }
};

TEST_F(AudioLoadTest, ItemsAndGroupsAreAuthoredAsDocuments) {
    const auto wait = ScriptablePool::Instance().Load(AssetID("sounds/ui", "beep.asset"));
    Finish(wait);
    ASSERT_EQ(wait->Error, "");
    const auto item = wait->LoadedObject.As<AudioItem>();
    ASSERT_TRUE(item);
    // The document gives enums as numbers: playMode 2 is RandomPick, and the group's
    // eliminationMode 1 is StopByLeftTime.
    EXPECT_EQ(item->playMode, AudioPlayMode::RandomPick);
    EXPECT_EQ(item->volume, 0.5f);
    EXPECT_EQ(item->maxCount, 3);
    ASSERT_EQ(item->subItems.size(), 1u);
    EXPECT_EQ(item->subItems[0].weight, 2.0f);
    EXPECT_EQ(item->subItems[0].fadeOutTime, 1.0f);
    // The document sets no volume for the sub item, so it keeps its default of 1. The 0.5 belongs
    // to the item.
    EXPECT_EQ(item->subItems[0].volume, 1.0f);
    ASSERT_TRUE(item->audioGroup);
    EXPECT_EQ(item->audioGroup->eliminationMode, EliminationMode::StopByLeftTime);
    EXPECT_EQ(item->audioGroup->maxCount, 1);
    // A choice without a clip makes the item invalid, and it plays nothing.
    EXPECT_FALSE(item->IsValid());
}

TEST_F(AudioLoadTest, AnItemThatCannotBeLoadedIsLoggedAndPlaysNothing) {
    AudioManager::PlayAndForget("sounds/ui", "missing");
    // The load ends some frames later, so frames are stepped until the message turns up.
    ASSERT_TRUE(StepUntil([&] { return TakeLogs("PlayAndForget sounds/ui: missing failed:") == 1; }));
    EXPECT_EQ(AudioManager::Instance()->ControllerCount(), 0u);
}

}  // namespace
}  // namespace Corvane
