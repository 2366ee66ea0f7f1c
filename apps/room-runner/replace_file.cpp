/*
 * Writes to a neighbouring file with ".partial" added to its name and renames that over the
 * target, so readers of the target see the old or the new text, not half of one.
 */
#include "apps/room-runner/replace_file.h"

#include <fstream>
#include <system_error>

namespace room_runner {

bool ReplaceFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::path partial = file;
    partial += ".partial";
    std::error_code error;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        // Flushing here brings out write errors before the rename.
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace room_runner
