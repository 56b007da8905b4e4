{
    "name": "Hidden/Corvane/ColorLutPost",
    "properties": {},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "ColorLut",
                    "source": "ColorLutPost.glsl",
                    "keywords": ["_COLOR_LOOKUP", "_WHITE_BALANCE", "_COLOR_ADJUSTMENT", "_TONEMAP_NEUTRAL"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
