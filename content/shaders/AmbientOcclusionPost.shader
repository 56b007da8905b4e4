{
    "name": "Hidden/Corvane/AmbientOcclusionPost",
    "properties": {
        "_MainTex": "black",
        "_ScreenSpaceOcclusionTexture": "black",
        "_CameraDepthTexture2": "white"
    },
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "Occlusion",
                    "source": "AmbientOcclusionPost.glsl",
                    "defines": [
                        "SSAO_OCCLUSION"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "BlurHorizontal",
                    "source": "AmbientOcclusionPost.glsl",
                    "defines": [
                        "SSAO_BLUR_H"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "BlurVertical",
                    "source": "AmbientOcclusionPost.glsl",
                    "defines": [
                        "SSAO_BLUR_V"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "BlurFinal",
                    "source": "AmbientOcclusionPost.glsl",
                    "defines": [
                        "SSAO_BLUR_FINAL"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "Composite",
                    "source": "AmbientOcclusionPost.glsl",
                    "defines": [
                        "SSAO_COMPOSITE"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                }
            ]
        }
    ]
}
