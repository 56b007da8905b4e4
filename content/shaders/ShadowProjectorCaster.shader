{
    "name": "Hidden/Corvane/ShadowProjectorCaster",
    "properties": {},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Caster",
                    "source": "ShadowProjectorCaster.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
