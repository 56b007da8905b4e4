{
    "name": "Hidden/Corvane/LegacyBlur",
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
                    "name": "LegacyBlur",
                    "source": "LegacyImageEffects.glsl",
                    "defines": [
                        "LEGACY_BLUR"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                }
            ]
        }
    ]
}
