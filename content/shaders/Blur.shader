{
    "name": "Hidden/Corvane/Blur",
    "properties": {"_MainTex": "white"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Blur",
                    "source": "Blur.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
