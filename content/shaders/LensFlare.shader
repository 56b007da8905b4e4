{
    "name": "Hidden/Corvane/LensFlare",
    "properties": {"_BaseMap": "black"},
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Transparent", "RenderType": "Transparent"},
            "passes": [
                {
                    "name": "LensFlare",
                    "source": "LensFlare.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8, "blend": [1, 1]}
                }
            ]
        }
    ]
}
