// One level of the pyramid reduced into the next level of the ping-pong texture.
#include "HizCommon.glsl"

#ifdef FRAGMENT
void main() {
    int level = int(_MainTexParams.z);
    fragColor = vec4(Farthest(level, textureSize(_MainTex, level + 1)), 0.0, 0.0, 0.0);
}
#endif
