{
    "name": "Hidden/Corvane/Weather",
    "properties": {
        "_MainTex": "black", "_WeatherTex": "black", "_SunTex": "black", "_CloudTex": "black", "_CloudNoise": "white",
        "_StarTex": "black", "_SkyColor": [0.45, 0.6, 0.85, 1], "_CloudColor": [1, 1, 1, 1],
        "_CloudBottomColor": [0.6, 0.6, 0.65, 1], "_SunScattered": 3.49, "_SunParams": [10000, 5000, 0, 0],
        "_BlurRadius4": [0.01, 0.01, 0, 0]
    },
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Composite",
                    "source": "Weather.glsl",
                    "defines": ["WEATHER_COMPOSITE"],
                    "keywords": ["ENABLE_SUN_SHAFT", "ENABLE_NIGHT", "ENABLE_RAIN", "ENABLE_RAIN_STORM", "ENABLE_SNOW"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "ShaftBlur",
                    "source": "Weather.glsl",
                    "defines": ["WEATHER_SHAFT_BLUR"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "Mask",
                    "source": "Weather.glsl",
                    "defines": ["WEATHER_MASK"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
