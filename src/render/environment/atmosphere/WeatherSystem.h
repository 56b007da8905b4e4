#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "render/environment/atmosphere/WeatherConfig.h"

namespace Engine {
class Camera;
}

namespace SRPWeatherSystem {

/// The per-frame working state of the weather: progress values and the special area around the camera.
struct WeatherContext {
    AreaGradientType areaType = AreaGradientType::None;
    /// The two weathers of the area step, owned by the weather system.
    const WeatherInfo* areaWeather = nullptr;
    const WeatherInfo* lastAreaWeather = nullptr;
    float dayProg = 0.0f;
    float weatherProg = 0.0f;
    float gradientProg = 0.0f;
    float lastWeatherProg = 0.0f;
    bool needGradient = false;
    float sWeatherProg = 0.0f;
    float sGradientProg = 0.0f;
    std::shared_ptr<WeatherSpecialArea> weatherSpecialArea;
};

/// What one weather type does while it is the current weather.
class IWeather {
public:
    virtual ~IWeather() = default;
    virtual void Init(float /*weatherEndTime*/) {}
    virtual void Update(float /*deltaTime*/) {}
};

class WeatherSunny final : public IWeather {};
class WeatherRain final : public IWeather {};

/// One lightning slot: bursts of small flashes closed by a big one, then a short pause at a new place.
struct StormInfo {
    int32_t smallCount = 0;
    float smallTime = 0.0f;
    float passTime = 0.0f;
    float waitTime = 0.0f;
    float flashEnd = 0.0f;
    Engine::Vector3 pos{0.0f};
    float lightRange = 0.0f;
    float brightness = 0.0f;
};

/// The lightning of a rain storm, faded in over its first two seconds and out over its last two.
class WeatherRainStorm final : public IWeather {
public:
    static constexpr float flashSmallTime = 0.22f;
    static constexpr float flashBigTime = 0.82f;
    static constexpr int32_t flashMinCount = 3;
    static constexpr int32_t flashMaxCount = 7;
    static constexpr float flashMinRange = 4000.0f;
    static constexpr float flashMaxRange = 20000.0f;
    static constexpr int32_t maxCount = 4;

    void Init(float weatherEndTime) override;
    void Update(float deltaTime) override;

    /// Per slot: the flash's position and light range, and its brightness with the storm's fade.
    const std::array<Engine::Vector4, maxCount>& StormPosArray() const { return stormPosArrary; }
    const std::array<float, maxCount>& StormBrightnessArray() const { return stormBrightnessArrary; }
    const std::array<StormInfo, maxCount>& StormInfos() const { return stormInfos; }
    float ExitWeatherGradient() const { return exitWeatherGradient; }

    float weatherEndTime = 0.0f;
    float weatherPassTime = 0.0f;
    Engine::Vector2 stormRefreshTime{0.1f, 0.5f};

private:
    static Engine::Vector3 NewFlashPosition();

    float exitWeatherGradient = 0.0f;
    std::array<float, maxCount> stormBrightnessArrary{};
    std::array<Engine::Vector4, maxCount> stormPosArrary{};
    std::array<StormInfo, maxCount> stormInfos{};
};

/// Turns a weather configuration into sky, cloud, rain, lightning, light, grass and fog values that change over the
/// day: plays the queues one weather after another, blending each in over its gradient time, and lets special areas
/// replace the queue around the camera.
class WeatherSystem {
public:
    WeatherSystem();

    /// Starts the cycle with the day clock at `time`. False, with nothing started, for a configuration without
    /// weathers or without a queue that names one.
    bool InitWeatherCycle(const Engine::Ref<WeatherConfig>& config, const Engine::Ref<Engine::Renderer>& rainMesh,
                          float time);
    /// One frame, around the camera being drawn.
    void Update(const Engine::Camera* camera, float deltaTime);

    void SetTime(float time) { dayPassTime = time; }
    float _Time() const { return dayPassTime; }
    void Set_Time(float time) { dayPassTime = time; }

    IWeather& GetWeather(WeatherType type);
    WeatherRainStorm& RainStorm() { return weatherRainStorm; }
    /// A copy of the weather of that id; throws for an id the configuration lacks.
    WeatherInfo GetWeatherInfo(int32_t weatherID) const;
    bool HasWeather(int32_t weatherID) const { return weatherInfoDict.contains(weatherID); }
    /// Ignored while a forced weather waits, and for an unknown id.
    void SetNextWeather(int32_t weatherID);
    /// Refused, with a logged error, for an area of an id already registered or of weathers the configuration
    /// lacks.
    void AddWeatherSpecialArea(const std::shared_ptr<WeatherSpecialArea>& area);
    void RemoveWeatherSpecialArea(const WeatherSpecialArea& area);
    /// The first area, in registration order, that the camera is strictly inside.
    std::shared_ptr<WeatherSpecialArea> GetActiveSpecialArea(const Engine::Camera* camera) const;
    void Clear() { specialAreas.clear(); }

    const Engine::Ref<WeatherConfig>& Config() const { return weatherConfig; }
    const WeatherInfo& CurrentWeather() const { return curWeather; }
    const WeatherInfo& LastWeather() const { return lastWeather; }
    const std::vector<std::shared_ptr<WeatherSpecialArea>>& SpecialAreas() const { return specialAreas; }
    int32_t WeatherQueueIdx() const { return weatherQueueIdx; }
    int32_t WeatherQueuePos() const { return weatherQueuePos; }
    float WeatherPassTime() const { return weatherPassTime; }
    float DayPassTime() const { return dayPassTime; }
    bool HasNextWeather() const { return hasNextWeather; }

    WeatherContext weatherContext;
    bool autoUpdate = true;

    // Published each frame.
    float dayNightTime = 0.0f;
    float mainLightAngle = 0.0f;
    bool EnableSunShaft = false;
    bool EnableNight = false;
    bool EnableRain = false;
    bool EnableRainStorm = false;
    bool EnableSnow = false;  ///< Never set.
    Engine::Color skyColor = Engine::kWhite;
    Engine::Color cloudColor = Engine::kWhite;
    Engine::Color cloudBottomColor = Engine::kWhite;
    Engine::Color stormColor = Engine::kWhite;
    Engine::Color sunColor = Engine::kWhite;
    float stormIntensity = 0.0f;
    float mainLightIntensity = 1.0f;
    float mainLightShadowIntensity = 1.0f;
    float sunIntensity = 0.0f;  ///< Never set.
    float cloudSpeed = 0.0f;
    float cloudThickness = 0.0f;
    float starIntensity = 0.0f;
    float weatherSystemTime = 0.0f;
    Engine::Color rainColor = Engine::kWhite;
    Engine::Vector4 rainSpeed{0.0f};
    Engine::Vector4 rainIntensity{0.0f};
    Engine::Vector4 rainTexScale{0.0f};
    Engine::Vector4 rainDepth{0.0f};
    Engine::Ref<Engine::Material> rainMaterial;
    Engine::Vector4 rainHeightMaskMinPos{0.0f};
    Engine::Vector4 rainHeightMaskMaxPos{0.0f};
    Engine::Vector4 rainTime{0.0f};
    Engine::Vector4 lightmapUVs{0.0f};
    float lightmapGradient = 0.0f;
    Engine::Color grassColor = Engine::kWhite;
    Engine::Color heightFog = Engine::kWhite;
    Engine::Color fogColor = Engine::kWhite;

    bool MainLightAngleMove() const { return weatherConfig && weatherConfig->mainLightAngleMove; }
    float MainLightAngleY() const { return weatherConfig ? weatherConfig->mainLightAngleY : 0.0f; }

private:
    struct SpecialWeather {
        const WeatherInfo* first;
        const WeatherInfo* second;
        float value;
        AreaGradientType type;
    };

    const WeatherInfo& Weather(int32_t weatherID) const { return weatherInfoDict.at(weatherID); }
    void UpdateWeatherInfo(float deltaTime);
    void UpdateweatherConfig(const Engine::Camera* camera);
    SpecialWeather GetSpecialWeatherInfo(const Engine::Camera* camera, const WeatherSpecialArea* area) const;
    void UpdateWeather();
    void UpdateWeatherParams(const WeatherInfo& cur, const WeatherInfo& last);
    void UpdateWeatherSpecialParams(const WeatherInfo& area);
    void SetDaySwitches(float dayProgress);
    void SetTypeSwitches(const WeatherInfo& weather);
    void UpdateAfter(const Engine::Camera* camera, float deltaTime);

    std::map<int32_t, WeatherInfo> weatherInfoDict;
    /// The configuration's queues with the ids it lacks left out, and without empty queues.
    std::vector<std::vector<int32_t>> weatherQueues;
    WeatherSunny weatherSunny;
    WeatherRain weatherRain;
    WeatherRainStorm weatherRainStorm;
    std::vector<std::shared_ptr<WeatherSpecialArea>> specialAreas;
    Engine::Ref<WeatherConfig> weatherConfig;
    bool hasNextWeather = false;
    float dayPassTime = 0.0f;
    WeatherInfo curWeather;
    WeatherInfo lastWeather;
    WeatherInfo nextWeather;
    float weatherPassTime = 0.0f;
    int32_t weatherQueuePos = 0;
    int32_t weatherQueueIdx = 0;
    bool weatherQueueEnd = false;
    Engine::Ref<Engine::Renderer> rainMeshRender;
};

}  // namespace SRPWeatherSystem
