#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;
class Mesh;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
/// Whether a renderer without a lightmap takes its ambient light from the scene's light probes.
enum class LightProbeUsage { Off = 0, BlendProbes = 1 };
/// Whether a renderer takes the scene's reflection probes.
enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1 };

/// Per-draw values that override the material's, without making a material of its own.
class MaterialPropertyBlock {
public:
    static void Describe(TypeBuilder<MaterialPropertyBlock>& type);

    void SetFloat(std::string_view name, float value) { sheet.SetFloat(PropertyId(name), value); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, const Vector4& value) { sheet.SetVector(PropertyId(name), value); }
    void SetColor(std::string_view name, const Color& value) { sheet.SetVector(PropertyId(name), value.ToVector()); }
    void SetMatrix(std::string_view name, const Matrix4x4& value) { sheet.SetMatrix(PropertyId(name), value); }
    void SetTexture(std::string_view name, const Ref<Texture>& value) { sheet.SetTexture(PropertyId(name), value); }
    void SetVectorArray(std::string_view name, const std::vector<Vector4>& values);
    void SetFloatArray(std::string_view name, const std::vector<float>& values);
    float GetFloat(std::string_view name) const { return sheet.GetFloat(PropertyId(name)); }
    Vector4 GetVector(std::string_view name) const { return sheet.GetVector(PropertyId(name)); }
    Color GetColor(std::string_view name) const;
    Ref<Texture> GetTexture(std::string_view name) const { return sheet.GetTexture(PropertyId(name)); }
    bool IsEmpty() const { return sheet.Empty(); }
    void Clear() { sheet.Clear(); }

    PropertySheet sheet;
};

/// The range of sorting orders that draws tell apart.
inline constexpr int kMinSortingOrder = -32768;
inline constexpr int kMaxSortingOrder = 32767;

/// What a camera draws: a mesh with materials, one per sub-mesh, and the masks and flags that filter it. Enabled
/// renderers sit in the RendererRegistry's flat arrays; changing a mask, the mesh or the forced-off flag touches only
/// their own slot.
class Renderer : public Component {
public:
    static void Describe(TypeBuilder<Renderer>& type);

    const std::vector<Ref<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(const std::vector<Ref<Material>>& values);
    Ref<Material> SharedMaterial() const { return materials.empty() ? Ref<Material>() : materials.front(); }
    void SetSharedMaterial(const Ref<Material>& value);
    /// The renderer's own copy of its first material, made on first access.
    Ref<Material> GetMaterial();
    void SetMaterial(const Ref<Material>& value) { SetSharedMaterial(value); }
    /// The renderer's own copy of each slot, each made on first access. The renderer destroys the copies that it
    /// still holds when it is destroyed.
    std::vector<Ref<Material>> GetMaterials();
    void SetMaterials(const std::vector<Ref<Material>>& values) { SetSharedMaterials(values); }
    /// Whether the slot holds a copy that this renderer made, rather than a material put there since.
    bool OwnsMaterial(size_t slot) const { return slot < ownedSlots.size() && ownedSlots[slot]; }

    uint32_t RenderingLayerMask() const { return renderingLayerMask; }
    void SetRenderingLayerMask(uint32_t mask);
    bool ForceRenderingOff() const { return forceRenderingOff; }
    void SetForceRenderingOff(bool value);
    /// The one camera that draws it, or null where every camera whose mask takes its layer does.
    Camera* OnlyCamera() const;
    void SetOnlyCamera(const Ref<Camera>& camera);
    ShadowCastingMode ShadowCasting() const { return shadowCasting; }
    void SetShadowCasting(ShadowCastingMode mode);
    bool ReceiveShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool value) { receiveShadows = value; }
    /// Any int is kept; draws sort by it held to kMinSortingOrder..kMaxSortingOrder, the ends taking all beyond.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order);
    int SortingLayerID() const { return sortingLayer; }
    void SetSortingLayerID(int id);
    int LightmapIndex() const { return lightmapIndex; }
    void SetLightmapIndex(int index) { lightmapIndex = index; }
    const Vector4& LightmapScaleOffset() const { return lightmapScaleOffset; }
    void SetLightmapScaleOffset(const Vector4& value) { lightmapScaleOffset = value; }
    LightProbeUsage GetLightProbeUsage() const { return lightProbeUsage; }
    void SetLightProbeUsage(LightProbeUsage usage) { lightProbeUsage = usage; }
    ReflectionProbeUsage GetReflectionProbeUsage() const { return reflectionProbeUsage; }
    void SetReflectionProbeUsage(ReflectionProbeUsage usage) { reflectionProbeUsage = usage; }
    /// The world box around the mesh.
    Bounds WorldBounds() const;
    /// Whether a camera drew it last frame.
    bool IsVisible() const;

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    const PropertySheet* PropertyBlock() const { return block.Empty() ? nullptr : &block; }

    /// The mesh to draw, or null.
    virtual Mesh* DrawnMesh() const = 0;
    /// The matrix that the mesh is drawn with.
    virtual Matrix4x4 DrawMatrix() const;
    /// The matrix that places the mesh's box in the world, for culling and sorting: the draw matrix, unless the
    /// renderer moves its vertices itself.
    virtual Matrix4x4 BoundsMatrix() const { return DrawMatrix(); }
    /// Runs before a camera draws it, for renderers that prepare per-frame data.
    virtual void PrepareDraw() {}
    /// A keyword that the renderer's draws add, or -1.
    virtual int ExtraKeyword() const { return -1; }

    /// The scene's baked light for one of the renderer's draws: values looked up between its property block and
    /// its materials, and a keyword that the draw turns on, or -1.
    struct BakedLight {
        const PropertySheet* values = nullptr;
        int keyword = -1;
    };
    /// With `kPerObjectLightmaps` asked for, a renderer with a lightmap gets it with its scale and offset and the
    /// lightmap keyword; with `kPerObjectLightProbe`, one without gets the light probes blended at `anchor` (the
    /// centre of its box). Otherwise nothing, and the draws take the ambient probe of the globals. The values are
    /// kept until the lightmap, the probes or the anchor change.
    BakedLight BakedLightFor(const Vector3& anchor, int perObjectData);

    int RegistryIndex() const { return registryIndex; }

    /// A component of the object that implements WillRenderListener comes or goes; counted.
    void AddWillRenderListener();
    void RemoveWillRenderListener();
    bool HasWillRenderListeners() const { return willRenderListeners > 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Destroys the material copies that it holds; an override calls this too.
    void OnDestroy() override;
    void OnLayerChanged() override;
    void OnTransformChanged() override;
    void OnLoaded() override;
    /// The mesh changed: the registry takes the new bounds.
    void MeshChanged();

    PropertySheet block;

private:
    friend class RendererRegistry;

    std::vector<Ref<Material>> materials;
    uint32_t renderingLayerMask = 1;
    bool forceRenderingOff = false;
    Ref<Camera> onlyCamera;
    ShadowCastingMode shadowCasting = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;
    int sortingLayer = 0;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    int registryIndex = -1;
    int willRenderListeners = 0;
    std::vector<uint8_t> ownedSlots;  ///< One flag per slot: it holds a copy of our own.

    /// What BakedLightFor handed out last, and what it was made from.
    enum class BakedKind : uint8_t { None, Lightmap, Probes };
    PropertySheet bakedLight;
    BakedKind bakedKind = BakedKind::None;
    const void* bakedSource = nullptr;
    uint64_t bakedVersion = 0;
    Vector4 bakedKey{0.0f};
};

}  // namespace Engine
