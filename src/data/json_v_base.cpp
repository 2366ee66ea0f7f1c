#include "src/data/json_v_base.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/assets/text_asset.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "src/data/excel_to_json.h"
#include "src/data/io_extend.h"
#include "src/pools/res_manager.h"

namespace VellFramework {
namespace {

constexpr const char* kHashExtension = ".source-hash";

// The shipped configuration text, if there is one.
std::optional<std::string> ShippedText(const std::string& jsonPath) {
    if (const std::shared_ptr<engine::TextAsset> text =
            ResManager::VInstance()->Load<engine::TextAsset>(jsonPath)) {
        return text->text;
    }
    return std::nullopt;
}

// A fingerprint of a file's bytes (64-bit FNV-1a, as hexadecimal text), to tell whether a workbook changed
// since a copy was made from it; none when the file cannot be read.
std::optional<std::string> Fingerprint(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::array<char, 1 << 16> buffer{};
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash =
                (hash ^ static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])) * 0x100000001b3ULL;
        }
    }
    if (in.bad()) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << std::hex << std::setw(16) << std::setfill('0') << hash;
    return text.str();
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A configuration regenerated from its workbook lives in the data folder's "Resources", which the
// shipped content does not include, with the workbook's fingerprint beside it: a workbook changed since
// (an update of the application) is converted again.
class RegeneratedCopy {
public:
    RegeneratedCopy(const engine::Platform& platform, const std::string& jsonPath)
        : folder_(platform.DataFolder() / "Resources" / std::filesystem::path(jsonPath).parent_path()),
          name_(std::filesystem::path(jsonPath).stem().string()),
          // The workbook a data set comes from is named by the path before its first "_".
          workbook_(platform.StreamingAssetsFolder() / (jsonPath.substr(0, jsonPath.find('_')) + ".xlsx")) {}

    std::optional<std::string> Text() {
        std::error_code error;
        const bool haveCopy = std::filesystem::is_regular_file(Copy(), error);
        const std::optional<std::string> source =
            std::filesystem::is_regular_file(workbook_, error) ? Fingerprint(workbook_) : std::nullopt;
        if (haveCopy && (!source || ReadSmallFile(HashFile()) == source)) {
            return IOExtend::Read(Copy().string());  // up to date, or its workbook is gone
        }
        bool regenerated = false;
        try {
            regenerated = Regenerate(source);
        } catch (const std::exception& failure) {
            if (!haveCopy) {
                throw;
            }
            engine::LogError(workbook_.string() + " changed but cannot be converted (" + failure.what() +
                             "); the copy made from it before is read");
        }
        if (!regenerated && !haveCopy) {
            return std::nullopt;
        }
        return IOExtend::Read(Copy().string());
    }

private:
    std::filesystem::path Copy() const { return folder_ / (name_ + ".json"); }
    std::filesystem::path HashFile() const { return folder_ / (name_ + ".json" + kHashExtension); }

    // Converts into a folder of its own first, so that a failed conversion leaves the copy from before
    // whole. True when a new copy is in place.
    bool Regenerate(const std::optional<std::string>& source) {
        engine::Log(folder_.string());
        const std::filesystem::path staging = folder_ / (".regenerating-" + name_);
        std::error_code error;
        std::filesystem::remove_all(staging, error);
        struct Cleanup {
            std::filesystem::path folder;
            ~Cleanup() {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        } cleanup{staging};
        ExcelToJson::ExcelToJsonConvertor(workbook_.string(), staging.string(), "", true, false, name_);
        const std::filesystem::path made = staging / (name_ + ".json");
        if (!std::filesystem::is_regular_file(made, error)) {
            return false;  // the converter said why
        }
        std::filesystem::rename(made, Copy());
        if (source) {
            // A hash file cut short only makes the next run convert again.
            std::ofstream(HashFile(), std::ios::binary | std::ios::trunc) << *source;
        }
        return true;
    }

    std::filesystem::path folder_;
    std::string name_;
    std::filesystem::path workbook_;
};

}  // namespace

nlohmann::json JsonVBase::OnlyReaderJson(const std::string& jsonPath) {
    std::optional<std::string> text = ShippedText(jsonPath);
    engine::Log(jsonPath);
    if (!text) {
        const engine::Platform* platform = engine::Platform::Current();
        if (!platform) {
            throw std::runtime_error("no platform to regenerate " + jsonPath);
        }
        text = RegeneratedCopy(*platform, jsonPath).Text();
    }
    if (!text) {
        throw std::runtime_error("Not find " + jsonPath);
    }
    return nlohmann::json::parse(*text);
}

std::string JsonVBase::Serialise(const nlohmann::json& value) {
    // Bytes that are not UTF-8 become the replacement character; the default handler would throw
    // instead.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace VellFramework
