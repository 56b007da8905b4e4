{
    "name": "Wex/UIDefault",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1],
        "_ClipRect": [-32767, -32767, 32767, 32767],
        "_ClipSoftness": [0, 0, 0, 0],
        "_SoftMaskLeft": -1,
        "_SoftMaskBottom": -1,
        "_ZTest": 4,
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
                    "name": "Default",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "ui/UIDefault.glsl",
                    "keywords": ["UI_CLIP_RECT", "UI_ALPHA_CLIP", "ENABLE_UI_CLIP"],
                    "state": {
                        "cull": 0, "zWrite": 0, "zTest": "_ZTest", "blend": [5, 10], "colorMask": "_ColorMask",
                        "stencilRef": "_Stencil", "stencilComp": "_StencilComp", "stencilPass": "_StencilOp",
                        "stencilReadMask": "_StencilReadMask", "stencilWriteMask": "_StencilWriteMask"
                    }
                }
            ]
        }
    ]
}
