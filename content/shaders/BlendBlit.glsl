// Lays an image drawn apart, over a cleared target, on top of the bound one. Drawn with ordinary alpha blending over
// transparent black, the image holds colour already weighted by its alpha, and an alpha that was weighted once more;
// the square root gives back the coverage of a single layer, so one layer composes exactly as if drawn in place.
#include "Core.glsl"

uniform sampler2D _MainTex;

#ifdef VERTEX
out vec2 uv;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = inUV0;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
out vec4 fragColor;

void main() {
    vec4 color = texture(_MainTex, uv);
    fragColor = vec4(color.rgb, sqrt(clamp(color.a, 0.0, 1.0)));
}
#endif
