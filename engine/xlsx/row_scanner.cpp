/*
 * Scans worksheet rows in one pass over the text, without building a document, and hands their
 * cells to a SheetBuilder. Run takes one top-level item at a time, saving the builder's state
 * first and rolling it back if the item fails. Inside an item, Children drives the nested elements
 * through callbacks, from row to cell to inline string, and a failure travels back up as false.
 * The steps share one cursor, which a failed item may leave in its middle, so Run reports the last
 * position where an item was complete.
 */
#include "engine/xlsx/row_scanner.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/xlsx/sheet_builder.h"
#include "engine/xlsx/workbook.h"

namespace engine::xlsx {
namespace {

// Deeper elements than this are left to the general parser, which needs no stack for them.
constexpr int kMaxDepth = 32;

// Bit flags, as a byte can be of several kinds: a letter is both kNameStart and kName, a digit
// only kName.
enum : unsigned char { kBlank = 1, kNameStart = 2, kName = 4, kTextEnd = 8 };

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\r'}) {
        classes[static_cast<unsigned char>(c)] |= kBlank;
    }
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // Bytes from 128 up get no class, so a name with non-ASCII letters is refused while such
        // bytes pass inside texts.
        classes[c] |= (letter ? kNameStart | kName : 0) | (other ? kName : 0);
    }
    // Where a text stops: its end, or something only the general parser reads.
    for (const char c : {'<', '&', '\0'}) {
        classes[static_cast<unsigned char>(c)] |= kTextEnd;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool Is(char c, unsigned char kind) {
    return kClasses[static_cast<unsigned char>(c)] & kind;
}

bool IsBlank(char c) {
    return Is(c, kBlank);
}

// Drops the namespace prefix, so "x:row" and "row" are treated alike; end tags are still compared
// with the full name.
std::string_view LocalName(std::string_view name) {
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (name[at] == ':') {
            return name.substr(at + 1);
        }
    }
    return name;
}

// The views point into the scanned rows and are valid only as long as that text is.
struct Tag {
    std::string_view name;
    std::string_view r;  // first attribute of each name; empty when absent
    std::string_view t;
    bool empty = false;  // <name/>
};

// Every step returns false at input outside the narrow form; the row is then given up.
class Scanner {
public:
    Scanner(std::string_view rows, SheetBuilder& builder)
        : at_(rows.data()), end_(rows.data() + rows.size()), builder_(builder) {}

    std::size_t Run(const char* begin) {
        const char* taken = at_;
        while (true) {
            // Cells reach the builder while their row is still being read: a row that fails at its
            // third cell may have added two, which Restore takes back. Two good rows of 40
            // characters each with an XML comment right after them give 80.
            const SheetBuilder::Mark mark = builder_.Save();
            if (!Item()) {
                builder_.Restore(mark);
                return static_cast<std::size_t>(taken - begin);
            }
            taken = at_;
            if (at_ == end_) {
                return static_cast<std::size_t>(taken - begin);
            }
        }
    }

private:
    // Text up to the next element, then that element (a row or anything else).
    bool Item() {
        if (!SkipText()) {
            return false;
        }
        // Text after the last element counts as taken, so Run can reach the end of the input.
        if (at_ == end_) {
            return true;
        }
        Tag tag;
        if (!StartTag(tag)) {
            return false;
        }
        if (LocalName(tag.name) != "row") {
            return Skip(tag, 0);
        }
        try {
            return Row(tag);
        } catch (const WorkbookError&) {
            return false;  // the general parser reports it, after any XML error further on
        }
    }

    // Text where it does not count; stops at '<'.
    bool SkipText() {
        while (at_ != end_ && *at_ != '<') {
            if (*at_ == '\0') {
                return false;
            }
            ++at_;
        }
        return true;
    }

    // At '<' after text: false when the input ends first; `end` tells whether an end tag follows (unread).
    bool AtEndTag(bool& end) {
        if (end_ - at_ < 2) {
            return false;
        }
        end = at_[1] == '/';
        return true;
    }

    bool StartTag(Tag& tag) {
        const char* p = at_ + 1;
        if (p == end_ || !Is(*p, kNameStart)) {
            return false;
        }
        const char* name = p;
        while (p != end_ && Is(*p, kName)) {
            ++p;
        }
        tag.name = std::string_view(name, static_cast<std::size_t>(p - name));
        bool seenR = false;
        bool seenT = false;
        while (p != end_) {
            if (*p == '>') {
                at_ = p + 1;
                return true;
            }
            if (*p == '/') {
                if (p + 1 == end_ || p[1] != '>') {
                    return false;
                }
                tag.empty = true;
                at_ = p + 2;
                return true;
            }
            // An attribute needs a blank before it: r="A1"t="s" is refused at the t.
            if (!IsBlank(*p)) {
                return false;
            }
            while (p != end_ && IsBlank(*p)) {
                ++p;
            }
            // Blanks before the end of the tag are allowed; the top of the loop then handles the
            // '>' or '/', or ends with the input.
            if (p == end_ || *p == '>' || *p == '/') {
                continue;
            }
            if (!Is(*p, kNameStart)) {
                return false;
            }
            const char* attribute = p;
            while (p != end_ && Is(*p, kName)) {
                ++p;
            }
            const std::string_view attributeName(attribute, static_cast<std::size_t>(p - attribute));
            if (end_ - p < 2 || p[0] != '=' || (p[1] != '"' && p[1] != '\'')) {
                return false;
            }
            const char quote = p[1];
            p += 2;
            const char* value = p;
            while (p != end_ && *p != quote) {
                // A reference would need decoding, and a view into the input cannot hold the
                // decoded text, so '&' gives the row up, as do '<' and a zero byte.
                if (Is(*p, kTextEnd)) {
                    return false;
                }
                ++p;
            }
            if (p == end_) {
                return false;
            }
            const std::string_view text(value, static_cast<std::size_t>(p - value));
            ++p;
            // Only r and t are kept; other attributes are scanned just to check their form.
            if (attributeName.size() != 1) {
                continue;
            }
            if (attributeName[0] == 'r' && !seenR) {
                tag.r = text;
                seenR = true;
            } else if (attributeName[0] == 't' && !seenT) {
                tag.t = text;
                seenT = true;
            }
        }
        return false;
    }

    bool EndTag(std::string_view name) {
        // The name plus "</" and '>': 6 characters for "row". The match is exact, so a blank
        // before the '>' fails.
        const std::size_t length = name.size() + 3;
        if (static_cast<std::size_t>(end_ - at_) < length || at_[1] != '/' ||
            std::memcmp(at_ + 2, name.data(), name.size()) != 0 || at_[length - 1] != '>') {
            return false;
        }
        at_ += length;
        return true;
    }

    // Reads the children of `tag` up to its end tag, handing each to `child`.
    template <class Child>
    bool Children(const Tag& tag, Child child) {
        // An empty element has no end tag to look for; StartTag has already moved past it.
        if (tag.empty) {
            return true;
        }
        while (true) {
            bool end = false;
            if (!SkipText() || !AtEndTag(end)) {
                return false;
            }
            if (end) {
                return EndTag(tag.name);
            }
            Tag inner;
            if (!StartTag(inner) || !child(inner)) {
                return false;
            }
        }
    }

    // An element whose content does not count.
    bool Skip(const Tag& tag, int depth) {
        // Each level is a nested call, so the limit bounds the stack. Callers pass the level they
        // have reached: 1 below a row, 2 below a cell, 3 and 4 inside an inline string.
        if (depth > kMaxDepth) {
            return false;
        }
        return Children(tag, [this, depth](const Tag& inner) { return Skip(inner, depth + 1); });
    }

    // An element holding only text, such as <v> or <t>.
    bool Leaf(const Tag& tag, std::string_view& text) {
        if (tag.empty) {
            text = {};
            return true;
        }
        const char* begin = at_;
        while (at_ != end_ && !Is(*at_, kTextEnd)) {
            ++at_;
        }
        if (at_ != end_ && *at_ != '<') {
            return false;
        }
        text = std::string_view(begin, static_cast<std::size_t>(at_ - begin));
        // Only this element's own end tag will do here: a child element or CDATA after the text
        // fails in EndTag, and so does input that ends within the text.
        return EndTag(tag.name);
    }

    bool Row(const Tag& tag) {
        int number = 0;
        // Nine digits at most keep the number within an int. A missing r leaves 0, which makes
        // BeginRow count on from the previous row.
        if (tag.r.size() > 9) {
            return false;
        }
        for (const char c : tag.r) {
            if (c < '0' || c > '9') {
                return false;
            }
            number = number * 10 + (c - '0');
        }
        builder_.BeginRow(number);
        return Children(tag, [this](const Tag& inner) {
            return LocalName(inner.name) == "c" ? Cell(inner) : Skip(inner, 1);
        });
    }

    // Gathers the value from the children and adds the cell only after its end tag. For the type
    // inlineStr the text comes from <is> and a <v> is ignored; for other types <v> counts and <is>
    // is merely checked for form. A cell with neither is added with an empty value.
    bool Cell(const Tag& tag) {
        const bool inlineString = tag.t == "inlineStr";
        std::string_view value;
        // One buffer serves all cells, so the text of the previous one has to go first.
        runs_.clear();
        const bool read = Children(tag, [this, &value, inlineString](const Tag& inner) {
            const std::string_view name = LocalName(inner.name);
            if (name == "v") {
                return Leaf(inner, value);
            }
            if (name == "is") {
                return StringItem(inner, inlineString);
            }
            return Skip(inner, 2);
        });
        if (!read) {
            return false;
        }
        builder_.AddCell(tag.r, tag.t, inlineString ? std::string_view(runs_) : value);
        return true;
    }

    // <is>: its <t> and the <t> of its rich runs, kept when `keep`.
    bool StringItem(const Tag& tag, bool keep) {
        return Children(tag, [this, keep](const Tag& inner) {
            const std::string_view name = LocalName(inner.name);
            if (name == "t") {
                return Text(inner, keep);
            }
            // Rich text is joined in order: runs "ab" and "c" give "abc", and their formatting is
            // skipped.
            if (name == "r") {
                return Children(inner, [this, keep](const Tag& run) {
                    return LocalName(run.name) == "t" ? Text(run, keep) : Skip(run, 4);
                });
            }
            return Skip(inner, 3);
        });
    }

    bool Text(const Tag& tag, bool keep) {
        std::string_view text;
        if (!Leaf(tag, text)) {
            return false;
        }
        if (keep) {
            // Copied, because several runs have to be joined; the text of a <v> stays a view into
            // the input.
            runs_ += text;
        }
        return true;
    }

    // Next unread character; StartTag and EndTag move it only when they succeed.
    const char* at_;
    const char* const end_;
    SheetBuilder& builder_;
    std::string runs_;
};

}  // namespace

// The Scanner lasts for one call. The current row and column live in the builder, so counting
// carries over to whatever is added next.
std::size_t ScanRows(std::string_view rows, SheetBuilder& builder) {
    return Scanner(rows, builder).Run(rows.data());
}

}  // namespace engine::xlsx
