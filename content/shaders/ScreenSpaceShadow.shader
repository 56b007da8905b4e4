{
    "name": "Hidden/Corvane/ScreenSpaceShadow",
    "properties": {"_MainTex": "white", "_CameraDepthTexture": "white"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "ScreenSpaceShadow",
                    "source": "ScreenSpaceShadow.glsl",
                    "keywords": ["_MAIN_LIGHT_SHADOWS_CASCADE"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
