#pragma once

namespace engine {

// Something that tells the layout how big its element would like to be. Axis 0 is the width, 1 the height.
// A negative value has no say. Of all the sources on an object, the highest priority with a say decides;
// among equal priorities the largest value.
class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine
