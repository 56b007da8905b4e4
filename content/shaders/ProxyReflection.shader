{
    "name": "Corvane/ProxyReflection",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1],
        "_Cutoff": 0.5,
        "_Cull": 2
    },
    "subShaders": [
        {
            "tags": {"Queue": "Geometry", "RenderType": "Opaque"},
            "passes": [
                {
                    "name": "Forward",
                    "tags": {"LightMode": "Forward"},
                    "source": "ProxyReflection.glsl",
                    "keywords": ["ENABLE_ALPHA_TEST"],
                    "state": {"cull": "_Cull", "zWrite": 1, "zTest": 4}
                }
            ]
        }
    ]
}
