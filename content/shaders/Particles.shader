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
        "_DstBlend": 10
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
                    "keywords": ["_ALPHATEST_ON", "SOFTPARTICLES_ON"],
                    "state": {"cull": "_Cull", "zWrite": "_ZWrite", "zTest": "_ZTest", "blend": ["_SrcBlend", "_DstBlend"]}
                }
            ]
        }
    ]
}
