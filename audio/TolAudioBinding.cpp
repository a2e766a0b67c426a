#include "audio/TolAudioBinding.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/Config.h"
#include "engine/core/StaticReset.h"

namespace Tolvex::Audio {
namespace {

std::atomic<void*> s_library{nullptr};
std::mutex s_libraryMutex;

void RegisterReset() {
    static const bool registered = [] {
        ::Engine::StaticReset::Register("Tolvex::Audio::TolAudioBinding", [] { TolAudioBinding::Reset(); });
        return true;
    }();
    (void)registered;
}

} // namespace

void TolAudioBinding::Install(const TolAudioFunctions& functions) {
    RegisterReset();
#define TOLVEX_TOLAUDIO_INSTALL(name) s_##name.store(functions.name, std::memory_order_release);
    TOLVEX_TOLAUDIO_ENTRY_POINTS(TOLVEX_TOLAUDIO_INSTALL)
#undef TOLVEX_TOLAUDIO_INSTALL
}

void TolAudioBinding::Reset() {
#define TOLVEX_TOLAUDIO_RESET(name) s_##name.store(nullptr, std::memory_order_release);
    TOLVEX_TOLAUDIO_ENTRY_POINTS(TOLVEX_TOLAUDIO_RESET)
#undef TOLVEX_TOLAUDIO_RESET
    // The library stays loaded (handles made through it may still be released); only the next binding opens it
    // again, which may pick another file when the setting changed.
    std::lock_guard lock(s_libraryMutex);
    s_library.store(nullptr, std::memory_order_release);
}

void* TolAudioBinding::Library() {
    if (void* library = s_library.load(std::memory_order_acquire)) {
        return library;
    }
    std::lock_guard lock(s_libraryMutex);
    if (void* library = s_library.load(std::memory_order_acquire)) {
        return library;
    }
    RegisterReset();
    std::string path = ::Engine::Config::GetString(kLibraryPathSetting, "");
    if (path.empty()) {
        path = kLibraryFile;
    }
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw TolAudioBindingException("Unable to load shared library '" + path + "'" +
                                       (reason != nullptr ? std::string(": ") + reason : std::string()));
    }
    s_library.store(library, std::memory_order_release);
    return library;
}

void* TolAudioBinding::Lookup(const char* symbol) {
    void* address = dlsym(Library(), symbol);
    if (address == nullptr) {
        throw TolAudioBindingException(std::string("Unable to find an entry point named '") + symbol +
                                       "' in shared library '" + kLibraryFile + "'.");
    }
    return address;
}

void* TolAudioBinding::Symbol(const char* name) {
    return dlsym(Library(), name);
}

} // namespace Tolvex::Audio
