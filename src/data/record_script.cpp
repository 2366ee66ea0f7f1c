#include <filesystem>

#include "src/data/excel_to_json.h"
#include "src/data/io_extend.h"

namespace VellFramework {
namespace {

// Template lines end with CR LF. The include directives form the header line; the preprocessor needs
// each on its own line, so they are parted by a bare line feed.
constexpr std::string_view kTemplate =
    "#include <cstdint>\n#include <string>\n#include <vector>\r\n"
    "\r\n"
    "struct #StructName#\r\n"
    "{\r\n"
    "       #Member#\r\n"
    "};";

std::string CppType(const std::string& typeName) {
    if (typeName == "string") {
        return "std::string";
    }
    if (typeName == "long") {
        return "std::int64_t";
    }
    return typeName;
}

std::string MemberType(const std::string& typeName) {
    if (typeName.find("[]") == std::string::npos) {
        return CppType(typeName);
    }
    return "std::vector<" + CppType(typeName.substr(0, typeName.find('['))) + ">";
}

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& with) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + with.size())) {
        text.replace(at, placeholder.size(), with);
    }
}

}  // namespace

void ExcelToJson::CreatScripts(const std::vector<ExcelColumnNode>& context, const std::string& path) {
    std::string script(kTemplate);
    std::string members;
    for (const ExcelColumnNode& node : context) {
        if (!node.isIgnored) {
            members += MemberType(node.columnType) + " " + node.columnName + ";\r\n\t";
        }
    }
    ReplaceAll(script, "#StructName#", std::filesystem::path(path).stem().string());
    ReplaceAll(script, "#Member#", members);
    IOExtend::WriteOrCreat(path, script);
}

}  // namespace VellFramework
