// Editing grids: the cells in their vertex colours, half seen through, and their outlines.
#include "Core.glsl"

uniform vec4 _Color;

#ifdef VERTEX
out vec4 tint;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
#ifdef GRID_OUTLINE
    tint = _Color;
#else
    tint = inColor * _Color;
#endif
}
#endif

#ifdef FRAGMENT
in vec4 tint;
out vec4 fragColor;
void main() {
    fragColor = tint;
}
#endif
