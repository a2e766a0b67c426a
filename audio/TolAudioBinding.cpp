#include "audio/TolAudioBinding.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <mutex>
#include <vector>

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

// Opens the file from the directories the loader searches for the program itself (its run path, LD_LIBRARY_PATH,
// the system's folders). dlopen does this for a bare file name, but only for the object that calls it, which is not
// the program when a sanitizer's runtime stands in for dlopen.
void* OpenFromProgramSearchPath(const std::string& file) {
    void* program = dlopen(nullptr, RTLD_NOW);
    if (program == nullptr) {
        return nullptr;
    }
    Dl_serinfo size{};
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0 || size.dls_size < sizeof(Dl_serinfo)) {
        return nullptr;
    }
    std::vector<std::max_align_t> buffer((size.dls_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) != 0 || dlinfo(program, RTLD_DI_SERINFO, info) != 0) {
        return nullptr;
    }
    for (unsigned int i = 0; i < info->dls_cnt; ++i) {
        const std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + file;
        if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return library;
        }
    }
    return nullptr;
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
        const char* failure = dlerror();
        const std::string reason = failure != nullptr ? failure : "";
        if (path.find('/') == std::string::npos) {
            library = OpenFromProgramSearchPath(path);
        }
        if (library == nullptr) {
            throw TolAudioBindingException("Unable to load shared library '" + path + "'" +
                                           (reason.empty() ? std::string() : ": " + reason));
        }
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
