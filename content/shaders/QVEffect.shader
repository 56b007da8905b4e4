{
    "name": "QVSRP/Standard/QVEffect",
    "properties": {
        "_MainTex": "white",
        "_TintColor": [
            1,
            1,
            1,
            1
        ],
        "_AlphaMultiplier": 1.0,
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
        "_SrcBlend": 5,
        "_DstBlend": 10,
        "_ZWrite": 0,
        "_ZTest": 4,
        "_CullMode": 0,
        "_ColorMask": 15,
        "_Stencil": 0,
        "_StencilComp": 8,
        "_StencilOp": 0,
        "_StencilReadMask": 255,
        "_StencilWriteMask": 255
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
                    "name": "Effect",
                    "tags": {
                        "LightMode": "SRPDefaultUnlit"
                    },
                    "source": "QVEffect.glsl",
                    "keywords": [
                        "ENABLE_POST_EFFECT"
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
                }
            ]
        }
    ]
}