{
    "name": "Hidden/Corvane/LegacyDownSample",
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
                    "name": "LegacyDownSample",
                    "source": "LegacyImageEffects.glsl",
                    "defines": [
                        "LEGACY_DOWN_SAMPLE"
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
