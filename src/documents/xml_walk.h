// Visits a subtree in document order without recursion, so that deeply nested hostile
// XML cannot exhaust the stack.
#pragma once

#include <pugixml.hpp>

#include <cstring>

namespace tarvolino {

// Whether the node is named so, prefix and all.
inline bool Is(pugi::xml_node node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// visit(node) returns whether to go into the node's children.
template <class Visit>
void WalkXml(pugi::xml_node root, Visit&& visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (visit(node) && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling()) node = node.parent();
        if (node == root) return;
        node = node.next_sibling();
    }
}

}  // namespace tarvolino
