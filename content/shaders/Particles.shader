{
    "name": "Corvane/Particles",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1],
        "_Cutoff": 0.5,
        "_InvFade": 1.0,
        "_Cull": 0,
        "_ZWrite": 0,
        "_ZTest": 4,
        "_SrcBlend": 5,
        "_DstBlend": 10,
        "_AlphaMultiplier": 1.0,
        "_PostEffectType": 0,
        "_ClipRect": [-32767, -32767, 32767, 32767],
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
            "tags": {"Queue": "Transparent", "RenderType": "Transparent"},
            "passes": [
                {
                    "name": "Particles",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "Particles.glsl",
                    "keywords": ["_ALPHATEST_ON", "SOFTPARTICLES_ON", "ENABLE_POST_EFFECT"],
                    "state": {
                        "cull": "_Cull", "zWrite": "_ZWrite", "zTest": "_ZTest", "blend": ["_SrcBlend", "_DstBlend"],
                        "colorMask": "_ColorMask", "stencilRef": "_Stencil", "stencilComp": "_StencilComp",
                        "stencilPass": "_StencilOp", "stencilReadMask": "_StencilReadMask",
                        "stencilWriteMask": "_StencilWriteMask"
                    }
                }
            ]
        }
    ]
}
