{
    "name": "Hidden/Corvane/HeightFog",
    "properties": {
        "_MainTex": "black",
        "_HeightFogColor": [0.6, 0.65, 0.7, 1],
        "_HeightFogParams": [0, 20, 10, 200],
        "_HeightFogDensity": 1
    },
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "HeightFog",
                    "source": "HeightFog.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
