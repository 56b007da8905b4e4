{
    "name": "Corvane/Footprint",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1]
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Transparent", "RenderType": "Transparent"},
            "passes": [
                {
                    "name": "Footprint",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "Footprint.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 4, "blend": [5, 10]}
                }
            ]
        }
    ]
}
