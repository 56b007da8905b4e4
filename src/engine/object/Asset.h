#pragma once

#include <string>
#include <utility>

#include "engine/object/ObjectStore.h"

namespace Engine {

/// An object that lives outside scenes and is shared by reference: loaded from a bundle, or made with Create.
class Asset : public Object {
public:
    static void Describe(TypeBuilder<Asset>& type);

    const std::string& Name() const override { return name; }
    void SetName(std::string newName) override { name = std::move(newName); }

    /// Called by whoever makes the asset, once it is whole.
    virtual void Activate() {}

    /// A new asset with the same stored fields, named with "(Clone)" appended.
    Ref<Asset> Clone() const;

private:
    std::string name;
};

/// An asset that holds authored settings and hears when it comes into use and goes out of it.
class SettingsAsset : public Asset {
public:
    static void Describe(TypeBuilder<SettingsAsset>& type);

    void Activate() final;

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    void TearDown() final;

    bool active = false;
};

/// Makes an asset at run time. It lives until it is destroyed, or unloaded as unused.
template <class T, class... Args>
Ref<T> Create(Args&&... arguments) {
    static_assert(std::is_base_of_v<Asset, T>, "Scene objects come from GameObject::Create and AddComponent");
    T& asset = Service<ObjectStore>().Make<T>(std::forward<Args>(arguments)...);
    asset.Activate();
    return asset;
}

}  // namespace Engine
