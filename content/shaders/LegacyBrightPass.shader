{
    "name": "Hidden/Corvane/LegacyBrightPass",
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
                    "name": "LegacyBrightPass",
                    "source": "LegacyImageEffects.glsl",
                    "defines": [
                        "LEGACY_BRIGHT_PASS"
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
