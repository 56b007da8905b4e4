{
    "name": "Corvane/BlobShadow",
    "properties": {
        "_MainTex": "white",
        "_Color": [
            1,
            1,
            1,
            0.6
        ]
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
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 4,
                        "blend": [
                            5,
                            10
                        ]
                    },
                    "defines": [
                        "BLOB_SHADOW 1"
                    ]
                }
            ]
        }
    ]
}