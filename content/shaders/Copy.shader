{
    "name": "Hidden/Corvane/Copy",
    "properties": {"_MainTex": "black"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Copy",
                    "source": "Copy.glsl",
                    "keywords": ["_LINEAR_TO_SRGB_CONVERSION"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
