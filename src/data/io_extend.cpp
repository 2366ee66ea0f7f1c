/*
 * Reads whole text files and replaces them through a ReplacingFile. The byte-order mark is cut on
 * the way in and written by the ReplacingFile constructor on the way out, so callers handle only
 * the text itself. A failure leaves as an exception, and a failed write is logged before it is
 * passed on.
 */
#include "src/data/io_extend.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "engine/log/log.h"
#include "src/data/replacing_file.h"

namespace VellFramework {

std::string IOExtend::Read(const std::string& path) {
    engine::Log(path);
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        throw std::runtime_error("cannot open " + path);
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    if (text.starts_with(kByteOrderMark)) {
        text.erase(0, kByteOrderMark.size());
    }
    return text;
}

bool IOExtend::WriteOrCreat(const std::string& path, const std::string& content) {
    try {
        ReplacingFile file(path);
        file.Write(content);
        // Until this call the destination is untouched; leaving the block without it makes the
        // destructor drop the new text.
        file.Commit();
        return true;
    } catch (const std::exception& failure) {
        ReportWriteFailure(path, failure);
        throw;
    }
}

void IOExtend::ReportWriteFailure(const std::string& path, const std::exception& failure) {
    engine::LogError("The file is <color='red'>fail</color> generated==>" + path);
    std::cout << failure.what() << std::endl;
}

void IOExtend::DeleteFile(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // "data/a.json" gives the folder "data", while a bare "a.json" gives an empty one.
    if (folder.empty()) {
        return;
    }
    if (std::filesystem::is_directory(folder)) {
        std::filesystem::remove_all(folder);
    }
}

}  // namespace VellFramework
