#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/resources/ResourceRequest.h"

namespace Engine {

// The file a resource path was found in, handed to a loader.
struct AssetFile {
    std::string path;           // the resource path, e.g. "Levels/Main/L01/Chart_HC"
    std::filesystem::path file; // the file under the content root, e.g. ".../Levels/Main/L01/Chart_HC.txt"
};

// A loader's second step: makes the asset on the main thread from what the first step read.
using AssetFactory = std::function<std::shared_ptr<Object>()>;
// A loader's first step: reads and decodes the file. It may run on a worker thread, touches no engine object, and
// throws (std::exception) when the file cannot be read.
using AssetReader = std::function<AssetFactory(const AssetFile&)>;

// Loads the game's content by resource path: a path names a file under the content root without its extension
// ("Levels/Main/L01/Chart_HC" -> <root>/Levels/Main/L01/Chart_HC.txt). Which extensions a type is read from, and
// how, comes from a loader table keyed by asset type (TextAsset: .txt .json .bytes; Texture2D and Sprite: .png .jpg
// .jpeg; data assets: .asset); other engine parts add theirs with RegisterLoader.
//
// A loaded asset is kept until UnloadAsset, so loading a path twice gives the same object. A path that names no
// file of the type gives nullptr silently; a file of the wrong kind (a data asset of another record type) or one that
// cannot be read gives nullptr with an error naming the path. Load and LoadAll run on the main thread.
class Resources {
public:
    // The content root: SetRoot, else FindContentRoot("").
    static void SetRoot(const std::string& dir);
    static std::string root();
    // Where the content is: `option` (--content) when given, else $ORVANE_CONTENT, else the content installed beside
    // the executable (<exe dir>/content or <exe dir>/../share/orvane/content), else the source tree's content/.
    static std::string FindContentRoot(const std::string& option);

    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        EnsureAssetType<T>();
        return std::dynamic_pointer_cast<T>(LoadObject(path, Query<T>()));
    }

    // Every asset of the type in the folder and its subfolders, ordered by file path (byte order). A path naming a
    // file gives that one asset.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        EnsureAssetType<T>();
        std::vector<std::shared_ptr<T>> out;
        for (auto& object : LoadAllObjects(folder, Query<T>())) {
            out.push_back(std::dynamic_pointer_cast<T>(object));
        }
        return out;
    }

    // Starts loading on the thread pool (reading and decoding there); the request completes on the main thread with
    // what Load would give. An asset already loaded completes at the next pump of the main thread.
    template <class T> static ResourceRequest<T> LoadAsync(const std::string& path) {
        EnsureAssetType<T>();
        auto request = std::make_shared<detail::ResourceRequestState>();
        StartAsync(path, Query<T>(), request);
        return ResourceRequest<T>(request);
    }

    // Drops the asset from the loaded set: the next Load reads it again. Holders keep the object they have.
    static void UnloadAsset(Object* asset);

    // Templates (the prefabs of the content) are builders registered in code under a resource path, and kept across
    // engine resets like scene builders. Registering a path again replaces its template.
    static void RegisterTemplate(const std::string& path, Template builder);
    // The template registered under the path; an empty Template (false) when there is none.
    static Template LoadTemplate(const std::string& path);

    // Adds a loader for T: the extensions it is read from (with the dot, in order of preference), the reader, and
    // the name errors use for the type. Loaders sharing a `cacheGroup` share their loaded objects (all data asset
    // types do); the default group is the type name.
    template <class T>
    static void RegisterLoader(const std::string& typeName, std::vector<std::string> extensions, AssetReader reader,
                               std::string cacheGroup = "") {
        AddLoader(typeid(T), typeName, std::move(extensions), std::move(reader), std::move(cacheGroup));
    }

    // The asset kept for a file of a loader group, or the one `make` builds (then kept). For loaders whose asset
    // is built on another (a sprite on its texture). Main thread.
    static std::shared_ptr<Object> Cached(const std::string& cacheGroup, const std::filesystem::path& file,
                                          const AssetFactory& make);

    // The name of a type for messages: the name its loader registered, else its C++ name.
    static std::string TypeName(std::type_index type);
    static std::string TypeNameOf(const Object& object) { return TypeName(typeid(object)); }

    // Turns a resource path into its normal form ("a//b/" -> "a/b", backslashes to slashes); false for a path that
    // would leave the content root (absolute, or holding "." or ".." parts).
    static bool NormalisePath(const std::string& path, std::string& normal);

    // What a lookup asks for. Internal to the templates above.
    struct TypeQuery {
        std::type_index type;
        bool (*isA)(const Object*);
    };

private:
    template <class T> static TypeQuery Query() {
        return TypeQuery{std::type_index(typeid(T)),
                         [](const Object* object) { return dynamic_cast<const T*>(object) != nullptr; }};
    }
    // A type may register its loader itself on first use, through a static `RegisterAssetType()`.
    template <class T> static void EnsureAssetType() {
        if constexpr (requires { T::RegisterAssetType(); }) {
            static const bool registered = (T::RegisterAssetType(), true);
            (void)registered;
        }
    }

    static void AddLoader(const std::type_info& type, const std::string& typeName, std::vector<std::string> extensions,
                          AssetReader reader, std::string cacheGroup);
    static std::shared_ptr<Object> LoadObject(const std::string& path, const TypeQuery& query);
    static std::vector<std::shared_ptr<Object>> LoadAllObjects(const std::string& folder, const TypeQuery& query);
    static void StartAsync(const std::string& path, const TypeQuery& query,
                           std::shared_ptr<detail::ResourceRequestState> request);
};

} // namespace Engine
