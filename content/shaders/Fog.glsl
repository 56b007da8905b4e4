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
