// Copies the depth held in _MainTex into the bound depth buffer with a full-screen quad.
#include "Core.glsl"

uniform highp sampler2D _MainTex;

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

void main() {
    gl_FragDepth = texture(_MainTex, uv).r;
    fragColor = vec4(0.0);
}
#endif
