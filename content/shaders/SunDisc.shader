{
    "name": "Corvane/SunDisc",
    "properties": {"_AtmoSunColor": [1, 1, 1, 1], "_AtmoSunTintColor": [1, 1, 1, 0]},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Disc",
                    "source": "SunDisc.glsl",
                    "state": {"cull": 2, "zWrite": 0, "zTest": 4, "blend": [1, 1]}
                }
            ]
        }
    ]
}
