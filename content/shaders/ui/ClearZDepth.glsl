// Puts the far plane back into the depth buffer where the graphic covers the screen, and draws no colour: a screen's
// depth-clearing canvas, on the last order of its band, so that figures shown in later screens are not hidden by the
// depth of earlier ones.
#include "Core.glsl"

#ifdef VERTEX
void main() {
    vec4 clip = WorldToClip(ObjectToWorldPosition(inPosition));
    gl_Position = vec4(clip.xy, clip.w, clip.w);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
#endif
