// The quads of a lens flare: the flare texture's block, tinted by each quad's colour and added to the picture.
#include "Core.glsl"

uniform sampler2D _BaseMap;

#ifdef VERTEX
out vec2 uv;
out vec4 tint;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = inUV0;
    tint = inColor;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec4 tint;
out vec4 fragColor;
void main() {
    vec4 texel = texture(_BaseMap, uv);
    fragColor = vec4(texel.rgb * tint.rgb * max(tint.a, 0.0) * texel.a, 0.0);
}
#endif
