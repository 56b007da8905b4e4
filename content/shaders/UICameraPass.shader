{
    "name": "Hidden/Corvane/UICameraPass",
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
                    "name": "LegacyUiCamera",
                    "source": "LegacyImageEffects.glsl",
                    "defines": [
                        "LEGACY_UI_CAMERA"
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
