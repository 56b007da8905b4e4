{
    "name": "Hidden/Corvane/VolumeCloud",
    "properties": {
        "_MainTex": "black", "_CloudTex": "black", "_WeatherTex": "white", "_ShapeNoiseTex": "white",
        "_DetailNoiseTex": "white", "_TopColor": [1, 1, 1, 1], "_BotColor": [0.054, 0.527, 0.679, 0],
        "_Step": [0.7, 1.5, 0.01, 0], "_DensityMultiplier": 1.0, "_CloudAbsIntensity": 3.6
    },
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Clouds",
                    "source": "VolumeCloud.glsl",
                    "defines": ["CLOUD_MARCH"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "Composite",
                    "source": "VolumeCloud.glsl",
                    "defines": ["CLOUD_COMPOSITE"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                },
                {
                    "name": "Radial",
                    "source": "VolumeCloud.glsl",
                    "defines": ["CLOUD_RADIAL"],
                    "state": {"cull": 0, "zWrite": 0, "zTest": 8}
                }
            ]
        }
    ]
}
