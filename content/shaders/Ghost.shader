{
    "name": "Corvane/Ghost",
    "properties": {
        "_MainTex": "white",
        "_Color": [
            0.6,
            0.8,
            1,
            1
        ],
        "_Alpha": 1.0
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {
                "Queue": "Transparent",
                "RenderType": "Transparent"
            },
            "passes": [
                {
                    "name": "Main",
                    "tags": {
                        "LightMode": "SRPDefaultUnlit"
                    },
                    "source": "Ghost.glsl",
                    "state": {
                        "cull": 2,
                        "zWrite": 0,
                        "zTest": 4,
                        "blend": [
                            5,
                            10
                        ]
                    }
                }
            ]
        }
    ]
}