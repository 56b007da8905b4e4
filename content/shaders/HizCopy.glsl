// A level of the ping-pong texture copied back into the pyramid.
#include "HizCommon.glsl"

#ifdef FRAGMENT
void main() {
    fragColor = vec4(texelFetch(_MainTex, ivec2(gl_FragCoord.xy), int(_MainTexParams.z)).r, 0.0, 0.0, 0.0);
}
#endif
