{
    "name": "UI/ClearZDepth",
    "properties": {
        "_MainTex": "white"
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Transparent", "RenderType": "Transparent"},
            "passes": [
                {
                    "name": "ClearZDepth",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "ui/ClearZDepth.glsl",
                    "state": {"cull": 0, "zWrite": 1, "zTest": 8, "colorMask": 0}
                }
            ]
        }
    ]
}
