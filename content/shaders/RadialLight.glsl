// Sun shafts on their own. The mask pass marks the sun's glow where the scene shows sky; the blur pass smears it
// toward the sun's screen point; the composite adds it in the sun's colour, faded out as the sun goes behind the
// camera.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _WeatherTex;
uniform sampler2D _SunTex;
uniform sampler2D _RayNoise;
uniform mat4 _InvVP;
uniform vec4 _SunPosition;
uniform vec4 _SunParams;
uniform vec4 _SunWorldPos;
uniform vec4 _DayNightSunColor;
uniform vec4 _SunRadialColor;
uniform vec4 _BlurRadius4;
uniform vec4 _RayNoiseFlow;
uniform float _SunScattered;
uniform float _SunIntensity;
uniform float _SunColorIntensity;
uniform float _SunScale;
uniform float _WeatherSystemTime;
uniform float _Depth_Reversed_Z;

#ifdef FRAGMENT
float SkyMask(vec2 at) {
    float depth = texture(_CameraDepthTexture, at).r;
    return _Depth_Reversed_Z > 0.5 ? step(depth, 0.00001) : step(0.99999, depth);
}
#endif

#if defined(FRAGMENT) && defined(RADIAL_SUN_MASK)
void main() {
    vec4 near = _InvVP * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
    vec4 far = _InvVP * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 toSun = normalize(_SunWorldPos.xyz);
    float radius = atan(_SunParams.y / max(_SunParams.x, 1.0)) * max(_SunScale * 10.0, 0.01);
    float closeness = clamp(1.0 - acos(clamp(dot(direction, toSun), -1.0, 1.0)) / max(radius, 1e-3), 0.0, 1.0);
    float noise = mix(1.0, texture(_RayNoise, uv * 4.0 + _RayNoiseFlow.xy * _WeatherSystemTime).r, 0.3);
    float sky = SkyMask(uv);
    fragColor = vec4(pow(closeness, max(_SunScattered, 0.01)) * sky * noise, sky, 0.0, 1.0);
}
#endif

#if defined(FRAGMENT) && defined(RADIAL_BLUR)
void main() {
    vec2 toSun = (_SunPosition.xy - uv) * _BlurRadius4.xy * 8.0;
    float sum = 0.0;
    for (int i = 0; i < 6; ++i) {
        sum += texture(_MainTex, uv + toSun * float(i)).r;
    }
    fragColor = vec4(sum / 6.0);
}
#endif

#if defined(FRAGMENT) && defined(RADIAL_COMPOSITE)
void main() {
    vec3 color = texture(_MainTex, uv).rgb;
    float shafts = texture(_SunTex, uv).r;
    float inFront = clamp(_SunPosition.z, 0.0, 1.0);
    vec3 sunLight = _DayNightSunColor.rgb * _SunColorIntensity + _SunRadialColor.rgb;
    fragColor = vec4(color + sunLight * shafts * inFront, 1.0);
}
#endif
