{
    "name": "Hidden/Corvane/UberPost",
    "properties": {"_MainTex": "black", "_Bloom_Texture": "black", "_LensDirt_Texture": "black",
                   "_ColorLutTexture": "white"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Uber",
                    "source": "UberPost.glsl",
                    "keywords": ["_BLOOM", "_COLOR_LUT", "_USER_COLOR_LUT", "_DISTORTION_WAVE"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
