// Colour grading helpers shared by the table that the grading step generates and the uber composite that reads it.
// The generated table is indexed in a logarithmic encoding, so that it covers high-dynamic-range colours up to about
// 59 in 32 steps; a user strip is indexed by the plain colour clamped to 0 to 1.

// The logarithmic encoding of a film camera's sensor data (exposure index 800).
const float kLogCut = 0.011361;
const float kLogA = 5.555556;
const float kLogB = 0.047996;
const float kLogC = 0.244161;
const float kLogD = 0.386036;
const float kLogE = 5.301883;
const float kLogF = 0.092819;

vec3 LinearToLogC(vec3 x) {
    // Both sides of the cut are computed; a negative colour would make the unused one no number, which the mix keeps.
    x = max(x, 0.0);
    vec3 curve = kLogC * log2(kLogA * x + kLogB) * 0.30103 + kLogD;  // log10 through log2
    return mix(kLogE * x + kLogF, curve, step(vec3(kLogCut), x));
}

vec3 LogCToLinear(vec3 x) {
    vec3 curve = (exp2((x - kLogD) / kLogC * 3.3219281) - kLogB) / kLogA;  // 10^y through exp2
    return mix((x - kLogF) / kLogE, curve, step(vec3(kLogE * kLogCut + kLogF), x));
}

// A strip of `height` tiles of height x height side by side, blue across the tiles. params: 1 / width,
// 1 / height, height - 1.
vec3 ApplyLut2D(sampler2D table, vec3 uvw, vec3 params) {
    uvw = clamp(uvw, 0.0, 1.0);
    float slice = uvw.b * params.z;
    float lower = floor(slice);
    vec2 at = vec2((uvw.r * params.z + 0.5) * params.x + lower * params.y, (uvw.g * params.z + 0.5) * params.y);
    vec3 first = texture(table, at).rgb;
    vec3 second = texture(table, at + vec2(params.y, 0.0)).rgb;
    return mix(first, second, slice - lower);
}
