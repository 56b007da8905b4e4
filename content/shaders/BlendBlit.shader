{
    "name": "Hidden/Corvane/BlendBlit",
    "properties": {"_MainTex": "black"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "BlendBlit",
                    "source": "BlendBlit.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8, "blend": [1, 10, 1, 10]}
                }
            ]
        }
    ]
}
