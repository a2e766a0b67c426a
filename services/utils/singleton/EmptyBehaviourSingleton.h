#pragma once

#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Utils::Singleton {

// Marks the first scene's root object, which survives every scene load and keeps the app-wide managers on it and
// below it alive for the whole process.
class EmptyBehaviourSingleton : public ComponentSingleton<EmptyBehaviourSingleton> {
protected:
    void OnAwake() override;
};

} // namespace ORVANE::Utils::Singleton
