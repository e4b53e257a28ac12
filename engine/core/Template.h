#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;
class Transform;

// An object template: a named builder that fills a fresh root object (its placement, components and
// children). Copies of one template share its identity, so pools and tables can key on it.
class Template {
  public:
    using Builder = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder);
    // A template whose copies' roots carry a transform of that kind (an interface element's
    // RectTransform, say), as a copy laid out under an interface parent needs.
    template <class TransformT>
    static Template WithRoot(std::string name, Builder builder) {
        return Template(std::move(name), std::move(builder),
                        [](std::string rootName, Transform* parent) -> SceneObject& {
                            return SceneObject::CreateWith<TransformT>(std::move(rootName), parent);
                        });
    }

    const std::string& Name() const;
    explicit operator bool() const { return static_cast<bool>(def_); }
    bool operator==(const Template& o) const { return def_ == o.def_; }
    const void* Identity() const { return def_.get(); }

    // A copy named "<name>(Clone)", under the parent (null: the active scene's root) with the template's own
    // local placement. Its components wake once the whole copy is built.
    SceneObject& Instantiate(Transform* parent = nullptr) const;
    // A copy placed at a world position and rotation.
    SceneObject& Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

  private:
    using RootMaker = SceneObject& (*)(std::string name, Transform* parent);
    Template(std::string name, Builder builder, RootMaker makeRoot);

    struct Def {
        std::string name;
        Builder builder;
        RootMaker makeRoot = nullptr;
    };
    SceneObject& Build(Transform* parent, const Vector3* position, const Quaternion* rotation) const;

    std::shared_ptr<const Def> def_;
};

// The registry of the templates that content supplies, by name.
class Templates {
  public:
    static void Register(std::string name, Template::Builder builder);
    // The template of that name, or an empty one (logged as an error) when none is registered.
    static Template Get(std::string_view name);
    static bool Has(std::string_view name);
};

}  // namespace engine
