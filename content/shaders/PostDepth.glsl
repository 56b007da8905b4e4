// The camera's depth for post passes. A blit draws with matrices of its own, so the step that draws hands the
// camera's lens over in _DepthProjectionParams: near, far, 1 / projection x scale, 1 / projection y scale.
uniform highp sampler2D _CameraDepthTexture2;
uniform vec4 _DepthProjectionParams;

// Distance along the view direction of what the depth map holds at uv.
float SceneEyeDepth(vec2 at) {
    float depth = texture(_CameraDepthTexture2, at).r * 2.0 - 1.0;
    float near = _DepthProjectionParams.x;
    float far = _DepthProjectionParams.y;
    return 2.0 * near * far / (far + near - depth * (far - near));
}

// The view-space point (Z forward) that the depth map holds at uv.
vec3 SceneViewPosition(vec2 at) {
    float eye = SceneEyeDepth(at);
    return vec3((at * 2.0 - 1.0) * _DepthProjectionParams.zw * eye, eye);
}
