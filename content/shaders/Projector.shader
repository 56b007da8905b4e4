{
    "name": "Corvane/Projector",
    "properties": {"_MainTex": "white", "_Color": [1, 1, 1, 1], "_ProjectionShadowTexture": "black"},
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Transparent"},
            "passes": [
                {
                    "name": "Projector",
                    "source": "Projector.glsl",
                    "keywords": ["_SHADOW_PROJECTOR"],
                    "state": {"cull": 2, "zWrite": 0, "zTest": 4, "blend": [2, 0], "offsetFactor": -1, "offsetUnits": -1}
                }
            ]
        }
    ]
}
