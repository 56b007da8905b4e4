{
    "name": "Hidden/Corvane/TAA",
    "properties": {"_MainTex": "black", "_TAA_Pretexture": "black", "_TAA_Params": [0, 0, 0, 0]},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "TAA",
                    "source": "TAA.glsl",
                    "keywords": ["_HIGH_TAA", "_MIDDLE_TAA", "_LOW_TAA"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
