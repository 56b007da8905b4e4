// The vertex stage that sky domes share: the direction from the dome's centre, placed on the far plane behind
// everything; and the fragment stage's interface to it.
#include "Core.glsl"

#ifdef VERTEX
out vec3 direction;
void main() {
    direction = inPosition;
    vec4 clip = WorldToClip(ObjectToWorldPosition(inPosition));
    gl_Position = clip.xyww;
}
#endif

#ifdef FRAGMENT
in vec3 direction;
out vec4 fragColor;

/// The unit direction toward a light; nudged up so that a light straight below the horizon still has one.
vec3 TowardLight(vec3 lightDirection) {
    return normalize(lightDirection + vec3(0.0, 1e-5, 0.0));
}
#endif
