#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/graphics/Texture.h"
#include "engine/object/Asset.h"
#include "engine/scene/Component.h"

namespace SRPWeatherSystem {

enum class WeatherType : int32_t { sunny = 0, rain = 1, rainStorm = 2, snow = 3, Blizzard = 4 };
enum class AreaGradientType : int32_t { None = 0, WeatherToGradient = 1, GradientToLoop = 2, Loop = 3 };
/// The divisor of the screen size; `Down_0` is full size.
enum class DownSample : int32_t {
    Down_0 = 1,
    Down_2 = 2,
    Down_4 = 4,
    Down_5 = 5,
    Down_6 = 6,
    Down_7 = 7,
    Down_8 = 8,
    Down_16 = 16,
    Down_32 = 32,
    Down_64 = 64,
};
enum class LightmapCount : int32_t { _One = 0, _Two = 1, _Four = 2 };

const char* WeatherTypeName(WeatherType type);
bool IsKnownValue(DownSample sample);

/// One weather: its sky, clouds, rain, lightning, light, grass and fog, over its progress from 0 to 1.
struct WeatherInfo {
    static void Describe(Engine::TypeBuilder<WeatherInfo>& type);

    int32_t WeatherID = 0;
    WeatherType weatherType = WeatherType::sunny;
    Engine::Gradient skyColorGradient;
    bool forceMainLightIntensity = false;
    Engine::Curve mainLightIntensity;
    bool forceMainLightShadowIntensity = false;
    Engine::Curve mainLightShadowIntensity;
    Engine::Curve cloudThickness;
    Engine::Curve cloudSpeed;
    Engine::Gradient cloudColor;
    Engine::Gradient cloudBottomColor;
    Engine::Curve starIntensity;
    Engine::Color rainColor = Engine::kWhite;
    Engine::Vector4 rainSpeed{0.0f};  ///< Of the four rain layers, in texture space per second.
    Engine::Vector4 rainIntensity{0.0f};
    Engine::Vector4 rainTexScale{0.0f};
    Engine::Vector4 rainDepth{0.0f};
    float stormIntensity = 0.0f;
    Engine::Color stormColor = Engine::kWhite;
    float timeLength = 0.0f;    ///< Seconds the weather lasts.
    float gradientTime = 0.0f;  ///< Seconds over which it blends in from the weather before.
    bool forceGrassColor = false;
    Engine::Gradient grassColor;
    bool forceFog = false;
    Engine::Gradient fogColor;
    Engine::Gradient heightFog;
};

/// The weathers played in order, by id.
struct WeatherQueue {
    static void Describe(Engine::TypeBuilder<WeatherQueue>& type);
    std::vector<int32_t> weatherQueueID;
};

/// Terrain heights baked from above, which keep rain off covered ground.
class WeatherHeightMask final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<WeatherHeightMask>& type);

    Engine::Vector4 cameraPosHeight{0.0f};  ///< The map's centre, and in w its depth below the centre.
    Engine::Vector4 heightmapInfo{0.0f};    ///< Its extents along world x and z.
    Engine::Ref<Engine::Texture> terrainHeightMap;
};

/// A round zone of the world where a pair of weathers replaces the queue: the loop weather in the core, blending
/// through the gradient weather across the ring around it.
struct WeatherSpecialArea {
    static void Describe(Engine::TypeBuilder<WeatherSpecialArea>& type);

    int32_t weatherSpecialAreaID = 0;
    std::string tips;
    int32_t gradientWeatherID = 0;
    int32_t loopWeatherID = 0;
    int32_t defaultWeatherID = 0;
    float rangeRadius = 100.0f;
    float rangeLoop = 80.0f;
    Engine::Vector3 worldPos{0.0f};
};

/// The whole weather of a scene: the weathers, their queues, the day and the fixed parameters of the drawing.
class WeatherConfig final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<WeatherConfig>& type);

    /// The weather of that id, or null.
    const WeatherInfo* Find(int32_t weatherID) const;

    bool autoTime = true;
    float updateSpeed = 1.0f;
    std::vector<WeatherInfo> weatherInfos;
    std::vector<WeatherQueue> weatherQueues;
    float dayLength = 30.0f;
    Engine::Curve sunShaftIntensity;
    Engine::Curve dayNight;  ///< Above 0 is day.
    Engine::Curve mainLightIntensity;
    Engine::Curve mainLightShadowIntensity;
    DownSample sunLightDownSample = DownSample::Down_2;
    float sunDirDistance = 10000.0f;
    float sunRange = 5000.0f;
    float sunScattered = 3.49f;
    Engine::Gradient sunColor;
    bool mainLightAngleMove = false;
    Engine::Curve mainLightAngle = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);  ///< Fractions of a half turn.
    float mainLightAngleY = -224.792f;
    float sunShaftBlurRadius = 20.0f;
    Engine::Vector4 fogFlowSpeed{0.0f, -0.2f, 1.0f, 0.0f};
    Engine::Gradient fogColor;
    Engine::Gradient heightFog;
    Engine::Gradient grassColor;
    Engine::Curve lightmapGradient = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    LightmapCount lightmapCount = LightmapCount::_One;
    Engine::Vector4 cloudFlow{0.2f, 0.1f, 0.1f, 0.1f};
    Engine::Vector4 cloudShapParams{0.1f, 0.0f, 1.0f, 0.1f};
    Engine::Vector4 cloudThicknessParams{2.0f, 2.0f, 1.19f, 0.41f};
    Engine::Vector4 cloudUVScale{0.0002f, 0.0002f, 1.8f, 2.0f};
    float cloudHeight = 1000.0f;
    Engine::Vector4 cloudSphereCenter{0.0f, -7000.0f, 0.0f, 10000.0f};
    Engine::Ref<Engine::Texture> cloudShap;
    Engine::Ref<Engine::Texture> cloudNoise;
    Engine::Ref<Engine::Texture> cloudNormal1;
    Engine::Ref<Engine::Texture> cloudNormal2;
    Engine::Ref<Engine::Texture> rainTex;
    Engine::Ref<Engine::Texture> rainWindTex;
    Engine::Vector4 starScale{0.45f, 0.45f, 0.0f, 0.0f};
    float starIntensity = 1.0f;
    Engine::Ref<Engine::Texture> starTex;
    Engine::Ref<WeatherHeightMask> heightMask;
    bool refreshEditor = false;

private:
    /// Refuses values outside their members or ranges, with a logged error; the refused value keeps its default.
    void OnLoaded() override;
};

/// Places one special area where its object stands.
class WeatherSpecialAreaAgent final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<WeatherSpecialAreaAgent>& type);

    /// Shared with the weather system that registers it, so that the system sees where the agent put it.
    std::shared_ptr<WeatherSpecialArea> weatherSpecialArea;
    bool drawRange = true;

private:
    void OnEnable() override;
};

class WeatherSpecialAreaContainer {};

/// Small helpers of the weather classes and their authoring.
class WeatherUtil {
public:
    /// The main camera's position, or the origin without one.
    static Engine::Vector3 GetPlayerPos();
    static WeatherInfo CreateSunnyWeatherInfo();
    static Engine::Ref<WeatherConfig> CeateWeatherConfig();

    /// A copy one longer with `value` at `index`, from 0 to the length; throws outside.
    template <class T>
    static std::vector<T> ArrayAdd(const std::vector<T>& array, const T& value, int index) {
        if (index < 0 || static_cast<size_t>(index) > array.size()) {
            Engine::Throw("Index {} is out of range: {} elements take an insertion at 0 to {}", index, array.size(),
                          array.size());
        }
        std::vector<T> result;
        result.reserve(array.size() + 1);
        result.insert(result.end(), array.begin(), array.begin() + index);
        result.push_back(value);
        result.insert(result.end(), array.begin() + index, array.end());
        return result;
    }

    /// A copy one shorter without the element at `index`; throws outside 0 to length - 1.
    template <class T>
    static std::vector<T> ArrayRemove(const std::vector<T>& array, int index) {
        std::vector<T> result = array;
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(Engine::CheckedIndex(index, array.size())));
        return result;
    }
};

}  // namespace SRPWeatherSystem
