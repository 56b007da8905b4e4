{
    "name": "UI/Effect",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1],
        "_ClipRect": [-32767, -32767, 32767, 32767],
        "_ClipSoftness": [0, 0, 0, 0],
        "_ZTest": 4,
        "_ColorMask": 15,
        "_Stencil": 0,
        "_StencilComp": 8,
        "_StencilOp": 0,
        "_StencilReadMask": 255,
        "_StencilWriteMask": 255,
        "_BlurDistance": 0,
        "_OverlayTex": "white",
        "_OverlayColorMode": 0,
        "_OverlaySpeed": 0,
        "_HighlightColor": [1, 1, 1, 1],
        "_HighlightColorMode": 0,
        "_ShadowColor": [0, 0, 0, 1],
        "_ShadowColorMode": 0,
        "_HighlightOffset": [0, 0, 0, 0],
        "_GrayLerp": 0
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Transparent", "RenderType": "Transparent"},
            "passes": [
                {
                    "name": "Default",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "ui/UIEffect.glsl",
                    "keywords": ["UI_CLIP_RECT", "UI_ALPHA_CLIP", "UIEFFECT_BLUR", "UIEFFECT_OVERLAY",
                                 "UIEFFECT_OVERLAY_ANIMATION", "UIEFFECT_INNER_BEVEL", "UIEFFECT_GRAYSCALE",
                                 "UIEFFECT_GRAYSCALE_LERP"],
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
