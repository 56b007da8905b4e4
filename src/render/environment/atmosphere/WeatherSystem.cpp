/*
 * Runs the weather cycle and works out the values that drawing reads each frame. InitWeatherCycle
 * checks the configuration and picks the first two weathers; after that Update advances the
 * clocks, changes the weather when its time is up, and fills weatherContext with progress values
 * and the special area around the camera. UpdateWeather then blends the current weather with the
 * previous one or with the area's weathers, and UpdateAfter moves the rain. These steps share
 * weatherContext, the Enable switches and the value members, and each relies on what the step
 * before it wrote, so their order matters.
 */
#include "render/environment/atmosphere/WeatherSystem.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"

namespace SRPWeatherSystem {
namespace {

/// Progress through a span of time; a span of 0 or less is already over.
float Progress(float passed, float length) {
    // The result is not capped: 3 of 12 seconds gives 0.25, but 15 of 12 gives 1.25. Callers that
    // need at most 1 must clamp it.
    return length > 0.0f ? passed / length : 1.0f;
}

Engine::Vector4 Lerp(const Engine::Vector4& from, const Engine::Vector4& to, float t) {
    return Engine::Lerp(from, to, t);
}

Engine::Color Lerp(const Engine::Color& from, const Engine::Color& to, float t) {
    return Engine::Lerp(from, to, t);
}

/// A gradient that the author left empty stands for no gradient: the value it would start from stays.
Engine::Color StartColor(const Engine::Gradient& gradient, float at, const Engine::Color& otherwise) {
    // One key of either kind is enough for the gradient to count as filled.
    return gradient.ColorKeys().empty() && gradient.AlphaKeys().empty() ? otherwise : gradient.Evaluate(at);
}

float Fraction(float value) {
    return value - std::floor(value);
}

}  // namespace

// Restarts the storm for a weather that lasts endTime seconds. The waits stagger the slots: slot 0
// has none, slot 1 waits one second, slot 2 two, so they do not all start together.
void WeatherRainStorm::Init(float endTime) {
    weatherPassTime = 0.0f;
    exitWeatherGradient = 0.0f;
    weatherEndTime = endTime;
    for (int i = 0; i < maxCount; ++i) {
        stormInfos[i] = StormInfo{};
        stormInfos[i].waitTime = static_cast<float>(i);
    }
}

// Fades the whole storm in over its first two seconds and out over its last two, then steps each
// lightning slot. With an end time of 10, the fade is 0.5 at second 1, 1 at second 5 and 0.5 again
// at second 9.
void WeatherRainStorm::Update(float deltaTime) {
    weatherPassTime += deltaTime;
    if (weatherPassTime <= 2.0f) {
        exitWeatherGradient = weatherPassTime * 0.5f;
    } else if (weatherPassTime >= weatherEndTime - 2.0f) {
        // Held at 0 past the end, where the sum of the frame times may overshoot it.
        exitWeatherGradient = std::max((weatherEndTime - weatherPassTime) * 0.5f, 0.0f);
    } else {
        exitWeatherGradient = 1.0f;
    }
    Engine::Random& random = Engine::Random::Shared();
    for (int i = 0; i < maxCount; ++i) {
        StormInfo& slot = stormInfos[i];
        // A waiting slot stays dark because its brightness was set to 0 when the wait was drawn.
        if (slot.waitTime > 0.0f) {
            slot.waitTime -= deltaTime;
        } else {
            slot.passTime += deltaTime;
            if (slot.passTime < slot.flashEnd) {
                const float half = slot.flashEnd * 0.5f;
                // Rises linearly to 1 at the middle of the flash and falls back to 0. For a flash
                // of 0.2 seconds, 0.05 seconds in gives 1 - 0.05 / 0.1 = 0.5. The test above
                // admits only a positive flashEnd here, so half is not 0.
                slot.brightness = 1.0f - std::fabs(half - slot.passTime) / half;
            } else if (slot.smallCount > 0) {
                slot.smallCount -= 1;
                // The last flash of a burst takes flashBigTime. A slot drawn with smallCount 2
                // flashes three times: small, small, then big.
                slot.flashEnd = slot.smallCount == 0 ? flashBigTime : flashSmallTime;
                slot.passTime = 0.0f;
                slot.brightness = 0.0f;
            } else {
                // The burst is over, so the next one is drawn now, wait included. Range and
                // position are picked once here and hold for all flashes of that burst.
                slot.waitTime = random.Range(stormRefreshTime.x, stormRefreshTime.y);
                slot.smallCount = random.Range(flashMinCount, flashMaxCount);
                slot.passTime = 0.0f;
                slot.lightRange = random.Range(flashMinRange, flashMaxRange);
                slot.pos = NewFlashPosition();
                slot.brightness = 0.0f;
                slot.flashEnd = flashSmallTime;
            }
        }
        // Written for waiting slots too, so the arrays are complete every frame. The position goes
        // into xyz and the light range into w.
        stormPosArrary[i] = Engine::Vector4(slot.pos, slot.lightRange);
        // The fade is applied to the output only; the slot keeps its unfaded brightness.
        stormBrightnessArrary[i] = slot.brightness * exitWeatherGradient;
    }
}

// Sends a ray from the main camera through a random viewport point and places the flash 10000
// units along it. The result is a fixed world position that does not follow the camera later.
// Without a main camera it is the world origin.
Engine::Vector3 WeatherRainStorm::NewFlashPosition() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!camera) {
        return Engine::kZero;
    }
    Engine::Random& random = Engine::Random::Shared();
    const Engine::Vector3 viewport(random.Value(), random.Value(), 1.0f);
    const Engine::Vector3 origin = camera->GetTransform().Position();
    const Engine::Vector3 direction = Engine::Normalized(camera->ViewportToWorldPoint(viewport) - origin);
    return origin + direction * 10000.0f;
}

WeatherSystem::WeatherSystem() = default;

// Update may run only after this has returned true: it indexes weatherQueues, which is certain to
// hold an entry only then. The time argument is the starting point within the day, in the unit of
// dayLength.
bool WeatherSystem::InitWeatherCycle(const Engine::Ref<WeatherConfig>& config,
                                     const Engine::Ref<Engine::Renderer>& rainMesh, float time) {
    if (!config || config->weatherInfos.empty()) {
        return false;
    }
    rainMeshRender = rainMesh;
    weatherConfig = config;
    weatherInfoDict.clear();
    specialAreas.clear();
    for (const WeatherInfo& info : config->weatherInfos) {
        // The first weather with an id wins; a later one with the same id is logged and dropped.
        if (!weatherInfoDict.try_emplace(info.WeatherID, info).second) {
            Engine::Log::Error("包含了天气: {}", WeatherTypeName(info.weatherType));
        }
    }
    weatherQueues.clear();
    // Keeps only ids that exist and queues that still hold one, so the cycle can look up any entry
    // and start any queue at position 0. A queue of 1, 9, 2 without a weather 9 becomes 1, 2.
    for (const WeatherQueue& queue : config->weatherQueues) {
        std::vector<int32_t> known;
        for (int32_t id : queue.weatherQueueID) {
            if (weatherInfoDict.contains(id)) {
                known.push_back(id);
            } else {
                Engine::Log::Error("WeatherConfig: a queue names weather {}, which the configuration lacks", id);
            }
        }
        if (!known.empty()) {
            weatherQueues.push_back(std::move(known));
        }
    }
    if (weatherQueues.empty()) {
        Engine::Log::Error("WeatherConfig: no queue names a weather of the configuration");
        return false;
    }
    if (rainMeshRender) {
        Engine::Transform& transform = rainMeshRender->GetTransform();
        // Only the position is updated later, in UpdateAfter, so rotation and scale are reset once
        // here.
        transform.SetRotation(Engine::kNoRotation);
        transform.SetLocalScale(Engine::kOne);
        rainMaterial = rainMeshRender->SharedMaterial();
    }

    const std::vector<int32_t>& first = weatherQueues.front();
    weatherQueueEnd = false;
    // The cycle opens with a blend from the queue's first weather into its second. With A, B, C,
    // the last weather is A, the current one B, and C follows. A queue of one weather blends into
    // itself.
    weatherQueuePos = first.size() > 1 ? 1 : 0;
    weatherQueueIdx = 0;
    lastWeather = Weather(first.front());
    curWeather = Weather(first[static_cast<size_t>(weatherQueuePos)]);
    weatherPassTime = 0.0f;
    weatherSystemTime = 0.0f;
    hasNextWeather = false;
    GetWeather(curWeather.weatherType).Init(curWeather.timeLength);

    if (const WeatherHeightMask* mask = config->heightMask.Get()) {
        const Engine::Vector4& centre = mask->cameraPosHeight;
        const float halfX = mask->heightmapInfo.x * 0.5f;
        const float halfZ = mask->heightmapInfo.y * 0.5f;
        // The mask camera sits at the top of the box, and w is the depth below it. A centre of
        // (100, 50, 200) with w 80 and a size of 40 by 60 spans (80, -30, 170) to (120, 50, 230).
        rainHeightMaskMinPos = {centre.x - halfX, centre.y - centre.w, centre.z - halfZ, 0.0f};
        rainHeightMaskMaxPos = {centre.x + halfX, centre.y, centre.z + halfZ, 0.0f};
    }
    dayPassTime = time;
    return true;
}

// There is one behaviour object per kind, shared by all weathers of that kind, so it must be given
// Init at each change of weather. Types without a case of their own behave as sunny.
IWeather& WeatherSystem::GetWeather(WeatherType type) {
    switch (type) {
        case WeatherType::rain:
            return weatherRain;
        case WeatherType::rainStorm:
            return weatherRainStorm;
        default:
            return weatherSunny;
    }
}

// Returns a copy, and throws for an unknown id, unlike SetNextWeather, which ignores one.
WeatherInfo WeatherSystem::GetWeatherInfo(int32_t weatherID) const {
    const auto found = weatherInfoDict.find(weatherID);
    if (found == weatherInfoDict.end()) {
        Engine::Throw("There is no weather {}", weatherID);
    }
    return found->second;
}

// Queues a weather to follow the current one, which still plays to its end. Only one request can
// wait; further ones are ignored until it has been taken up.
void WeatherSystem::SetNextWeather(int32_t weatherID) {
    if (hasNextWeather) {
        return;
    }
    const auto found = weatherInfoDict.find(weatherID);
    if (found == weatherInfoDict.end()) {
        return;
    }
    nextWeather = found->second;
    hasNextWeather = true;
    // After the requested weather, the cycle moves on to the next queue instead of resuming the
    // interrupted one.
    weatherQueueEnd = true;
}

void WeatherSystem::AddWeatherSpecialArea(const std::shared_ptr<WeatherSpecialArea>& area) {
    if (!area) {
        return;
    }
    for (const auto& registered : specialAreas) {
        if (registered->weatherSpecialAreaID == area->weatherSpecialAreaID) {
            return;
        }
    }
    // Checked on entry because GetSpecialWeatherInfo later looks up both weathers without a test
    // of its own.
    if (!weatherInfoDict.contains(area->gradientWeatherID) || !weatherInfoDict.contains(area->loopWeatherID)) {
        Engine::Log::Error("Special area {} names weathers {} and {}, which the configuration lacks; it is left out",
                           area->weatherSpecialAreaID, area->gradientWeatherID, area->loopWeatherID);
        return;
    }
    specialAreas.push_back(area);
    Engine::Log::Info("加入了特殊区域");
}

void WeatherSystem::RemoveWeatherSpecialArea(const WeatherSpecialArea& area) {
    for (auto it = specialAreas.begin(); it != specialAreas.end(); ++it) {
        // Matches by id, so any object with the same id removes the registered area.
        // AddWeatherSpecialArea keeps ids unique, so the search can stop at the first match.
        if ((*it)->weatherSpecialAreaID == area.weatherSpecialAreaID) {
            specialAreas.erase(it);
            return;
        }
    }
}

// Where areas overlap, the one registered first wins. A camera exactly on the outer radius is
// still outside.
std::shared_ptr<WeatherSpecialArea> WeatherSystem::GetActiveSpecialArea(const Engine::Camera* camera) const {
    if (camera == nullptr) {
        return nullptr;
    }
    const Engine::Vector3 viewer = camera->GetTransform().Position();
    for (const auto& area : specialAreas) {
        if (glm::distance(viewer, area->worldPos) < area->rangeRadius) {
            return area;
        }
    }
    return nullptr;
}

void WeatherSystem::Update(const Engine::Camera* camera, float deltaTime) {
    if (!weatherConfig) {
        return;
    }
    weatherSystemTime += deltaTime;
    // Switching autoUpdate off holds the weather and the time of day, while weatherSystemTime, the
    // weather's behaviour and the rain keep moving.
    if (autoUpdate) {
        weatherPassTime += deltaTime;
        dayPassTime += deltaTime;
        if (dayPassTime >= weatherConfig->dayLength) {
            // The day restarts at exactly 0 and drops the overshoot: with a day of 100, 99.9 plus
            // 0.3 becomes 0 and not 0.2.
            dayPassTime = 0.0f;
        }
    }
    UpdateWeatherInfo(deltaTime);
    UpdateweatherConfig(camera);
    UpdateWeather();
    lightmapUVs = {0.0f, 0.0f, 0.5f, 0.0f};
    UpdateAfter(camera, deltaTime);
}

// Steps the current weather's behaviour, or changes the weather once its time is up. A requested
// weather goes before the queue and leaves weatherQueuePos alone.
void WeatherSystem::UpdateWeatherInfo(float deltaTime) {
    if (weatherPassTime < curWeather.timeLength) {
        GetWeather(curWeather.weatherType).Update(deltaTime);
        return;
    }
    weatherPassTime = 0.0f;
    if (hasNextWeather) {
        hasNextWeather = false;
        lastWeather = curWeather;
        curWeather = nextWeather;
    } else {
        int32_t pos = weatherQueuePos + 1;
        // At the end of a queue, or after a requested weather, the next queue starts at its first
        // entry; the last queue wraps round to the first.
        if (weatherQueueEnd || pos >= static_cast<int32_t>(weatherQueues[weatherQueueIdx].size())) {
            weatherQueueIdx = (weatherQueueIdx + 1) % static_cast<int32_t>(weatherQueues.size());
            pos = 0;
            weatherQueueEnd = false;
        }
        weatherQueuePos = pos;
        lastWeather = curWeather;
        curWeather = Weather(weatherQueues[weatherQueueIdx][pos]);
    }
    IWeather& behaviour = GetWeather(curWeather.weatherType);
    behaviour.Init(curWeather.timeLength);
    // The new behaviour gets its first step in the frame of the change, so its output is not left
    // from an earlier run.
    behaviour.Update(deltaTime);
    Engine::Log::Info("更换天气 : {}", WeatherTypeName(curWeather.weatherType));
}

// Fills weatherContext and sets the values that follow the time of day. It must run after
// UpdateWeatherInfo, which may have changed curWeather, and before UpdateWeather, which overrides
// or blends these values.
void WeatherSystem::UpdateweatherConfig(const Engine::Camera* camera) {
    const WeatherConfig& config = *weatherConfig;
    const std::shared_ptr<WeatherSpecialArea> area = GetActiveSpecialArea(camera);
    WeatherContext& ctx = weatherContext;
    ctx.weatherProg = Progress(weatherPassTime, curWeather.timeLength);
    ctx.dayProg = config.dayLength > 0.0f ? dayPassTime / config.dayLength : 0.0f;
    // Capped so that the blend stays complete after gradientTime: with 10 seconds, second 4 gives
    // 0.4 and second 25 gives 1.
    ctx.gradientProg = std::min(Progress(weatherPassTime, curWeather.gradientTime), 1.0f);
    // The previous weather is sampled at the end of its curves, where it stopped.
    ctx.lastWeatherProg = 1.0f;
    ctx.needGradient = true;

    const SpecialWeather special = GetSpecialWeatherInfo(camera, area.get());
    switch (special.type) {
        case AreaGradientType::WeatherToGradient:
            // The normal progress values stay as they are, because the running weather is still
            // worked out first; the area's share goes into separate fields.
            ctx.sGradientProg = special.value;
            ctx.sWeatherProg = 1.0f;
            break;
        case AreaGradientType::GradientToLoop:
            // Inside this ring the camera's distance replaces time as the blend factor.
            ctx.gradientProg = special.value;
            ctx.weatherProg = 1.0f;
            ctx.needGradient = true;
            ctx.lastWeatherProg = 1.0f;
            break;
        case AreaGradientType::Loop:
            ctx.weatherProg = 1.0f;
            ctx.needGradient = false;
            break;
        case AreaGradientType::None:
            break;
    }
    // The second weather is the one blended towards, the first the one blended from.
    ctx.areaWeather = special.second;
    ctx.lastAreaWeather = special.first;
    ctx.areaType = special.type;
    ctx.weatherSpecialArea = area;

    const float t = ctx.dayProg;
    sunColor = config.sunColor.Evaluate(t);
    mainLightIntensity = curWeather.mainLightIntensity.Evaluate(t);
    mainLightShadowIntensity = curWeather.mainLightShadowIntensity.Evaluate(t);
    lightmapGradient = config.lightmapGradient.Evaluate(t);
    dayNightTime = t;
    starIntensity = config.starIntensity;
    if (config.mainLightAngleMove) {
        mainLightAngle = config.mainLightAngle.Evaluate(t);
    }
    SetDaySwitches(t);
}

// Clears the rain switches and turns on either sun shafts or night, depending on the sign of the
// dayNight curve. SetTypeSwitches only adds to this state, so it has to be called afterwards.
void WeatherSystem::SetDaySwitches(float dayProgress) {
    EnableSunShaft = false;
    EnableNight = false;
    EnableRain = false;
    EnableRainStorm = false;
    if (weatherConfig->dayNight.Evaluate(dayProgress) > 0.0f) {
        EnableSunShaft = true;
    } else {
        EnableNight = true;
    }
}

// Splits an area into a loop core and two rings of equal width. With a radius of 100 and a loop
// range of 20, each ring is 40 wide: distance 80 gives 0.5 between the current and the gradient
// weather, distance 40 gives 0.5 between gradient and loop. At 60 both formulas meet at the pure
// gradient weather. For an active area, half is positive wherever it divides, since the distance
// lies between the two ranges.
WeatherSystem::SpecialWeather WeatherSystem::GetSpecialWeatherInfo(const Engine::Camera* camera,
                                                                   const WeatherSpecialArea* area) const {
    if (area == nullptr || camera == nullptr) {
        return {&lastWeather, &curWeather, 1.0f, AreaGradientType::None};
    }
    const WeatherInfo& gradient = Weather(area->gradientWeatherID);
    const WeatherInfo& loop = Weather(area->loopWeatherID);
    const float d = glm::distance(camera->GetTransform().Position(), area->worldPos);
    const float half = (area->rangeRadius - area->rangeLoop) * 0.5f;
    if (d <= area->rangeLoop) {
        return {&gradient, &loop, 0.5f, AreaGradientType::Loop};
    }
    if (d - area->rangeLoop > half) {
        return {&curWeather, &gradient, 1.0f - (d - area->rangeLoop - half) / half,
                AreaGradientType::WeatherToGradient};
    }
    return {&gradient, &loop, 1.0f - (d - area->rangeLoop) / half, AreaGradientType::GradientToLoop};
}

void WeatherSystem::UpdateWeather() {
    const WeatherContext& ctx = weatherContext;
    switch (ctx.areaType) {
        case AreaGradientType::None:
            UpdateWeatherParams(curWeather, lastWeather);
            break;
        case AreaGradientType::WeatherToGradient:
            UpdateWeatherParams(curWeather, lastWeather);
            UpdateWeatherSpecialParams(*ctx.areaWeather);
            break;
        case AreaGradientType::GradientToLoop:
            UpdateWeatherParams(*ctx.areaWeather, *ctx.lastAreaWeather);
            break;
        case AreaGradientType::Loop:
            // The last weather is passed only to fill the parameter: needGradient is false in the
            // loop core, so UpdateWeatherParams returns before reading it.
            UpdateWeatherParams(*ctx.areaWeather, lastWeather);
            break;
    }
}

void WeatherSystem::SetTypeSwitches(const WeatherInfo& weather) {
    if (weather.weatherType == WeatherType::rain) {
        // Rain waits until the blend time has passed, while a rain storm switches on at once. The
        // clock is the running weather's, even when an area's weather is passed in.
        if (weatherPassTime > weather.gradientTime) {
            EnableRain = true;
            EnableSunShaft = false;
        }
    } else if (weather.weatherType == WeatherType::rainStorm) {
        EnableRain = true;
        EnableRainStorm = true;
        EnableSunShaft = false;
    }
}

// Takes the values of cur first, then blends them from last unless the change is complete. Storm
// colour, rain depth, rain texture scale and rain colour are not blended and switch at once.
void WeatherSystem::UpdateWeatherParams(const WeatherInfo& cur, const WeatherInfo& last) {
    const WeatherConfig& config = *weatherConfig;
    const WeatherContext& ctx = weatherContext;
    const float w = ctx.weatherProg;
    const float g = ctx.gradientProg;
    const float l = ctx.lastWeatherProg;
    const float day = ctx.dayProg;

    skyColor = cur.skyColorGradient.Evaluate(w);
    cloudThickness = cur.cloudThickness.Evaluate(w);
    cloudSpeed = cur.cloudSpeed.Evaluate(w);
    cloudColor = cur.cloudColor.Evaluate(w);
    cloudBottomColor = cur.cloudBottomColor.Evaluate(w);
    stormColor = cur.stormColor;
    stormIntensity = cur.stormIntensity;
    rainIntensity = cur.rainIntensity;
    rainDepth = cur.rainDepth;
    rainSpeed = cur.rainSpeed;
    rainTexScale = cur.rainTexScale;
    rainColor = cur.rainColor;

    // A forced curve is sampled over the blend and then holds its end value, replacing the value
    // that UpdateweatherConfig took from the time of day.
    if (cur.forceMainLightIntensity) {
        mainLightIntensity = cur.mainLightIntensity.Evaluate(g);
    }
    if (cur.forceMainLightShadowIntensity) {
        mainLightShadowIntensity = cur.mainLightShadowIntensity.Evaluate(g);
    }
    if (cur.forceGrassColor) {
        grassColor = cur.grassColor.Evaluate(g);
    }
    if (cur.forceFog) {
        heightFog = cur.heightFog.Evaluate(g);
        fogColor = cur.fogColor.Evaluate(g);
    }
    SetTypeSwitches(cur);

    // Only time can settle a blend outside the areas; inside the ring towards the loop, the
    // distance can reopen it at any moment.
    const bool settled = ctx.areaType == AreaGradientType::None && weatherPassTime > cur.gradientTime;
    if (settled || !ctx.needGradient) {
        return;
    }
    skyColor = Lerp(last.skyColorGradient.Evaluate(l), skyColor, g);
    cloudThickness = Engine::Lerp(last.cloudThickness.Evaluate(l), cloudThickness, g);
    cloudSpeed = Engine::Lerp(last.cloudSpeed.Evaluate(l), cloudSpeed, g);
    cloudColor = Lerp(last.cloudColor.Evaluate(l), cloudColor, g);
    cloudBottomColor = Lerp(last.cloudBottomColor.Evaluate(l), cloudBottomColor, g);
    starIntensity = Engine::Lerp(last.starIntensity.Evaluate(l), config.starIntensity, g);
    rainIntensity = Lerp(last.rainIntensity, rainIntensity, g);
    rainSpeed = Lerp(last.rainSpeed, rainSpeed, g);
    stormIntensity = Engine::Lerp(last.stormIntensity, cur.stormIntensity, g);

    // Starts from what was visible before: the last weather's forced light, else the day's. From
    // 0.2 to 1.0 with g at 0.25 this gives 0.4.
    const float lightStart =
        last.forceMainLightIntensity ? last.mainLightIntensity.Evaluate(l) : config.mainLightIntensity.Evaluate(day);
    mainLightIntensity = Engine::Lerp(lightStart, mainLightIntensity, g);
    const float shadowStart = last.forceMainLightShadowIntensity ? last.mainLightShadowIntensity.Evaluate(l)
                                                                 : config.mainLightShadowIntensity.Evaluate(day);
    mainLightShadowIntensity = Engine::Lerp(shadowStart, mainLightShadowIntensity, g);
    const Engine::Color grassStart =
        last.forceGrassColor ? last.grassColor.Evaluate(l) : StartColor(config.grassColor, day, grassColor);
    grassColor = Lerp(grassStart, grassColor, g);
    // The fog starts from the last weather's own fog when it set one, else from the day's.
    const Engine::Color fogStart =
        last.forceFog ? last.fogColor.Evaluate(l) : StartColor(config.fogColor, day, fogColor);
    const Engine::Color heightFogStart =
        last.forceFog ? last.heightFog.Evaluate(l) : StartColor(config.heightFog, day, heightFog);
    fogColor = Lerp(fogStart, fogColor, g);
    heightFog = Lerp(heightFogStart, heightFog, g);
}

// Blends the area's weather over the result of UpdateWeatherParams, which must have run in the
// same frame. At k near 0, the outer edge, the blended values are almost those of the running
// weather.
void WeatherSystem::UpdateWeatherSpecialParams(const WeatherInfo& area) {
    const float s = weatherContext.sWeatherProg;
    const float k = weatherContext.sGradientProg;
    skyColor = Lerp(skyColor, area.skyColorGradient.Evaluate(s), k);
    cloudThickness = Engine::Lerp(cloudThickness, area.cloudThickness.Evaluate(s), k);
    cloudSpeed = Engine::Lerp(cloudSpeed, area.cloudSpeed.Evaluate(s), k);
    cloudColor = Lerp(cloudColor, area.cloudColor.Evaluate(s), k);
    cloudBottomColor = Lerp(cloudBottomColor, area.cloudBottomColor.Evaluate(s), k);
    rainIntensity = Lerp(rainIntensity, area.rainIntensity, k);
    rainSpeed = Lerp(rainSpeed, area.rainSpeed, k);
    // These have no blend and take the area's values as soon as the camera enters the outer ring.
    stormColor = area.stormColor;
    stormIntensity = area.stormIntensity;
    rainDepth = area.rainDepth;
    rainTexScale = area.rainTexScale;
    rainColor = area.rainColor;

    // Starts the switches afresh, so rain of the running weather stops in an area whose weather is
    // dry.
    SetDaySwitches(weatherContext.dayProg);
    SetTypeSwitches(area);

    if (area.forceMainLightIntensity) {
        // The factor k serves twice, as the position on the area's curve and as the weight of the
        // blend.
        mainLightIntensity = Engine::Lerp(mainLightIntensity, area.mainLightIntensity.Evaluate(k), k);
    }
    if (area.forceMainLightShadowIntensity) {
        mainLightShadowIntensity = Engine::Lerp(mainLightShadowIntensity, area.mainLightShadowIntensity.Evaluate(k), k);
    }
    if (area.forceGrassColor) {
        grassColor = Lerp(grassColor, area.grassColor.Evaluate(k), k);
    }
    if (area.forceFog) {
        fogColor = Lerp(fogColor, area.fogColor.Evaluate(k), k);
        heightFog = Lerp(heightFog, area.heightFog.Evaluate(k), k);
    }
}

void WeatherSystem::UpdateAfter(const Engine::Camera* camera, float deltaTime) {
    // Summing speed times frame time keeps the rain continuous when the speed changes, and the
    // wrap below keeps the sum small: 0.95 plus 0.1 becomes 0.05.
    rainTime += rainSpeed * deltaTime;
    rainTime = {Fraction(rainTime.x), Fraction(rainTime.y), Fraction(rainTime.z), Fraction(rainTime.w)};
    if (!rainMeshRender) {
        return;
    }
    const Engine::Ref<Engine::Camera> main = Engine::Camera::Main();
    // The main camera takes precedence; the camera passed in serves only when there is none.
    const Engine::Camera* viewer = main ? main.Get() : camera;
    if (viewer != nullptr && EnableRain) {
        rainMeshRender->GetTransform().SetPosition(viewer->GetTransform().Position());
    }
    // Set every frame in both directions, so the mesh also disappears once the rain is over.
    rainMeshRender->SetEnabled(EnableRain);
}

}  // namespace SRPWeatherSystem
