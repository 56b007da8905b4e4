// The depth map into level 0 of the pyramid, whose size comes in _MainTexParams.
#include "HizCommon.glsl"

#ifdef FRAGMENT
void main() {
    ivec2 size = ivec2(round(1.0 / _MainTexParams.xy));
    fragColor = vec4(Farthest(0, size), 0.0, 0.0, 0.0);
}
#endif
