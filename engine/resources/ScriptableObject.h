#pragma once

#include "engine/core/Object.h"

namespace Engine {

// The base of data assets: records authored as JSON ".asset" files whose "type" names the record class (see
// DataAssets). A record class derives from it and registers a reader for its fields.
class ScriptableObject : public Object {
public:
    using Object::Object;
};

} // namespace Engine
