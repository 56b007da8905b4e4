{
    "name": "Wex/UIDefault",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1],
        "_ClipRect": [-32767, -32767, 32767, 32767],
        "_ClipSoftness": [0, 0, 0, 0],
        "_ZTest": 4,
        "_ColorMask": 15
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Transparent", "RenderType": "Transparent"},
            "passes": [
                {
                    "name": "Default",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "ui/UIDefault.glsl",
                    "keywords": ["UI_CLIP_RECT"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": "_ZTest", "blend": [5, 10]}
                }
            ]
        }
    ]
}
