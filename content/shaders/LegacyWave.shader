{
    "name": "Hidden/Corvane/LegacyWave",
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
                    "name": "LegacyWave",
                    "source": "LegacyImageEffects.glsl",
                    "defines": [
                        "LEGACY_WAVE"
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
