{
    "name": "Hidden/Corvane/BloomPost",
    "properties": {"_MainTex": "black", "_MainTexLowMip": "black"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Prefilter",
                    "source": "BloomPost.glsl",
                    "defines": ["BLOOM_PREFILTER"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "BlurFirst",
                    "source": "BloomPost.glsl",
                    "defines": ["BLOOM_BLUR_FIRST"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "BlurSecond",
                    "source": "BloomPost.glsl",
                    "defines": ["BLOOM_BLUR_SECOND"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "Upsample",
                    "source": "BloomPost.glsl",
                    "defines": ["BLOOM_UPSAMPLE"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
