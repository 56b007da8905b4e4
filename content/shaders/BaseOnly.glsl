// The base colour without lighting, for cheap views such as reflections.
#include "TexturedFog.glsl"

#ifdef FRAGMENT
void main() {
    fragColor = FoggedTexturedColor();
}
#endif
