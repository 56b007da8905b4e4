/*
 * Keeps a renderer's materials, filter settings and per-draw values, and tells the
 * RendererRegistry when something that it stores about the renderer changes. Enabling adds the
 * renderer to the registry and disabling removes it; in between, setters that affect filtering ask
 * for a refresh, while moves and mesh changes only mark it as moved. Materials start out shared
 * and are copied slot by slot when the caller asks for its own, with ownedSlots recording which
 * copies to destroy at the end. Baked light is worked out on demand and cached in a single sheet
 * until its source changes.
 */
#include "engine/graphics/Renderer.h"

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LightProbes.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RendererRegistry.h"
#include "engine/graphics/Texture.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void MaterialPropertyBlock::Describe(TypeBuilder<MaterialPropertyBlock>& type) {
    type.Named("Engine.MaterialPropertyBlock");
    type.Constructor<>();
    type.Method<&MaterialPropertyBlock::SetFloat>("SetFloat");
    type.Method<&MaterialPropertyBlock::SetInt>("SetInt");
    type.Method<&MaterialPropertyBlock::SetVector>("SetVector");
    type.Method<&MaterialPropertyBlock::SetColor>("SetColor");
    type.Method<&MaterialPropertyBlock::SetMatrix>("SetMatrix");
    type.Method<&MaterialPropertyBlock::SetTexture>("SetTexture");
    type.Method<&MaterialPropertyBlock::SetVectorArray>("SetVectorArray");
    type.Method<&MaterialPropertyBlock::SetFloatArray>("SetFloatArray");
    type.Method<&MaterialPropertyBlock::GetFloat>("GetFloat");
    type.Method<&MaterialPropertyBlock::GetVector>("GetVector");
    type.Method<&MaterialPropertyBlock::GetColor>("GetColor");
    type.Method<&MaterialPropertyBlock::GetTexture>("GetTexture");
    type.Property<&MaterialPropertyBlock::IsEmpty>("isEmpty");
    type.Method<&MaterialPropertyBlock::Clear>("Clear");
}

void MaterialPropertyBlock::SetVectorArray(std::string_view name, const std::vector<Vector4>& values) {
    // The sheet takes a flat run of floats, so three vectors go in as 12 values. This relies on
    // Vector4 being four floats with nothing between them. The kind tells the sheet that the
    // floats belong together in fours.
    sheet.SetFloats(PropertyId(name), {&values.data()->x, values.size() * 4}, PropertySheet::Kind::VectorArray);
}

void MaterialPropertyBlock::SetFloatArray(std::string_view name, const std::vector<float>& values) {
    sheet.SetFloats(PropertyId(name), values, PropertySheet::Kind::FloatArray);
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    // Colours are held in the sheet as plain vectors, so a value put in by SetVector can be read
    // as a colour too.
    const Vector4 vector = GetVector(name);
    return {vector.x, vector.y, vector.z, vector.w};
}

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Named("Engine.Renderer").Base<Component>();
    // Stored binds the field itself, while Property below binds accessors under the same name.
    // Only the accessors run code such as the registry refresh, so a value written straight to a
    // field does not reach the registry by itself.
    type.Stored<&Renderer::materials>("materials");
    type.Stored<&Renderer::renderingLayerMask>("renderingLayerMask");
    type.Stored<&Renderer::forceRenderingOff>("forceRenderingOff");
    type.Stored<&Renderer::shadowCasting>("shadowCastingMode");
    type.Stored<&Renderer::receiveShadows>("receiveShadows");
    type.Stored<&Renderer::sortingOrder>("sortingOrder");
    type.Stored<&Renderer::sortingLayer>("sortingLayerID");
    type.Stored<&Renderer::lightmapIndex>("lightmapIndex");
    type.Stored<&Renderer::lightmapScaleOffset>("lightmapScaleOffset");
    type.Stored<&Renderer::lightProbeUsage>("lightProbeUsage");
    type.Stored<&Renderer::reflectionProbeUsage>("reflectionProbeUsage");
    type.Property<&Renderer::SharedMaterials, &Renderer::SetSharedMaterials>("sharedMaterials");
    type.Property<&Renderer::SharedMaterials, &Renderer::SetSharedMaterials>("materials");
    type.Property<&Renderer::SharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial");
    type.Property<&Renderer::GetMaterial, &Renderer::SetMaterial>("material");
    type.Property<&Renderer::RenderingLayerMask, &Renderer::SetRenderingLayerMask>("renderingLayerMask");
    type.Property<&Renderer::ForceRenderingOff, &Renderer::SetForceRenderingOff>("forceRenderingOff");
    type.Property<&Renderer::ShadowCasting, &Renderer::SetShadowCasting>("shadowCastingMode");
    type.Property<&Renderer::ReceiveShadows, &Renderer::SetReceiveShadows>("receiveShadows");
    type.Property<&Renderer::SortingOrder, &Renderer::SetSortingOrder>("sortingOrder");
    type.Property<&Renderer::SortingLayerID, &Renderer::SetSortingLayerID>("sortingLayerID");
    type.Property<&Renderer::LightmapIndex, &Renderer::SetLightmapIndex>("lightmapIndex");
    type.Property<&Renderer::LightmapScaleOffset, &Renderer::SetLightmapScaleOffset>("lightmapScaleOffset");
    type.Property<&Renderer::GetLightProbeUsage, &Renderer::SetLightProbeUsage>("lightProbeUsage");
    type.Property<&Renderer::WorldBounds>("bounds");
    type.Property<&Renderer::IsVisible>("isVisible");
    type.Method<&Renderer::SetPropertyBlock>("SetPropertyBlock");
    type.Method<&Renderer::GetPropertyBlock>("GetPropertyBlock");
}

void Renderer::OnLoaded() {
    WatchTransform();
}

void Renderer::OnEnable() {
    WatchTransform();
    Service<RendererRegistry>().Add(*this);
}

void Renderer::OnDisable() {
    Service<RendererRegistry>().Remove(*this);
}

void Renderer::OnLayerChanged() {
    Service<RendererRegistry>().Refresh(*this);
}

void Renderer::OnTransformChanged() {
    // The world box follows from the transform, so a move marks it out of date; the masks and
    // flags stay as they are.
    Service<RendererRegistry>().MarkMoved(*this);
}

void Renderer::MeshChanged() {
    Service<RendererRegistry>().MarkMoved(*this);
}

void Renderer::OnDestroy() {
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        // Only copies made by this renderer are destroyed. Shared materials may be in use by other
        // renderers and must outlive this one.
        if (OwnsMaterial(slot) && materials[slot]) {
            Destroy(materials[slot]);
        }
    }
    // With the flags gone, no slot counts as owned, so a second run would destroy nothing.
    ownedSlots.clear();
}

void Renderer::SetSharedMaterials(const std::vector<Ref<Material>>& values) {
    materials = values;
    // The flags described the old list. Left in place, they would make OnDestroy destroy materials
    // that the caller still shares.
    ownedSlots.clear();
}

void Renderer::SetSharedMaterial(const Ref<Material>& value) {
    if (materials.empty()) {
        materials.push_back(value);
    } else {
        materials.front() = value;
    }
    if (!ownedSlots.empty()) {
        // Only the first slot changes hands; copies in later slots stay owned. An empty ownedSlots
        // needs no change, since a missing flag already reads as not owned.
        ownedSlots.front() = 0;
    }
}

namespace {

// Reads the name through the reference, so callers check for null first.
Ref<Material> CopyOf(const Ref<Material>& shared) {
    Ref<Material> copy = Create<Material>(shared);
    copy->SetName(shared->Name() + " (Instance)");
    return copy;
}

}  // namespace

Ref<Material> Renderer::GetMaterial() {
    if (materials.empty() || !materials.front()) {
        return nullptr;
    }
    if (!OwnsMaterial(0)) {
        materials.front() = CopyOf(materials.front());
        // Grows the flags to at least one and never shrinks them: a size of 0 becomes 1, and a
        // size of 3 stays 3 with its later flags intact.
        ownedSlots.resize(std::max<size_t>(ownedSlots.size(), 1));
        ownedSlots.front() = 1;
    }
    return materials.front();
}

std::vector<Ref<Material>> Renderer::GetMaterials() {
    // Brings the flags level with the materials, so the loop can index both. Added flags are zero,
    // meaning still shared, and existing ones are kept, so a second call makes no new copies.
    ownedSlots.resize(materials.size());
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        if (!ownedSlots[slot] && materials[slot]) {
            materials[slot] = CopyOf(materials[slot]);
            ownedSlots[slot] = 1;
        }
    }
    return materials;
}

void Renderer::AddWillRenderListener() {
    // The registry is refreshed only when the count leaves zero or returns to it. With two
    // listeners added and then removed, the first and the fourth call refresh.
    if (willRenderListeners++ == 0) {
        Service<RendererRegistry>().Refresh(*this);
    }
}

void Renderer::RemoveWillRenderListener() {
    // The check for a positive count comes first, so a removal without a matching add cannot take
    // the count below zero.
    if (willRenderListeners > 0 && --willRenderListeners == 0) {
        Service<RendererRegistry>().Refresh(*this);
    }
}

void Renderer::SetRenderingLayerMask(uint32_t mask) {
    renderingLayerMask = mask;
    Service<RendererRegistry>().Refresh(*this);
}

void Renderer::SetForceRenderingOff(bool value) {
    forceRenderingOff = value;
    Service<RendererRegistry>().Refresh(*this);
}

Camera* Renderer::OnlyCamera() const {
    return onlyCamera.Get();
}

void Renderer::SetOnlyCamera(const Ref<Camera>& camera) {
    // A camera that has gone reads as none, but its slot still keeps the renderer for it.
    RendererRegistry& registry = Service<RendererRegistry>();
    // Reads the flag from the registry slot, because onlyCamera alone cannot tell a camera that
    // has gone from one never set. If it has gone and null is passed, both pointers are null but
    // the flag is still set, so the call goes on and refreshes the slot. A renderer without a slot
    // counts as not kept.
    const bool kept = registryIndex >= 0 &&
                      (registry.At(static_cast<size_t>(registryIndex)).flags & RendererRegistry::kOneCamera) != 0;
    if (onlyCamera.Get() == camera.Get() && kept == static_cast<bool>(camera)) {
        return;
    }
    onlyCamera = camera;
    registry.Refresh(*this);
}

void Renderer::SetShadowCasting(ShadowCastingMode mode) {
    shadowCasting = mode;
    Service<RendererRegistry>().Refresh(*this);
}

void Renderer::SetSortingOrder(int order) {
    sortingOrder = order;
}

void Renderer::SetSortingLayerID(int id) {
    sortingLayer = id;
}

Matrix4x4 Renderer::DrawMatrix() const {
    // BoundsMatrix returns this by default, so an override here also moves the box used for
    // culling, unless that method is overridden too.
    return GetTransform().LocalToWorld();
}

Bounds Renderer::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    if (!mesh) {
        // Without a mesh the result is a box of no size at the object's position, so callers
        // always get a usable place.
        return {GetTransform().Position(), kZero};
    }
    // Uses BoundsMatrix rather than DrawMatrix, because the two differ for a renderer that moves
    // its vertices itself.
    return mesh->GetBounds().Transformed(BoundsMatrix());
}

bool Renderer::IsVisible() const {
    // Without a registry slot there is no record of a last draw to look up.
    if (registryIndex < 0) {
        return false;
    }
    const int64_t drawn = Service<RendererRegistry>().LastDrawn(static_cast<size_t>(registryIndex));
    // A draw in frame 10 counts as visible during frames 10 and 11, and no longer in 12. The test
    // for a negative value is needed because -1 + 1 would otherwise pass in frame 0.
    return drawn >= 0 && drawn + 1 >= Time::FrameCount();
}

namespace {

/// Interned once: these are read for every draw.
struct BakedLightIds {
    int lightmap = PropertyId("_Lightmap");
    int lightmapScaleOffset = PropertyId("_LightmapST");
    int ambientProbe = PropertyId("_AmbientProbe");
    int lightmapKeyword = PropertyId("LIGHTMAP_ON");
};

/// The lightmap that the index picks, or null.
Texture* LightmapAt(int index) {
    const std::vector<LightmapData>& lightmaps = Service<LightmapSettings>().lightmaps;
    // An index past the end gives null, such as 2 with two lightmaps. A valid entry may also hold
    // no texture, so the caller tests the pointer in either case.
    return index >= 0 && static_cast<size_t>(index) < lightmaps.size()
               ? lightmaps[static_cast<size_t>(index)].lightmapColor.Get()
               : nullptr;
}

}  // namespace

// The returned pointer refers to the renderer's single cached sheet. A later call with another
// anchor or lightmap rewrites that sheet, so use the result before asking again.
Renderer::BakedLight Renderer::BakedLightFor(const Vector3& anchor, int perObjectData) {
    const BakedLightIds& ids = Service<BakedLightIds>();
    // A renderer with a lightmap index never falls through to the probes, even when its lightmap
    // is missing or was not asked for.
    if (lightmapIndex >= 0) {
        Texture* lightmap = (perObjectData & kPerObjectLightmaps) != 0 ? LightmapAt(lightmapIndex) : nullptr;
        if (!lightmap) {
            return {};  // No lightmap asked for, or none there: the ambient light stands in.
        }
        // The kind is compared as well as the source, since one sheet serves both lightmaps and
        // probes.
        if (bakedKind != BakedKind::Lightmap || bakedSource != lightmap || bakedKey != lightmapScaleOffset) {
            // Clearing first removes the values of the other kind, so an ambient probe from an
            // earlier call cannot remain beside the lightmap.
            bakedLight.Clear();
            bakedLight.SetTexture(ids.lightmap, lightmap);
            bakedLight.SetVector(ids.lightmapScaleOffset, lightmapScaleOffset);
            bakedKind = BakedKind::Lightmap;
            bakedSource = lightmap;
            bakedKey = lightmapScaleOffset;
        }
        return {&bakedLight, ids.lightmapKeyword};
    }
    if ((perObjectData & kPerObjectLightProbe) == 0 || lightProbeUsage == LightProbeUsage::Off) {
        return {};
    }
    const LightProbes* probes = Service<LightmapSettings>().lightProbes.Get();
    if (!probes || probes->Count() == 0) {
        return {};
    }
    const Vector4 key(anchor, 1.0f);
    // The version catches probes whose data changed while the object stayed the same, which the
    // pointer alone would miss. A renderer that stands still skips the blending altogether.
    if (bakedKind != BakedKind::Probes || bakedSource != probes || bakedVersion != probes->Version() ||
        bakedKey != key) {
        SphericalHarmonicsL2 light;
        probes->Interpolate(anchor, light);
        const std::array<Vector4, 7> packed = PackSphericalHarmonics(light, 1.0f);
        bakedLight.Clear();
        // Seven packed vectors are passed as 28 floats.
        bakedLight.SetFloats(ids.ambientProbe, {&packed[0].x, packed.size() * 4}, PropertySheet::Kind::VectorArray);
        bakedKind = BakedKind::Probes;
        bakedSource = probes;
        bakedVersion = probes->Version();
        bakedKey = key;
    }
    // Probe light needs no keyword, so -1 leaves the draw's keywords alone.
    return {&bakedLight, -1};
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& values) {
    // The values go into the renderer's own sheet, so the caller can refill the same
    // MaterialPropertyBlock for another renderer.
    block.CopyFrom(values.sheet);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& values) const {
    values.sheet.CopyFrom(block);
}

}  // namespace Engine
