// Screen height fog: the picture under fog that is thick below the start height, gone above the end height and
// grows from the start depth to the end depth away from the camera.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;

#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 _AtmoInvViewProj;
uniform vec4 _AtmoCameraPosition;
uniform vec4 _HeightFogColor;
uniform vec4 _HeightFogParams;  // start height, end height, start depth, end depth
uniform float _HeightFogDensity;

void main() {
    vec4 scene = texture(_MainTex, uv);
    float depth = texture(_CameraDepthTexture, uv).r;
    vec4 world = _AtmoInvViewProj * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec3 position = world.xyz / world.w;
    vec3 ray = position - _AtmoCameraPosition.xyz;
    float distance = length(ray);
    if (depth >= 0.99999) {
        // The sky: fogged as if it stood at the end depth in that direction.
        distance = _HeightFogParams.w;
        position = _AtmoCameraPosition.xyz + ray / max(length(ray), 1e-4) * distance;
    }
    float height = clamp((_HeightFogParams.y - position.y) / max(_HeightFogParams.y - _HeightFogParams.x, 1e-4), 0.0,
                         1.0);
    float far = clamp((distance - _HeightFogParams.z) / max(_HeightFogParams.w - _HeightFogParams.z, 1e-4), 0.0, 1.0);
    float amount = clamp(height * far * _HeightFogDensity, 0.0, 1.0) * _HeightFogColor.a;
    fragColor = vec4(mix(scene.rgb, _HeightFogColor.rgb, amount), scene.a);
}
#endif
