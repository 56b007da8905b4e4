// What every pass shares: the per-draw and per-camera values and the vertex inputs.
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToObject;
uniform mat4 _MatrixV;
uniform mat4 _MatrixP;
uniform mat4 _MatrixVP;
uniform vec4 _WorldSpaceCameraPos;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform vec4 _Time;

#ifdef INSTANCING_ON
// An instanced draw's own matrices, as many as one piece of the draw holds, and its first instance's number.
uniform mat4 _InstanceMatrices[INSTANCE_CAPACITY];
uniform int _InstanceIdOffset;
#endif

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec4 inColor;
layout(location = 4) in vec2 inUV0;
layout(location = 5) in vec2 inUV1;
layout(location = 8) in vec4 inBoneWeights;
layout(location = 9) in uvec4 inBoneIndices;
#endif

mat4 ObjectMatrix() {
#if defined(INSTANCING_ON) && defined(VERTEX)
    return _InstanceMatrices[gl_InstanceID];
#else
    return _ObjectToWorld;
#endif
}

vec3 ObjectToWorldPosition(vec3 position) {
    return (ObjectMatrix() * vec4(position, 1.0)).xyz;
}

vec4 WorldToClip(vec3 position) {
    return _MatrixVP * vec4(position, 1.0);
}

vec3 ObjectToWorldNormal(vec3 normal) {
    // The inverse transpose keeps normals upright under non-uniform scale.
#if defined(INSTANCING_ON) && defined(VERTEX)
    return normalize(transpose(inverse(mat3(ObjectMatrix()))) * normal);
#else
    return normalize((vec4(normal, 0.0) * _WorldToObject).xyz);
#endif
}

vec2 TransformTexture(vec2 uv, vec4 scaleOffset) {
    return uv * scaleOffset.xy + scaleOffset.zw;
}
