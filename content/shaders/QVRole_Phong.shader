{
    "name": "QVSRP/Standard/QVRole_Phong",
    "properties": {
        "_MainTex": "white",
        "_MainColor": [
            1,
            1,
            1,
            1
        ],
        "_TintColor": [
            1,
            1,
            1,
            1
        ],
        "_Metallic": 0.0,
        "_Smoothness": 0.5,
        "_Shininess": 32.0,
        "_RimIntensity": 0.0,
        "_RimFresnel": 4.0,
        "_PostEffectType": 0,
        "_PostEffectParam": [
            0,
            0,
            0,
            0
        ],
        "_PostEffectTex": "white",
        "_RimBingDongColor": [
            0.4,
            0.8,
            1,
            1
        ],
        "_RimBingDongIntensity": 1.0,
        "_RimBingDongFresnel": 2.0,
        "_ClipRect": [
            -32767,
            -32767,
            32767,
            32767
        ],
        "_SrcBlend": 1,
        "_DstBlend": 0,
        "_ZWrite": 1,
        "_CullMode": 2,
        "_ZTest": 4,
        "_ColorMask": 15,
        "_Stencil": 0,
        "_StencilComp": 8,
        "_StencilOp": 0,
        "_StencilReadMask": 255,
        "_StencilWriteMask": 255,
        "_AlphaMultiplier": 1.0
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
                    "source": "QVRole.glsl",
                    "defines": [
                        "ROLE_PHONG 1"
                    ],
                    "keywords": [
                        "ENABLE_MAIN_COLOR",
                        "ENABLE_TINT_COLOR",
                        "ENABLE_RIM",
                        "ENABLE_MAIN_TEX_USE_CHANNEL_RGB",
                        "ENABLE_ALPHA_BLEND",
                        "_PROBE_BLEND",
                        "ENABLE_POST_EFFECT",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ],
                        "colorMask": "_ColorMask",
                        "stencilRef": "_Stencil",
                        "stencilComp": "_StencilComp",
                        "stencilPass": "_StencilOp",
                        "stencilReadMask": "_StencilReadMask",
                        "stencilWriteMask": "_StencilWriteMask"
                    }
                },
                {
                    "name": "Forward_Mid",
                    "tags": {
                        "LightMode": "Forward_Mid"
                    },
                    "source": "QVRole.glsl",
                    "defines": [
                        "ROLE_PHONG 1"
                    ],
                    "keywords": [
                        "ENABLE_MAIN_COLOR",
                        "ENABLE_TINT_COLOR",
                        "ENABLE_RIM",
                        "ENABLE_MAIN_TEX_USE_CHANNEL_RGB",
                        "ENABLE_ALPHA_BLEND",
                        "_PROBE_BLEND",
                        "ENABLE_POST_EFFECT",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ],
                        "colorMask": "_ColorMask",
                        "stencilRef": "_Stencil",
                        "stencilComp": "_StencilComp",
                        "stencilPass": "_StencilOp",
                        "stencilReadMask": "_StencilReadMask",
                        "stencilWriteMask": "_StencilWriteMask"
                    }
                },
                {
                    "name": "Forward_Low",
                    "tags": {
                        "LightMode": "Forward_Low"
                    },
                    "source": "QVRole.glsl",
                    "defines": [
                        "ROLE_PHONG 1"
                    ],
                    "keywords": [
                        "ENABLE_MAIN_COLOR",
                        "ENABLE_TINT_COLOR",
                        "ENABLE_RIM",
                        "ENABLE_MAIN_TEX_USE_CHANNEL_RGB",
                        "ENABLE_ALPHA_BLEND",
                        "_PROBE_BLEND",
                        "ENABLE_POST_EFFECT",
                        "_MAIN_LIGHT_SHADOWS",
                        "_MAIN_LIGHT_SHADOWS_CASCADE",
                        "_SHADOWS_SOFT",
                        "_ADDITIONAL_LIGHTS",
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": "_ZWrite",
                        "zTest": "_ZTest",
                        "blend": [
                            "_SrcBlend",
                            "_DstBlend"
                        ],
                        "colorMask": "_ColorMask",
                        "stencilRef": "_Stencil",
                        "stencilComp": "_StencilComp",
                        "stencilPass": "_StencilOp",
                        "stencilReadMask": "_StencilReadMask",
                        "stencilWriteMask": "_StencilWriteMask"
                    }
                },
                {
                    "name": "DepthOnly",
                    "tags": {
                        "LightMode": "DepthOnly"
                    },
                    "source": "DepthOnly.glsl",
                    "keywords": [
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_CullMode",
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
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_CullMode",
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
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_CullMode",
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
                    "source": "DepthOnly.glsl",
                    "defines": [
                        "SHADOW_CASTER 1"
                    ],
                    "keywords": [
                        "_SKINNING"
                    ],
                    "state": {
                        "cull": "_CullMode",
                        "zWrite": 1,
                        "zTest": 4,
                        "colorMask": 0
                    }
                }
            ]
        }
    ]
}