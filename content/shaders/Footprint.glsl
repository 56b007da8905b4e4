// Footprints: whole before their end time (second UV x), gone once its fade length (second UV y) has passed, by the
// scene's clock.
#include "Core.glsl"
#include "Fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _SceneTime;

#ifdef VERTEX
out vec2 uv;
out float fade;
out float fogFactor;
void main() {
    vec3 world = ObjectToWorldPosition(inPosition);
    gl_Position = WorldToClip(world);
    uv = TransformTexture(inUV0, _MainTex_ST);
    fade = clamp(1.0 - (_SceneTime - inUV1.x) / max(inUV1.y, 1e-4), 0.0, 1.0);
    fogFactor = FogFactor(world);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in float fade;
in float fogFactor;
out vec4 fragColor;
void main() {
    vec4 color = texture(_MainTex, uv) * _Color;
    color.a *= fade;
    if (color.a <= 0.0) {
        discard;
    }
    fragColor = vec4(ApplyFog(color.rgb, fogFactor), color.a);
}
#endif
