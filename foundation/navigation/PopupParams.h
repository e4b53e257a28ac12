#pragma once

#include <cstddef>
#include <string>

#include "foundation/navigation/ContentParams.h"
#include "foundation/navigation/NavigationType.h"

namespace ZantraNavigation {

// The parameters of a popup opening. Unlike other parameters, popup parameters are equal when their
// content types are.
class PopupParams : public ContentParams {
  public:
    // showBackgroundImage is accepted for the callers' sake and not kept.
    explicit PopupParams(
        std::string contentType,
        ZantraNavigation::NavigationType navigationType = ZantraNavigation::NavigationType::Queue,
        bool forceShow = false, bool showBackgroundImage = true);

    // Registration may turn it to Stack, on the caller's object.
    ZantraNavigation::NavigationType NavigationType() const { return navigationType_; }
    void SetNavigationType(ZantraNavigation::NavigationType type) { navigationType_ = type; }
    // At the front of the wait list, opens even while the shown panel bars its content type.
    bool ForceShow() const { return forceShow_; }
    void SetForceShow(bool forceShow) { forceShow_ = forceShow; }
    // Stamped by the manager just before the view opens: the manager's canvas order plus 5.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // False for null, true for the same object, else whether the content types are equal.
    bool Equals(const PopupParams* other) const;
    // As above, and both of the same class.
    bool Equals(const ContentParams* other) const;
    std::size_t GetHashCode() const;

  private:
    ZantraNavigation::NavigationType navigationType_;
    bool forceShow_;
    int sortingOrder_ = 0;
};

}  // namespace ZantraNavigation
