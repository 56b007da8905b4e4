// After-images (GHOST) fade by _Alpha; blob shadows (BLOB_SHADOW) darken by their texture's alpha.
#include "Core.glsl"
#include "Fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Alpha;

#ifdef VERTEX
out vec2 uv;
out float fogFactor;
void main() {
    vec3 world = ObjectToWorldPosition(inPosition);
    gl_Position = WorldToClip(world);
    uv = TransformTexture(inUV0, _MainTex_ST);
    fogFactor = FogFactor(world);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in float fogFactor;
out vec4 fragColor;
void main() {
    vec4 color = texture(_MainTex, uv) * _Color;
#ifdef BLOB_SHADOW
    fragColor = vec4(0.0, 0.0, 0.0, color.a * _Color.a);
#else
    fragColor = vec4(ApplyFog(color.rgb, fogFactor), color.a * _Alpha);
#endif
}
#endif
