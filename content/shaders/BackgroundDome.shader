{
    "name": "Corvane/BackgroundDome",
    "properties": {
        "_MainTex": "grey", "_MainTex_ST": [1, 1, 0, 0], "_Brightness": 1.0, "_Saturation": 1.0, "_Contrast": 1.0,
        "_HeightScale": 1.0, "_Transparency": 1.0
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Background", "RenderType": "Background"},
            "passes": [
                {
                    "name": "Dome",
                    "source": "BackgroundDome.glsl",
                    "state": {"cull": 0, "zWrite": 0, "zTest": 4}
                }
            ]
        }
    ]
}
