{
    "name": "Corvane/Lit_Cluster",
    "properties": {
        "_MainTex": "white",
        "_MetallicGlossMap": "white",
        "_BumpMap": "bump",
        "_OcclusionMap": "white",
        "_EmissionMap": "white",
        "_Lightmap": "black",
        "_ReflectionCube": "black",
        "_CullMode": 2,
        "_ZWrite": 1,
        "_ZTest": 4,
        "_SrcBlend": 1,
        "_DstBlend": 0
    },
    "subShaders": [
        {
            "lod": 300,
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
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 1",
                        "LIT_QUALITY 3"
                    ],
                    "keywords": [
                        "_NORMALMAP",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "_MIXED_LIGHTING_SUBTRACTIVE",
                        "LIGHTMAP_ON",
                        "ENABLE_SCENE_GRADIENT",
                        "_REFLECTION_PROBE",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "DepthOnly",
                    "tags": {
                        "LightMode": "DepthOnly"
                    },
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 2"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                },
                {
                    "name": "BaseOnly",
                    "tags": {
                        "LightMode": "BaseOnly"
                    },
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 3"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                }
            ]
        },
        {
            "lod": 200,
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
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 1",
                        "LIT_QUALITY 2"
                    ],
                    "keywords": [
                        "_NORMALMAP",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "_MIXED_LIGHTING_SUBTRACTIVE",
                        "LIGHTMAP_ON",
                        "ENABLE_SCENE_GRADIENT",
                        "_REFLECTION_PROBE",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "DepthOnly",
                    "tags": {
                        "LightMode": "DepthOnly"
                    },
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 2"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                },
                {
                    "name": "BaseOnly",
                    "tags": {
                        "LightMode": "BaseOnly"
                    },
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 3"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                }
            ]
        },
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
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 1",
                        "LIT_QUALITY 1"
                    ],
                    "keywords": [
                        "_NORMALMAP",
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "_MIXED_LIGHTING_SUBTRACTIVE",
                        "LIGHTMAP_ON",
                        "ENABLE_SCENE_GRADIENT",
                        "_REFLECTION_PROBE",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "DepthOnly",
                    "tags": {
                        "LightMode": "DepthOnly"
                    },
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 2"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                },
                {
                    "name": "BaseOnly",
                    "tags": {
                        "LightMode": "BaseOnly"
                    },
                    "source": "LitCluster.glsl",
                    "defines": [
                        "CLUSTER_PASS 3"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_CLUSTER_TRIANGLE_CULLING_ON"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                }
            ]
        }
    ]
}
