// The built-in elements a description names: the runtime's items, under the names authors
// write, with their properties and callbacks by name.
#pragma once

#include "types.h"

#include <string>
#include <string_view>
#include <vector>

namespace korva::ui {

struct MemberType {
    std::string name;
    Type type;
    bool read_only = false; // the item writes it (a touch area's `pressed`)
};

struct CallbackType {
    std::string name;
    std::vector<Type> arguments;
    Type result{TypeKind::Void, nullptr};
    // The C++ form of the callback's argument tuple, when an argument has a type the language
    // does not name (a pointer event); such a callback takes no handler from a description.
    bool has_unnamed_arguments = false;
};

struct BuiltinElement {
    std::string name;     // in descriptions
    std::string cpp_type; // the runtime's item
    std::string header;
    std::vector<MemberType> properties;
    std::vector<CallbackType> callbacks;
    // Placed at its natural size (its preferred width, and its preferred height at that width)
    // when the description gives no size; other elements fill their parent.
    bool natural_size = false;
    // An item of the tree; a declared timer is not one.
    bool is_item = true;
};

// The pseudo-element a `timer` block declares (DeclaredTimer).
const BuiltinElement& timer_element();

const BuiltinElement* builtin_element(std::string_view name);
std::vector<std::string> builtin_element_names();

} // namespace korva::ui
