{
    "name": "Hidden/Corvane/WaveDistortion",
    "properties": {"_MainTex": "black", "_Distortion_Params": [0, 0, 0, 0]},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "WaveDistortion",
                    "source": "WaveDistortion.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
