{
    "name": "Hidden/Corvane/DepthOfFieldPost",
    "properties": {
        "_MainTex": "black",
        "_FullCoCTexture": "black",
        "_HalfCoCTexture": "black",
        "_BlurTexture": "black",
        "_CameraDepthTexture2": "white"
    },
    "subShaders": [
        {
            "lod": 100,
            "passes": [
                {
                    "name": "GaussianCoC",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_GAUSSIAN_COC"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "GaussianPrefilter",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_GAUSSIAN_PREFILTER"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "GaussianBlurH",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_GAUSSIAN_BLUR_H"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "GaussianBlurV",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_GAUSSIAN_BLUR_V"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "GaussianComposite",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_GAUSSIAN_COMPOSITE"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "KernelCoC",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_KERNEL_COC"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "KernelPrefilter",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_KERNEL_PREFILTER"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "KernelComposite",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_KERNEL_COMPOSITE"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "BokehSmall",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_BOKEH",
                        "BOKEH_RINGS 1"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "BokehMedium",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_BOKEH",
                        "BOKEH_RINGS 2"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "BokehLarge",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_BOKEH",
                        "BOKEH_RINGS 3"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "BokehVeryLarge",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_BOKEH",
                        "BOKEH_RINGS 4"
                    ],
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "Unused",
                    "source": "DepthOfFieldPost.glsl",
                    "state": {
                        "cull": 0,
                        "zWrite": 0,
                        "zTest": 8
                    }
                },
                {
                    "name": "DirectionalBlur",
                    "source": "DepthOfFieldPost.glsl",
                    "defines": [
                        "DOF_DIRECTIONAL_BLUR"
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
