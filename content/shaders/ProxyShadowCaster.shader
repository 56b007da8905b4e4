{
    "name": "Corvane/ProxyShadowCaster",
    "properties": {
        "_MainTex": "white",
        "_Color": [1, 1, 1, 1],
        "_Cutoff": 0.5,
        "_Cull": 2
    },
    "subShaders": [
        {
            "tags": {"Queue": "Geometry", "RenderType": "Opaque"},
            "passes": [
                {
                    "name": "ShadowCaster",
                    "tags": {"LightMode": "ShadowCaster"},
                    "source": "ProxyShadowCaster.glsl",
                    "defines": ["SHADOW_CASTER 1"],
                    "keywords": ["ENABLE_ALPHA_TEST", "ENABLE_VERT_ANIM_GRASS_WAVE"],
                    "state": {"cull": "_Cull", "zWrite": 1, "zTest": 4, "colorMask": 0}
                }
            ]
        }
    ]
}
