// The colour wave that runs out from a point of the scene: what its edge has passed is tinted toward the wave's
// colour and greyed, and the edge itself glows. Off unless ENABLE_SCENE_GRADIENT is on.
uniform vec4 _SceneGradRangeData;  // edge distance, edge width, edge sharpness, greying
uniform vec4 _SceneGradEdgeColor;
uniform vec4 _SceneGradColor;
uniform vec4 _SceneGradCenter;

vec3 SceneGradient(vec3 color, vec3 worldPosition) {
#ifdef ENABLE_SCENE_GRADIENT
    float distanceOut = distance(worldPosition, _SceneGradCenter.xyz);
    float passed = step(distanceOut, _SceneGradRangeData.x);
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    // A scene colour of mid grey leaves the hue alone.
    vec3 tinted = mix(color, vec3(grey), clamp(_SceneGradRangeData.w, 0.0, 1.0)) * _SceneGradColor.rgb * 2.0;
    float toEdge = abs(_SceneGradRangeData.x - distanceOut) / max(_SceneGradRangeData.y, 1e-3);
    float edge = pow(clamp(1.0 - toEdge, 0.0, 1.0), max(_SceneGradRangeData.z, 1e-3));
    color = mix(color, tinted, passed) + _SceneGradEdgeColor.rgb * edge;
#endif
    return color;
}
