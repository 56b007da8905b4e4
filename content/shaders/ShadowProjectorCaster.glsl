// Marks where a shadow projector's casters stand, seen from the projector: coverage alone, so depth is not tested.
#include "Core.glsl"

#ifdef VERTEX
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
#endif
