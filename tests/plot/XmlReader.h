// A small strict reader of XML, enough to tell whether a file the program
// writes is well-formed and to walk what it holds: elements with their
// attributes and text, the five predefined entities and character
// references decoded. It refuses what a browser's XML parser refuses of
// that subset: a tag closed out of order, an attribute unquoted or given
// twice, a bare '<' or '&' in text, an unknown entity, more than one root.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the element's own text, decoded, children's left out
    std::vector<std::unique_ptr<XmlElement>> children;

    std::string Attribute(const std::string& key) const {
        const auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
    // Every element below this one (not itself) of that name, in document order.
    std::vector<const XmlElement*> All(const std::string& name) const;
};

// The root element, or null with *error saying what is wrong and where.
std::unique_ptr<XmlElement> ReadXml(const std::string& text, std::string* error);
