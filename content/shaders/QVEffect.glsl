// Unlit effects: the main texture times the tint, the vertex colour and the alpha multiplier, with the post-effect
// stage.
#include "Core.glsl"
#include "Fog.glsl"
#include "PostEffect.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _TintColor;
uniform float _AlphaMultiplier;

#ifdef VERTEX
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 uv;
out vec4 tint;
out float fogFactor;
void main() {
    worldPosition = ObjectToWorldPosition(inPosition);
    worldNormal = ObjectToWorldNormal(inNormal);
    gl_Position = WorldToClip(worldPosition);
    uv = TransformTexture(inUV0, _MainTex_ST);
    tint = _TintColor * inColor;
    fogFactor = FogFactor(worldPosition);
}
#endif

#ifdef FRAGMENT
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 uv;
in vec4 tint;
in float fogFactor;
out vec4 fragColor;
void main() {
    vec3 glow = PostEffectClip(uv, worldPosition);
    vec4 color = SampleMain(_MainTex, uv) * tint;
    color.a *= _AlphaMultiplier;
    vec3 toView = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    vec3 normal = normalize(worldNormal + vec3(0.0, 0.0, 1e-6));
    color.rgb = ApplyFog(color.rgb + glow, fogFactor);
    fragColor = ApplyPostEffect(color, normal, toView);
}
#endif
