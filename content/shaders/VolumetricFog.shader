{
    "name": "Hidden/Corvane/VolumetricFog",
    "properties": {"_MainTex": "black", "_SrcBlendMode": 1, "_DstBlendMode": 10},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Fog",
                    "source": "VolumetricFog.glsl",
                    "defines": ["VOLUMETRIC_FOG"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "Composite",
                    "source": "VolumetricFog.glsl",
                    "defines": ["VOLUMETRIC_COMPOSITE"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8, "blend": ["_SrcBlendMode", "_DstBlendMode"]}
                }
            ]
        }
    ]
}
