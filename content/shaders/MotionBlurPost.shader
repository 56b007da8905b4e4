{
    "name": "Hidden/Corvane/MotionBlurPost",
    "properties": {"_MainTex": "black"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "MotionBlur",
                    "source": "MotionBlurPost.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
