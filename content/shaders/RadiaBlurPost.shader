{
    "name": "Hidden/Corvane/RadiaBlurPost",
    "properties": {"_MainTex": "black", "_BlurCenter": [0.5, 0.5, 0, 0], "_AdditionalColor": [0, 0, 0, 1]},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "RadiaBlur",
                    "source": "RadiaBlurPost.glsl",
                    "keywords": ["_DISTORTION"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
