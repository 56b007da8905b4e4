{
    "name": "Corvane/MeshParticle",
    "properties": {
        "_MainTex": "white",
        "_SecondTex": "white",
        "_VertColor": [0, 0, 0, 1],
        "_BillboardScale": [1, 1, 1, 0],
        "_UVAnimationSheet": [0, 0, 1, 1],
        "_UV0_ZW": [0, 0, 0, 0],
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
                    "name": "MeshParticle",
                    "tags": {"LightMode": "SRPDefaultUnlit"},
                    "source": "MeshParticle.glsl",
                    "keywords": ["ENABLE_BILLBOARD"],
                    "state": {"cull": "_Cull", "zWrite": "_ZWrite", "zTest": "_ZTest", "blend": ["_SrcBlend", "_DstBlend"]}
                }
            ]
        }
    ]
}
