{
    "name": "Corvane/WeatherRain",
    "properties": {
        "_RainTex": "black", "_RainColor": [0.8, 0.85, 0.9, 0.6], "_RainSpeed": [0.6, 1, 0.32, 1],
        "_RainTntensity": [0.5, 0.4, 0.3, 0.2], "_RainTexScale": [4, 1, 5, 1], "_RainDepth": [0.4, 0.2, 0.9, 1],
        "_RainTime": [0, 0, 0, 0], "_TerrainHeightTex": "black"
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Transparent", "RenderType": "Transparent"},
            "passes": [
                {
                    "name": "Rain",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "WeatherRain.glsl",
                    "keywords": ["ENABLE_RAIN_HEIGHTMASK"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 4, "blend": [5, 10]}
                }
            ]
        }
    ]
}
