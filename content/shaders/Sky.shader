{
    "name": "Corvane/Skybox",
    "properties": {
        "_Tex": "grey",
        "_Tint": [0.5, 0.5, 0.5, 0.5],
        "_Exposure": 1.0,
        "_SkyColor": [0.25, 0.45, 0.8, 1],
        "_HorizonColor": [0.75, 0.8, 0.85, 1],
        "_GroundColor": [0.3, 0.28, 0.25, 1],
        "_SunDirection": [0.3, 0.6, 0.5, 0],
        "_SunColor": [1, 0.95, 0.85, 1]
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Background", "RenderType": "Background"},
            "passes": [
                {
                    "name": "Sky",
                    "source": "Sky.glsl",
                    "keywords": ["_SKY_CUBEMAP"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 4}
                }
            ]
        }
    ]
}
