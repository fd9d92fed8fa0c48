/*
 * Parses XML by recursive descent into a tree of XmlElement and searches that tree by name. A
 * single index moves forward through the text: Document passes the declaration and comments,
 * Element reads one tag with its contents and calls itself for children, and Decoded serves both
 * attribute values and text. Lower steps leave their reason in a shared error string and return
 * null or false, and Document adds the offset where reading stopped. The tree owns copies of its
 * strings, so it outlives the parsed text.
 */
#include "tests/plot/XmlReader.h"

#include <cctype>
#include <cstdlib>

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    std::unique_ptr<XmlElement> Document(std::string* error) {
        if (Starts("<?xml")) {
            const size_t end = s_.find("?>", i_);
            if (end == std::string::npos) {
                return Fail("unterminated declaration", error);
            }
            i_ = end + 2;
        }
        SkipMisc();
        // Element steps over one character without looking, so the '<' must be checked first.
        if (!Starts("<")) {
            return Fail("no root element", error);
        }
        auto root = Element();
        if (!root) {
            return Fail(error_, error);
        }
        SkipMisc();
        // For "<svg/><svg/>" the root ends at index 6 of 12, so this reports offset 6.
        if (i_ != s_.size()) {
            return Fail("content after the root element", error);
        }
        return root;
    }

private:
    // The index still stands where parsing stopped: the lone '&' in "<svg><text>a &
    // b</text></svg>" is reported at offset 13. error must not be null.
    std::unique_ptr<XmlElement> Fail(const std::string& what, std::string* error) {
        *error = what + " at offset " + std::to_string(i_);
        return nullptr;
    }
    // Near the end compare sees a shorter piece and reports a difference. It throws if i_ is
    // beyond the size, so i_ may equal the size but not pass it.
    bool Starts(const char* p) const { return s_.compare(i_, std::char_traits<char>::length(p), p) == 0; }
    static bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool NameChar(char c) {
        // isalnum is undefined for negative values, which bytes above 127 can be as plain char.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
    }
    void SkipSpace() {
        while (i_ < s_.size() && Space(s_[i_])) {
            i_++;
        }
    }
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (!Starts("<!--")) {
                return;
            }
            const size_t end = s_.find("-->", i_);
            // An unterminated comment swallows the rest, and the caller then fails for lack of a
            // root or closing tag.
            i_ = end == std::string::npos ? s_.size() : end + 3;
        }
    }
    bool Name(std::string* name) {
        const size_t start = i_;
        while (i_ < s_.size() && NameChar(s_[i_])) {
            i_++;
        }
        *name = s_.substr(start, i_ - start);
        return !name->empty() && !std::isdigit(static_cast<unsigned char>((*name)[0])) && (*name)[0] != '-';
    }
    // Text up to stop, with its references decoded; false on a bare '<' or
    // '&' or an unknown entity.
    bool Decoded(char stop, std::string* out) {
        // Stops on the stop character without consuming it, and also returns true at the end of
        // the text, so callers check i_ themselves.
        while (i_ < s_.size() && s_[i_] != stop) {
            const char c = s_[i_];
            if (c == '<' && stop != '<') {
                error_ = "bare '<'";
                return false;
            }
            if (c != '&') {
                *out += c;
                i_++;
                continue;
            }
            // The ';' may be far off: "a & b; c" yields the reference " b", refused as an unknown
            // entity.
            const size_t end = s_.find(';', i_);
            if (end == std::string::npos) {
                error_ = "bare '&'";
                return false;
            }
            const std::string ref = s_.substr(i_ + 1, end - i_ - 1);
            static const std::map<std::string, char> entities = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            if (entities.count(ref) != 0) {
                *out += entities.at(ref);
            } else if (ref.size() > 1 && ref[0] == '#') {
                // "&#x41;" and "&#65;" both give 65, 'A'. strtol returns 0 when it finds no
                // digits, which the range check refuses.
                const long code = ref[1] == 'x' ? std::strtol(ref.c_str() + 2, nullptr, 16)
                                                : std::strtol(ref.c_str() + 1, nullptr, 10);
                if (code <= 0 || code > 127) {
                    error_ = "character reference outside ASCII";  // none is written
                    return false;
                }
                *out += static_cast<char>(code);
            } else {
                error_ = "unknown entity &" + ref + ";";
                return false;
            }
            i_ = end + 1;
        }
        return true;
    }
    std::unique_ptr<XmlElement> Element() {
        auto e = std::make_unique<XmlElement>();
        i_++;  // '<'
        if (!Name(&e->name)) {
            error_ = "bad element name";
            return nullptr;
        }
        for (;;) {
            // If SkipSpace does not move, no space separates this attribute from what came before,
            // and it is refused.
            const size_t before = i_;
            SkipSpace();
            if (Starts("/>")) {
                i_ += 2;
                return e;
            }
            if (Starts(">")) {
                i_++;
                break;
            }
            std::string key;
            if (i_ == before || !Name(&key)) {
                error_ = "bad attribute in <" + e->name + ">";
                return nullptr;
            }
            SkipSpace();
            if (!Starts("=")) {
                error_ = "attribute " + key + " without a value";
                return nullptr;
            }
            i_++;
            SkipSpace();
            if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) {
                error_ = "attribute " + key + " unquoted";
                return nullptr;
            }
            const char quote = s_[i_++];
            std::string value;
            if (!Decoded(quote, &value) || i_ >= s_.size()) {
                return nullptr;
            }
            i_++;
            if (!e->attributes.emplace(key, value).second) {
                error_ = "attribute " + key + " given twice";
                return nullptr;
            }
        }
        for (;;) {
            // Appends on every pass, so "a<b/>c" leaves "ac" as the element's own text.
            if (!Decoded('<', &e->text)) {
                return nullptr;
            }
            if (i_ >= s_.size()) {
                error_ = "<" + e->name + "> not closed";
                return nullptr;
            }
            // Tested before a child is tried, since "!" cannot start a name. SkipMisc also drops
            // spaces directly after the comment.
            if (Starts("<!--")) {
                SkipMisc();
                continue;
            }
            if (Starts("</")) {
                i_ += 2;
                std::string name;
                if (!Name(&name) || name != e->name || !Starts(">")) {
                    error_ = "<" + e->name + "> closed by </" + name + ">";
                    return nullptr;
                }
                i_++;
                return e;
            }
            auto child = Element();
            // The child's reason is already in error_, so it is passed up unchanged.
            if (!child) {
                return nullptr;
            }
            e->children.push_back(std::move(child));
        }
    }

    // A reference, so the text must outlive the Reader.
    const std::string& s_;
    size_t i_ = 0;
    std::string error_;
};

void Collect(const XmlElement& e, const std::string& name, std::vector<const XmlElement*>* out) {
    for (const auto& child : e.children) {
        // Adding a match before descending into it gives document order. The pointers are borrowed
        // from the tree and last as long as it does.
        if (child->name == name) {
            out->push_back(child.get());
        }
        Collect(*child, name, out);
    }
}

}  // namespace

std::vector<const XmlElement*> XmlElement::All(const std::string& name) const {
    std::vector<const XmlElement*> out;
    Collect(*this, name, &out);
    return out;
}

std::unique_ptr<XmlElement> ReadXml(const std::string& text, std::string* error) {
    return Reader(text).Document(error);
}
