{
    "name": "Hidden/Corvane/RadialLight",
    "properties": {"_MainTex": "black", "_WeatherTex": "black", "_SunTex": "black", "_RayNoise": "white"},
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Composite",
                    "source": "RadialLight.glsl",
                    "defines": ["RADIAL_COMPOSITE"],
                    "keywords": ["DAYNIGHT_ON"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "RadialBlur",
                    "source": "RadialLight.glsl",
                    "defines": ["RADIAL_BLUR"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "SunMask",
                    "source": "RadialLight.glsl",
                    "defines": ["RADIAL_SUN_MASK"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
