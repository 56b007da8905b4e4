// The vertex stage of full-screen passes: the blit's quad, drawn with identity matrices, and its texture coordinates.
#include "Core.glsl"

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
#endif
