{
    "name": "Corvane/GradientSky",
    "properties": {
        "_MainTex": "white", "_BlendTex": "white", "_MoonTex": "black", "_SpaceTex": "black", "_Stretch": 16.0,
        "_Exposure": 1.0, "_SunColor": [0.51, 0.32, 0.03, 1], "_SunOffset": 0.0, "_MoonDirSize": [0, 0.7, 0.7, 4],
        "_MoonAlpha": 0.0, "_SpaceAlpha": 0.0, "_BlendFactor": 0.0
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Background", "RenderType": "Background"},
            "passes": [
                {
                    "name": "Sky",
                    "source": "GradientSky.glsl",
                    "keywords": ["SUN_ON", "MOON_ON", "SPACE_ON", "BLEND_ON"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 4}
                }
            ]
        }
    ]
}
