// The sky box: a cube map, or a gradient from the ground through the horizon to the zenith.
#include "SkyDome.glsl"

uniform samplerCube _Tex;
uniform vec4 _Tint;
uniform float _Exposure;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform vec4 _SunDirection;
uniform vec4 _SunColor;

#ifdef FRAGMENT
void main() {
    vec3 view = normalize(direction);
#ifdef _SKY_CUBEMAP
    vec3 color = texture(_Tex, view).rgb * _Tint.rgb * 2.0;
#else
    float up = view.y;
    vec3 color = up >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(up, 0.5))
                           : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-up, 0.35));
    float sun = max(dot(view, TowardLight(_SunDirection.xyz)), 0.0);
    color += _SunColor.rgb * pow(sun, 400.0);
#endif
    fragColor = vec4(color * _Exposure, 1.0);
}
#endif
