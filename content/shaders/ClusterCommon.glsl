// What the cluster kernels and shaders share: the packed records as flat 32-bit words (std430 would pad vec3 and
// mat4 members), the packed vertex, and the box tests.
//
// A cluster, 14 words: id, object, batch, slot, centre (3), extents (3), cone axis (3), sine of the cone's half
// angle; box and cone are in the object's space. An object for the kernels, 19 words: object to world (16, column
// by column), first vertex, first index, first cluster; for the shaders 24: the same, lightmap index, lightmap
// scale-offset (4). A batch, 2 words: first entry in the visible lists, cluster count. A triangle for the kernels,
// 5 words: its three vertices (counted from the start of the vertex list), object, batch; for the shaders 4.
const int kClusterWords = 14;
const int kObjectWordsCS = 19;
const int kObjectWordsVS = 24;
const int kBatchWords = 2;
const int kTriangleWordsCS = 5;
const int kTriangleWordsVS = 4;
const int kVertexWords = 5;
const int kArgsStride = 5;
const int kClusterTriangles = 64;
const int kClusterIndices = 192;

// A signed 16-bit step count in the low half of the bits.
float ClusterSigned16(uint bits) {
    return float(int(bits << 16u) >> 16);
}

float ClusterSignedByte(uint bits) {
    return max(float(int(bits << 24u) >> 24) / 127.0, -1.0);
}

// A direction folded onto [-1, 1]² as two signed bytes in the low 16 bits.
vec3 ClusterOctahedral(uint bits) {
    vec3 direction = vec3(ClusterSignedByte(bits), ClusterSignedByte(bits >> 8u), 0.0);
    direction.z = 1.0 - abs(direction.x) - abs(direction.y);
    float fold = max(-direction.z, 0.0);
    direction.x += direction.x >= 0.0 ? -fold : fold;
    direction.y += direction.y >= 0.0 ? -fold : fold;
    return normalize(direction);
}

vec3 ClusterPosition(uint word0, uint word1, float scale) {
    return vec3(ClusterSigned16(word0), ClusterSigned16(word0 >> 16u), ClusterSigned16(word1)) * scale;
}

// The world box around an object-space box.
void ClusterWorldBox(mat4 objectToWorld, vec3 center, vec3 extents, out vec3 worldCenter, out vec3 worldExtents) {
    worldCenter = (objectToWorld * vec4(center, 1.0)).xyz;
    mat3 linear = mat3(objectToWorld);
    worldExtents = abs(linear[0]) * extents.x + abs(linear[1]) * extents.y + abs(linear[2]) * extents.z;
}
