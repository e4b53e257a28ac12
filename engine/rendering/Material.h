#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

// A material: a name, a main colour and a main texture (by name). Shared materials are held by every
// renderer and asset that uses them, so a change to one shows on all of them; a renderer's own instance
// (Renderer::GetMaterial) is a copy that only that renderer shows.
class Material : public Object {
  public:
    explicit Material(std::string name = "Material", Color color = Color::White());

    static std::shared_ptr<Material> Create(std::string name, Color color = Color::White());
    // A copy named "<source name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    const std::string& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::string texture) { mainTexture_ = std::move(texture); }

  private:
    std::string name_;
    Color color_;
    std::string mainTexture_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
