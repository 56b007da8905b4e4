// Copies the depth held in _MainTex into the bound depth buffer with a full-screen quad.
#include "FullscreenPass.glsl"

uniform highp sampler2D _MainTex;

#ifdef FRAGMENT
void main() {
    gl_FragDepth = texture(_MainTex, uv).r;
    fragColor = vec4(0.0);
}
#endif
