// The weather over the opaque scene. The mask pass marks the sky (g) and the sun's glow on it (r); the shaft pass
// smears that glow toward the sun's screen point; the composite paints sky colour, clouds, stars and lightning where
// the scene shows sky, and adds the sun shafts over everything.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _WeatherTex;
uniform sampler2D _SunTex;
uniform sampler2D _CloudTex;
uniform sampler2D _CloudNoise;
uniform sampler2D _StarTex;
uniform mat4 _InvVP;
uniform vec4 _SkyColor;
uniform vec4 _CloudColor;
uniform vec4 _CloudBottomColor;
uniform vec4 _CloudFlow;
uniform vec4 _CloudShapParams;
uniform vec4 _CloudUVScale;
uniform vec4 _CloudThicknessParams;
uniform vec4 _CloudCameraParams;
uniform vec4 _StarScale;
uniform float _StarIntensity;
uniform vec4 _SunPosition;
uniform vec4 _SunParams;
uniform vec4 _SunWorldPos;
uniform vec4 _DayNightSunColor;
uniform vec4 _BlurRadius4;
uniform float _SunScattered;
uniform float _SunIntensity;
uniform float _StormIntensity;
uniform vec4 _StormColor;
uniform vec4 _StormPosArray[4];
uniform float _StormBrightnessArray[4];
uniform float _WeatherSystemTime;
uniform float _Depth_Reversed_Z;

#ifdef FRAGMENT
vec3 ClipToWorld(vec3 clip) {
    vec4 world = _InvVP * vec4(clip, 1.0);
    return world.xyz / world.w;
}

// The eye (a point on the near plane) and the world direction of the ray through uv.
void ViewRay(vec2 at, out vec3 eye, out vec3 direction) {
    eye = ClipToWorld(vec3(at * 2.0 - 1.0, -1.0));
    direction = normalize(ClipToWorld(vec3(at * 2.0 - 1.0, 1.0)) - eye);
}

float SkyMask(vec2 at) {
    float depth = texture(_CameraDepthTexture, at).r;
    return _Depth_Reversed_Z > 0.5 ? step(depth, 0.00001) : step(0.99999, depth);
}

// The sun's glow along a direction: a soft disc of the sun's angular radius, sharpened by the scattering.
float SunGlow(vec3 direction) {
    vec3 toSun = normalize(_SunWorldPos.xyz);
    float radius = atan(_SunParams.y / max(_SunParams.x, 1.0));
    float closeness = clamp(1.0 - acos(clamp(dot(direction, toSun), -1.0, 1.0)) / max(radius, 1e-3), 0.0, 1.0);
    return pow(closeness, max(_SunScattered, 0.01));
}

// Cloud cover where the ray meets the cloud layer: the shape texture flowing with time, thinned by the noise.
float CloudDensity(vec3 eye, vec3 direction) {
    float rise = max(direction.y, 0.02);
    vec2 layer = eye.xz + direction.xz * (_CloudCameraParams.w / rise);
    vec2 shapeUV = layer * _CloudUVScale.xy + _CloudFlow.xy * _WeatherSystemTime;
    vec2 noiseUV = layer * _CloudUVScale.xy * _CloudUVScale.z + _CloudFlow.zw * _WeatherSystemTime;
    float shape = texture(_CloudTex, shapeUV).r * texture(_CloudNoise, noiseUV).r;
    float thickness = _CloudThicknessParams.z;
    float cover = clamp((shape - _CloudShapParams.x) * thickness * _CloudShapParams.z, 0.0, 1.0);
    // Clouds thin out toward the horizon.
    return cover * smoothstep(0.0, 0.15, direction.y);
}
#endif

#if defined(FRAGMENT) && defined(WEATHER_MASK)
void main() {
    vec3 eye;
    vec3 direction;
    ViewRay(uv, eye, direction);
    float sky = SkyMask(uv);
    fragColor = vec4(SunGlow(direction) * sky, sky, 0.0, 1.0);
}
#endif

#if defined(FRAGMENT) && defined(WEATHER_SHAFT_BLUR)
void main() {
    vec2 toSun = (_SunPosition.xy - uv) * _BlurRadius4.xy * 8.0;
    float sum = 0.0;
    for (int i = 0; i < 6; ++i) {
        sum += texture(_MainTex, uv + toSun * float(i)).r;
    }
    fragColor = vec4(sum / 6.0);
}
#endif

#if defined(FRAGMENT) && defined(WEATHER_COMPOSITE)
void main() {
    vec3 color = texture(_MainTex, uv).rgb;
    float sky = SkyMask(uv);
    if (sky > 0.5) {
        vec3 eye;
        vec3 direction;
        ViewRay(uv, eye, direction);
        vec3 painted = _SkyColor.rgb;
        float density = CloudDensity(eye, direction);
#ifdef ENABLE_NIGHT
        vec2 starUV = direction.xz / (abs(direction.y) + 1.0) * _StarScale.xy * 4.0;
        painted += texture(_StarTex, starUV).rgb * _StarIntensity * (1.0 - density) * smoothstep(0.0, 0.2, direction.y);
#endif
        painted += _DayNightSunColor.rgb * texture(_WeatherTex, uv).r * (1.0 - density);
        vec3 cloud = mix(_CloudBottomColor.rgb, _CloudColor.rgb, clamp(direction.y * 3.0, 0.0, 1.0));
        painted = mix(painted, cloud, density);
#ifdef ENABLE_RAIN_STORM
        for (int i = 0; i < 4; ++i) {
            vec3 toFlash = normalize(_StormPosArray[i].xyz - eye);
            float flash = pow(max(dot(direction, toFlash), 0.0), 6.0) * _StormBrightnessArray[i];
            painted += _StormColor.rgb * flash * _StormIntensity * (0.4 + density);
        }
#endif
        color = painted;
    }
#ifdef ENABLE_RAIN_STORM
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        lit += _StormBrightnessArray[i];
    }
    color += _StormColor.rgb * lit * _StormIntensity * 0.05;
#endif
#ifdef ENABLE_SUN_SHAFT
    float inFront = step(0.0, _SunPosition.z);
    color += _DayNightSunColor.rgb * texture(_SunTex, uv).r * inFront * 0.6;
#endif
    fragColor = vec4(color, 1.0);
}
#endif
