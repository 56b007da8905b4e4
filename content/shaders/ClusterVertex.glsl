// The vertex of a cluster draw. Every instance is one visible cluster (or, with triangle culling, 64 visible
// triangles) of the batch whose entries start at _ClusterDataIndicesOffset, and the draw's vertex number, 0 to
// 191, is the corner within it; the real vertex comes from the storage buffers.
#include "ClusterCommon.glsl"

uniform int _ClusterVerticesCount;
uniform float _ClusterVerticesScale;
uniform float _ClusterVerticesUVScale;
uniform int _ClusterDataIndicesOffset;

#ifdef VERTEX
layout(std430, binding = 0) readonly buffer _ClusterVertices {
    uint clusterVertexWords[];
};
layout(std430, binding = 1) readonly buffer _ClusterPerObjectDatasVS {
    uint clusterObjectWords[];
};
#ifdef _CLUSTER_TRIANGLE_CULLING_ON
layout(std430, binding = 2) readonly buffer _TriangleVisibleArrayVS {
    uint clusterTriangleWords[];
};
#else
layout(std430, binding = 2) readonly buffer _ClusterIndices {
    int clusterIndices[];
};
layout(std430, binding = 3) readonly buffer _ClusterClusterDataArray {
    uint clusterRecordWords[];
};
layout(std430, binding = 4) readonly buffer _ClusterVisibleArrayVS {
    int clusterVisible[];
};
#endif

struct ClusterVertexData {
    vec3 position;
    vec3 normal;
    vec4 tangent;
    vec2 uv;
    vec2 lightmapUV;  // Scaled and offset into the object's lightmap.
    int lightmapIndex;
    mat4 objectToWorld;
};

ClusterVertexData ClusterFetchVertex() {
    int corner = gl_VertexID;
    int vertex;
    int object;
#ifdef _CLUSTER_TRIANGLE_CULLING_ON
    int entry = (_ClusterDataIndicesOffset + gl_InstanceID) * kClusterTriangles + corner / 3;
    vertex = int(clusterTriangleWords[entry * kTriangleWordsVS + corner % 3]);
    object = int(clusterTriangleWords[entry * kTriangleWordsVS + 3]);
#else
    int cluster = clusterVisible[_ClusterDataIndicesOffset + gl_InstanceID];
    object = int(clusterRecordWords[cluster * kClusterWords + 1]);
    int firstVertex = int(clusterObjectWords[object * kObjectWordsVS + 16]);
    int firstIndex = int(clusterObjectWords[object * kObjectWordsVS + 17]);
    int firstCluster = int(clusterObjectWords[object * kObjectWordsVS + 18]);
    vertex = firstVertex + clusterIndices[firstIndex + (cluster - firstCluster) * kClusterIndices + corner];
#endif
    int at = clamp(vertex, 0, max(_ClusterVerticesCount - 1, 0)) * kVertexWords;
    uint word1 = clusterVertexWords[at + 1];
    uint word2 = clusterVertexWords[at + 2];
    uint word3 = clusterVertexWords[at + 3];
    uint word4 = clusterVertexWords[at + 4];
    ClusterVertexData data;
    data.position = ClusterPosition(clusterVertexWords[at], word1, _ClusterVerticesScale);
    data.normal = ClusterOctahedral(word1 >> 16u);
    data.tangent = vec4(ClusterOctahedral(word2), (word2 & 0x10000u) != 0u ? -1.0 : 1.0);
    data.uv = vec2(ClusterSigned16(word3), ClusterSigned16(word3 >> 16u)) * _ClusterVerticesUVScale;
    int objectAt = object * kObjectWordsVS;
    for (int column = 0; column < 4; ++column) {
        int word = objectAt + column * 4;
        data.objectToWorld[column] =
            vec4(uintBitsToFloat(clusterObjectWords[word]), uintBitsToFloat(clusterObjectWords[word + 1]),
                 uintBitsToFloat(clusterObjectWords[word + 2]), uintBitsToFloat(clusterObjectWords[word + 3]));
    }
    data.lightmapIndex = int(clusterObjectWords[objectAt + 19]);
    vec4 lightmapST = vec4(uintBitsToFloat(clusterObjectWords[objectAt + 20]),
                           uintBitsToFloat(clusterObjectWords[objectAt + 21]),
                           uintBitsToFloat(clusterObjectWords[objectAt + 22]),
                           uintBitsToFloat(clusterObjectWords[objectAt + 23]));
    vec2 lightmapUV = vec2(float(word4 & 0xFFFFu), float(word4 >> 16u)) / 65535.0;
    data.lightmapUV = lightmapUV * lightmapST.xy + lightmapST.zw;
    return data;
}

vec3 ClusterWorldNormal(ClusterVertexData data, vec3 normal) {
    // The inverse transpose keeps normals upright under non-uniform scale.
    return normalize(transpose(inverse(mat3(data.objectToWorld))) * normal);
}
#endif
