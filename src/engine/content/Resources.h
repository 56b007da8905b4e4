#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/content/AssetBundle.h"

namespace Engine {

/// The assets that are always there, a service. A name is a path without its extension, in any case; documents write
/// it as "builtin:name". It is looked for in the package's resources bundle, then in content/resources/, then among
/// the assets that modules make in code.
class Resources {
public:
    static void Describe(TypeBuilder<Resources>& type);

    /// The package's file, and the name of the bundle in it.
    static constexpr std::string_view kPackageFile = "resources.bundle";
    static constexpr std::string_view kBundleName = "resources";

    /// Empty when there is no such asset of that type.
    static Ref<Object> Load(std::string_view name, const TypeInfo& type = TypeOf<Object>());

    template <class T>
    static Ref<T> Load(std::string_view name) {
        return static_cast<T*>(Load(name, TypeOf<T>()).Get());
    }

    /// Adds an asset that is made on first use, and again after it has been unloaded.
    static void Provide(std::string_view name, std::function<Ref<Object>()> make);

    /// Lets a package's resources, if it has any, take the place of the built-in ones. Throws when they are damaged.
    static void Mount(const Path& packageFolder);

private:
    struct Provided {
        std::function<Ref<Object>()> make;
        WeakRef<Object> made;
    };

    Ref<AssetBundle> packaged;
    Ref<AssetBundle> builtin;
    StringMap<Provided> provided;
};

}  // namespace Engine
