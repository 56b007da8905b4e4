{
    "name": "Hidden/Corvane/VolumetricFogBlur",
    "properties": {"_MainTex": "black"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "BlurHorizontal",
                    "source": "VolumetricFog.glsl",
                    "defines": ["VOLUMETRIC_BLUR"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "BlurVertical",
                    "source": "VolumetricFog.glsl",
                    "defines": ["VOLUMETRIC_BLUR", "BLUR_VERTICAL"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8, "blend": [1, 10]}
                }
            ]
        }
    ]
}
