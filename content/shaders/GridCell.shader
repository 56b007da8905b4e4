{
    "name": "Corvane/Editor/GridCell",
    "properties": {
        "_Color": [
            1,
            1,
            1,
            0.5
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
                    "name": "Grid",
                    "tags": {
                        "LightMode": "SRPDefaultUnlit"
                    },
                    "source": "GridCell.glsl",
                    "state": {
                        "cull": 0,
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