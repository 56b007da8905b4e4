{
    "name": "Corvane/Lit",
    "properties": {
        "_MainTex": "white",
        "_Color": [
            1,
            1,
            1,
            1
        ],
        "_Cutoff": 0.5,
        "_Metallic": 0.0,
        "_Smoothness": 0.5,
        "_MetallicGlossMap": "white",
        "_BumpMap": "bump",
        "_BumpScale": 1.0,
        "_OcclusionMap": "white",
        "_OcclusionStrength": 1.0,
        "_EmissionMap": "white",
        "_EmissionColor": [
            0,
            0,
            0,
            1
        ],
        "_Lightmap": "black",
        "_LightmapST": [
            1,
            1,
            0,
            0
        ],
        "_ReflectionCube": "black",
        "_Cull": 2,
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
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "Forward_Mid",
                    "tags": {
                        "LightMode": "Forward_Mid"
                    },
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "Forward_Low",
                    "tags": {
                        "LightMode": "Forward_Low"
                    },
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
                    ],
                    "state": {
                        "cull": "_Cull",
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
                    "source": "BaseOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "ShadowCaster",
                    "tags": {
                        "LightMode": "ShadowCaster"
                    },
                    "source": "DepthOnly.glsl",
                    "defines": [
                        "SHADOW_CASTER 1"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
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
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "Forward_Mid",
                    "tags": {
                        "LightMode": "Forward_Mid"
                    },
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "Forward_Low",
                    "tags": {
                        "LightMode": "Forward_Low"
                    },
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
                    ],
                    "state": {
                        "cull": "_Cull",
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
                    "source": "BaseOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "ShadowCaster",
                    "tags": {
                        "LightMode": "ShadowCaster"
                    },
                    "source": "DepthOnly.glsl",
                    "defines": [
                        "SHADOW_CASTER 1"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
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
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "Forward_Mid",
                    "tags": {
                        "LightMode": "Forward_Mid"
                    },
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "Forward_Low",
                    "tags": {
                        "LightMode": "Forward_Low"
                    },
                    "source": "Lit.glsl",
                    "defines": [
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
                        "_SKINNING",
                        "INSTANCING_ON",
                        "ENABLE_HEIGHT_FOG",
                        "ENABLE_VERTICAL_FOG"
                    ],
                    "state": {
                        "cull": "_Cull",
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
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
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
                    ],
                    "state": {
                        "cull": "_Cull",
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
                    "source": "BaseOnly.glsl",
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_Cull",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ]
                    }
                },
                {
                    "name": "ShadowCaster",
                    "tags": {
                        "LightMode": "ShadowCaster"
                    },
                    "source": "DepthOnly.glsl",
                    "defines": [
                        "SHADOW_CASTER 1"
                    ],
                    "keywords": [
                        "_ALPHATEST_ON",
                        "_OFF_ALPHA_TEST",
                        "_SKINNING",
                        "INSTANCING_ON"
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
