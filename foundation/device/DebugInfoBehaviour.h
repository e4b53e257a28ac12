#pragma once

#include "engine/core/Component.h"

namespace ZantraUtils {

// A marker that scene data may place on an object; nothing reads it at run time.
class DebugInfoBehaviour : public engine::Behaviour {};

}  // namespace ZantraUtils
