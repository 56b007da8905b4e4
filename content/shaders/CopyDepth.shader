{
    "name": "Hidden/Corvane/CopyDepth",
    "properties": {"_MainTex": "white"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "CopyDepth",
                    "source": "CopyDepth.glsl",
                    "state": {"cull": 0, "zWrite": 1, "zTest": 8, "colorMask": 0}
                }
            ]
        }
    ]
}
