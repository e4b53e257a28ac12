#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Named assets that content ships with the application (settings records and the like), loaded by name and
// type. A loader runs on the first load of its asset; later loads hand out the same instance until the
// process state is reset. Content registers its assets after every reset, as it does its scenes.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>()>;

    // Registers (or replaces, dropping a loaded instance) the asset of type T under the name.
    template <class T>
    static void Register(std::string name, Loader<T> loader) {
        if (!loader) return;
        RegisterErased(std::move(name), typeid(T),
                       [loader = std::move(loader)]() -> std::shared_ptr<void> { return loader(); });
    }

    // The asset of type T under the name; none when no such asset is registered or its loader gives none.
    // Names are compared exactly, letter case included.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::static_pointer_cast<T>(LoadErased(name, typeid(T)));
    }

    template <class T>
    static bool Has(std::string_view name) {
        return HasErased(name, typeid(T));
    }

private:
    static void RegisterErased(std::string name, std::type_index type, std::function<std::shared_ptr<void>()> loader);
    static std::shared_ptr<void> LoadErased(std::string_view name, std::type_index type);
    static bool HasErased(std::string_view name, std::type_index type);
};

}  // namespace engine
