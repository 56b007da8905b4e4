{
    "name": "Hidden/Corvane/LegacyCombine",
    "properties": {
        "_MainTex": "black",
        "_BloomTex": "black",
        "_CurveTex": "white"
    },
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "LegacyCombine",
                    "source": "LegacyImageEffects.glsl",
                    "defines": [
                        "LEGACY_COMBINE"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    },
                    "keywords": [
                        "_BLOOM_ADD",
                        "_BLOOM_SCREEN",
                        "_COLOR_CURVE",
                        "_SATURATION",
                        "_VIGNETTE_INTENSITY"
                    ]
                }
            ]
        }
    ]
}
