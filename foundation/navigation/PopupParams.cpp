/*
 * Gives popup parameters an identity made of the content type alone. Navigation type, force-show
 * flag and sorting order take no part in equality or hash, so two requests for one popup match
 * however they are to open.
 */
#include "foundation/navigation/PopupParams.h"

#include <functional>
#include <typeinfo>

namespace ZantraNavigation {

PopupParams::PopupParams(std::string contentType, ZantraNavigation::NavigationType navigationType,
                         bool forceShow, bool /*showBackgroundImage*/)
    : ContentParams(std::move(contentType)), navigationType_(navigationType), forceShow_(forceShow) {}

bool PopupParams::Equals(const PopupParams* other) const {
    if (!other) return false;
    if (other == this) return true;
    return ContentType() == other->ContentType();
}

bool PopupParams::Equals(const ContentParams* other) const {
    if (!other) return false;
    if (other == this) return true;
    // The exact class must match, which also makes the downcast below valid.
    if (typeid(*other) != typeid(*this)) return false;
    return Equals(static_cast<const PopupParams*>(other));
}

std::size_t PopupParams::GetHashCode() const {
    return std::hash<std::string>{}(ContentType());
}

}  // namespace ZantraNavigation
