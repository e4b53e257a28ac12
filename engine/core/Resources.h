#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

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

    // Every asset of type T in the folder or below it (names beginning with the folder and "/"), in name
    // order; assets whose loader gives none are left out.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> all;
        for (std::shared_ptr<void>& asset : LoadAllErased(folder, typeid(T)))
            all.push_back(std::static_pointer_cast<T>(std::move(asset)));
        return all;
    }

    template <class T>
    static bool Has(std::string_view name) {
        return HasErased(name, typeid(T));
    }

  private:
    static void RegisterErased(std::string name, std::type_index type,
                               std::function<std::shared_ptr<void>()> loader);
    static std::shared_ptr<void> LoadErased(std::string_view name, std::type_index type);
    static bool HasErased(std::string_view name, std::type_index type);
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::string_view folder, std::type_index type);
};

}  // namespace engine
