{
    "name": "Corvane/TerrainDetail",
    "properties": {
        "_MainTex": "white",
        "_MainTex_ST": [
            1,
            1,
            0,
            0
        ],
        "_Color": [
            1,
            1,
            1,
            1
        ],
        "_Cutoff": 0.5,
        "_TouchRadius": 1.0,
        "_TouchStrength": 0.8,
        "_Cull": 0,
        "_ZWrite": 1,
        "_ZTest": 4
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {
                "Queue": "AlphaTest",
                "RenderType": "TransparentCutout"
            },
            "passes": [
                {
                    "name": "Forward",
                    "tags": {
                        "LightMode": "Forward"
                    },
                    "source": "TerrainDetail.glsl",
                    "defines": [
                        "DETAIL_QUALITY 3"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_EFFECT_TOUCH",
                        "TERRAIN_DETAIL_GPU_DRIVEN",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest"
                    }
                },
                {
                    "name": "Forward_Mid",
                    "tags": {
                        "LightMode": "Forward_Mid"
                    },
                    "source": "TerrainDetail.glsl",
                    "defines": [
                        "DETAIL_QUALITY 2"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_EFFECT_TOUCH",
                        "TERRAIN_DETAIL_GPU_DRIVEN",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest"
                    }
                },
                {
                    "name": "Forward_Low",
                    "tags": {
                        "LightMode": "Forward_Low"
                    },
                    "source": "TerrainDetail.glsl",
                    "defines": [
                        "DETAIL_QUALITY 1"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_EFFECT_TOUCH",
                        "TERRAIN_DETAIL_GPU_DRIVEN",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest"
                    }
                },
                {
                    "name": "DepthOnly",
                    "tags": {
                        "LightMode": "DepthOnly"
                    },
                    "source": "TerrainDetail.glsl",
                    "defines": [
                        "DETAIL_QUALITY 1",
                        "DEPTH_ONLY 1"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_EFFECT_TOUCH",
                        "TERRAIN_DETAIL_GPU_DRIVEN",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                },
                {
                    "name": "DepthOnly_Mid",
                    "tags": {
                        "LightMode": "DepthOnly_Mid"
                    },
                    "source": "TerrainDetail.glsl",
                    "defines": [
                        "DETAIL_QUALITY 1",
                        "DEPTH_ONLY 1"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_EFFECT_TOUCH",
                        "TERRAIN_DETAIL_GPU_DRIVEN",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                },
                {
                    "name": "DepthOnly_Low",
                    "tags": {
                        "LightMode": "DepthOnly_Low"
                    },
                    "source": "TerrainDetail.glsl",
                    "defines": [
                        "DETAIL_QUALITY 1",
                        "DEPTH_ONLY 1"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_EFFECT_TOUCH",
                        "TERRAIN_DETAIL_GPU_DRIVEN",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                }
            ]
        }
    ]
}
