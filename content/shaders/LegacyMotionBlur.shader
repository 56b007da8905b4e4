{
    "name": "Hidden/Corvane/LegacyMotionBlur",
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
                    "name": "LegacyMotionBlur",
                    "source": "LegacyImageEffects.glsl",
                    "defines": [
                        "LEGACY_MOTION_BLUR"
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
