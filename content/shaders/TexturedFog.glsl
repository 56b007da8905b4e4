// What the plain textured shaders share: skinned positions, the texture's coordinates, fog, and a tint of the
// material's colour, times the vertex colour with TINT_VERTEX_COLOR. Each gives its own fragment main.
#include "Core.glsl"
#include "Skinning.glsl"
#include "Fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;

#ifdef VERTEX
out vec2 uv;
out vec4 tint;
out float fogFactor;
void main() {
    vec3 position = inPosition;
    vec3 normal = inNormal;
    vec4 tangent = inTangent;
    Skin(position, normal, tangent);
    vec3 world = ObjectToWorldPosition(position);
    gl_Position = WorldToClip(world);
    uv = TransformTexture(inUV0, _MainTex_ST);
#ifdef TINT_VERTEX_COLOR
    tint = _Color * inColor;
#else
    tint = _Color;
#endif
    fogFactor = FogFactor(world);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec4 tint;
in float fogFactor;
out vec4 fragColor;

/// The texture's colour times the tint; with _ALPHATEST_ON, a fragment below _Cutoff is dropped.
vec4 TexturedColor() {
    vec4 color = texture(_MainTex, uv) * tint;
#ifdef _ALPHATEST_ON
    if (color.a < _Cutoff) {
        discard;
    }
#endif
    return color;
}

/// The texture's colour times the tint, under fog.
vec4 FoggedTexturedColor() {
    vec4 color = TexturedColor();
    return vec4(ApplyFog(color.rgb, fogFactor), color.a);
}
#endif
