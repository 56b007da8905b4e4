// A full-screen blur along the line from each pixel towards the middle of the screen, stronger the farther the
// pixel lies from it: the streaks of speed. _fSampleDist spreads the taps, _fSampleStrength sets how fast the blur
// takes over away from the middle.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform float _fSampleDist;
uniform float _fSampleStrength;

#ifdef FRAGMENT
const float kTaps[10] = float[10](-0.08, -0.05, -0.03, -0.02, -0.01, 0.01, 0.02, 0.03, 0.05, 0.08);

void main() {
    vec2 toMiddle = vec2(0.5) - uv;
    float distance = length(toMiddle);
    vec2 direction = distance > 1.0e-5 ? toMiddle / distance : vec2(0.0);
    vec4 color = texture(_MainTex, uv);
    vec4 sum = color;
    for (int i = 0; i < 10; ++i) {
        sum += texture(_MainTex, uv + direction * kTaps[i] * _fSampleDist);
    }
    sum /= 11.0;
    fragColor = mix(color, sum, clamp(distance * _fSampleStrength, 0.0, 1.0));
}
#endif
