#include "pack/ModelImporter.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <map>
#include <numeric>

#include <tiny_gltf.h>

#include "engine/base/Error.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"

namespace Pack {

using namespace Engine;

namespace {

/// Mirrors glTF's right-handed frame into our left-handed one by negating X.
Vector3 Mirror(const Vector3& value) {
    return {-value.x, value.y, value.z};
}

Matrix4x4 Mirror(const Matrix4x4& matrix) {
    const Matrix4x4 flip = glm::scale(Matrix4x4(1.0f), Vector3(-1, 1, 1));
    return flip * matrix * flip;
}

Quaternion Mirror(const Quaternion& rotation) {
    return Quaternion(rotation.w, rotation.x, -rotation.y, -rotation.z);
}

/// Reads one accessor as floats, `components` a vertex, normalising integer data where glTF says so.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int components) {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model.accessors.size()) {
        Throw("accessor {} does not exist", accessorIndex);
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(accessorIndex)];
    const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    if (have != components) {
        Throw("accessor {} has {} components, not {}", accessorIndex, have, components);
    }
    std::vector<float> values(accessor.count * static_cast<size_t>(components), 0.0f);
    if (accessor.bufferView < 0) {
        return values;  // All zeros, as the format says.
    }
    const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(accessor.bufferView));
    const tinygltf::Buffer& buffer = model.buffers.at(static_cast<size_t>(view.buffer));
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    if (componentSize <= 0) {
        Throw("accessor {} has an unknown component type", accessorIndex);
    }
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(componentSize * components);
    const size_t start = view.byteOffset + accessor.byteOffset;
    const size_t needed =
        accessor.count == 0 ? 0 : stride * (accessor.count - 1) + static_cast<size_t>(componentSize * components);
    if (start + needed > buffer.data.size() || start + needed > view.byteOffset + view.byteLength) {
        Throw("accessor {} reaches beyond its buffer", accessorIndex);
    }
    for (size_t element = 0; element < accessor.count; ++element) {
        const uint8_t* at = buffer.data.data() + start + element * stride;
        for (int component = 0; component < components; ++component) {
            const uint8_t* item = at + component * componentSize;
            float value = 0.0f;
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&value, item, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = accessor.normalized ? item[0] / 255.0f : item[0];
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t number = 0;
                    std::memcpy(&number, item, 2);
                    value = accessor.normalized ? number / 65535.0f : number;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t number = 0;
                    std::memcpy(&number, item, 4);
                    value = static_cast<float>(number);
                    break;
                }
                default:
                    Throw("accessor {} has a component type that this attribute cannot take", accessorIndex);
            }
            values[element * static_cast<size_t>(components) + static_cast<size_t>(component)] = value;
        }
    }
    return values;
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex, size_t vertexCount) {
    const std::vector<float> raw = ReadFloats(model, accessorIndex, 1);
    std::vector<uint32_t> indices(raw.size());
    for (size_t index = 0; index < raw.size(); ++index) {
        // Floats hold every 24-bit index exactly; larger meshes are refused below.
        if (raw[index] < 0.0f || raw[index] >= static_cast<float>(vertexCount)) {
            Throw("index {} is out of the range of the {} vertices", raw[index], vertexCount);
        }
        indices[index] = static_cast<uint32_t>(raw[index]);
    }
    return indices;
}

class ModelReader {
public:
    ModelReader(AssetImport& import, tinygltf::Model& model) : import(import), model(model) {}

    void Run() {
        for (size_t index = 0; index < model.images.size(); ++index) {
            images.push_back(ImportImage(index));
        }
        for (size_t index = 0; index < model.materials.size(); ++index) {
            materials.push_back(ImportMaterial(index));
        }
        for (size_t index = 0; index < model.meshes.size(); ++index) {
            meshes.push_back(ImportMesh(index));
        }
        for (size_t index = 0; index < model.animations.size(); ++index) {
            ImportAnimation(index);
        }
        Json root = Json::Object();
        root["name"] = Json(import.SourceFile().stem().string());
        Json children = Json(Json::Array());
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<size_t>(scene) < model.scenes.size()) {
            for (const int node : model.scenes[static_cast<size_t>(scene)].nodes) {
                children.Append(Node(node, 0));
            }
        }
        root["children"] = std::move(children);
        import.SetExtension(".prefab");
        import.SetMainAsset(root);
    }

private:
    std::string ImportImage(size_t index) {
        const tinygltf::Image& image = model.images[index];
        Bytes encoded;
        if (!image.image.empty()) {
            encoded.assign(image.image.begin(), image.image.end());
        } else if (image.bufferView >= 0) {
            const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(image.bufferView));
            const tinygltf::Buffer& buffer = model.buffers.at(static_cast<size_t>(view.buffer));
            if (view.byteOffset + view.byteLength > buffer.data.size()) {
                Throw("image {} reaches beyond its buffer", index);
            }
            encoded.assign(buffer.data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset),
                           buffer.data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset + view.byteLength));
        } else {
            encoded = import.ReadBeside(JsonCursor(uris.emplace_back(image.uri)));
        }
        const PixelImage decoded = ImageCodec::Decode(encoded).ToChannels(4);
        decodedImages.push_back(decoded);
        return AddTexture(fmt::format("image{}", index), decoded);
    }

    std::string AddTexture(const std::string& name, const PixelImage& image) {
        Json document = Json::Object();
        document["type"] = Json(std::string("Engine.Texture2D"));
        document["width"] = Json(image.width);
        document["height"] = Json(image.height);
        document["format"] = Json(static_cast<int>(TextureFormat::RGBA32));
        document["mipChain"] = Json(true);
        document["pixels"] = import.AddBlob(image.pixels);
        return import.AddSubAsset(name, document);
    }

    /// The texture that a material slot names, or empty.
    std::string TextureOf(int textureIndex) const {
        if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= model.textures.size()) {
            return {};
        }
        const int source = model.textures[static_cast<size_t>(textureIndex)].source;
        return source >= 0 && static_cast<size_t>(source) < images.size() ? images[static_cast<size_t>(source)] : "";
    }

    std::string ImportMaterial(size_t index) {
        const tinygltf::Material& material = model.materials[index];
        const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
        Json properties = Json::Object();
        Json color = Json(Json::Array());
        for (const double channel : pbr.baseColorFactor) {
            color.Append(Json(channel));
        }
        properties["_Color"] = std::move(color);
        properties["_Metallic"] = Json(pbr.metallicFactor);
        properties["_Smoothness"] = Json(1.0 - pbr.roughnessFactor);
        properties["_BumpScale"] = Json(material.normalTexture.scale);
        properties["_OcclusionStrength"] =
            Json(material.occlusionTexture.index >= 0 ? material.occlusionTexture.strength : 0.0);
        Json emission = Json(Json::Array());
        for (const double channel : material.emissiveFactor) {
            emission.Append(Json(channel));
        }
        properties["_EmissionColor"] = std::move(emission);
        Json keywords = Json(Json::Array());
        if (material.doubleSided) {
            properties["_Cull"] = Json(0);
        }
        Json document = Json::Object();
        if (material.alphaMode == "MASK") {
            properties["_Cutoff"] = Json(material.alphaCutoff);
            keywords.Append(Json("_ALPHATEST_ON"));
        } else if (material.alphaMode == "BLEND") {
            properties["_SrcBlend"] = Json(5);
            properties["_DstBlend"] = Json(10);
            properties["_ZWrite"] = Json(0);
            document["renderQueue"] = Json(3000);
        }
        Json textures = Json::Object();
        const auto slot = [&](const char* name, int texture) {
            if (const std::string reference = TextureOf(texture); !reference.empty()) {
                textures[name] = Json(reference);
            }
        };
        slot("_MainTex", pbr.baseColorTexture.index);
        slot("_BumpMap", material.normalTexture.index);
        slot("_OcclusionMap", material.occlusionTexture.index);
        slot("_EmissionMap", material.emissiveTexture.index);
        if (material.normalTexture.index >= 0) {
            keywords.Append(Json("_NORMALMAP"));
        }
        if (pbr.metallicRoughnessTexture.index >= 0) {
            textures["_MetallicGlossMap"] = Json(MetallicGloss(pbr.metallicRoughnessTexture.index, index));
        }
        document["type"] = Json(std::string("Engine.Material"));
        document["shader"] = Json(std::string("Corvane/Lit"));
        document["properties"] = std::move(properties);
        document["textures"] = std::move(textures);
        document["keywords"] = std::move(keywords);
        return import.AddSubAsset(material.name.empty() ? fmt::format("material{}", index)
                                                        : fmt::format("material{}-{}", index, material.name),
                                  document);
    }

    /// glTF keeps roughness in green and metal in blue; the lit shader reads metal from red and smoothness from alpha.
    std::string MetallicGloss(int textureIndex, size_t materialIndex) {
        const int source = model.textures[static_cast<size_t>(textureIndex)].source;
        if (source < 0 || static_cast<size_t>(source) >= decodedImages.size()) {
            return {};
        }
        PixelImage image = decodedImages[static_cast<size_t>(source)];
        for (size_t offset = 0; offset < image.pixels.size(); offset += 4) {
            const uint8_t roughness = image.pixels[offset + 1];
            const uint8_t metal = image.pixels[offset + 2];
            image.pixels[offset] = metal;
            image.pixels[offset + 1] = metal;
            image.pixels[offset + 2] = metal;
            image.pixels[offset + 3] = static_cast<uint8_t>(255 - roughness);
        }
        return AddTexture(fmt::format("metallicGloss{}", materialIndex), image);
    }

    struct MeshInfo {
        std::string reference;
        std::vector<int> materials;
        bool skinned = false;
    };

    MeshInfo ImportMesh(size_t index) {
        const tinygltf::Mesh& mesh = model.meshes[index];
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<Vector4> tangents;
        std::vector<Color32> colors;
        std::vector<Vector2> uv0;
        std::vector<Vector2> uv1;
        std::vector<BoneWeight> weights;
        std::vector<uint32_t> indices;
        Json subMeshes = Json(Json::Array());
        MeshInfo info;
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
                continue;  // Only triangle lists are drawn.
            }
            const auto attribute = [&](const char* name) {
                const auto found = primitive.attributes.find(name);
                return found == primitive.attributes.end() ? -1 : found->second;
            };
            if (attribute("POSITION") < 0) {
                Throw("mesh {} has a primitive without positions", index);
            }
            const size_t base = positions.size();
            const std::vector<float> position = ReadFloats(model, attribute("POSITION"), 3);
            const size_t count = position.size() / 3;
            for (size_t vertex = 0; vertex < count; ++vertex) {
                positions.push_back(
                    Mirror(Vector3(position[vertex * 3], position[vertex * 3 + 1], position[vertex * 3 + 2])));
            }
            const auto fill = [&](auto& stream, int accessor, int components, auto convert) {
                stream.resize(base);
                if (accessor >= 0) {
                    const std::vector<float> values = ReadFloats(model, accessor, components);
                    if (values.size() != count * static_cast<size_t>(components)) {
                        Throw("mesh {} has streams of different lengths", index);
                    }
                    for (size_t vertex = 0; vertex < count; ++vertex) {
                        stream.push_back(convert(&values[vertex * static_cast<size_t>(components)]));
                    }
                } else {
                    stream.resize(base + count);
                }
            };
            fill(normals, attribute("NORMAL"), 3, [](const float* v) { return Mirror(Vector3(v[0], v[1], v[2])); });
            fill(tangents, attribute("TANGENT"), 4, [](const float* v) { return Vector4(-v[0], v[1], v[2], -v[3]); });
            // glTF's texture origin is the top left; ours is the bottom left.
            fill(uv0, attribute("TEXCOORD_0"), 2, [](const float* v) { return Vector2(v[0], 1.0f - v[1]); });
            fill(uv1, attribute("TEXCOORD_1"), 2, [](const float* v) { return Vector2(v[0], 1.0f - v[1]); });
            if (attribute("COLOR_0") >= 0) {
                const int components = tinygltf::GetNumComponentsInType(
                    static_cast<uint32_t>(model.accessors.at(static_cast<size_t>(attribute("COLOR_0"))).type));
                fill(colors, attribute("COLOR_0"), components, [components](const float* v) {
                    return Color32::From({v[0], v[1], v[2], components == 4 ? v[3] : 1.0f});
                });
            } else {
                colors.resize(base + count, Color32{255, 255, 255, 255});
            }
            if (attribute("JOINTS_0") >= 0 && attribute("WEIGHTS_0") >= 0) {
                info.skinned = true;
                const std::vector<float> joints = ReadFloats(model, attribute("JOINTS_0"), 4);
                const std::vector<float> amounts = ReadFloats(model, attribute("WEIGHTS_0"), 4);
                weights.resize(base);
                for (size_t vertex = 0; vertex < count; ++vertex) {
                    BoneWeight weight;
                    const float* j = &joints[vertex * 4];
                    const float* w = &amounts[vertex * 4];
                    const float sum = std::max(w[0] + w[1] + w[2] + w[3], 1e-6f);
                    weight = {w[0] / sum,
                              w[1] / sum,
                              w[2] / sum,
                              w[3] / sum,
                              static_cast<int>(j[0]),
                              static_cast<int>(j[1]),
                              static_cast<int>(j[2]),
                              static_cast<int>(j[3])};
                    if (std::max({j[0], j[1], j[2], j[3]}) > 255.0f) {
                        Throw("mesh {} uses more than 256 bones", index);
                    }
                    weights.push_back(weight);
                }
            } else {
                weights.resize(base + count);
            }
            std::vector<uint32_t> primitiveIndices;
            if (primitive.indices >= 0) {
                primitiveIndices = ReadIndices(model, primitive.indices, count);
            } else {
                primitiveIndices.resize(count);
                std::iota(primitiveIndices.begin(), primitiveIndices.end(), 0u);
            }
            if (primitiveIndices.size() % 3 != 0) {
                Throw("mesh {} has {} indices, which make no whole triangles", index, primitiveIndices.size());
            }
            Json sub = Json::Object();
            sub["indexStart"] = Json(indices.size());
            sub["indexCount"] = Json(primitiveIndices.size());
            sub["baseVertex"] = Json(0);
            subMeshes.Append(std::move(sub));
            // Mirroring turns glTF's counter-clockwise front faces clockwise, as ours are, only when each
            // triangle's corners are also taken in the other order.
            for (size_t corner = 0; corner < primitiveIndices.size(); corner += 3) {
                for (const size_t at : {corner, corner + 2, corner + 1}) {
                    indices.push_back(primitiveIndices[at] + static_cast<uint32_t>(base));
                }
            }
            info.materials.push_back(primitive.material);
        }
        if (positions.empty()) {
            Throw("mesh {} has no triangles", index);
        }
        Json document = Json::Object();
        document["type"] = Json(std::string("Engine.Mesh"));
        document["vertices"] = import.AddBlob(MemoryOf(positions));
        document["normals"] = import.AddBlob(MemoryOf(normals));
        document["tangents"] = import.AddBlob(MemoryOf(tangents));
        document["colors"] = import.AddBlob(MemoryOf(colors));
        document["uv0"] = import.AddBlob(MemoryOf(uv0));
        document["uv1"] = import.AddBlob(MemoryOf(uv1));
        if (info.skinned) {
            document["boneWeights"] = import.AddBlob(MemoryOf(weights));
        }
        document["indices"] = import.AddBlob(MemoryOf(indices));
        document["indexFormat"] = Json(positions.size() > 65536 ? 1 : 0);
        document["subMeshes"] = std::move(subMeshes);
        info.reference = import.AddSubAsset(fmt::format("mesh{}", index), document);
        meshDocuments[info.reference] = document;
        return info;
    }

    Json MaterialList(const MeshInfo& mesh) const {
        Json list = Json(Json::Array());
        for (const int material : mesh.materials) {
            list.Append(material >= 0 && static_cast<size_t>(material) < materials.size()
                            ? Json(materials[static_cast<size_t>(material)])
                            : Json());
        }
        return list;
    }

    Json Node(int index, int depth) {
        if (index < 0 || static_cast<size_t>(index) >= model.nodes.size() || depth > 64) {
            Throw("node {} does not exist, or the hierarchy is cyclic", index);
        }
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
        Json json = Json::Object();
        json["name"] = Json(node.name.empty() ? fmt::format("node{}", index) : node.name);
        json["id"] = Json(fmt::format("node{}", index));
        Vector3 position(0.0f);
        Quaternion rotation;
        Vector3 scale(1.0f);
        if (node.matrix.size() == 16) {
            Matrix4x4 matrix;
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 4; ++row) {
                    matrix[column][row] = static_cast<float>(node.matrix[static_cast<size_t>(column * 4 + row)]);
                }
            }
            matrix = Mirror(matrix);
            position = Vector3(matrix[3]);
            scale = {glm::length(Vector3(matrix[0])), glm::length(Vector3(matrix[1])), glm::length(Vector3(matrix[2]))};
            rotation = Normalized(glm::quat_cast(
                glm::mat3(Vector3(matrix[0]) / scale.x, Vector3(matrix[1]) / scale.y, Vector3(matrix[2]) / scale.z)));
        } else {
            if (node.translation.size() == 3) {
                position = Mirror(Vector3(node.translation[0], node.translation[1], node.translation[2]));
            }
            if (node.rotation.size() == 4) {
                rotation =
                    Mirror(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
            }
            if (node.scale.size() == 3) {
                scale = Vector3(node.scale[0], node.scale[1], node.scale[2]);
            }
        }
        json["position"] = Json(Json::Array{Json(position.x), Json(position.y), Json(position.z)});
        json["rotation"] = Json(Json::Array{Json(rotation.x), Json(rotation.y), Json(rotation.z), Json(rotation.w)});
        json["scale"] = Json(Json::Array{Json(scale.x), Json(scale.y), Json(scale.z)});
        if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < meshes.size()) {
            json["components"] = Components(node, meshes[static_cast<size_t>(node.mesh)]);
        }
        Json children = Json(Json::Array());
        for (const int child : node.children) {
            children.Append(Node(child, depth + 1));
        }
        json["children"] = std::move(children);
        return json;
    }

    Json Components(const tinygltf::Node& node, const MeshInfo& mesh) {
        Json components = Json(Json::Array());
        if (node.skin >= 0 && static_cast<size_t>(node.skin) < model.skins.size() && mesh.skinned) {
            const tinygltf::Skin& skin = model.skins[static_cast<size_t>(node.skin)];
            Json renderer = Json::Object();
            renderer["type"] = Json(std::string("Engine.SkinnedMeshRenderer"));
            renderer["mesh"] = Json(BindposedMesh(mesh, node.skin));
            renderer["materials"] = MaterialList(mesh);
            Json bones = Json(Json::Array());
            for (const int joint : skin.joints) {
                bones.Append(Json(fmt::format("#node{}", joint)));
            }
            renderer["bones"] = std::move(bones);
            if (skin.skeleton >= 0) {
                renderer["rootBone"] = Json(fmt::format("#node{}", skin.skeleton));
            }
            components.Append(std::move(renderer));
            return components;
        }
        Json filter = Json::Object();
        filter["type"] = Json(std::string("Engine.MeshFilter"));
        filter["mesh"] = Json(mesh.reference);
        components.Append(std::move(filter));
        Json renderer = Json::Object();
        renderer["type"] = Json(std::string("Engine.MeshRenderer"));
        renderer["materials"] = MaterialList(mesh);
        components.Append(std::move(renderer));
        return components;
    }

    /// The path of each node from the template's root, names joined by "/".
    std::vector<std::string> NodePaths() const {
        std::vector<std::string> paths(model.nodes.size());
        const auto name = [&](int index) {
            const std::string& own = model.nodes[static_cast<size_t>(index)].name;
            return own.empty() ? fmt::format("node{}", index) : own;
        };
        std::vector<std::pair<int, std::string>> open;
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<size_t>(scene) < model.scenes.size()) {
            for (const int node : model.scenes[static_cast<size_t>(scene)].nodes) {
                open.emplace_back(node, std::string());
            }
        }
        // Bounded like the template's own walk, so that a cyclic hierarchy ends.
        for (size_t walked = 0; !open.empty() && walked < 100000; ++walked) {
            auto [node, parent] = open.back();
            open.pop_back();
            if (node < 0 || static_cast<size_t>(node) >= model.nodes.size() ||
                !paths[static_cast<size_t>(node)].empty()) {
                continue;
            }
            std::string& path = paths[static_cast<size_t>(node)];
            path = parent.empty() ? name(node) : parent + "/" + name(node);
            for (const int child : model.nodes[static_cast<size_t>(node)].children) {
                open.emplace_back(child, path);
            }
        }
        return paths;
    }

    /// An animation becomes a clip sub-asset named after it, its channels sampled at the import option
    /// "frameRate" (30 by default) and mirrored into our frame; the option "loop" makes it loop.
    void ImportAnimation(size_t index) {
        const tinygltf::Animation& animation = model.animations[index];
        const JsonCursor options = import.Options();
        const auto loopOption = options.Find("loop");
        const auto rateOption = options.Find("frameRate");
        const float rate = rateOption ? rateOption->Float() : 30.0f;
        if (!(rate >= 1.0f && rate <= 240.0f)) {
            Throw("a frame rate of {} is not between 1 and 240", rate);
        }
        struct Track {
            std::vector<float> times;
            std::vector<float> values;
            int components;
            bool step;
            bool cubic;
        };
        std::map<int, std::map<std::string, Track>> tracks;
        float duration = 0.0f;
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= animation.samplers.size() ||
                channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= model.nodes.size()) {
                Throw("animation {} has a channel without its sampler or node", index);
            }
            const int components = channel.target_path == "rotation" ? 4 : 3;
            if (channel.target_path != "translation" && channel.target_path != "rotation" &&
                channel.target_path != "scale") {
                continue;
            }
            const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
            Track track{ReadFloats(model, sampler.input, 1), ReadFloats(model, sampler.output, components), components,
                        sampler.interpolation == "STEP", sampler.interpolation == "CUBICSPLINE"};
            const size_t perKey = static_cast<size_t>(components) * (track.cubic ? 3 : 1);
            if (track.times.empty() || track.values.size() < track.times.size() * perKey) {
                Throw("animation {} has a sampler with fewer values than times", index);
            }
            duration = std::max(duration, track.times.back());
            tracks[channel.target_node][channel.target_path] = std::move(track);
        }
        if (!(duration <= 3600.0f)) {
            Throw("animation {} lasts longer than an hour", index);
        }
        const int frames = RoundToInt(duration * rate) + 1;
        const std::vector<std::string> paths = NodePaths();
        Json bones = Json(Json::Array());
        for (const auto& [node, channels] : tracks) {
            Json bone = Json::Object();
            bone["path"] = Json(paths[static_cast<size_t>(node)]);
            for (const auto& [target, track] : channels) {
                Json keys = Json(Json::Array());
                for (int frame = 0; frame < frames; ++frame) {
                    const std::vector<float> value = Sample(track, static_cast<float>(frame) / rate);
                    if (track.components == 4) {
                        const Quaternion turned =
                            Mirror(Normalized(Quaternion(value[3], value[0], value[1], value[2])));
                        keys.Append(Json(Json::Array{Json(turned.x), Json(turned.y), Json(turned.z), Json(turned.w)}));
                    } else {
                        const Vector3 at(value[0], value[1], value[2]);
                        const Vector3 moved = target == "translation" ? Mirror(at) : at;
                        keys.Append(Json(Json::Array{Json(moved.x), Json(moved.y), Json(moved.z)}));
                    }
                }
                bone[target == "translation" ? "positions"
                     : target == "rotation"  ? "rotations"
                                             : "scales"] = std::move(keys);
            }
            bones.Append(std::move(bone));
        }
        Json clip = Json::Object();
        clip["type"] = Json(std::string("Engine.AnimationClip"));
        clip["frameRate"] = Json(rate);
        clip["loop"] = Json(loopOption ? loopOption->Bool() : false);
        clip["bones"] = std::move(bones);
        import.AddSubAsset(animation.name.empty() ? fmt::format("anim{}", index) : animation.name, clip);
    }

    /// A sampler's value at a time: the nearest keys blended, held for STEP, and the value part of CUBICSPLINE
    /// keys blended as for LINEAR.
    template <class Track>
    static std::vector<float> Sample(const Track& track, float time) {
        const size_t count = track.times.size();
        const auto components = static_cast<size_t>(track.components);
        const size_t perKey = components * (track.cubic ? 3 : 1);
        const size_t valueOffset = track.cubic ? components : 0;
        const auto valueAt = [&](size_t key) {
            const auto first = track.values.begin() + static_cast<ptrdiff_t>(key * perKey + valueOffset);
            return std::vector<float>(first, first + static_cast<ptrdiff_t>(components));
        };
        const size_t next =
            static_cast<size_t>(std::upper_bound(track.times.begin(), track.times.end(), time) - track.times.begin());
        if (next == 0) {
            return valueAt(0);
        }
        if (next == count || track.step) {
            return valueAt(next - 1);
        }
        const float span = track.times[next] - track.times[next - 1];
        const float t = span > 0.0f ? (time - track.times[next - 1]) / span : 0.0f;
        std::vector<float> from = valueAt(next - 1);
        const std::vector<float> to = valueAt(next);
        if (components == 4) {
            const Quaternion blended =
                Slerp(Quaternion(from[3], from[0], from[1], from[2]), Quaternion(to[3], to[0], to[1], to[2]), t);
            return {blended.x, blended.y, blended.z, blended.w};
        }
        for (size_t i = 0; i < components; ++i) {
            from[i] = Lerp(from[i], to[i], t);
        }
        return from;
    }

    /// A skinned mesh carries the skin's bind poses, so each skin gets its own copy of the mesh.
    std::string BindposedMesh(const MeshInfo& mesh, int skinIndex) {
        const tinygltf::Skin& skin = model.skins[static_cast<size_t>(skinIndex)];
        std::vector<Matrix4x4> bindposes(skin.joints.size(), Matrix4x4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            const std::vector<float> values = ReadFloats(model, skin.inverseBindMatrices, 16);
            for (size_t joint = 0; joint < bindposes.size() && joint * 16 + 15 < values.size(); ++joint) {
                Matrix4x4 matrix;
                std::memcpy(&matrix[0][0], &values[joint * 16], sizeof(matrix));
                bindposes[joint] = Mirror(matrix);
            }
        }
        Json document = meshDocuments.at(mesh.reference);
        document["bindposes"] = import.AddBlob(MemoryOf(bindposes));
        const std::string name =
            fmt::format("skin{}-{}", skinIndex, mesh.reference.substr(mesh.reference.find('#') + 1));
        return import.AddSubAsset(name, document);
    }

    std::map<std::string, Json> meshDocuments;
    AssetImport& import;
    tinygltf::Model& model;
    std::vector<std::string> images;
    std::vector<PixelImage> decodedImages;
    std::vector<std::string> materials;
    std::vector<MeshInfo> meshes;
    std::vector<Json> uris;
};

/// Whether a file that a model names lies in the model's folder or below it.
bool LiesInside(const Path& path, const Path& folder) {
    const std::string base = std::filesystem::weakly_canonical(folder).string();
    return std::filesystem::weakly_canonical(path).string().starts_with(base + "/");
}

/// Hands the encoded bytes of embedded images through; they are decoded later, by our own decoder.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    image->image.assign(bytes, bytes + size);
    return true;
}

}  // namespace

void ImportModel(AssetImport& import) {
    const Bytes source = import.ReadSource();
    const Path folder = import.SourceFile().parent_path();
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&KeepImageBytes, nullptr);
    // External buffers only from the model's own folder and below it.
    tinygltf::FsCallbacks files{};
    // What lies outside "exists" so that reading it, not the existence test, refuses it: the message then says so,
    // whether or not there is such a file.
    files.FileExists = [](const std::string& path, void* root) {
        return !LiesInside(path, *static_cast<const Path*>(root)) || std::filesystem::is_regular_file(path);
    };
    files.ExpandFilePath = [](const std::string& path, void*) { return path; };
    files.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* error, const std::string& path, void* root) {
        const Path resolved = std::filesystem::weakly_canonical(path);
        if (!LiesInside(path, *static_cast<const Path*>(root))) {
            *error = fmt::format("\"{}\" lies outside the model's folder", path);
            return false;
        }
        try {
            const Bytes bytes = Files::ReadBytes(resolved);
            out->assign(bytes.begin(), bytes.end());
            return true;
        } catch (const std::exception& failure) {
            *error = failure.what();
            return false;
        }
    };
    files.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    };
    Path root = folder;
    files.user_data = &root;
    loader.SetFsCallbacks(files);

    tinygltf::Model model;
    std::string error;
    std::string warning;
    const std::string base = folder.string();
    const bool binary = source.size() >= 4 && std::memcmp(source.data(), "glTF", 4) == 0;
    const bool loaded =
        binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, source.data(),
                                             static_cast<unsigned>(source.size()), base)
               : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(source.data()),
                                            static_cast<unsigned>(source.size()), base);
    if (!loaded) {
        Throw("not a glTF 2.0 model: {}", error.empty() ? warning : error);
    }
    ModelReader reader(import, model);
    reader.Run();
}

}  // namespace Pack
