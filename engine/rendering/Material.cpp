/*
 * Creates materials under shared ownership; an instance takes the source's colour and texture name
 * by value, so a later change to either material leaves the other alone.
 */
#include "engine/rendering/Material.h"

namespace engine {

Material::Material(std::string name, Color color) : name_(std::move(name)), color_(color) {}

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto copy = std::make_shared<Material>(source.name_ + " (Instance)", source.color_);
    copy->mainTexture_ = source.mainTexture_;
    return copy;
}

}  // namespace engine
