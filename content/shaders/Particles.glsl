// Particles as the particle renderer builds them: world positions, vertex colours, and for billboards the corner's
// offset from the particle's centre in the view plane, so that each quad faces the camera. Inside the UI they take
// the canvas groups' fade (_AlphaMultiplier) and, through the post-effect stage, the world-space clip rectangle and
// the finest mip.
#include "Core.glsl"
#include "Fog.glsl"
#include "PostEffect.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;
uniform float _AlphaMultiplier;
#ifdef SOFTPARTICLES_ON
uniform highp sampler2D _CameraDepthTexture;
uniform float _InvFade;
#endif

#ifdef VERTEX
out vec2 uv;
out vec4 tint;
out float fogFactor;
out float viewDepth;
out vec3 worldPosition;
void main() {
    vec3 world = ObjectToWorldPosition(inPosition);
    vec4 view = _MatrixV * vec4(world, 1.0);
    view.xy += inUV1;
    gl_Position = _MatrixP * view;
    uv = TransformTexture(inUV0, _MainTex_ST);
    tint = _Color * inColor;
    fogFactor = FogFactor(world);
    viewDepth = -view.z;
    // The corner in the world: the view's rows are its right and up directions.
    vec3 right = vec3(_MatrixV[0][0], _MatrixV[1][0], _MatrixV[2][0]);
    vec3 up = vec3(_MatrixV[0][1], _MatrixV[1][1], _MatrixV[2][1]);
    worldPosition = world + right * inUV1.x + up * inUV1.y;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec4 tint;
in float fogFactor;
in float viewDepth;
in vec3 worldPosition;
out vec4 fragColor;

#ifdef SOFTPARTICLES_ON
// Eye depth of the scene behind the fragment, from the camera's depth map.
float SceneDepth() {
    float depth = texelFetch(_CameraDepthTexture, ivec2(gl_FragCoord.xy), 0).r * 2.0 - 1.0;
    float near = _ProjectionParams.y;
    float far = _ProjectionParams.z;
    return 2.0 * near * far / (far + near - depth * (far - near));
}
#endif

void main() {
    PostEffectClip(uv, worldPosition);
    vec4 color = SampleMain(_MainTex, uv) * tint;
    color.a *= _AlphaMultiplier;
#ifdef _ALPHATEST_ON
    if (color.a < _Cutoff) {
        discard;
    }
#endif
#ifdef SOFTPARTICLES_ON
    // Fades where the particle nears what lies behind it, so that it does not cut a hard line into it.
    color.a *= clamp(_InvFade * (SceneDepth() - viewDepth), 0.0, 1.0);
#endif
    fragColor = vec4(ApplyFog(color.rgb, fogFactor), color.a);
}
#endif
