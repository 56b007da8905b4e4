// After-images (GHOST) fade by _Alpha; blob shadows (BLOB_SHADOW) darken by their texture's alpha.
#include "TexturedFog.glsl"

uniform float _Alpha;

#ifdef FRAGMENT
void main() {
#ifdef BLOB_SHADOW
    fragColor = vec4(0.0, 0.0, 0.0, TexturedColor().a * _Color.a);
#else
    vec4 color = FoggedTexturedColor();
    fragColor = vec4(color.rgb, color.a * _Alpha);
#endif
}
#endif
