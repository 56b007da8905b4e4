// A sky from a baked vertical gradient, the horizon at its start and the zenith at its end, with a sun glow, a moon
// disc, a starfield, and a cross-blend to a second gradient.
#include "SkyDome.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _BlendTex;
uniform sampler2D _MoonTex;
uniform sampler2D _SpaceTex;
uniform float _Stretch;
uniform float _Exposure;
uniform vec4 _SunColor;
uniform float _SunOffset;
uniform vec4 _MoonDirSize;
uniform float _MoonAlpha;
uniform mat4 _SpaceTrans;
uniform float _SpaceAlpha;
uniform float _BlendFactor;
uniform vec4 _MainLightDirection;

#ifdef FRAGMENT
void main() {
    vec3 view = normalize(direction);
    // The stretch packs the gradient's start toward the horizon.
    float height = pow(clamp(view.y, 0.0, 1.0), 8.0 / max(_Stretch, 0.01));
    vec3 color = texture(_MainTex, vec2(0.5, height)).rgb;
#ifdef BLEND_ON
    color = mix(color, texture(_BlendTex, vec2(0.5, height)).rgb, clamp(_BlendFactor, 0.0, 1.0));
#endif
#ifdef SPACE_ON
    vec3 turned = (_SpaceTrans * vec4(view, 0.0)).xyz;
    vec2 spaceUV = vec2(atan(turned.x, turned.z) / 6.2831853 + 0.5, asin(clamp(turned.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    color += texture(_SpaceTex, spaceUV).rgb * _SpaceAlpha;
#endif
#ifdef SUN_ON
    vec3 toSun = TowardLight(_MainLightDirection.xyz);
    float sun = max(dot(view, toSun) + _SunOffset * 0.01, 0.0);
    color += _SunColor.rgb * (pow(sun, 32.0) + pow(sun, 800.0) * 4.0);
#endif
#ifdef MOON_ON
    vec3 toMoon = normalize(_MoonDirSize.xyz);
    vec3 side = normalize(cross(toMoon, vec3(0.0, 1.0, 0.0) + vec3(1e-4, 0.0, 0.0)));
    vec3 up = cross(side, toMoon);
    vec2 moonUV = vec2(dot(view, side), dot(view, up)) * _MoonDirSize.w * 4.0 + 0.5;
    if (dot(view, toMoon) > 0.0 && all(greaterThanEqual(moonUV, vec2(0.0))) && all(lessThanEqual(moonUV, vec2(1.0)))) {
        vec4 moon = texture(_MoonTex, moonUV);
        color = mix(color, moon.rgb, moon.a * _MoonAlpha);
    }
#endif
    fragColor = vec4(color * _Exposure, 1.0);
}
#endif
