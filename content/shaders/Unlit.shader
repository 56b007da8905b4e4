{
    "name": "Corvane/Unlit",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1],
        "_Cutoff": 0.5,
        "_Cull": 2,
        "_ZWrite": 1,
        "_ZTest": 4,
        "_SrcBlend": 1,
        "_DstBlend": 0
    },
    "subShaders": [
        {
            "lod": 100,
            "tags": {"Queue": "Geometry", "RenderType": "Opaque"},
            "passes": [
                {
                    "name": "Unlit",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "Unlit.glsl",
                    "keywords": ["_ALPHATEST_ON", "_SKINNING"],
                    "state": {"cull": "_Cull", "zWrite": "_ZWrite", "zTest": "_ZTest", "blend": ["_SrcBlend", "_DstBlend"]}
                }
            ]
        }
    ]
}
