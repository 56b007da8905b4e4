// GPU skinning: bone matrices from a storage buffer, set per renderer as "_Bones", offset by "_BoneOffset".
#ifdef VERTEX
#ifdef _SKINNING
layout(std430, binding = 0) readonly buffer _Bones {
    mat4 bones[];
};
uniform int _BoneOffset;

mat4 SkinMatrix() {
    int base = _BoneOffset;
    return bones[base + int(inBoneIndices.x)] * inBoneWeights.x + bones[base + int(inBoneIndices.y)] * inBoneWeights.y +
           bones[base + int(inBoneIndices.z)] * inBoneWeights.z + bones[base + int(inBoneIndices.w)] * inBoneWeights.w;
}

void Skin(inout vec3 position, inout vec3 normal, inout vec4 tangent) {
    mat4 skin = SkinMatrix();
    position = (skin * vec4(position, 1.0)).xyz;
    normal = (skin * vec4(normal, 0.0)).xyz;
    tangent.xyz = (skin * vec4(tangent.xyz, 0.0)).xyz;
}
#else
void Skin(inout vec3 position, inout vec3 normal, inout vec4 tangent) {}
#endif
#endif
