/*
 * Turns a resource path and an asset type into a shared object, by trying the extensions in a
 * table of loaders and keeping the result in a cache keyed by loader group and file. Loading has
 * two steps: a reader decodes the file and returns a factory, and the factory makes the object.
 * Load and LoadAll run both steps under the state mutex, while LoadAsync runs the reader on the
 * thread pool and posts the factory to the main thread. These routes meet in LoadWith, which looks
 * in the cache before it makes an object.
 */
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/DataAssets.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/ThreadPool.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// One row of the loader table. A type may have several rows with different extension lists, and
// rows with the same cacheGroup share the object kept for a file.
struct Loader {
    std::type_index type;
    std::string typeName;
    std::vector<std::string> extensions;
    AssetReader reader;
    std::string cacheGroup;
};

struct ResourcesState {
    // Recursive because a factory run under the lock can call back into Resources, as the Sprite
    // factory does through Cached.
    std::recursive_mutex mutex;
    // Empty means not resolved yet: the next lookup fills it in through RootLocked.
    std::string root;
    std::vector<Loader> loaders; // registration order
    std::map<std::type_index, std::string> typeNames;
    std::map<std::string, std::shared_ptr<Object>> cache; // group + '\n' + file -> asset
    std::set<std::string> loading;                        // keys being made now (a reader that loads itself)
    std::map<std::string, Template> templates;            // normal resource path -> builder
};

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("the file cannot be opened");
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error("the file cannot be read");
    }
    return bytes;
}

// Only the last extension is dropped: "Chart.v2.txt" gives "Chart.v2".
std::string AssetName(const AssetFile& file) {
    return file.file.stem().string();
}

// The image is held by shared_ptr so that copies of the factory, which std::function may make,
// share one pixel buffer.
std::shared_ptr<Texture2D::Image> DecodeImage(const AssetFile& file) {
    auto bytes = ReadBytes(file.file);
    return std::make_shared<Texture2D::Image>(Texture2D::Decode(bytes.data(), bytes.size()));
}

std::shared_ptr<Object> MakeTexture(const Texture2D::Image& image, const std::string& name) {
    auto texture = std::make_shared<Texture2D>(image.width, image.height, image.rgba);
    texture->SetName(name);
    return texture;
}

void AddBuiltInLoaders(ResourcesState& state) {
    auto add = [&](const std::type_info& type, std::string name, std::vector<std::string> extensions,
                   AssetReader reader, std::string group) {
        // An empty group falls back to the type name. The name is copied here because the next
        // statement still needs it.
        state.loaders.push_back(
            Loader{type, name, std::move(extensions), std::move(reader), group.empty() ? name : std::move(group)});
        state.typeNames.emplace(type, std::move(name));
    };
    add(
        typeid(TextAsset), "TextAsset", {".txt", ".json", ".bytes"},
        [](const AssetFile& file) -> AssetFactory {
            auto bytes = std::make_shared<std::vector<std::uint8_t>>(ReadBytes(file.file));
            // The bytes are handed over with a move, so this factory is meant to be called once
            // for each read.
            return [bytes, name = AssetName(file)] { return std::make_shared<TextAsset>(name, std::move(*bytes)); };
        },
        "");
    add(
        typeid(Texture2D), "Texture2D", {".png", ".jpg", ".jpeg"},
        [](const AssetFile& file) -> AssetFactory {
            auto image = DecodeImage(file);
            return [image, name = AssetName(file)] { return MakeTexture(*image, name); };
        },
        "");
    add(
        typeid(Sprite), "Sprite", {".png", ".jpg", ".jpeg"},
        [](const AssetFile& file) -> AssetFactory {
            auto image = DecodeImage(file);
            return [image, file = file.file, name = AssetName(file)] {
                // Takes the texture from the cache under the key that a Texture2D load of this
                // file uses, so both give one object; the decoded image is used only when none is
                // kept. The cast is unchecked, so the "Texture2D" group must hold nothing but
                // textures.
                auto texture = std::static_pointer_cast<Texture2D>(
                    Resources::Cached("Texture2D", file, [&] { return MakeTexture(*image, name); }));
                // A 64 by 32 image gives the rectangle (0, 0, 64, 32), which at 100 pixels per
                // unit is 0.64 by 0.32 world units.
                return Sprite::Create(
                    texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                    Vector2(0.5f, 0.5f), 100.0f);
            };
        },
        "");
    add(typeid(ScriptableObject), "ScriptableObject", {".asset"}, DataAssets::Reader(), DataAssets::kCacheGroup);
}

// The built-in loaders are added at first use; a reset keeps the loaders and templates.
ResourcesState& State() {
    // The lambda runs once, guarded by the initialisation of the local static. Nothing it calls
    // may call State(), since entering that initialisation again is undefined behaviour, so
    // AddBuiltInLoaders gets the state as a parameter.
    static ResourcesState& state = []() -> ResourcesState& {
        auto& made = StaticReset::MakeState<ResourcesState>("Engine::Resources", [](ResourcesState& s) {
            std::lock_guard lock(s.mutex);
            s.root.clear();
            s.cache.clear();
            s.loading.clear();
        });
        AddBuiltInLoaders(made);
        return made;
    }();
    return state;
}

// The caller holds the mutex. The resolved root is stored, so a later change of the environment
// has no effect until a reset empties it.
std::string RootLocked(ResourcesState& state) {
    if (state.root.empty()) {
        state.root = Resources::FindContentRoot("");
    }
    return state.root;
}

// The loaders a lookup of the type tries: its own when it has any, else every loader (a base type such as Object).
std::vector<Loader> Candidates(ResourcesState& state, const Resources::TypeQuery& query) {
    std::vector<Loader> own;
    for (const auto& loader : state.loaders) {
        if (loader.type == query.type) {
            own.push_back(loader);
        }
    }
    // The type must match exactly. No built-in row is for Object itself, so such a query gets the
    // whole table and relies on isA to judge each result. The list is a copy, which stays valid if
    // a reader registers another loader during the caller's loop.
    return own.empty() ? state.loaders : own;
}

// The order of the extensions decides: with both a.txt and a.json present, the TextAsset list
// gives a.txt. An empty path means that no file was found.
fs::path FindFile(const fs::path& root, const std::string& path, const std::vector<std::string>& extensions) {
    std::error_code ec;
    for (const auto& extension : extensions) {
        // The extension is appended, not replaced, so a resource named "Chart.v2" is looked for as
        // "Chart.v2.txt".
        fs::path file = root / (path + extension);
        if (fs::is_regular_file(file, ec)) {
            return file;
        }
    }
    return {};
}

// The group keeps the Sprite and the Texture2D of one image apart. The file counts as spelled,
// without resolving links.
std::string CacheKey(const std::string& group, const fs::path& file) {
    return group + '\n' + file.string();
}

// The kept asset of a loader for a file, or null.
std::shared_ptr<Object> Kept(ResourcesState& state, const std::string& key) {
    if (auto it = state.cache.find(key); it != state.cache.end()) {
        // An entry whose object is no longer alive is dropped, so that the caller makes a new one.
        if (it->second->IsAlive()) {
            return it->second;
        }
        state.cache.erase(it);
    }
    return nullptr;
}

// Makes the asset with `make` (the reader's result, or the reader run now when empty) and keeps it, or returns the
// one kept already. Errors are logged with the path.
std::shared_ptr<Object> LoadWith(ResourcesState& state, const Loader& loader, const AssetFile& file,
                                 const char* operation, AssetFactory make = {}) {
    std::string key = CacheKey(loader.cacheGroup, file.file);
    // Another load may have kept the asset while a worker was reading the file. That object wins
    // and `make` is discarded, so both callers share it.
    if (auto kept = Kept(state, key)) {
        return kept;
    }
    // The recursive mutex lets a reader that loads its own file get here again. Finding the key
    // already in the set ends that recursion with null.
    if (!state.loading.insert(key).second) {
        Debug::LogError(std::string(operation) + ": \"" + file.path + "\" refers back to itself while it is loaded");
        return nullptr;
    }
    std::shared_ptr<Object> object;
    try {
        // An asynchronous load brings a finished factory; otherwise the file is read here, with
        // the mutex held by the caller.
        if (!make) {
            make = loader.reader(file);
        }
        object = make();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(operation) + ": cannot read \"" + file.path + "\" (" + file.file.string() +
                        "): " + e.what());
    }
    // Also reached after a caught exception. A key left behind would make later loads of the file
    // fail as circular.
    state.loading.erase(key);
    // A failure is not kept, so the next load tries the file again.
    if (object) {
        state.cache[key] = object;
    }
    return object;
}

void LogMismatch(const char* operation, const std::string& path, const Object& found,
                 const Resources::TypeQuery& query) {
    Debug::LogError(std::string(operation) + ": \"" + path + "\" is a " + Resources::TypeNameOf(found) +
                    ", not the expected " + Resources::TypeName(query.type));
}

bool HasExtension(const Loader& loader, const std::string& extension) {
    return std::find(loader.extensions.begin(), loader.extensions.end(), extension) != loader.extensions.end();
}

} // namespace

void Resources::SetRoot(const std::string& dir) {
    std::error_code ec;
    // A missing folder only gives a warning; the root is set all the same.
    if (!fs::is_directory(dir, ec)) {
        Debug::LogWarning("Resources: the content folder " + dir + " does not exist");
    }
    std::lock_guard lock(State().mutex);
    State().root = dir;
    // The kept assets came from the former root. Loaders and templates do not depend on it and
    // stay.
    State().cache.clear();
}

std::string Resources::root() {
    std::lock_guard lock(State().mutex);
    return RootLocked(State());
}

std::string Resources::FindContentRoot(const std::string& option) {
    // The option and the environment variable are returned as given, without checking that the
    // folder exists. A variable set to an empty string counts as unset.
    if (!option.empty()) {
        return option;
    }
    if (const char* env = std::getenv("ORVANE_CONTENT"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code ec;
    // Where this link cannot be read, the folders beside the executable are passed over.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& candidate :
             {exe.parent_path() / "content", exe.parent_path() / ".." / "share" / "orvane" / "content"}) {
            if (fs::is_directory(candidate, ec)) {
                // Folds the ".." away: /opt/app/bin/../share/orvane/content becomes
                // /opt/app/share/orvane/content when no links are involved.
                return fs::weakly_canonical(candidate, ec).string();
            }
        }
    }
#ifdef ORVANE_SOURCE_CONTENT
    return ORVANE_SOURCE_CONTENT;
#else
    // Relative, so it depends on the working directory of the process.
    return "content";
#endif
}

// An empty path is accepted and stays empty, which LoadAll takes as the whole content root. After
// a refusal `normal` may hold the parts gathered so far.
bool Resources::NormalisePath(const std::string& path, std::string& normal) {
    normal.clear();
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) {
        return false;
    }
    size_t start = 0;
    // The bound is inclusive so that the text after the last separator is handled too. "a//b/"
    // splits into "a", "", "b" and "", and skipping the empty parts gives "a/b".
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        // Only whole parts are refused, so a name such as "a..b" passes.
        if (part == "." || part == "..") {
            return false;
        }
        if (!part.empty()) {
            if (!normal.empty()) {
                normal += '/';
            }
            normal += part;
        }
        start = end + 1;
    }
    return true;
}

void Resources::AddLoader(const std::type_info& type, const std::string& typeName, std::vector<std::string> extensions,
                          AssetReader reader, std::string cacheGroup) {
    ResourcesState& state = State();
    std::lock_guard lock(state.mutex);
    std::type_index index(type);
    std::string group = cacheGroup.empty() ? typeName : std::move(cacheGroup);
    for (auto& loader : state.loaders) {
        // The same type with the same extensions in the same order replaces the row in place and
        // keeps its position in the search. A reordered list counts as a new row. Assets already
        // cached are not made again.
        if (loader.type == index && loader.extensions == extensions) {
            loader.typeName = typeName;
            loader.reader = std::move(reader);
            loader.cacheGroup = std::move(group);
            state.typeNames[index] = typeName;
            return;
        }
    }
    state.loaders.push_back(Loader{index, typeName, std::move(extensions), std::move(reader), std::move(group)});
    state.typeNames[index] = typeName;
}

std::string Resources::TypeName(std::type_index type) {
    {
        std::lock_guard lock(State().mutex);
        if (auto it = State().typeNames.find(type); it != State().typeNames.end()) {
            return it->second;
        }
    }
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::shared_ptr<Object> Resources::LoadObject(const std::string& path, const TypeQuery& query) {
    std::string normal;
    if (!NormalisePath(path, normal)) {
        Debug::LogError("Resources.Load: refused \"" + path + "\": a resource path stays inside the content folder");
        return nullptr;
    }
    ResourcesState& state = State();
    // Held while files are read and objects made, so calls from other threads wait until this load
    // ends.
    std::lock_guard lock(state.mutex);
    fs::path root = RootLocked(state);
    std::shared_ptr<Object> mismatch;
    // The first fitting object wins. An Object query for a lone Icon.png reaches the built-in
    // Texture2D loader before the Sprite one and returns the texture.
    for (const Loader& loader : Candidates(state, query)) {
        fs::path file = FindFile(root, normal, loader.extensions);
        if (file.empty()) {
            continue;
        }
        std::shared_ptr<Object> object = LoadWith(state, loader, AssetFile{normal, file}, "Resources.Load");
        if (object && query.isA(object.get())) {
            return object;
        }
        // An object of the wrong type does not end the search, as a later loader may still fit.
        // The first one is remembered for the error, logged only if nothing fits.
        if (object && !mismatch) {
            mismatch = object;
        }
    }
    if (mismatch) {
        LogMismatch("Resources.Load", normal, *mismatch, query);
    }
    return nullptr;
}

std::vector<std::shared_ptr<Object>> Resources::LoadAllObjects(const std::string& folder, const TypeQuery& query) {
    std::vector<std::shared_ptr<Object>> out;
    std::string normal;
    if (!NormalisePath(folder, normal)) {
        Debug::LogError("Resources.LoadAll: refused \"" + folder +
                        "\": a resource path stays inside the content folder");
        return out;
    }
    ResourcesState& state = State();
    std::lock_guard lock(state.mutex);
    fs::path root = RootLocked(state);
    fs::path dir = normal.empty() ? root : root / normal;
    std::error_code ec;
    std::vector<Loader> loaders = Candidates(state, query);
    // A folder takes precedence over a file of the same name; only without a folder is the path
    // tried as a single asset.
    if (!fs::is_directory(dir, ec)) {
        for (const Loader& loader : loaders) {
            fs::path file = FindFile(root, normal, loader.extensions);
            if (file.empty()) {
                continue;
            }
            auto object = LoadWith(state, loader, AssetFile{normal, file}, "Resources.LoadAll");
            if (object && query.isA(object.get())) {
                out.push_back(object);
                break;
            }
        }
        return out;
    }
    std::vector<std::pair<std::string, fs::path>> files; // relative path with extension, file
    // With the error code an iteration failure ends the walk without throwing, and the files found
    // so far are still loaded.
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            // Relative to the root, not to the folder asked for, so that the name without its
            // extension is the path Load would take.
            files.emplace_back(fs::relative(it->path(), root, ec).generic_string(), it->path());
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& [relative, file] : files) {
        std::string extension = file.extension().string();
        std::string path = relative.substr(0, relative.size() - extension.size());
        // Each file gives at most one asset, but a.txt and a.json give one each, unlike in Load.
        // Objects of another type are passed over without an error.
        for (const Loader& loader : loaders) {
            if (!HasExtension(loader, extension)) {
                continue;
            }
            auto object = LoadWith(state, loader, AssetFile{path, file}, "Resources.LoadAll");
            if (object && query.isA(object.get())) {
                out.push_back(object);
                break;
            }
        }
    }
    return out;
}

void Resources::StartAsync(const std::string& path, const TypeQuery& query,
                           std::shared_ptr<detail::ResourceRequestState> request) {
    constexpr const char* kOperation = "Resources.LoadAsync";
    // Even a refusal or a cached asset completes through the main thread queue, so StartAsync does
    // not run completion callbacks itself.
    auto completeLater = [request](std::shared_ptr<Object> asset) {
        MainThread::Post([request, asset = std::move(asset)] { request->Complete(asset); });
    };
    std::string normal;
    if (!NormalisePath(path, normal)) {
        Debug::LogError(std::string(kOperation) + ": refused \"" + path +
                        "\": a resource path stays inside the content folder");
        completeLater(nullptr);
        return;
    }
    ResourcesState& state = State();
    std::unique_lock lock(state.mutex);
    fs::path root = RootLocked(state);
    for (const Loader& loader : Candidates(state, query)) {
        fs::path file = FindFile(root, normal, loader.extensions);
        if (file.empty()) {
            continue;
        }
        if (auto kept = Kept(state, CacheKey(loader.cacheGroup, file))) {
            if (!query.isA(kept.get())) {
                LogMismatch(kOperation, normal, *kept, query);
                kept = nullptr;
            }
            completeLater(std::move(kept));
            return;
        }
        // Released before the handover, so reading on the worker does not hold up other lookups.
        // The work takes copies of the loader and query, since this function may return first.
        lock.unlock();
        ThreadPool::Run([request, loader, asset = AssetFile{normal, file}, query] {
            AssetFactory make;
            std::string error;
            try {
                make = loader.reader(asset);
            } catch (const std::exception& e) {
                // The failure travels as text and is logged on the main thread, where an empty
                // `make` marks it.
                error = e.what();
            }
            MainThread::Post([request, loader, asset, query, make = std::move(make), error] {
                std::shared_ptr<Object> object;
                if (!make) {
                    Debug::LogError(std::string(kOperation) + ": cannot read \"" + asset.path + "\" (" +
                                    asset.file.string() + "): " + error);
                } else {
                    ResourcesState& state = State();
                    std::lock_guard lock(state.mutex);
                    // Two requests for one file may both read it; the later one finds the object
                    // of the earlier one here and shares it.
                    object = LoadWith(state, loader, asset, kOperation, make);
                    if (object && !query.isA(object.get())) {
                        LogMismatch(kOperation, asset.path, *object, query);
                        object = nullptr;
                    }
                }
                // The lock has ended by now, so completion callbacks do not run under a lock taken
                // here.
                request->Complete(std::move(object));
            });
        });
        return;
    }
    // No loader found a file, so the request completes with null and nothing is logged.
    completeLater(nullptr);
}

void Resources::RegisterTemplate(const std::string& path, Template builder) {
    std::string normal;
    // A bad path throws here, whereas the loading calls log it and return nothing.
    if (!NormalisePath(path, normal)) {
        throw ArgumentException("Resources.RegisterTemplate: \"" + path + "\" leaves the content folder");
    }
    std::lock_guard lock(State().mutex);
    State().templates[normal] = std::move(builder);
}

Template Resources::LoadTemplate(const std::string& path) {
    std::string normal;
    if (!NormalisePath(path, normal)) {
        Debug::LogError("Resources.LoadTemplate: refused \"" + path +
                        "\": a resource path stays inside the content folder");
        return {};
    }
    std::lock_guard lock(State().mutex);
    auto it = State().templates.find(normal);
    return it != State().templates.end() ? it->second : Template();
}

void Resources::UnloadAsset(Object* asset) {
    if (asset == nullptr) {
        return;
    }
    std::lock_guard lock(State().mutex);
    // The cache is searched by object because the key cannot be told from the pointer. Unloading a
    // sprite leaves the separate entry of its texture in place.
    std::erase_if(State().cache, [asset](const auto& entry) { return entry.second.get() == asset; });
}

std::shared_ptr<Object> Resources::Cached(const std::string& cacheGroup, const fs::path& file,
                                          const AssetFactory& make) {
    ResourcesState& state = State();
    std::lock_guard lock(state.mutex);
    std::string key = CacheKey(cacheGroup, file);
    if (auto it = state.cache.find(key); it != state.cache.end() && it->second->IsAlive()) {
        return it->second;
    }
    // Runs under the lock and without a catch, so an exception reaches the caller; for the Sprite
    // factory that is LoadWith, which logs it. A null result is not kept.
    auto object = make();
    if (object) {
        state.cache[key] = object;
    }
    return object;
}

} // namespace Engine
