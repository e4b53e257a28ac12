#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Canvas;
class RectTransform;

// A picture asset: its name and its size in pixels (what "native size" gives an image).
struct Sprite {
    std::string Name;
    Vector2 Size;

    static std::shared_ptr<const Sprite> Create(std::string name, Vector2 size) {
        return std::make_shared<const Sprite>(Sprite{std::move(name), size});
    }
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Something drawn on a canvas: a colour and whether it catches touches. Only graphics that catch touches
// take part in the interface hit test.
class Graphic : public Behaviour {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The element's rect transform, or null when its object has a plain transform.
    RectTransform* GetRectTransform() const;
    // The nearest canvas on the object or above it, or null.
    Canvas* GetCanvas() const;

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

// A sprite drawn in the element's rectangle, optionally only partly (fill amount). For a layout it would
// like its sprite's size.
class Image : public Graphic, public ILayoutElement {
  public:
    const SpriteRef& GetSprite() const { return sprite_; }
    // Null shows no sprite.
    void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixel size; nothing without a sprite or a rect transform.
    void SetNativeSize();

    float MinSize(int /*axis*/) const override { return 0.0f; }
    float PreferredSize(int axis) const override;
    float FlexibleSize(int /*axis*/) const override { return -1.0f; }

  private:
    SpriteRef sprite_;
    float fillAmount_ = 1.0f;
};

// A texture drawn as it is (the dimming layer's full-screen tint, say).
class RawImage : public Graphic {
  public:
    const std::string& Texture() const { return texture_; }
    void SetTexture(std::string texture) { texture_ = std::move(texture); }

  private:
    std::string texture_;
};

// A text element. The text is kept as given, rich-text tags such as <color=#ffffe0>...</color> included.
// For a layout it would like the size of its characters as TextUtilities lays them out.
class Text : public Graphic, public ILayoutElement {
  public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    bool EnableAutoSizing() const { return autoSizing_; }
    void SetEnableAutoSizing(bool v) { autoSizing_ = v; }

    float MinSize(int /*axis*/) const override { return 0.0f; }
    float PreferredSize(int axis) const override;
    float FlexibleSize(int /*axis*/) const override { return -1.0f; }

  private:
    std::string text_;
    float fontSize_ = 36.0f;
    bool autoSizing_ = false;
};

}  // namespace engine
