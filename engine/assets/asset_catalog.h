#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

class AssetCatalog;

// What an asset type tells the catalog. A type `T` provides
//   static constexpr std::string_view kFolder;     // its folder under the catalog root, e.g. "sprites"
//   static constexpr std::string_view kExtension;  // its file extension, e.g. ".png"
//   static std::shared_ptr<T> LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
//                                       std::string_view key, std::string& error);
// `LoadAsset` returns null and fills `error` (without the file name) when the file is unusable.
template <class T>
concept Asset = requires(AssetCatalog& catalog, const std::filesystem::path& file, std::string_view key,
                         std::string& error) {
    { T::kFolder } -> std::convertible_to<std::string_view>;
    { T::kExtension } -> std::convertible_to<std::string_view>;
    { T::LoadAsset(catalog, file, key, error) } -> std::same_as<std::shared_ptr<T>>;
};

// Content under one root folder, loaded by (kind, key) synchronously. A key is a relative path without
// extension ("Room2/Sofa"); one key may name assets of different kinds. `Load` keeps what it loaded for
// the whole run and hands out the same object every time; `LoadFresh` reads the file again each time.
// A missing asset gives null quietly; a broken one gives null and an error naming the file.
class AssetCatalog {
public:
    explicit AssetCatalog(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    template <Asset T>
    std::shared_ptr<T> Load(std::string_view key) {
        const Slot slot{std::type_index(typeid(T)), std::string(key)};
        if (const auto found = loaded_.find(slot); found != loaded_.end()) {
            return std::static_pointer_cast<T>(found->second);
        }
        std::shared_ptr<T> asset = LoadFresh<T>(key);
        if (asset) {
            loaded_.emplace(slot, asset);
            ++additions_;
        }
        return asset;
    }

    // Calls `visit` with every asset of type `T` loaded so far.
    template <Asset T, class Visit>
    void ForEachLoaded(Visit&& visit) const {
        for (const auto& [slot, asset] : loaded_) {
            if (slot.first == std::type_index(typeid(T))) {
                visit(std::static_pointer_cast<T>(asset));
            }
        }
    }
    // Counts the assets Load has kept (and PutBack restored): unchanged, nothing new was loaded.
    std::size_t Additions() const { return additions_; }

    template <Asset T>
    std::shared_ptr<T> LoadFresh(std::string_view key) {
        const std::optional<std::filesystem::path> file = FileFor(key, T::kFolder, T::kExtension);
        if (!file) {
            return nullptr;
        }
        const Slot slot{std::type_index(typeid(T)), std::string(key)};
        if (!loading_.insert(slot).second) {
            ReportCycle(*file);  // an asset that, while loading, asks for itself
            return nullptr;
        }
        const LoadingMark mark{loading_, slot};
        std::string error;
        std::shared_ptr<T> asset = T::LoadAsset(*this, *file, key, error);
        if (!asset) {
            ReportBroken(*file, error);
        }
        return asset;
    }

    // Forgets a loaded asset; holders keep theirs. Returns whether there was one.
    template <Asset T>
    bool Unload(std::string_view key) {
        return loaded_.erase(Slot{std::type_index(typeid(T)), std::string(key)}) > 0;
    }

    // What the catalog has loaded so far. Taking it makes the catalog load everything afresh, while
    // holders keep theirs; putting it back undoes that (a reload whose new content turned out broken).
    using Loaded = std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>;
    Loaded TakeLoaded() { return std::exchange(loaded_, {}); }
    void PutBack(Loaded loaded) {
        loaded_ = std::move(loaded);
        ++additions_;
    }

    // The file of `key` in `folder`, or none when the key is not a plain relative path inside the root
    // (empty, absolute, with "..", "." or empty segments, or with a backslash) or the file is absent.
    std::optional<std::filesystem::path> FileFor(std::string_view key, std::string_view folder,
                                                 std::string_view extension) const;
    static bool IsValidKey(std::string_view key);

    static AssetCatalog* Current() { return current_; }
    static void SetCurrent(AssetCatalog* catalog) { current_ = catalog; }

private:
    using Slot = Loaded::key_type;

    // Clears the slot's loading mark however the load ends, so that a load that threw is not later taken
    // for one that refers to itself.
    struct LoadingMark {
        std::set<Slot>& loading;
        const Slot& slot;
        ~LoadingMark() { loading.erase(slot); }
    };

    void ReportCycle(const std::filesystem::path& file) const;
    void ReportBroken(const std::filesystem::path& file, const std::string& error) const;

    static inline AssetCatalog* current_ = nullptr;

    std::filesystem::path root_;
    Loaded loaded_;
    std::size_t additions_ = 0;
    std::set<Slot> loading_;
};

}  // namespace engine
