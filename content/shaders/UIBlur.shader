{
    "name": "Hidden/Corvane/UIBlur",
    "properties": {"_MainTex": "black", "_Offsets": [0, 0, 0, 0]},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "UIBlur",
                    "source": "Blur.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
