#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "foundation/navigation/ContentParams.h"

namespace ZantraNavigation {

// The parameters of a panel opening.
class PanelParams : public ContentParams {
  public:
    PanelParams() = default;
    explicit PanelParams(std::string contentType) : ContentParams(std::move(contentType)) {}

    // Carried for the panels; the framework does not read it.
    engine::Image* TransitionImage() const { return transitionImage_.Get(); }
    void SetTransitionImage(engine::Image* image) { transitionImage_ = engine::Ref<engine::Image>(image); }

    // A member-wise copy: the callbacks and the image are shared, not copied.
    std::shared_ptr<PanelParams> CreateShallowCopy() const { return std::make_shared<PanelParams>(*this); }

  private:
    engine::Ref<engine::Image> transitionImage_;
};

}  // namespace ZantraNavigation
