{
    "name": "Hidden/Corvane/SceneDistort",
    "properties": {"_MainTex": "black", "_DistortMask": "black", "_Strength": 0.01, "_Speed": 6.0},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "SceneDistort",
                    "source": "SceneDistort.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
