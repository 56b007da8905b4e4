// Lays an image drawn apart, over a cleared target, on top of the bound one. Drawn with ordinary alpha blending over
// transparent black, the image holds colour already weighted by its alpha, and an alpha that was weighted once more;
// the square root gives back the coverage of a single layer, so one layer composes exactly as if drawn in place.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;

#ifdef FRAGMENT
void main() {
    vec4 color = texture(_MainTex, uv);
    fragColor = vec4(color.rgb, sqrt(clamp(color.a, 0.0, 1.0)));
}
#endif
