{
    "name": "Hidden/Corvane/VideoYUV",
    "properties": {"_MainTex": "black", "_UTex": "grey", "_VTex": "grey", "_PictureRect": [0, 0, 1, 1]},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "VideoYUV",
                    "source": "VideoYUV.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
