// A zoom blur towards _BlurCenter: each pixel averages the picture along the line to the centre, the farther from
// it the longer the line. The shake jitters the centre over time; _DISTORTION adds a moving ripple tinted by
// _AdditionalColor towards the edges.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform float _BlurFactor;     // A third of the line's length, as a fraction of the distance to the centre.
uniform vec4 _BlurCenter;      // Screen fraction.
uniform float _ShakeStrength;
uniform float _DistortSpeed;
uniform float _DistortStrength;
uniform vec4 _AdditionalColor;

#ifdef FRAGMENT
const int kSamples = 12;

void main() {
    vec2 center = _BlurCenter.xy;
    center += vec2(sin(_Time.y * 53.0), cos(_Time.y * 47.0)) * _ShakeStrength * 0.02;
    vec2 at = uv;
    vec3 tint = vec3(0.0);
#ifdef _DISTORTION
    float ripple = sin(length(uv - center) * 60.0 - _Time.y * _DistortSpeed * 30.0);
    at += normalize(uv - center + 1.0e-5) * ripple * _DistortStrength * 0.01;
    tint = _AdditionalColor.rgb * _DistortStrength * clamp(length(uv - center) * 2.0, 0.0, 1.0);
#endif
    vec2 toCenter = (center - at) * _BlurFactor * (3.0 / float(kSamples));
    vec4 sum = vec4(0.0);
    for (int i = 0; i < kSamples; ++i) {
        sum += texture(_MainTex, at + toCenter * float(i));
    }
    vec4 color = sum / float(kSamples);
    fragColor = vec4(color.rgb + tint, color.a);
}
#endif
