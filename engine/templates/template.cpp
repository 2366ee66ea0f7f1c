/*
 * Turns the JSON text of a template into a checked tree that copies can be built from. The raw
 * text is scanned for excessive nesting before it is parsed; then a Parser walks the document
 * once, filling the nodes while it gathers reference paths and counts objects. References are
 * checked last, against the finished tree. The first problem ends the work: its place and message
 * go to the caller's error string and the result is null, so a half-read tree is never handed out.
 */
#include "engine/templates/template.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/assets/asset_catalog.h"

namespace engine {
namespace {

using nlohmann::json;

// Far deeper than any scene needs (each level of children takes two), and shallow enough that the
// recursive walks over the tree and its values stay well within the stack.
constexpr int kMaxNesting = 256;

// "line L, column C" of a byte offset, both counted from 1.
std::string PlaceOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset of the first bracket that opens a list or object deeper than kMaxNesting, if any.
// Brackets inside strings do not count; anything else malformed is left to the parser.
std::optional<std::size_t> FirstTooDeep(std::string_view text) {
    // A small scan without recursion, so its own stack use does not grow with the depth it
    // measures.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so \" does not end the string and a
            // bracket after it still counts as text.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 256 open brackets pass; the 257th is the one reported.
            if (++depth > kMaxNesting) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take the depth below zero. The parser stops at that
            // bracket, so a wrong depth after it does no harm.
            --depth;
        }
    }
    return std::nullopt;
}

// The parser's message without its "[json.exception...] parse error at line L, column C: " head.
std::string ParseProblem(const json::parse_error& e) {
    // The first ": " ends the head, and a message without one is kept whole. The view points into
    // the exception, so the text is copied before returning.
    const std::string_view message = e.what();
    const std::size_t colon = message.find(": ");
    return std::string(colon == std::string_view::npos ? message : message.substr(colon + 2));
}

// A number too large for any number type ("1e400") fails after parsing, as "[json.exception...] number
// overflow parsing '<number>'" without a place; the place is where the number first stands in the text.
std::string OverflowProblem(std::string_view text, const json::exception& e) {
    std::string_view message = e.what();
    if (const std::size_t head = message.find("] "); head != std::string_view::npos) {
        message.remove_prefix(head + 2);
    }
    // The number stands between the first and the last quote. Without two quotes the positions are
    // equal, the search is skipped, and the message goes out without a place.
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    const std::size_t at = open < close ? text.find(message.substr(open + 1, close - open - 1)) : text.npos;
    return (at == text.npos ? std::string() : PlaceOf(text, at) + ": ") + "not valid JSON (" +
           std::string(message) + ")";
}

// Reads one document. The reference list and object count grow over the whole walk, so each
// document needs a new Parser, and Node has to succeed before CheckReferences and Objects mean
// anything. Each method that finds a problem records it through Fail and returns false, which
// callers pass straight up, so the error kept is the first one.
class Parser {
public:
    Parser(AssetCatalog* catalog, const ComponentRegistry& registry)
        : catalog_(catalog), registry_(registry) {}

    // Reads one object and, by recursion, its children. `where` is the path walked so far, empty
    // for the root, and grows by one part at each step, as in "/children/0/components/2".
    bool Node(const json& value, const std::string& where, TemplateNode& node) {
        if (!value.is_object()) {
            return Fail(where, "expected an object");
        }
        node.where = where;
        // This key alone decides how the entry is read. Nested accepts fewer keys, so components
        // or children beside "template" are refused rather than ignored.
        if (value.contains("template")) {
            return Nested(value, where, node);
        }
        // Counting precedes the children, so an oversized tree stops the walk at the object that
        // crosses the limit.
        if (!Count(1, where)) {
            return false;
        }
        // Refusing unknown keys makes a misspelled setting an error instead of a silently missing
        // one.
        for (const auto& [key, item] : value.items()) {
            if (key != "name" && key != "active" && key != "transform" && key != "rectTransform" &&
                key != "components" && key != "children") {
                return Fail(where, "unknown key \"" + key + "\"");
            }
        }
        if (!Common(value, where, node)) {
            return false;
        }
        if (const auto rectangle = value.find("rectTransform");
            rectangle != value.end() && !Rectangle(*rectangle, where + "/rectTransform", node)) {
            return false;
        }
        if (const auto components = value.find("components"); components != value.end()) {
            if (!components->is_array()) {
                return Fail(where + "/components", "expected a list");
            }
            for (std::size_t i = 0; i < components->size(); ++i) {
                // The entry is made in place and then filled. The reference stays valid because
                // Component does not add to this list.
                TemplateComponent& component = node.components.emplace_back();
                if (!Component((*components)[i], where + "/components/" + std::to_string(i), component)) {
                    return false;
                }
            }
        }
        if (const auto children = value.find("children"); children != value.end()) {
            if (!children->is_array()) {
                return Fail(where + "/children", "expected a list");
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                // The recursive call grows only the child's own lists, never this one, so the
                // reference to the child survives it.
                TemplateNode& child = node.children.emplace_back();
                if (!Node((*children)[i], where + "/children/" + std::to_string(i), child)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Every reference path met in this template's own components must name an object of its tree.
    bool CheckReferences(const TemplateNode& root) {
        // Done after the walk because a path may name an object that comes later in the document.
        // Paths start at the root, not at the object holding the component.
        for (const auto& [where, path] : references_) {
            if (!Resolves(root, path)) {
                return Fail(where, "reference \"" + path + "\" does not resolve");
            }
        }
        return true;
    }

    const std::string& Error() const { return error_; }
    std::size_t Objects() const { return objects_; }

private:
    // Fills a node that stands for another template, with only name, active state and placement
    // open to override.
    bool Nested(const json& value, const std::string& where, TemplateNode& node) {
        for (const auto& [key, item] : value.items()) {
            if (key != "template" && key != "name" && key != "active" && key != "transform") {
                return Fail(where, "unknown key \"" + key + "\" beside \"template\"");
            }
        }
        // Indexing a const JSON object needs the key to exist; Node has checked that before
        // calling.
        const json& key = value["template"];
        if (!key.is_string()) {
            return Fail(where + "/template", "expected a template key");
        }
        // Without a catalog every nested template counts as not loading.
        node.nested = catalog_ ? catalog_->Load<Template>(key.get<std::string>()) : nullptr;
        if (!node.nested) {
            return Fail(where + "/template", "template \"" + key.get<std::string>() + "\" does not load");
        }
        // Set before Common runs, so the nested root's name is the default and a "name" given here
        // replaces it.
        node.name = node.nested->root.name;
        // The nested total is added at once. Under a plain root, three entries of 8000 objects
        // make 8001, 16001 and 24001, so the third is refused.
        return Count(node.nested->objects, where) && Common(value, where, node);
    }

    bool Common(const json& value, const std::string& where, TemplateNode& node) {
        // The fallback name applies only when the key is absent and no nested template supplied
        // one; a "name" given as empty text stays empty.
        if (const auto name = value.find("name"); name != value.end()) {
            if (!name->is_string()) {
                return Fail(where + "/name", "expected a text");
            }
            node.name = name->get<std::string>();
        } else if (node.name.empty()) {
            node.name = "Object";
        }
        if (const auto active = value.find("active"); active != value.end()) {
            if (!active->is_boolean()) {
                return Fail(where + "/active", "expected true or false");
            }
            node.active = active->get<bool>();
        }
        if (const auto transform = value.find("transform"); transform != value.end()) {
            return Transform(*transform, where + "/transform", node);
        }
        return true;
    }

    bool Transform(const json& value, const std::string& where, TemplateNode& node) {
        if (!value.is_object()) {
            return Fail(where, "expected an object");
        }
        std::vector<std::string> unused;
        // Each optional is filled only when its key appears, so a placement left out stays
        // distinguishable from one given as zero.
        for (const auto& [key, item] : value.items()) {
            std::string error;
            if (key == "localPosition") {
                error = FieldCodec<Vector3>::Read(item, node.localPosition.emplace(), nullptr, unused);
            } else if (key == "localEulerAngles") {
                error = FieldCodec<Quaternion>::Read(item, node.localRotation.emplace(), nullptr, unused);
            } else if (key == "localScale") {
                error = FieldCodec<Vector3>::Read(item, node.localScale.emplace(), nullptr, unused);
            } else {
                error = "unknown key (expected localPosition, localEulerAngles or localScale)";
            }
            if (!error.empty()) {
                return Fail(where + "/" + key, error);
            }
        }
        return true;
    }

    // Checks the settings now, so that a bad rectangle fails at load like any bad field.
    bool Rectangle(const json& value, const std::string& where, TemplateNode& node) {
        const ComponentRegistry::RectangleMaker& maker = registry_.GetRectangleMaker();
        if (!maker) {
            return Fail(where, "UI rectangles are not available");
        }
        std::string error;
        // A trial run: the transform made here is dropped at once, and only success or the error
        // matters.
        if (!maker(value, error)) {
            return Fail(where, error);
        }
        // Captures copies of the maker and the settings, since the parsed document is gone once
        // Parse returns. The error is ignored because the same settings have just passed.
        node.makeTransform = [maker, value] {
            std::string unused;
            return maker(value, unused);
        };
        return true;
    }

    bool Component(const json& value, const std::string& where, TemplateComponent& component) {
        component.where = where;
        // The order of the tests matters: "type" is looked up only once the value is known to be
        // an object that has it.
        if (!value.is_object() || !value.contains("type") || !value["type"].is_string()) {
            return Fail(where, "expected an object with a \"type\"");
        }
        const std::string typeName = value["type"].get<std::string>();
        component.type = registry_.Find(typeName);
        if (!component.type) {
            return Fail(where + "/type", "unknown component type \"" + typeName + "\"");
        }
        // Starts as an empty object rather than JSON null, so a component without fields still
        // holds an object.
        component.fields = json::object();
        for (const auto& [key, item] : value.items()) {
            if (key == "type") {
                continue;
            }
            if (key == "enabled") {
                if (!item.is_boolean()) {
                    return Fail(where + "/enabled", "expected true or false");
                }
                component.enabled = item.get<bool>();
                continue;
            }
            const FieldInfo* field = component.type->FindField(key);
            if (!field) {
                return Fail(where + "/" + key, typeName + " has no field \"" + key + "\"");
            }
            std::vector<std::string> paths;
            // Called with no target and no catalog, the read serves as a check and yields the
            // reference paths. The JSON value itself is kept below for building copies.
            if (std::string error = field->read(nullptr, item, nullptr, paths); !error.empty()) {
                return Fail(where + "/" + key, error);
            }
            for (std::string& path : paths) {
                // Stored with the field's place, so that a path failing later is reported at the
                // field that holds it.
                references_.emplace_back(where + "/" + key, std::move(path));
            }
            component.fields[key] = item;
        }
        return true;
    }

    // Follows names downward from the root. "Arm/Hand" looks for Arm among the root's children,
    // then Hand among Arm's; an empty path is the root itself. Among siblings of the same name the
    // first one is taken.
    static bool Resolves(const TemplateNode& root, std::string_view path) {
        const TemplateNode* node = &root;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            // A nested node has no children of its own, so the path goes on through those of the
            // template it stands for.
            const auto& children = node->nested ? node->nested->root.children : node->children;
            const TemplateNode* next = nullptr;
            for (const TemplateNode& child : children) {
                if (child.name == name) {
                    next = &child;
                    break;
                }
            }
            if (!next) {
                return false;
            }
            node = next;
        }
        return true;
    }

    // Counted as the tree is read, so that a template multiplying large nested ones is refused before
    // anything builds it.
    bool Count(std::size_t objects, const std::string& where) {
        objects_ += objects;
        if (objects_ > Template::kMaxObjects) {
            return Fail(
                where, "the template builds more than " + std::to_string(Template::kMaxObjects) + " objects");
        }
        return true;
    }

    // Returns false so that a caller can record the problem and leave in one statement. The root's
    // empty path is shown as "/".
    bool Fail(const std::string& where, const std::string& message) {
        error_ = (where.empty() ? "/" : where) + ": " + message;
        return false;
    }

    AssetCatalog* catalog_;
    const ComponentRegistry& registry_;
    // The place of the field and the path it holds, in the order met.
    std::vector<std::pair<std::string, std::string>> references_;
    std::size_t objects_ = 0;
    std::string error_;
};

}  // namespace

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string key, std::filesystem::path file,
                                          AssetCatalog* catalog, const ComponentRegistry& registry,
                                          std::string& error) {
    if (const auto tooDeep = FirstTooDeep(text)) {
        error = PlaceOf(text, *tooDeep) + ": nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return nullptr;
    }
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1 and PlaceOf takes an offset from 0, so byte 5 becomes
        // offset 4. The test for 0 keeps the unsigned subtraction from wrapping.
        error = PlaceOf(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" + ParseProblem(e) + ")";
        return nullptr;
    } catch (const json::exception& e) {
        // Takes the remaining JSON errors. parse_error derives from json::exception, so its
        // handler has to stand first.
        error = OverflowProblem(text, e);
        return nullptr;
    }
    auto parsed = std::make_shared<Template>();
    parsed->name = std::move(key);
    parsed->file = std::move(file);
    Parser parser(catalog, registry);
    // References are looked at only if the whole tree was read; either failure leaves its message
    // in the parser.
    if (!parser.Node(document, "", parsed->root) || !parser.CheckReferences(parsed->root)) {
        error = parser.Error();
        return nullptr;
    }
    parsed->objects = parser.Objects();
    return parsed;
}

std::shared_ptr<Template> Template::LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                              std::string_view key, std::string& error) {
    // Binary mode keeps line endings as they are, so reported offsets match the bytes in the file.
    std::ifstream in(file, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // One test after reading covers both a file that did not open, which yields empty text, and a
    // read that broke off.
    if (!in.is_open() || in.bad()) {
        error = "cannot be read";
        return nullptr;
    }
    return Parse(text, std::string(key), file, &catalog, ComponentRegistry::Global(), error);
}

}  // namespace engine
