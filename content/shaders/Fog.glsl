// Distance fog: linear, exponential or squared exponential, by the scene's fog mode.
uniform vec4 _FogColor;
uniform vec4 _FogParams;  // x density, y start, z end, w mode: 0 off, 1 linear, 2 exponential, 3 squared

float FogFactor(vec3 worldPosition) {
    float distance = length(worldPosition - _WorldSpaceCameraPos.xyz);
    int mode = int(_FogParams.w + 0.5);
    if (mode == 1) {
        return clamp((_FogParams.z - distance) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
    }
    if (mode == 2) {
        return clamp(exp2(-_FogParams.x * distance * 1.442695), 0.0, 1.0);
    }
    if (mode == 3) {
        float scaled = _FogParams.x * distance;
        return clamp(exp2(-scaled * scaled * 1.442695), 0.0, 1.0);
    }
    return 1.0;
}

vec3 ApplyFog(vec3 color, float factor) {
    return mix(_FogColor.rgb, color, factor);
}

// Height fog of the scene's materials: thick below _FogHightStart, gone above _FogHightEnd, and growing from
// _FogDepthStart to _FogDepthEnd away from the camera; the colour's alpha scales it.
#ifdef ENABLE_HEIGHT_FOG
uniform vec4 _FogHightColor;
uniform float _FogDensity;
uniform float _FogRate;
uniform float _FogHightStart;
uniform float _FogHightEnd;
uniform float _FogHightRate;
uniform float _FogDepthStart;
uniform float _FogDepthEnd;
uniform float _FogDepthRate;

float HeightFogAmount(vec3 worldPosition) {
    float height = clamp((_FogHightEnd - worldPosition.y) / max(_FogHightEnd - _FogHightStart, 1e-4), 0.0, 1.0);
    float distance = length(worldPosition - _WorldSpaceCameraPos.xyz);
    float depth = clamp((distance - _FogDepthStart) / max(_FogDepthEnd - _FogDepthStart, 1e-4), 0.0, 1.0);
    float byHeight = pow(height, max(_FogHightRate, 1e-4));
    float byDepth = pow(depth, max(_FogDepthRate, 1e-4));
    return clamp(_FogDensity * byDepth * mix(1.0, byHeight, clamp(_FogRate, 0.0, 1.0)), 0.0, 1.0) * _FogHightColor.a;
}
#endif

// Vertical fog of the camera: none above the start height, the full density at the end height and below.
#ifdef ENABLE_VERTICAL_FOG
uniform vec4 _VerticalFogColor;
uniform vec4 _VerticalFogParam;  // x density, y start height, z end height

float VerticalFogAmount(vec3 worldPosition) {
    float below = clamp((_VerticalFogParam.y - worldPosition.y) / max(_VerticalFogParam.y - _VerticalFogParam.z, 1e-4),
                        0.0, 1.0);
    return clamp(below * _VerticalFogParam.x, 0.0, 1.0) * _VerticalFogColor.a;
}
#endif

// The distance fog, then the height and vertical fogs that are switched on.
vec3 ApplySceneFog(vec3 color, float factor, vec3 worldPosition) {
    color = ApplyFog(color, factor);
#ifdef ENABLE_HEIGHT_FOG
    color = mix(color, _FogHightColor.rgb, HeightFogAmount(worldPosition));
#endif
#ifdef ENABLE_VERTICAL_FOG
    color = mix(color, _VerticalFogColor.rgb, VerticalFogAmount(worldPosition));
#endif
    return color;
}
