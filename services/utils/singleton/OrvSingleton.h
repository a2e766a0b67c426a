#pragma once

#include "common/algorithm/Singleton.h"

namespace ORVANE::Utils::Singleton {

// A lazy app-wide instance of a plain class T, made by T's default constructor on first use (no lock):
//     OrvSingleton<OfflineNetwork>::Instance().
// The instance is common's Singleton<T>, so both names give the same object.
template <class T> class OrvSingleton {
public:
    static T& Instance() { return Tolvex::Common::Algorithm::Singleton<T>::SingletonInstance(); }
};

} // namespace ORVANE::Utils::Singleton
