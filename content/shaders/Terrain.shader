{
    "name": "Corvane/Terrain",
    "properties": {
        "terrain_SplatID": "black",
        "terrain_SplatControl": "black",
        "terrain_MaskTexture": "white",
        "terrain_CausticsTexture": "black",
        "terrain_Transition": 0.5,
        "_Lightmap": "black",
        "_LightmapST": [
            1,
            1,
            0,
            0
        ],
        "_ReflectionCube": "black",
        "_PatchMesh": 1,
        "_Cull": 2,
        "_ZWrite": 1,
        "_ZTest": 4
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {
                "Queue": "Geometry",
                "RenderType": "Opaque"
            },
            "passes": [
                {
                    "name": "Forward",
                    "tags": {
                        "LightMode": "Forward"
                    },
                    "source": "Terrain.glsl",
                    "defines": [
                        "TERRAIN_QUALITY 3"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_CBUFFER",
                        "ENABLE_TERRAIN_MASK",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "LIGHTMAP_ON",
                        "ENABLE_SCENE_GRADIENT",
                        "_REFLECTION_PROBE",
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
                    "source": "Terrain.glsl",
                    "defines": [
                        "TERRAIN_QUALITY 2"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_CBUFFER",
                        "ENABLE_TERRAIN_MASK",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "LIGHTMAP_ON",
                        "ENABLE_SCENE_GRADIENT",
                        "_REFLECTION_PROBE",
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
                    "source": "TerrainDepth.glsl",
                    "keywords": [
                        "ENABLE_TERRAIN_CBUFFER",
                        "ENABLE_TERRAIN_MASK",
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
                    "name": "ShadowCaster",
                    "tags": {
                        "LightMode": "ShadowCaster"
                    },
                    "source": "TerrainDepth.glsl",
                    "defines": [
                        "SHADOW_CASTER 1"
                    ],
                    "keywords": [
                        "ENABLE_TERRAIN_CBUFFER",
                        "ENABLE_TERRAIN_MASK",
                        "_OFF_ALPHA_TEST"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                }
            ]
        }
    ]
}
