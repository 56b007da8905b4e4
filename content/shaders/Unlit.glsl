// The texture times the material's and the vertex's colours, under fog.
#define TINT_VERTEX_COLOR 1
#include "TexturedFog.glsl"

#ifdef FRAGMENT
void main() {
    fragColor = FoggedTexturedColor();
}
#endif
