{
    "name": "Hidden/Corvane/BlendBlit",
    "properties": {"_MainTex": "black"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "BlendBlit",
                    "source": "Copy.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8, "blend": [5, 10, 1, 10]}
                }
            ]
        }
    ]
}
