{
    "name": "Hidden/Corvane/GenHizMipmap",
    "properties": {"_MainTex": "white"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "DepthToLevel0",
                    "source": "HizDepthToLevel0.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "Reduce",
                    "source": "HizReduce.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "Copy",
                    "source": "HizCopy.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
