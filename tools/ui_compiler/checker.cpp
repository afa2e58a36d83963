// The checker: names resolved, types checked, expressions and handlers turned into C++, and
// the bindings of each component searched for loops.
#include "component_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace korva::ui {

// Turns the parsed component files into one program model whose expressions, handlers and pure
// functions are already C++ text. Names come first (enums, structs, components, variants), then
// element trees, aliases, globals and component bodies, because the later passes look up what the
// earlier ones stored in the shared program. Expressions go through one recursive compile step
// giving a type, C++ text, the properties read and whether the value is constant; expect_type
// converts the result to the type wanted. The recorded reads feed the search for binding loops at
// the end. Faults go to the shared diagnostics and the walk continues with an Error type, so that
// one fault is not reported again by what surrounds it.
std::string ElementModel::cpp_type() const {
    // An element is either a builtin or a component of the program: make_element drops an element
    // that is neither, so component is set here whenever builtin is null.
    return builtin != nullptr ? builtin->cpp_type : component->name;
}

// Returns a pointer into the properties vector, so it stays good only while that vector does not
// grow. Callers use null as the test for "no such property", and private and constant properties
// are found as well; property_of is the lookup that hides those from users of the component.
const PropertyModel* ComponentModel::property(const std::string& property_name) const {
    for (const PropertyModel& candidate : properties) {
        if (candidate.name == property_name) {
            return &candidate;
        }
    }
    return nullptr;
}

// Gives the path by which generated code reaches the property's storage. A property text that is
// an alias of label.text gives "label.text"; a plain property, or a name the component does not
// have, comes back unchanged. Alias paths are filled by resolve_alias, so asking before that pass
// gives the bare name.
std::string ComponentModel::member_path(const std::string& property_name) const {
    const PropertyModel* found = property(property_name);
    return found != nullptr && !found->alias.empty() ? found->alias : property_name;
}

// Pure functions are not found here: declare puts them into a list of their own, and call looks
// there first when the object is a global. Null means that the component has no callback of the
// name.
const CallbackModel* ComponentModel::callback(const std::string& callback_name) const {
    for (const CallbackModel& candidate : callbacks) {
        if (candidate.name == callback_name) {
            return &candidate;
        }
    }
    return nullptr;
}

// Globals are held apart from components, so an element whose type is a global's name is reported
// as unknown. The returned pointer stays good while the program grows, since the list holds owning
// pointers and not the models themselves.
const ComponentModel* ProgramModel::global(const std::string& name) const {
    for (const auto& candidate : globals) {
        if (candidate->name == name) {
            return candidate.get();
        }
    }
    return nullptr;
}

// Puts an underscore before each upper case letter but a leading one, then lowers it: "AppState"
// gives "app_state" and "UIState" gives "u_i_state". global_path builds its member access from
// this text, so the class that declares the globals' members has to use the same names.
std::string global_member_name(const std::string& global_name) {
    std::string result;
    for (char c : global_name) {
        // The cast is needed because the character functions are undefined for a negative char,
        // which bytes outside ASCII are where char is signed.
        if (std::isupper(static_cast<unsigned char>(c)) != 0) {
            if (!result.empty()) {
                result += '_';
            }
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            result += c;
        }
    }
    return result;
}

// Sees what has been declared so far. During the declaring passes that makes it the test for a
// name already taken; once they are over it finds components of all files, whatever their order.
const ComponentModel* ProgramModel::component(const std::string& name) const {
    for (const auto& candidate : components) {
        if (candidate->name == name) {
            return candidate.get();
        }
    }
    return nullptr;
}

namespace {

// These four names are no declared properties of an element, so their bindings go to its geometry
// map and not to its bindings. A component that declares a property called width keeps it:
// check_element asks for declared properties first and comes to this set last.
const std::set<std::string> GEOMETRY = {"x", "y", "width", "height"};
// The constraints a layout cell sets on itself along its layout.
const std::map<std::string, std::string> CELL_CONSTRAINTS = {
    {"min_width", "width"},   {"max_width", "width"}, {"min_height", "height"},
    {"max_height", "height"}, {"stretch", ""},
};

// For kinds that are complete by themselves, such as Bool or Length. An enum, struct or model type
// also needs the description it points to, so those are built from Type directly or by model_of.
Type of(TypeKind kind) {
    return Type{kind, nullptr};
}

// A float literal in C++: whole numbers as `10.0f`, others in the shortest text that reads
// back as the same float.
std::string float_literal(double value) {
    // Rounded to float before anything else, because the digits are chosen to read back as this
    // float and not as the double that was passed in.
    const float narrow = static_cast<float>(value);
    char text[64];
    // Whole numbers below ten million take the plain form, so 10 gives "10.0f". Larger ones go
    // through the search below: 16777216 needs eight digits there and gives "16777216", which then
    // gets its ".0".
    if (std::fabs(narrow) < 1e7f && std::floor(narrow) == narrow) {
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(narrow));
        return std::string(text) + "f";
    }
    // Tries one significant digit, then two, and stops at the first text that reads back equal:
    // 0.1 stops at once with "0.1". Nine digits are enough to tell any two floats apart, so the
    // last round gives a usable text even when the shorter ones do not.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(narrow));
        if (std::strtof(text, nullptr) == narrow) {
            break;
        }
    }
    std::string literal = text;
    // The %g format leaves the point out of whole numbers, and "16777216f" is no C++ literal. Text
    // with an exponent, such as "1e+10", may take the f suffix as it stands.
    if (literal.find_first_of(".e") == std::string::npos) {
        literal += ".0";
    }
    return literal + "f";
}

// An expression without the parentheses around the whole of it, if it has them: the condition
// of an `if` has its own, and clang refuses `if ((a == b))`.
std::string without_outer_parentheses(const std::string& cpp) {
    // Anything that does not both start and end with a parenthesis has no outer pair to drop; the
    // length test keeps front and back from being asked of an empty text.
    if (cpp.size() < 2 || cpp.front() != '(' || cpp.back() != ')') {
        return cpp;
    }
    int depth = 0;
    for (std::size_t i = 0; i < cpp.size(); ++i) {
        // Counts how many parentheses are open after this character. In "(a == b)" the count stays
        // at one until the last character, so the pair is an outer one and is dropped; reaching
        // zero earlier means that the first parenthesis belongs to a part of the text.
        depth += cpp[i] == '(' ? 1 : cpp[i] == ')' ? -1 : 0;
        if (depth == 0 && i + 1 < cpp.size()) {
            return cpp; // the first parenthesis closes before the end: `(a) + (b)`
        }
    }
    return cpp.substr(1, cpp.size() - 2);
}

// True for "12", false for "", "-12", "1.5" and "(3 + 4)". arithmetic uses it to write an int
// operand as "12.0f" where other int expressions get a cast to float.
bool is_whole_literal(const std::string& cpp) {
    return !cpp.empty() && std::all_of(cpp.begin(), cpp.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The dynamic element whose instance holds the instances of this one; none when the
// component's own class holds them.
const ElementModel* enclosing_dynamic(const ElementModel& dynamic_root) {
    // A dynamic element is its own dynamic_root, so the step outwards has to start from its
    // parent. For a repeated row inside a popup this gives the popup; for the popup itself it
    // gives null, which stands for the component's own class.
    return dynamic_root.parent != nullptr ? dynamic_root.parent->dynamic_root : nullptr;
}

// Where expressions are read: a component, the element whose binding or handler it is, and
// the handler's parameters.
struct Scope {
    // Not const, because compiling an expression also records on the component what its generated
    // code will need: images, globals, measured layouts, natural sizes, numbers written as text
    // and the properties assigned.
    ComponentModel* component = nullptr;
    // Null in the scope of a global, which has no elements. It decides what self and parent mean
    // and, through its dynamic_root, how many owner() steps lead back to the component.
    ElementModel* element = nullptr;
    // Borrowed from the handler or function being compiled, which must outlive the scope. A
    // parameter's name hides rows, enum values and properties of the same name in name().
    const std::vector<std::pair<std::string, Type>>* parameters = nullptr;
    // Set while a handler's statements are compiled. Invoking a callback and showing or closing a
    // popup are refused without it, which keeps those effects out of bindings.
    bool in_handler = false;
    // The body of a pure function: it reads its arguments and constants only.
    bool pure = false;

    // The owner() steps from the class the scope's code runs in to the class that holds the
    // dynamic element `to` (null: the component itself); none when `to` does not enclose it.
    std::optional<std::string> prefix_to(const ElementModel* to) const {
        std::string prefix;
        // Walks outwards one dynamic element at a time. For code in a repeated row inside a popup,
        // reaching the component takes two rounds and gives "owner().owner().", reaching the popup
        // takes one, and reaching an element of the row itself takes none.
        for (const ElementModel* here = element != nullptr ? element->dynamic_root : nullptr;
             here != to; here = enclosing_dynamic(*here)) {
            // The walk has come out at the component without meeting the wanted element, so that
            // element's instance does not enclose this code. With a null target the loop condition
            // ends the walk first, which is why owner_prefix may dereference its result untested.
            if (here == nullptr) {
                return std::nullopt;
            }
            prefix += "owner().";
        }
        return prefix;
    }
    // Inside a conditional, repeated or popup element, what belongs to the component is reached
    // through the instance's owner, and its owner's, out to the component.
    std::string owner_prefix() const { return *prefix_to(nullptr); }
};

// Raises the first letter and each letter after an underscore and drops the underscores:
// "copy_position" gives "CopyPosition" and "text_1" gives "Text1". It serves both the C++ names of
// enum values and the class names of dynamic elements' instances.
std::string camel_case(const std::string& id) {
    std::string result;
    bool start = true;
    for (char c : id) {
        if (c == '_') {
            start = true;
        } else {
            result += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            start = false;
        }
    }
    return result;
}

// One object checks one program: run moves the model out, so it can be called once. The model
// keeps pointers into the syntax it was built from (components, elements, fixed values, function
// bodies), so the parsed files have to outlive the model that is returned.
class Checker {
public:
    Checker(const ImageList& images, Diagnostics& diagnostics)
        : images_(images)
        , diagnostics_(diagnostics) {}

    ProgramModel run(const std::vector<FileSyntax>& files) {
        // Enums come before structs because a struct's field may have an enum type, and both come
        // before the components, whose property and callback types are resolved while they are
        // declared.
        declare_enums(files);
        declare_structs(files);
        for (const FileSyntax& file : files) {
            for (const ComponentSyntax& syntax : file.components) {
                if (syntax.base.empty()) {
                    declare(syntax, file.file);
                }
            }
        }
        // Variants once every component they may vary is known.
        for (const FileSyntax& file : files) {
            for (const ComponentSyntax& syntax : file.components) {
                if (!syntax.base.empty()) {
                    declare_variant(syntax, file.file);
                }
            }
        }
        // Element trees wait until the components and variants of all files are known, so an
        // element may use a component that is written further down or in another file.
        for (auto& component : program_.components) {
            build_elements(*component);
        }
        bool contained = false;
        for (auto& component : program_.components) {
            // The call stands before the "or" so that it runs for every component. With the
            // operands the other way round, the first component found to contain itself would keep
            // the rest from being looked at and reported.
            contained = check_containment(*component) || contained;
        }
        // Passes further on walk from a component into those it uses without remembering where
        // they have been, such as shape_of and holds_globals, and would not come to an end on a
        // component that contains itself. The model is returned as far as it was built.
        if (contained) {
            return std::move(program_);
        }
        // Aliases of all components are resolved before any body is checked, since assignments
        // write the alias path into their C++ text and check_element compares bindings with the
        // alias paths of the component.
        for (auto& component : program_.components) {
            for (PropertyModel& property : component->properties) {
                resolve_alias(*component, property);
            }
        }
        for (auto& global : program_.globals) {
            check_global(*global);
        }
        for (auto& component : program_.components) {
            check_component(*component);
        }
        // Comes last because a component is marked as using the globals when an expression naming
        // one is compiled, which happens during the component checks just above.
        choose_globals_file();
        return std::move(program_);
    }

private:
    // Records the signature: the names and types of properties, callbacks and pure functions.
    // Default values, function bodies and elements are left to later passes, which reach them
    // through the syntax pointer kept here.
    void declare(const ComponentSyntax& syntax, const SourceFile* file) {
        // The first declaration of a name wins. A later one is reported and dropped whole, so
        // nothing after this pass sees two components of one name or a component that hides a
        // builtin element.
        if (program_.component(syntax.name) != nullptr || builtin_element(syntax.name) != nullptr) {
            diagnostics_.error(syntax.location, "`" + syntax.name + "` is declared already");
            return;
        }
        auto component = std::make_unique<ComponentModel>();
        component->name = syntax.name;
        component->location = syntax.location;
        component->exported = syntax.exported;
        component->is_instance = syntax.is_instance;
        component->syntax = &syntax;
        // Properties, callbacks and pure functions share this one set, so a callback cannot take a
        // property's name. Properties are entered first: in such a clash the property stays and
        // the callback is the one reported and dropped.
        std::set<std::string> names;
        for (const PropertyDeclaration& declaration : syntax.properties) {
            if (!names.insert(declaration.name).second) {
                diagnostics_.error(declaration.location,
                                   "`" + declaration.name + "` is declared twice");
                continue;
            }
            PropertyModel property;
            property.name = declaration.name;
            property.location = declaration.location;
            property.is_private = declaration.is_private;
            property.is_constant = declaration.is_constant;
            property.type = resolve_type(declaration.type);
            component->properties.push_back(std::move(property));
        }
        for (const CallbackDeclaration& declaration : syntax.callbacks) {
            if (!names.insert(declaration.name).second) {
                diagnostics_.error(declaration.location,
                                   "`" + declaration.name + "` is declared twice");
                continue;
            }
            // A pure function keeps its parameters' names, because its body is compiled with them
            // in scope. The syntax must hold a name for each argument and a result type, as both
            // are read here without a test.
            if (declaration.pure) {
                PureFunctionModel function;
                function.name = declaration.name;
                function.location = declaration.location;
                function.syntax = &declaration;
                // The function reuses the structure of a handler, so compile_statement can fill
                // its body and check its return; this name is what the messages about a wrong
                // return show.
                function.function.callback = declaration.name;
                for (std::size_t i = 0; i < declaration.arguments.size(); ++i) {
                    function.function.parameters.emplace_back(
                        declaration.parameter_names[i], resolve_type(declaration.arguments[i]));
                }
                function.function.result = resolve_type(*declaration.result);
                component->functions.push_back(std::move(function));
                continue;
            }
            CallbackModel callback;
            callback.name = declaration.name;
            for (const TypeName& argument : declaration.arguments) {
                callback.arguments.push_back(resolve_type(argument));
            }
            if (declaration.result) {
                callback.result = resolve_type(*declaration.result);
            }
            component->callbacks.push_back(std::move(callback));
        }
        if (syntax.is_global) {
            component->is_global = true;
            // Each global overwrites this, so after all files it is the file of the last global
            // declared. That is the default which choose_globals_file keeps when no file both
            // declares globals and has components holding them.
            program_.globals_file = file;
            // Recorded before the move, after which the local pointer is empty. The model itself
            // stays at its address when ownership passes to the list, so the key goes on matching.
            program_.files[component.get()] = file;
            program_.globals.push_back(std::move(component));
            return;
        }
        // Reported, yet the component is still added, so that uses of its name do not bring a
        // second message about an unknown element. build_elements and check_component test for the
        // missing root and leave such a component alone.
        if (!syntax.root) {
            diagnostics_.error(syntax.location,
                               "component `" + syntax.name + "` has no root element");
        }
        program_.files[component.get()] = file;
        program_.components.push_back(std::move(component));
    }

    // A variant is its base's description under its own name, with the properties it fixes
    // turned into constants of the values given.
    void declare_variant(const ComponentSyntax& syntax, const SourceFile* file) {
        // Runs after all plain components are declared, so a variant may be written before its
        // base. The same rule for taken names applies as in declare.
        if (program_.component(syntax.name) != nullptr || builtin_element(syntax.name) != nullptr) {
            diagnostics_.error(syntax.location, "`" + syntax.name + "` is declared already");
            return;
        }
        // Searched by hand because the base is changed further down, where it is marked as varied,
        // while the lookup by name gives a const pointer.
        ComponentModel* base = nullptr;
        for (const auto& candidate : program_.components) {
            if (candidate->name == syntax.base) {
                base = candidate.get();
            }
        }
        // Two signs give away a base that is a variant itself: it has fixed values, or its name
        // differs from that of its syntax. The second catches a variant that fixes nothing, since
        // a variant shares the syntax of the component it varies.
        if (base == nullptr || !base->fixed.empty() || base->name != base->syntax->name) {
            std::vector<std::string> names;
            for (const auto& candidate : program_.components) {
                names.push_back(candidate->name);
            }
            diagnostics_.error(syntax.base_location,
                               base == nullptr
                                   ? "unknown component `" + syntax.base + "`" +
                                         suggestion(syntax.base, names)
                                   : "`" + syntax.base + "` is a variant itself; vary its base");
            return;
        }
        auto component = std::make_unique<ComponentModel>();
        component->name = syntax.name;
        component->location = syntax.location;
        component->exported = syntax.exported;
        component->is_instance = base->is_instance || syntax.is_instance;
        // The base's syntax is shared, but build_elements runs over it again for the variant, so
        // the variant gets an element tree of its own in which expressions are compiled against
        // its own constants.
        component->syntax = base->syntax;
        // Copied while the properties hold names, types and flags only. Values and alias paths are
        // worked out later, separately for the base and for each of its variants.
        component->properties = base->properties;
        component->callbacks = base->callbacks;
        for (const BindingSyntax& fixed : syntax.fixed) {
            auto property = std::find_if(
                component->properties.begin(), component->properties.end(),
                [&](const PropertyModel& candidate) { return candidate.name == fixed.name; });
            if (property == component->properties.end()) {
                std::vector<std::string> names;
                for (const PropertyModel& candidate : base->properties) {
                    names.push_back(candidate.name);
                }
                diagnostics_.error(fixed.location, "unknown property `" + fixed.name + "` of `" +
                                                       base->name + "`" +
                                                       suggestion(fixed.name, names));
                continue;
            }
            // Whether the property is an alias has to be asked of the declaration, since the alias
            // path in the model is filled by a pass that has not run yet.
            const PropertyDeclaration& declaration = declaration_of(*base, fixed.name);
            if (property->is_private || property->is_constant || declaration.alias) {
                diagnostics_.error(fixed.location, "a variant fixes a plain property; `" +
                                                       fixed.name + "` is " +
                                                       (declaration.alias       ? "an alias"
                                                        : property->is_constant ? "a constant"
                                                                                : "private"));
                continue;
            }
            // Keeps a pointer to the value's expression and compiles nothing yet. check_component
            // takes this expression in place of the declared default and demands that it be
            // constant.
            if (!component->fixed.emplace(fixed.name, fixed.value.get()).second) {
                diagnostics_.error(fixed.location, "`" + fixed.name + "` is fixed twice");
                continue;
            }
            // From here on the property is treated like a declared constant: expressions in the
            // variant write its value or name in place of a read, and property_of hides it from
            // users of the variant, who can no longer bind it.
            property->is_constant = true;
        }
        // A varied component is no longer usable by itself: make_element reports an element of
        // this type, and check_component skips it and checks its variants in its stead.
        base->varied = true;
        program_.files[component.get()] = file;
        program_.components.push_back(std::move(component));
    }

    // The application's enumerations: values in lower snake case, numbered from 0, written
    // in C++ in camel case (`copy_position` is `SubPage::CopyPosition`).
    void declare_enums(const std::vector<FileSyntax>& files) {
        for (const FileSyntax& file : files) {
            for (const EnumSyntax& declared : file.enums) {
                // The name must be free among the basic types, the builtin elements and the enums
                // known so far, the runtime's included. enum_named looks at the runtime's enums
                // first, so a second enum of such a name could not be reached.
                if (type_from_name(declared.name) || builtin_element(declared.name) != nullptr ||
                    enum_named(declared.name) != nullptr) {
                    diagnostics_.error(declared.location,
                                       "`" + declared.name + "` is declared already");
                    continue;
                }
                auto enumeration = std::make_unique<EnumType>();
                enumeration->name = declared.name;
                std::set<std::string> names;
                for (std::size_t v = 0; v < declared.values.size(); ++v) {
                    const std::string& value = declared.values[v];
                    if (!names.insert(value).second) {
                        diagnostics_.error(declared.value_locations[v],
                                           "`" + value + "` is declared twice");
                        continue;
                    }
                    // Stored as a pair of the name written in the descriptions and the name
                    // written in C++. Lookups compare the first and generated text uses the
                    // second. A value declared twice is left out, so it takes no number of its
                    // own.
                    enumeration->values.emplace_back(value, camel_case(value));
                }
                // Only reported: the empty enum is still added below, so properties of this type
                // do not each bring a message about an unknown type.
                if (declared.values.empty()) {
                    diagnostics_.error(declared.location,
                                       "`" + declared.name + "` needs at least one value");
                }
                program_.enum_files[enumeration.get()] = file.file;
                program_.enums.push_back(std::move(enumeration));
            }
        }
    }

    // A runtime enumeration, or one of the application's.
    const EnumType* enum_named(const std::string& name) const {
        // The runtime's enums are asked first. declare_enums refuses an application enum of the
        // same name, so the order cannot hide one that was accepted.
        if (const EnumType* builtin = enum_type(name)) {
            return builtin;
        }
        for (const auto& enumeration : program_.enums) {
            if (enumeration->name == name) {
                return enumeration.get();
            }
        }
        return nullptr;
    }

    // Struct names first, then their fields, so that a field may name any struct.
    void declare_structs(const std::vector<FileSyntax>& files) {
        // Entry i here is the syntax of program_.structs[i]: accepted structs are added to both
        // lists together and refused ones to neither. The second loop relies on this pairing to
        // find the struct whose fields it fills.
        std::vector<const StructSyntax*> syntax;
        for (const FileSyntax& file : files) {
            for (const StructSyntax& declared : file.structs) {
                if (type_from_name(declared.name) || builtin_element(declared.name) != nullptr ||
                    struct_named(declared.name) != nullptr ||
                    enum_named(declared.name) != nullptr) {
                    diagnostics_.error(declared.location,
                                       "`" + declared.name + "` is declared already");
                    continue;
                }
                auto structure = std::make_unique<StructType>();
                structure->name = declared.name;
                program_.struct_files[structure.get()] = file.file;
                program_.structs.push_back(std::move(structure));
                syntax.push_back(&declared);
            }
        }
        for (std::size_t i = 0; i < syntax.size(); ++i) {
            std::set<std::string> names;
            for (std::size_t f = 0; f < syntax[i]->fields.size(); ++f) {
                const auto& [field, type] = syntax[i]->fields[f];
                if (!names.insert(field).second) {
                    diagnostics_.error(syntax[i]->field_locations[f],
                                       "`" + field + "` is declared twice");
                    continue;
                }
                const Type resolved = resolve_type(type);
                // Compares the described type and not its name. A model whose rows are this same
                // struct has the kind Model and is let through, since the struct then does not
                // hold itself directly.
                if (resolved.is(TypeKind::Struct) &&
                    resolved.structure == program_.structs[i].get()) {
                    diagnostics_.error(type.location, "a struct cannot hold itself");
                    continue;
                }
                program_.structs[i]->fields.emplace_back(field, resolved);
            }
        }
    }

    // The address handed out is kept inside types for the rest of the program's life. It stays
    // good while more structs are added, because the list owns them through pointers.
    const StructType* struct_named(const std::string& name) const {
        for (const auto& structure : program_.structs) {
            if (structure->name == name) {
                return structure.get();
            }
        }
        return nullptr;
    }

    // Asks the basic types first, then the program's structs, then the enums. The declaring passes
    // refuse a name that is taken in one of these groups, so this order decides nothing for names
    // they accepted.
    Type resolve_type(const TypeName& name) {
        std::optional<Type> type = type_from_name(name.name);
        if (!type) {
            if (const StructType* structure = struct_named(name.name)) {
                type = Type{TypeKind::Struct, nullptr, structure, nullptr};
            } else if (const EnumType* enumeration = enum_named(name.name)) {
                type = Type{TypeKind::Enum, enumeration};
            }
        }
        if (type) {
            // The model mark wraps whatever type was found, so a model may have rows of a basic
            // type, a struct or an enum without a case for each.
            return name.model ? model_of(*type) : *type;
        }
        std::vector<std::string> names = type_names();
        for (const auto& structure : program_.structs) {
            names.push_back(structure->name);
        }
        for (const auto& enumeration : program_.enums) {
            names.push_back(enumeration->name);
        }
        diagnostics_.error(name.location,
                           "unknown type `" + name.name + "`" + suggestion(name.name, names));
        // The Error type is let through in silence by expect_type and most other checks, so an
        // unknown type is reported at its declaration and not again at each use of the property.
        return of(TypeKind::Error);
    }

    // Elements first (so that expressions find every id), then what they bind.
    void build_elements(ComponentModel& component) {
        if (!component.syntax->root) {
            return;
        }
        // Ids need to be unique within one component only. The set is shared by the make_element
        // calls and the timers that follow, so a timer cannot take an element's id.
        ids_.clear();
        component.root = make_element(component, *component.syntax->root, nullptr);
        // Timers are made by hand because they are no part of the tree: they have no children and
        // no node. element_named looks for them after the tree, and check_component checks them
        // after the root.
        for (const auto& timer_syntax : component.syntax->timers) {
            auto timer = std::make_unique<ElementModel>();
            timer->syntax = timer_syntax.get();
            timer->builtin = &timer_element();
            timer->id = timer_syntax->id;
            if (!ids_.insert(timer->id).second) {
                diagnostics_.error(timer_syntax->id_location, "the name `" + timer->id +
                                                                  "` is taken in `" +
                                                                  component.name + "`");
            }
            component.timers.push_back(std::move(timer));
        }
    }

    // An alias names a property of one of the component's elements (outside its conditional
    // elements); an alias of an alias is followed to the item's own property.
    void resolve_alias(ComponentModel& component, PropertyModel& property) {
        const PropertyDeclaration& declaration = declaration_of(component, property.name);
        // The second test ends the work early for an alias that was already resolved, which
        // happens when another component's alias led here before this component's turn came.
        if (!declaration.alias || !property.alias.empty() || !component.root) {
            return;
        }
        const Expression& target = *declaration.alias;
        // The target must be exactly one element and one name, as in label.text. A deeper path is
        // written by giving the inner component an alias of its own, which the end of this method
        // follows.
        if (target.kind != Expression::Kind::Member ||
            target.operands[0]->kind != Expression::Kind::Name) {
            diagnostics_.error(target.location, "an alias names an element's property: `<=> "
                                                "label.text`");
            return;
        }
        const std::string& id = target.operands[0]->text;
        ElementModel* element = find_element(*component.root, id);
        // An element inside a conditional, repeated or popup one lives in an instance that may not
        // exist, or exist several times, so there is no single property the alias could stand for.
        if (element == nullptr || element->dynamic_root != nullptr) {
            diagnostics_.error(target.operands[0]->location,
                               element == nullptr
                                   ? "unknown element `" + id + "`"
                                   : "`" + id + "` is conditional; an alias cannot reach it");
            return;
        }
        const Member member = property_of(*element, target.text);
        if (!member.found) {
            diagnostics_.error(target.location,
                               "unknown property `" + target.text + "` of `" +
                                   element->syntax->type + "`" +
                                   suggestion(target.text, property_names(*element)));
            return;
        }
        // The types must be equal, with no implicit conversion, because an alias is the same
        // storage under another name and nothing stands between the two to convert. A property
        // whose type is already an error is not reported again.
        if (!(member.type == property.type) && !property.type.is(TypeKind::Error)) {
            diagnostics_.error(target.location, "`" + property.name + "` is " +
                                                    type_name(property.type) + ", `" + id + "." +
                                                    target.text + "` is " + type_name(member.type));
            return;
        }
        std::string path = id + "." + target.text;
        if (element->component != nullptr) {
            // Elements refer to their component as const, but the component is one the program
            // owns and may be changed here. The property is known to exist, since property_of has
            // just found it by the same name.
            PropertyModel& inner =
                const_cast<PropertyModel&>(*element->component->property(target.text));
            // Resolves the inner alias first whatever the order of components in the list. If the
            // target is row.title and title is itself an alias of label.text, the path becomes
            // "row.label.text". The recursion ends because components that contain themselves have
            // stopped run before this pass.
            resolve_alias(const_cast<ComponentModel&>(*element->component), inner);
            if (!inner.alias.empty()) {
                path = id + "." + inner.alias;
            }
        }
        property.alias = path;
    }

    // A binding of a global's default that reads itself through its global's other defaults.
    void check_global_loops(const ComponentModel& global) {
        // Holds the properties with a default only. One without a default reads nothing, so a
        // chain that arrives there cannot go on and is no loop.
        std::map<std::string, const PropertyModel*> bound;
        for (const PropertyModel& property : global.properties) {
            if (property.value) {
                bound[property.name] = &property;
            }
        }
        // A loop can be found from each of its members. Once it is reported all of them are
        // entered here, so a loop of a and b brings one message and not two.
        std::set<std::string> reported;
        for (const PropertyModel& property : global.properties) {
            std::vector<std::string> chain{property.name};
            if (property.value && reported.count(property.name) == 0 &&
                global_loop_from(bound, chain)) {
                std::string path;
                for (const std::string& name : chain) {
                    path += (path.empty() ? "`" : " -> `") + name + "`";
                    reported.insert(name);
                }
                // The chain starts and ends with the same name, so two entries mean a property
                // that reads itself. For a reading b and b reading a the message shows a, b, a.
                diagnostics_.error(property.location,
                                   chain.size() == 2 ? "`" + property.name + "` is bound to itself"
                                                     : "binding loop: " + path);
            }
        }
    }
    // A depth-first search with the chain as its current path. When it returns true the chain
    // holds the loop, closed by its first name; when it returns false the chain is as the caller
    // passed it.
    static bool global_loop_from(const std::map<std::string, const PropertyModel*>& bound,
                                 std::vector<std::string>& chain) {
        const auto found = bound.find(chain.back());
        if (found == bound.end()) {
            return false;
        }
        for (const std::string& read : found->second->value->reads) {
            chain.push_back(read);
            // Coming back to the first name closes the loop. A name met earlier in the chain but
            // not first is part of a loop that does not pass through the start: it is not
            // followed, which keeps the search finite, and is found when the search starts from
            // that name.
            if (read == chain.front() ||
                (std::find(chain.begin(), chain.end() - 1, read) == chain.end() - 1 &&
                 global_loop_from(bound, chain))) {
                return true;
            }
            chain.pop_back();
        }
        return false;
    }

    // The components that hold the globals, or embed one that does, include SharedGlobals.
    static bool holds_globals(const ComponentModel& component) {
        // A component with a popup counts as holding the globals even when none of its expressions
        // names one. Otherwise the question passes to the components it uses; this recursion needs
        // a program in which no component contains itself.
        if (component.uses_globals || component.has_popups) {
            return true;
        }
        return std::any_of(component.uses.begin(), component.uses.end(),
                           [](const ComponentModel* used) { return holds_globals(*used); });
    }

    // SharedGlobals is written beside the globals of the one file whose components hold them
    // (it includes the other files of globals), or else in the last file of globals.
    void choose_globals_file() {
        // Only files that declare globals matter here, because a holder in another file can
        // include the file of globals without the two depending on each other.
        std::set<const SourceFile*> declaring;
        for (const auto& global : program_.globals) {
            declaring.insert(program_.files.at(global.get()));
        }
        const SourceFile* holder = nullptr;
        for (const auto& component : program_.components) {
            const SourceFile* file = program_.files.at(component.get());
            // Passes over components whose file declares no globals, those that do not hold them,
            // and further components of the file already chosen, which raise no conflict.
            if (declaring.count(file) == 0 || !holds_globals(*component) || holder == file) {
                continue;
            }
            // Two such files would each need SharedGlobals beside their own globals. The first
            // found stays the holder and the component that brought the second is reported.
            if (holder != nullptr) {
                diagnostics_.error(component->location,
                                   "`" + component->name +
                                       "` holds the globals beside globals of its own file, as "
                                       "components of " +
                                       holder->path() +
                                       " do; declare the globals of one of the two files "
                                       "apart from its components");
                continue;
            }
            holder = file;
        }
        if (holder != nullptr) {
            program_.globals_file = holder;
        }
    }

    // A global's defaults are bindings installed when the root builds its globals: constants,
    // or expressions of the global's own properties and of the platform.
    void check_global(ComponentModel& global) {
        // No element and no parameters: a default can name the global's own properties, but not
        // self, a parent or a row.
        Scope scope{&global, nullptr, nullptr, false};
        for (PropertyModel& property : global.properties) {
            const PropertyDeclaration& declaration = declaration_of(global, property.name);
            // A default has to be a plain binding that users of the global may read and assign, so
            // the other forms are refused and their values are not compiled.
            if (declaration.alias || property.is_private || property.is_constant) {
                diagnostics_.error(declaration.location,
                                   "a global's property is a plain `property`");
                continue;
            }
            if (!declaration.value) {
                continue;
            }
            CompiledExpression value = compile(*declaration.value, scope, &property.type);
            value = expect_type(std::move(value), property.type, declaration.value->location);
            property.value = std::move(value);
        }
        // Waits until all defaults are compiled, since the search follows the reads that compiling
        // them recorded.
        check_global_loops(global);
        for (PureFunctionModel& function : global.functions) {
            const std::vector<Statement>& body = function.syntax->body;
            // The last statement of the body itself must be a return. An "if" at the end with a
            // return in both of its branches is reported too, because the branches are not looked
            // into.
            if (body.empty() || body.back().kind != Statement::Kind::Return) {
                diagnostics_.error(function.location,
                                   "`" + function.name + "` ends with its `return`");
            }
            // The last flag marks the scope as pure and in_handler stays false. Together they
            // refuse assignments, callback calls, translations and reads of properties that are
            // not constants, so the result depends on the arguments alone.
            Scope pure_scope{&global, nullptr, &function.function.parameters, false, true};
            for (const Statement& statement : function.syntax->body) {
                compile_statement(statement, pure_scope, function.function, 1);
            }
        }
    }

    // `Global.name`, when no element or property of the component takes the name.
    const ComponentModel* global_named(const Expression& object, const Scope& scope) {
        // An element or property of the component hides a global of the same name. The root is
        // tested first because a global's own scope, which also comes through here, has none.
        if (object.kind != Expression::Kind::Name || scope.component->property(object.text) ||
            (scope.component->root && find_element(*scope.component->root, object.text))) {
            return nullptr;
        }
        const ComponentModel* global = program_.global(object.text);
        // Looking a global up has an effect: the component is marked as using the globals, which
        // holds_globals reads later. Call this only for an expression that ends up in the
        // component's code.
        if (global != nullptr) {
            scope.component->uses_globals = true;
        }
        return global;
    }
    // `Platform.color_scheme`: what the platform reports, when nothing else takes the name.
    bool names_platform(const Expression& object, const Scope& scope) {
        return object.kind == Expression::Kind::Name && object.text == "Platform" &&
               scope.component->property(object.text) == nullptr &&
               (!scope.component->root || !find_element(*scope.component->root, object.text)) &&
               program_.global(object.text) == nullptr;
    }
    // For a global AppState this gives "(*globals)->app_state->", to which callers append a
    // property or callback. The text carries no owner() steps, however deep in dynamic elements
    // the expression stands.
    static std::string global_path(const ComponentModel& global) {
        return "(*globals)->" + global_member_name(global.name) + "->";
    }

    // The order of the steps matters. Elements are checked first, as their bindings and layouts
    // are what the states, the loop search and the constraints work on.
    void check_component(ComponentModel& component) {
        // A varied component is checked in each of its variants.
        if (!component.root || component.varied) {
            return;
        }
        Scope scope{&component, component.root.get(), nullptr, false};
        for (PropertyModel& property : component.properties) {
            const PropertyDeclaration& declaration = declaration_of(component, property.name);
            const auto fixed = component.fixed.find(property.name);
            // The value a variant fixes goes before the declared default. A property with neither
            // keeps no value, which is allowed for a constant as well as for a plain property
            // here.
            const Expression* given =
                fixed != component.fixed.end() ? fixed->second : declaration.value.get();
            if (given != nullptr) {
                CompiledExpression value = compile(*given, scope, &property.type);
                value = expect_type(std::move(value), property.type, given->location);
                // A constant is written into the code by name or by value and is not read as a
                // property, so a value that depends on one could not follow its changes. The
                // message differs for a variant because the fault then lies in the variant's line.
                if (property.is_constant && !value.constant) {
                    diagnostics_.error(given->location,
                                       fixed != component.fixed.end()
                                           ? "a variant fixes `" + property.name +
                                                 "` to a constant; this reads properties"
                                           : "the value of the constant `" + property.name +
                                                 "` reads properties; declare a property instead");
                }
                property.value = std::move(value);
            }
        }
        // Recurses through the whole tree. Timers are not part of it and are checked right after,
        // with the same method.
        check_element(component, *component.root);
        for (auto& timer : component.timers) {
            check_element(component, *timer);
        }
        for (const ChangeHandlerSyntax& syntax : component.syntax->change_handlers) {
            check_change_handler(component, syntax);
        }
        // States rewrite bindings that must already exist with their base values, so they come
        // after the elements. They also add the reads of their own values, which is why the loop
        // search has to follow.
        check_states(component);
        check_loops(component);
        check_constraints_from(component);
    }

    // `constraints from id;`: an element with a layout, in the component's own tree, under a
    // root that has no layout of its own to answer with.
    void check_constraints_from(ComponentModel& component) {
        const ComponentSyntax& syntax = *component.syntax;
        if (syntax.constraints_from.empty()) {
            return;
        }
        // The layout asked for below is set by check_layout while the elements are checked, so
        // this check cannot come earlier in check_component.
        const ElementModel* element = find_element(*component.root, syntax.constraints_from);
        if (element == nullptr) {
            diagnostics_.error(syntax.constraints_location,
                               "unknown element `" + syntax.constraints_from + "`" +
                                   suggestion(syntax.constraints_from, element_ids_of(component)));
        } else if (!element->layout || element->dynamic_root != nullptr) {
            diagnostics_.error(syntax.constraints_location,
                               "`" + element->id +
                                   "` has no layout of the component's own to give constraints");
        } else if (component.root->layout) {
            diagnostics_.error(syntax.constraints_location,
                               "the root `" + component.root->id +
                                   "` has a layout; its constraints are the component's");
        } else {
            component.constraints_from = element;
        }
    }
    // Collects names for a suggestion, with a list of pending elements in place of recursion:
    // children are added at the end and taken from there, so the last child comes out first.
    // Timers are not included.
    std::vector<std::string> element_ids_of(const ComponentModel& component) {
        std::vector<std::string> ids;
        std::vector<const ElementModel*> pending{component.root.get()};
        while (!pending.empty()) {
            const ElementModel* element = pending.back();
            pending.pop_back();
            ids.push_back(element->id);
            for (const auto& child : element->children) {
                pending.push_back(child.get());
            }
        }
        return ids;
    }

    // Callers pass names taken from the component's own properties, which declare made from these
    // same declarations and variants copied, so the search finds them. The return after the loop
    // needs a list that is not empty.
    const PropertyDeclaration& declaration_of(const ComponentModel& component,
                                              const std::string& name) {
        for (const PropertyDeclaration& declaration : component.syntax->properties) {
            if (declaration.name == name) {
                return declaration;
            }
        }
        return component.syntax->properties.front();
    }

    // Returns null for an unknown type, and with it the element's whole subtree is left out; the
    // caller then adds no child, or leaves the component without a root. Other faults are reported
    // and the element is still built.
    std::unique_ptr<ElementModel> make_element(ComponentModel& component,
                                               const ElementSyntax& syntax, ElementModel* parent) {
        auto element = std::make_unique<ElementModel>();
        element->syntax = &syntax;
        element->parent = parent;
        // Builtin elements go first. No component can be hidden by this, as declare refuses a
        // component with a builtin element's name.
        element->builtin = builtin_element(syntax.type);
        if (element->builtin == nullptr) {
            element->component = program_.component(syntax.type);
            if (element->component == nullptr) {
                std::vector<std::string> candidates = builtin_element_names();
                for (const auto& other : program_.components) {
                    candidates.push_back(other->name);
                }
                diagnostics_.error(syntax.location, "unknown element `" + syntax.type + "`" +
                                                        suggestion(syntax.type, candidates));
                return nullptr;
            }
            if (element->component->varied) {
                diagnostics_.error(syntax.location,
                                   "`" + syntax.type + "` is varied; use one of its variants");
            }
            // The set of used components is what check_containment follows to find a component
            // inside itself, and what holds_globals follows to find users of the globals.
            component.uses.insert(element->component);
            if (element->component->is_instance && ((!syntax.model && !syntax.condition) ||
                                                    syntax.popup || !syntax.children.empty())) {
                diagnostics_.error(syntax.location,
                                   "`" + syntax.type +
                                       "` is an instance component: it is shown by `if` or "
                                       "`for`, without children");
            }
        }
        element->id = syntax.id;
        if (element->id.empty()) {
            // Without an id of its own the component's outermost element is called "root" and
            // others are numbered by type. Generated names such as text_1_geometry are made from
            // the id, so no element may go without one.
            element->id = parent == nullptr ? "root" : next_id(syntax.type);
        }
        // Starts with the dynamic element that the parent lies in, if there is one. The branches
        // below replace it with the element itself when it is a popup, repeated or conditional, so
        // its children inherit that in turn.
        element->dynamic_root = parent != nullptr ? parent->dynamic_root : nullptr;
        if (syntax.popup) {
            if (parent == nullptr || element->dynamic_root != nullptr) {
                diagnostics_.error(syntax.location,
                                   parent == nullptr
                                       ? "the root element of a component cannot be a popup"
                                       : "a popup inside a conditional, repeated or popup element "
                                         "is not compiled yet");
            } else {
                element->dynamic_root = element.get();
                // The instances of a dynamic element are a class of their own, named after
                // component and id: a popup menu_1 in Page gives "PageMenu1".
                element->instance_class = component.name + camel_case(element->id);
                element->is_popup = true;
                component.has_popups = true;
            }
        } else if (syntax.model) {
            if (parent == nullptr) {
                // A popup may hold a repeated element, since it is the one dynamic element let
                // through here. The scope's walk through owner() then has two steps from a row to
                // the component.
                diagnostics_.error(syntax.model->location,
                                   "the root element of a component cannot be repeated");
            } else if (element->dynamic_root != nullptr && !element->dynamic_root->is_popup) {
                diagnostics_.error(syntax.model->location,
                                   "a repeated element inside a conditional or repeated one is "
                                   "not compiled yet");
            } else {
                element->dynamic_root = element.get();
                element->instance_class = component.name + camel_case(element->id);
                // The empty expression already marks the element as repeated, like the condition
                // further down; check_element puts the compiled model in its place. Names of rows
                // are looked up through the element that carries this mark.
                element->model = CompiledExpression{};
                element->row_name = syntax.row_name;
                element->index_name = syntax.index_name;
            }
        } else if (syntax.condition) {
            if (parent == nullptr) {
                diagnostics_.error(syntax.condition->location,
                                   "the root element of a component cannot be conditional");
            } else if (element->dynamic_root != nullptr && !element->dynamic_root->is_popup) {
                diagnostics_.error(syntax.condition->location,
                                   "a conditional element inside another is not compiled yet");
            } else {
                element->dynamic_root = element.get();
                element->instance_class = component.name + camel_case(element->id);
                // Marks the element conditional before its condition is checked.
                element->condition = CompiledExpression{};
            }
        }
        // A component has one place for children, outside its dynamic elements, because the users'
        // children are placed once, when the component is made. The pointer stays good when the
        // element is moved into its parent's list, as the list owns it through a pointer.
        if (syntax.holds_children) {
            if (component.children_slot != nullptr) {
                diagnostics_.error(syntax.children_location,
                                   "`" + component.name + "` already has a place for children");
            } else if (element->dynamic_root != nullptr) {
                diagnostics_.error(syntax.children_location,
                                   "children cannot be added inside a conditional, repeated or "
                                   "popup element");
            } else {
                component.children_slot = element.get();
            }
        }
        // The words self and parent are refused as ids because element_named gives them their own
        // meaning before it looks for an element. The message points at the id when the source has
        // one, and otherwise at the element.
        if (!ids_.insert(element->id).second || element->id == "self" || element->id == "parent") {
            diagnostics_.error(
                syntax.id_location.file != nullptr ? syntax.id_location : syntax.location,
                "the name `" + element->id + "` is taken in `" + component.name + "`");
        }
        // Children are built after their parent's id is taken, so numbering runs in source order
        // from the outside in: a Text comes before the Text elements nested in it.
        for (const auto& child_syntax : syntax.children) {
            if (std::unique_ptr<ElementModel> child =
                    make_element(component, *child_syntax, element.get())) {
                element->children.push_back(std::move(child));
            }
        }
        return element;
    }

    // A lower snake case name from the type, numbered: `text_1`.
    std::string next_id(const std::string& type) {
        // Splits the type's name at its capitals as global_member_name does: "TextInput" gives
        // "text_input", and the first free number makes it "text_input_1".
        std::string base;
        for (char c : type) {
            if (std::isupper(static_cast<unsigned char>(c)) != 0) {
                if (!base.empty()) {
                    base += '_';
                }
                base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else {
                base += c;
            }
        }
        // Avoids the ids seen so far and does not enter the one it returns; make_element does
        // that. An element further down that is given the same name in the source is the one
        // reported as taken.
        for (int n = 1;; ++n) {
            std::string candidate = base + "_" + std::to_string(n);
            if (ids_.count(candidate) == 0) {
                return candidate;
            }
        }
    }

    // For a component element the name may be an alias, whose path inside that component is what
    // generated code has to write. A builtin element has no aliases and keeps the name.
    static std::string element_member_path(const ElementModel& element, const std::string& name) {
        return element.component != nullptr ? element.component->member_path(name) : name;
    }

    // What an element offers: its properties and callbacks by name.
    struct Member {
        Type type;
        bool read_only = false;
        // False in a default Member, which is how property_of says "no such property". The type
        // and the read-only mark mean something only after this was tested.
        bool found = false;
    };
    // What users of an element may bind or read. Private and constant properties of a component
    // are given as not found, so from outside they look the same as unknown ones. Geometry is not
    // covered, unless the element declares a property of such a name.
    static Member property_of(const ElementModel& element, const std::string& name) {
        if (element.builtin != nullptr) {
            for (const MemberType& property : element.builtin->properties) {
                if (property.name == name) {
                    return {property.type, property.read_only, true};
                }
            }
            return {};
        }
        const PropertyModel* property = element.component->property(name);
        if (property == nullptr || property->is_private || property->is_constant) {
            return {};
        }
        return {property->type, false, true};
    }
    // Candidates for suggestions, with the geometry names in front. They are included although
    // property_of does not find them, because a user may well have meant one; private and constant
    // properties are left out so that they are not suggested.
    static std::vector<std::string> property_names(const ElementModel& element) {
        std::vector<std::string> names(GEOMETRY.begin(), GEOMETRY.end());
        if (element.builtin != nullptr) {
            for (const MemberType& property : element.builtin->properties) {
                names.push_back(property.name);
            }
        } else {
            for (const PropertyModel& property : element.component->properties) {
                if (!property.is_private && !property.is_constant) {
                    names.push_back(property.name);
                }
            }
        }
        return names;
    }
    // Returned by value because a builtin's callback is described by another type and has to be
    // turned into a CallbackModel. Empty when the element has no callback of the name.
    static std::optional<CallbackModel> callback_of(const ElementModel& element,
                                                    const std::string& name) {
        if (element.builtin != nullptr) {
            for (const CallbackType& callback : element.builtin->callbacks) {
                if (callback.name == name) {
                    return CallbackModel{callback.name, callback.arguments, callback.result};
                }
            }
            return std::nullopt;
        }
        if (const CallbackModel* callback = element.component->callback(name)) {
            return *callback;
        }
        return std::nullopt;
    }
    static std::vector<std::string> callback_names(const ElementModel& element) {
        std::vector<std::string> names;
        if (element.builtin != nullptr) {
            for (const CallbackType& callback : element.builtin->callbacks) {
                names.push_back(callback.name);
            }
        } else {
            for (const CallbackModel& callback : element.component->callbacks) {
                names.push_back(callback.name);
            }
        }
        return names;
    }

    void check_element(ComponentModel& component, ElementModel& element) {
        Scope scope{&component, &element, nullptr, false};
        if (element.is_repeated()) {
            // The model is evaluated outside the row, where the instances are held, so it is
            // compiled as if it stood on the parent. The row's own name is not visible in it, and
            // no owner() step for the row is added.
            Scope owner_scope{&component, element.parent, nullptr, false};
            CompiledExpression model = compile(*element.syntax->model, owner_scope, nullptr);
            if (model.type.is(TypeKind::Int)) {
                // `for r in n:` repeats n times (none for n below 1), its row the index.
                model.cpp = "int_model_from_number(static_cast<double>(" + model.cpp + "))";
                model.type = model_of(of(TypeKind::Int));
            }
            if (!model.type.is(TypeKind::Model) && !model.type.is(TypeKind::Error)) {
                diagnostics_.error(element.syntax->model->location,
                                   "`for` repeats over a model or a count, not over " +
                                       type_name(model.type));
                model.type = of(TypeKind::Error);
            }
            // Set before the bindings and handlers are compiled, because name() gives this type to
            // the row's name. When the model was wrong the rows have the Error type and their uses
            // stay quiet.
            element.row_type =
                model.type.is(TypeKind::Model) ? *model.type.row : of(TypeKind::Error);
            element.model = std::move(model);
        }
        if (element.is_conditional()) {
            // Like a model, the condition is evaluated where the instance is held, before the
            // element exists, and so cannot refer to the element by self.
            Scope owner_scope{&component, element.parent, nullptr, false};
            const Type boolean = of(TypeKind::Bool);
            CompiledExpression condition =
                compile(*element.syntax->condition, owner_scope, &boolean);
            element.condition =
                expect_type(std::move(condition), boolean, element.syntax->condition->location);
        }
        std::set<std::string> bound;
        for (const BindingSyntax& binding : element.syntax->bindings) {
            if (!bound.insert(binding.name).second) {
                diagnostics_.error(binding.location, "`" + binding.name + "` is bound twice");
                continue;
            }
            // Declared properties are asked first. The popup settings, the cell constraints and
            // the geometry that follow apply to names the element does not declare, so a component
            // with a width property of its own gets an ordinary binding here.
            const Member member = property_of(element, binding.name);
            if (member.found) {
                if (member.read_only) {
                    diagnostics_.error(binding.location, "`" + binding.name + "` of `" +
                                                             element.syntax->type +
                                                             "` is read-only");
                    continue;
                }
                // A property aliased to this one gives it to the component's users, whose binding
                // and this one would both want to set the same storage. The message is given and
                // the binding is still compiled, so faults in its value show as well.
                for (const PropertyModel& property : component.properties) {
                    if (property.alias == element.id + "." + binding.name) {
                        diagnostics_.error(binding.location, "`" + element.id + "." + binding.name +
                                                                 "` is the property `" +
                                                                 property.name +
                                                                 "`; its users bind it");
                    }
                }
                CompiledExpression value = compile(*binding.value, scope, &member.type);
                value = expect_type(std::move(value), member.type, binding.value->location);
                // The last two fields are the animation and the state transitions. check_animation
                // and add_transition fill them later, looking the binding up by its property's
                // name.
                element.bindings.push_back(
                    {binding.name, member.type, std::move(value), binding.location, {}, {}});
                continue;
            }
            if (element.is_popup &&
                (binding.name == "close_policy" || binding.name == "popup_kind")) {
                check_popup_setting(scope, element, binding);
                continue;
            }
            if (const auto constraint = CELL_CONSTRAINTS.find(binding.name);
                constraint != CELL_CONSTRAINTS.end() && element.builtin_is_item()) {
                check_cell_constraint(scope, element, binding, constraint->second);
                continue;
            }
            if (GEOMETRY.count(binding.name) != 0 && element.builtin != nullptr &&
                !element.builtin->is_item) {
                diagnostics_.error(binding.location,
                                   "unknown property `" + binding.name + "` of `timer`" +
                                       suggestion(binding.name, {"running", "interval"}));
                continue;
            }
            if (GEOMETRY.count(binding.name) != 0) {
                // In a horizontal layout a cell may not bind x but may bind y, and in a vertical
                // one the reverse. laid_out_by is set by the parent's check_layout, which runs
                // before the parent's children are checked.
                if (element.laid_out_by != nullptr &&
                    binding.name == (element.laid_out_by->layout->horizontal ? "x" : "y")) {
                    diagnostics_.error(binding.location, "`" + element.id + "` binds `" +
                                                             binding.name +
                                                             "`, which its layout gives it");
                    continue;
                }
                const Type length = of(TypeKind::Length);
                // A popup's place is computed by its owner when it opens.
                Scope owner_scope{&component, element.parent, nullptr, false};
                // Only the place of a popup belongs to its owner. Its width and height are
                // compiled in the popup's own scope, like those of other elements.
                const bool owners =
                    element.is_popup && (binding.name == "x" || binding.name == "y");
                CompiledExpression value =
                    compile(*binding.value, owners ? owner_scope : scope, &length);
                // A percentage is turned into a length before the type check, since expect_type
                // would otherwise be given a Percent where a length is wanted.
                if (value.type.is(TypeKind::Percent)) {
                    value = percent_of_parent(std::move(value), element, binding);
                }
                value = expect_type(std::move(value), length, binding.value->location);
                element.geometry[binding.name] = std::move(value);
                continue;
            }
            diagnostics_.error(binding.location,
                               "unknown property `" + binding.name + "` of `" +
                                   element.syntax->type + "`" +
                                   suggestion(binding.name, property_names(element)));
        }
        // Handlers come after the bindings, and their order in the source is kept in the element's
        // list.
        for (const HandlerSyntax& handler : element.syntax->handlers) {
            check_handler(component, element, handler);
        }
        // Must come before the children are checked at the end: it marks the cells, and each
        // child's check reads that mark to refuse a position the layout gives and to accept
        // constraints such as min_width.
        if (element.syntax->layout) {
            check_layout(scope, element, *element.syntax->layout);
        }
        // Needs the element's bindings in place, because an animation is attached to a binding and
        // is refused when the property has none.
        for (const AnimationSyntax& animation : element.syntax->animations) {
            check_animation(scope, element, animation);
        }
        if (element.component != nullptr && !element.children.empty()) {
            check_added_children(element);
        }
        for (auto& child : element.children) {
            check_element(component, *child);
        }
    }

    void check_animation(Scope& scope, ElementModel& element, const AnimationSyntax& syntax) {
        BoundProperty* binding = nullptr;
        for (BoundProperty& candidate : element.bindings) {
            if (candidate.property == syntax.property) {
                binding = &candidate;
            }
        }
        if (binding == nullptr) {
            diagnostics_.error(syntax.location, "`" + element.id + "." + syntax.property +
                                                    "` has no binding to animate");
            return;
        }
        if (!binding->type.is(TypeKind::Length)) {
            diagnostics_.error(syntax.location, "only lengths animate; `" + syntax.property +
                                                    "` is " + type_name(binding->type));
            return;
        }
        binding->animation = animation_of(scope, syntax.settings);
        // A binding that animates changes over time, so it no longer counts as a constant even
        // when its value is a plain literal.
        binding->value.constant = false;
    }

    // The C++ PropertyAnimation of an animation's settings.
    std::string animation_of(Scope& scope, const std::vector<BindingSyntax>& settings) {
        // What an animation gets for settings it does not name: no delay, no duration, one run
        // forwards, linear. Each setting replaces one of these texts.
        std::string delay = "0";
        std::string duration = "0";
        std::string iterations = "1.0f";
        std::string direction = "AnimationDirection::Normal";
        std::string easing = "EasingCurve::linear()";
        const Type milliseconds = of(TypeKind::Duration);
        const Type number = of(TypeKind::Float);
        for (const BindingSyntax& setting : settings) {
            if (setting.name == "duration" || setting.name == "delay") {
                CompiledExpression value = compile(*setting.value, scope, &milliseconds);
                // A duration is compiled as a 64-bit count of milliseconds, while the animation is
                // given 32-bit ones, hence the cast in the text: 250ms gives
                // "static_cast<std::int32_t>(std::int64_t{250})".
                value = expect_type(std::move(value), milliseconds, setting.value->location);
                (setting.name == "duration" ? duration : delay) =
                    "static_cast<std::int32_t>(" + value.cpp + ")";
            } else if (setting.name == "iterations") {
                CompiledExpression value = compile(*setting.value, scope, &number);
                value = expect_type(std::move(value), number, setting.value->location);
                iterations = value.cpp;
            } else if (setting.name == "direction") {
                direction = named_setting(
                    setting, {{"normal", "AnimationDirection::Normal"},
                              {"reverse", "AnimationDirection::Reverse"},
                              {"alternate", "AnimationDirection::Alternate"},
                              {"alternate_reverse", "AnimationDirection::AlternateReverse"}});
            } else if (setting.name == "easing") {
                easing = easing_curve(setting);
            } else {
                diagnostics_.error(setting.location,
                                   "unknown animation setting `" + setting.name + "`" +
                                       suggestion(setting.name, {"duration", "delay", "iterations",
                                                                 "direction", "easing"}));
            }
        }
        // Designated initialisers have to follow the order of the struct's fields. Gathering the
        // settings in variables first lets the source give them in whatever order it likes.
        return "PropertyAnimation{.delay = " + delay + ", .duration = " + duration +
               ", .iteration_count = " + iterations + ", .direction = " + direction +
               ", .easing = " + easing + "}";
    }

    // Looks a bare word up in a table of allowed names and returns the C++ beside it. The value is
    // compared as a name and not compiled, so a word such as "normal" needs no enum and cannot be
    // a property. The table must not be empty.
    std::string named_setting(const BindingSyntax& setting,
                              const std::vector<std::pair<std::string, std::string>>& names) {
        std::vector<std::string> candidates;
        for (const auto& [text, cpp] : names) {
            candidates.push_back(text);
            if (setting.value->kind == Expression::Kind::Name && setting.value->text == text) {
                return cpp;
            }
        }
        const std::string given =
            setting.value->kind == Expression::Kind::Name ? setting.value->text : std::string();
        diagnostics_.error(setting.value->location,
                           "unknown " + setting.name + (given.empty() ? "" : " `" + given + "`") +
                               (given.empty() ? std::string() : suggestion(given, candidates)));
        // After a fault the first entry is returned, so the text built around it stays well formed
        // and checking goes on.
        return names.front().second;
    }

    // The CSS curves by name as cubic Béziers, the runtime's elastic and bounce curves, or
    // `cubic_bezier(x1, y1, x2, y2)`.
    std::string easing_curve(const BindingSyntax& setting) {
        const Expression& value = *setting.value;
        if (value.kind == Expression::Kind::Call &&
            value.operands[0]->kind == Expression::Kind::Name &&
            value.operands[0]->text == "cubic_bezier") {
            // The count leaves the function's own name out, so four numbers make five operands and
            // the loop starts at 1.
            if (!check_count(value, 4, "cubic_bezier")) {
                return "EasingCurve::linear()";
            }
            std::string arguments;
            for (std::size_t i = 1; i < value.operands.size(); ++i) {
                const Expression& argument = *value.operands[i];
                // A minus sign is an operation on a number and not part of it, so it is taken off
                // here and put back in front of the literal. The arguments (0.4, -0.2, 1, 1) give
                // "0.4f, -0.2f, 1.0f, 1.0f".
                const bool negative = argument.kind == Expression::Kind::Unary &&
                                      argument.operands[0]->kind == Expression::Kind::Number;
                const Expression& number = negative ? *argument.operands[0] : argument;
                // The numbers are read from the source as they stand, without compiling them, so a
                // property, a sum or a number with a unit is refused.
                if (number.kind != Expression::Kind::Number || !number.unit.empty()) {
                    diagnostics_.error(argument.location, "`cubic_bezier` takes four numbers");
                    return "EasingCurve::linear()";
                }
                arguments += (i == 1 ? "" : ", ") + std::string(negative ? "-" : "") +
                             float_literal(std::strtod(number.text.c_str(), nullptr));
            }
            return "EasingCurve::cubic_bezier(" + arguments + ")";
        }
        return named_setting(
            setting,
            {{"linear", "EasingCurve::linear()"},
             {"ease", "EasingCurve::cubic_bezier(0.25f, 0.1f, 0.25f, 1.0f)"},
             {"ease_in", "EasingCurve::cubic_bezier(0.42f, 0.0f, 1.0f, 1.0f)"},
             {"ease_out", "EasingCurve::cubic_bezier(0.0f, 0.0f, 0.58f, 1.0f)"},
             {"ease_in_out", "EasingCurve::cubic_bezier(0.42f, 0.0f, 0.58f, 1.0f)"},
             {"ease_in_elastic", "EasingCurve::of(EasingCurve::Tag::EaseInElastic)"},
             {"ease_out_elastic", "EasingCurve::of(EasingCurve::Tag::EaseOutElastic)"},
             {"ease_in_out_elastic", "EasingCurve::of(EasingCurve::Tag::EaseInOutElastic)"},
             {"ease_in_bounce", "EasingCurve::of(EasingCurve::Tag::EaseInBounce)"},
             {"ease_out_bounce", "EasingCurve::of(EasingCurve::Tag::EaseOutBounce)"},
             {"ease_in_out_bounce", "EasingCurve::of(EasingCurve::Tag::EaseInOutBounce)"}});
    }

    void check_layout(Scope& scope, ElementModel& element, const LayoutSyntax& syntax) {
        LayoutModel layout;
        layout.horizontal = syntax.horizontal;
        // Cells are named by id and must be direct children of the element. A name that is wrong
        // is reported and left out, and the remaining cells close up.
        for (std::size_t i = 0; i < syntax.cells.size(); ++i) {
            ElementModel* cell = nullptr;
            for (auto& child : element.children) {
                if (child->id == syntax.cells[i]) {
                    cell = child.get();
                }
            }
            if (cell == nullptr) {
                std::vector<std::string> ids;
                for (const auto& child : element.children) {
                    ids.push_back(child->id);
                }
                diagnostics_.error(syntax.cell_locations[i],
                                   "`" + syntax.cells[i] + "` is not a child of `" + element.id +
                                       "`" + suggestion(syntax.cells[i], ids));
                continue;
            }
            // Catches a child listed twice. Its first place stays, and the second mention adds no
            // cell.
            if (cell->laid_out_by != nullptr) {
                diagnostics_.error(syntax.cell_locations[i],
                                   "`" + cell->id + "` is in the layout already");
                continue;
            }
            cell->laid_out_by = &element;
            // The cell's position in the layout, taken before it is added, so it counts accepted
            // cells only and can differ from its position in the source list.
            cell->layout_cell = layout.cells.size();
            // A cell with a layout of its own asks for what its layout asks for.
            if (cell->builtin != nullptr && cell->syntax != nullptr && cell->syntax->layout) {
                scope.component->measured_layouts.insert(cell->id);
            }
            layout.cells.push_back(cell);
        }
        const Type length = of(TypeKind::Length);
        for (const BindingSyntax& setting : syntax.settings) {
            if (setting.name == "spacing" || setting.name == "padding") {
                CompiledExpression value = compile(*setting.value, scope, &length);
                value = expect_type(std::move(value), length, setting.value->location);
                (setting.name == "spacing" ? layout.spacing : layout.padding) = std::move(value);
            } else if (setting.name == "padding_top" || setting.name == "padding_bottom" ||
                       setting.name == "padding_left" || setting.name == "padding_right") {
                CompiledExpression value = compile(*setting.value, scope, &length);
                value = expect_type(std::move(value), length, setting.value->location);
                // Padding of single sides is kept apart from the common padding, under the
                // setting's own name, so later stages can tell a side that was given from one that
                // was not.
                layout.side_padding[setting.name] = std::move(value);
            } else if (setting.name == "alignment") {
                static const std::vector<std::pair<std::string, std::string>> ALIGNMENTS = {
                    {"stretch", "Stretch"},
                    {"center", "Center"},
                    {"start", "Start"},
                    {"end", "End"},
                    {"space_between", "SpaceBetween"},
                    {"space_around", "SpaceAround"},
                    {"space_evenly", "SpaceEvenly"}};
                std::vector<std::string> names;
                bool found = false;
                for (const auto& [name_text, cpp] : ALIGNMENTS) {
                    names.push_back(name_text);
                    if (setting.value->kind == Expression::Kind::Name &&
                        setting.value->text == name_text) {
                        // Alignment names are compared as bare words like the animation settings,
                        // and the C++ enumerator is built from the table. When the word is unknown
                        // the layout keeps its default alignment.
                        layout.alignment = "BoxAlignment::" + cpp;
                        found = true;
                    }
                }
                if (!found) {
                    diagnostics_.error(setting.value->location,
                                       "unknown alignment" +
                                           (setting.value->kind == Expression::Kind::Name
                                                ? " `" + setting.value->text + "`" +
                                                      suggestion(setting.value->text, names)
                                                : std::string()));
                }
            } else {
                diagnostics_.error(
                    setting.location,
                    "unknown layout setting `" + setting.name + "`" +
                        suggestion(setting.name,
                                   {"spacing", "padding", "padding_top", "padding_bottom",
                                    "padding_left", "padding_right", "alignment"}));
            }
        }
        // Stored last, though the cells already point to this element. That is soon enough, as the
        // cells' own checks, which read the layout's direction, start after this method has
        // returned.
        element.layout = std::move(layout);
    }

    // Children added to a component element follow its own children in one block; the
    // component's own nodes must all sit in that block, for its node numbers to stay its own.
    void check_added_children(const ElementModel& element) {
        const ElementModel& inner_root = *element.component->root;
        // A component that names a place for children follows the stricter rule for that place.
        // The loop below is for one that names none, whose users' children join the children of
        // its root.
        if (const ElementModel* slot = element.component->children_slot) {
            check_children_slot(element, *slot);
            return;
        }
        // Nodes are numbered block by block. With a root at 0 and own children at 1 and 2, an
        // added child gets 3. If child 1 had a child, that would already be node 3, and an added
        // one would push it to 4 and break the component's own numbers.
        for (const auto& own : inner_root.children) {
            if (!own->children.empty() || own->component != nullptr) {
                diagnostics_.error(element.syntax->children.front()->location,
                                   "children can be added to `" + element.component->name +
                                       "` only when its own children have none");
                return;
            }
        }
    }

    // `close_policy: close_on_click;` and `popup_kind: takes_focus;` on a popup: how the
    // window shows it, fixed when the description is compiled.
    void check_popup_setting(Scope& scope, ElementModel& element, const BindingSyntax& binding) {
        const bool policy = binding.name == "close_policy";
        // Passing the enum as the expected type is what lets the value be written as a bare word:
        // name() looks among the values of the expected enum before it looks at properties.
        const Type type{TypeKind::Enum, enum_type(policy ? "PopupClosePolicy" : "PopupKind")};
        CompiledExpression value =
            expect_type(compile(*binding.value, scope, &type), type, binding.value->location);
        if (value.type.is(TypeKind::Error)) {
            return;
        }
        // The setting is fixed when the popup's code is generated and there is no binding behind
        // it, so a value that reads a property has nowhere to be evaluated.
        if (!value.constant) {
            diagnostics_.error(binding.value->location,
                               "`" + binding.name + "` of a popup is a constant");
            return;
        }
        (policy ? element.close_policy : element.popup_kind) = value.cpp;
    }

    // `min_width: 48px;` on a cell of a horizontal layout: its constraint along the layout.
    void check_cell_constraint(Scope& scope, ElementModel& element, const BindingSyntax& binding,
                               const std::string& dimension) {
        // The limits are passed to the layout that the element is a cell of. Without one, or for
        // an element that may be absent or repeated, there is no single cell to put them on.
        if (element.laid_out_by == nullptr || element.is_dynamic()) {
            diagnostics_.error(
                binding.location,
                "`" + binding.name + "` constrains a cell of a layout; `" + element.id + "` is " +
                    (element.is_dynamic() ? "repeated or conditional" : "in no layout"));
            return;
        }
        const bool horizontal = element.laid_out_by->layout->horizontal;
        // Along a horizontal layout min_width and max_width apply, along a vertical one min_height
        // and max_height. The dimension of stretch is empty, as it works along the layout
        // whichever way that runs.
        if (!dimension.empty() && (dimension == "width") != horizontal) {
            diagnostics_.error(binding.location, "`" + binding.name + "` is across `" +
                                                     element.laid_out_by->id +
                                                     "`'s layout, which is " +
                                                     (horizontal ? "horizontal" : "vertical"));
            return;
        }
        const Type type = of(dimension.empty() ? TypeKind::Float : TypeKind::Length);
        CompiledExpression value = compile(*binding.value, scope, &type);
        // Kept in the geometry map under its own name, beside width and height, so check_loops
        // takes these values into its search without a case of their own.
        element.geometry[binding.name] =
            expect_type(std::move(value), type, binding.value->location);
    }

    // The nodes of a component in the numbering of its item tree: a conditional, repeated or
    // popup element is one node, a component element its own nodes.
    struct NodeShape {
        const ElementModel* element = nullptr;
        std::vector<NodeShape> children;
    };
    static NodeShape shape_of(const ElementModel& element, const ElementModel& class_root) {
        // A dynamic element stands in the tree as a single node without children, since its
        // instances have trees of their own. The class's own root is excepted: when the shape of
        // an instance class is asked for, its root is the dynamic element itself.
        if (element.is_dynamic() && &element != &class_root) {
            return {&element, {}};
        }
        NodeShape node{&element, {}};
        if (element.component != nullptr) {
            // A component element takes the shape of that component's root, and children added by
            // the user are appended to the root's own below. The node is then labelled with the
            // element that uses the component, not with the inner root.
            node = shape_of(*element.component->root, *element.component->root);
            node.element = &element;
        }
        for (const auto& child : element.children) {
            // A popup is shown apart from the tree it is declared in, so it takes no place among
            // its parent's children and does not shift the numbers of those after it.
            if (!child->is_popup) {
                node.children.push_back(shape_of(*child, class_root));
            }
        }
        return node;
    }
    // Numbers the blocks depth first, as the generated node arrays do; returns the first child
    // index given to `slot`.
    static void number_blocks(const NodeShape& node, const ElementModel* slot, std::uint32_t& next,
                              std::uint32_t& slot_first) {
        // The counter holds the index at which the next block of children starts. A node's
        // children take one block together and the blocks below them follow in turn: with next at
        // 1 and two children, they get 1 and 2, and the first child's own children start at 3.
        if (node.element == slot) {
            slot_first = next;
        }
        next += static_cast<std::uint32_t>(node.children.size());
        for (const NodeShape& child : node.children) {
            number_blocks(child, slot, next, slot_first);
        }
    }

    // Added children go into the component's `children;` element. Its block must be the last
    // of the component's nodes, so that its own node numbers stay its own.
    void check_children_slot(const ElementModel& element, const ElementModel& slot) {
        const ElementModel& inner_root = *element.component->root;
        // Node 0 is the root itself, so the first block starts at 1. A slot that was not met would
        // leave slot_first at 0, which cannot equal the final count.
        std::uint32_t next = 1;
        std::uint32_t slot_first = 0;
        number_blocks(shape_of(inner_root, inner_root), &slot, next, slot_first);
        // The slot's empty block has to lie at the very end. With a header holding one child
        // before the slot, the slot starts at 4 and the count ends at 4, which is accepted. With
        // the slot before that header it starts at 3 while the count goes on to 4, which is
        // refused.
        if (!slot.children.empty() || slot_first != next) {
            diagnostics_.error(element.syntax->children.front()->location,
                               "children can be added to `" + element.component->name +
                                   "` only when its `children;` element has none of its own and "
                                   "comes last in its node numbering");
        }
    }

    // The geometry of the item that the element's children lie in: the element's, or for a
    // component element with a place for children, that place's.
    std::string children_holder_read(const ElementModel& element, const std::string& dimension,
                                     const std::string& prefix = {}) {
        const ElementModel* slot =
            element.component != nullptr ? element.component->children_slot : nullptr;
        // When the place for children is the component's root, or the component names none, the
        // children lie in the element itself and its own geometry is the right one.
        if (slot == nullptr || slot == element.component->root.get()) {
            return geometry_read(element, dimension, prefix);
        }
        // Reaches into the component for the inner element: for card with the place body, the
        // width reads "card.body_geometry().size.width".
        const std::string holder = prefix + element.id + "." + slot->id + "_geometry().";
        return holder + (dimension == "width" || dimension == "height" ? "size." : "origin.") +
               dimension;
    }

    CompiledExpression percent_of_parent(CompiledExpression value, const ElementModel& element,
                                         const BindingSyntax& binding) {
        // A percentage of x or width refers to the parent's width, one of y or height to the
        // parent's height.
        const bool horizontal = binding.name == "x" || binding.name == "width";
        if (element.parent == nullptr) {
            diagnostics_.error(binding.value->location,
                               "a percentage needs the parent's size; the root's parent is "
                               "outside the component");
            return {of(TypeKind::Error), "0.0f", {}, true};
        }
        const std::string dimension = horizontal ? "width" : "height";
        CompiledExpression result;
        result.type = of(TypeKind::Length);
        // Inside an element panel, a width of 50% gives "(panel_geometry().size.width * (50.0f) /
        // 100.0f)". The percent value itself is kept as written, so the division is done here.
        result.cpp = "(" + children_holder_read(*element.parent, dimension) + " * (" + value.cpp +
                     ") / 100.0f)";
        result.reads = value.reads;
        // The read of the parent's size is entered by hand, since the parent's name does not occur
        // in the source expression. Without it a parent whose width depends on this child would
        // not show up as a loop.
        result.reads.insert(element.parent->id + "." + dimension);
        result.constant = false;
        return result;
    }

    // Each state's values override the base bindings while it is the current state: the
    // bindings become choices on `state`, whose binding picks the first state that holds.
    void check_states(ComponentModel& component) {
        const std::vector<StateSyntax>& states = component.syntax->states;
        if (states.empty()) {
            return;
        }
        // The states bring a property called state with them, to which the generated choices
        // refer, so the component cannot declare one of that name as well.
        if (component.property("state") != nullptr) {
            diagnostics_.error(component.property("state")->location,
                               "`state` is the property of the component's states");
            return;
        }
        Scope scope{&component, component.root.get(), nullptr, false};
        const Type boolean = of(TypeKind::Bool);
        std::string current = "0";
        std::set<std::string> names;
        // Runs from the last state to the first, so that the first one written ends up outermost
        // and wins. With conditions A and B the text grows from "0" to "(B ? 2 : 0)" and then to
        // "(A ? 1 : (B ? 2 : 0))".
        for (std::size_t k = states.size(); k-- > 0;) {
            const StateSyntax& state = states[k];
            if (!names.insert(state.name).second) {
                diagnostics_.error(state.location,
                                   "the state `" + state.name + "` is declared twice");
            }
            CompiledExpression condition = compile(*state.condition, scope, &boolean);
            condition = expect_type(std::move(condition), boolean, state.condition->location);
            current = "(" + condition.cpp + " ? " + std::to_string(k + 1) + " : " + current + ")";
            for (const auto& [target, value] : state.settings) {
                // States are numbered from 1 because 0 means that no condition holds. The same
                // number goes into the choice on the state, the overridden bindings and the
                // transitions.
                override_in_state(scope, *target, *value, k + 1);
            }
        }
        component.current_state = current;
        // A second pass, since a transition needs a binding to animate and that binding may have
        // been created by the settings of another state. It runs forwards to keep the transitions
        // in the order they are written, which decides between two that match.
        for (std::size_t k = 0; k < states.size(); ++k) {
            for (const TransitionSyntax& transition : states[k].transitions) {
                add_transition(scope, transition, k + 1);
            }
        }
    }

    // `animate in fill.y { ... }`: the target's binding animates so when its state is entered
    // (or left, `out`), the first transition written that matches the change winning.
    void add_transition(Scope& scope, const TransitionSyntax& transition, std::size_t state) {
        const Expression& target = *transition.target;
        std::vector<TransitionModel>* transitions = nullptr;
        Type type;
        std::string name;
        if (target.kind == Expression::Kind::Name) {
            // A bare name is a property of the component itself. It needs a binding, from its
            // default or from a state, and an alias is refused because its binding belongs to the
            // element it stands for.
            PropertyModel* property = own_property(*scope.component, target.text);
            if (property == nullptr || property->is_constant || !property->alias.empty() ||
                !property->value) {
                diagnostics_.error(target.location,
                                   "`" + target.text +
                                       "` is no property of the component with a binding to "
                                       "animate");
                return;
            }
            transitions = &property->transitions;
            type = property->type;
            name = target.text;
        } else if (target.kind == Expression::Kind::Member &&
                   target.operands[0]->kind == Expression::Kind::Name) {
            ElementModel* element = element_named(*target.operands[0], scope);
            if (element == nullptr) {
                return;
            }
            for (BoundProperty& candidate : element->bindings) {
                if (candidate.property == target.text) {
                    transitions = &candidate.transitions;
                    type = candidate.type;
                    // As with a plain animation, the value moves over time once a transition is
                    // attached, so the binding stops counting as a constant.
                    candidate.value.constant = false;
                }
            }
            name = element->id + "." + target.text;
            if (transitions == nullptr) {
                diagnostics_.error(target.operands[0]->location,
                                   "`" + name + "` has no binding to animate");
                return;
            }
        } else {
            diagnostics_.error(target.location,
                               "a transition animates a property: `id.name` or the component's");
            return;
        }
        if (!type.is(TypeKind::Length)) {
            diagnostics_.error(target.location,
                               "only lengths animate; `" + name + "` is " + type_name(type));
            return;
        }
        // The condition is C++ text over the change of state: for the state numbered 1, entering
        // gives "info.current_state == 1" and leaving gives "info.previous_state == 1".
        transitions->push_back(
            {std::string(transition.entering ? "info.current_state" : "info.previous_state") +
                 " == " + std::to_string(state),
             animation_of(scope, transition.settings)});
    }

    // The same lookup as ComponentModel::property, but giving a property that may be changed;
    // states and transitions write into it.
    static PropertyModel* own_property(ComponentModel& component, const std::string& name) {
        for (PropertyModel& property : component.properties) {
            if (property.name == name) {
                return &property;
            }
        }
        return nullptr;
    }

    void override_in_state(Scope& scope, const Expression& target, const Expression& value,
                           std::size_t state) {
        // A bare name sets a property of the component, whose binding is kept in the property
        // itself and not with an element, so it has a method of its own.
        if (target.kind == Expression::Kind::Name) {
            override_property_in_state(scope, target, value, state);
            return;
        }
        if (target.kind != Expression::Kind::Member ||
            target.operands[0]->kind != Expression::Kind::Name) {
            diagnostics_.error(target.location, "a state sets an element's property: `id.name`");
            return;
        }
        ElementModel* element = element_named(*target.operands[0], scope);
        if (element == nullptr) {
            return;
        }
        // The states are compiled in the scope of the component's class, while elements in a
        // dynamic one belong to instances that may be missing when the state changes.
        if (element->dynamic_root != nullptr) {
            diagnostics_.error(target.operands[0]->location,
                               "the states of a component do not reach `" + element->id +
                                   "`, which is conditional or repeated");
            return;
        }
        const Member member = property_of(*element, target.text);
        if (!member.found || member.read_only) {
            diagnostics_.error(
                target.location,
                member.found
                    ? "`" + target.text + "` of `" + element->syntax->type + "` is read-only"
                    : "unknown property `" + target.text + "` of `" + element->syntax->type + "`" +
                          suggestion(target.text, property_names(*element)));
            return;
        }
        // The value is compiled as if it stood on the root element, not on the element it is set
        // for, so self inside it means the root.
        CompiledExpression in_state = compile(value, scope, &member.type);
        in_state = expect_type(std::move(in_state), member.type, value.location);
        BoundProperty* binding = nullptr;
        for (BoundProperty& candidate : element->bindings) {
            if (candidate.property == target.text) {
                binding = &candidate;
            }
        }
        if (binding == nullptr) {
            // Outside the states the property keeps the default of its type.
            const std::string fallback = member.type.is(TypeKind::Length)
                                             ? std::string("0.0f")
                                             : cpp_value_type(member.type) + "{}";
            element->bindings.push_back({target.text,
                                         member.type,
                                         {member.type, fallback, {}, true},
                                         target.location,
                                         {},
                                         {}});
            // Taken after the insertion, which may have moved the vector's entries to new memory.
            binding = &element->bindings.back();
        }
        // Wraps what the binding already held. As the states come in from last to first, a base of
        // 0.0f with 20.0f in state 2 and 10.0f in state 1 ends as a test for state 1 around a test
        // for state 2 around the base.
        binding->value.cpp = "(state.get().current_state == " + std::to_string(state) + " ? " +
                             in_state.cpp + " : " + binding->value.cpp + ")";
        // The reads of all states are joined with those of the base, whichever state is current. A
        // loop is therefore reported even when its parts belong to different states.
        binding->value.reads.insert(in_state.reads.begin(), in_state.reads.end());
        binding->value.constant = false;
    }

    // A state setting a property of the component: its default binding follows the state.
    void override_property_in_state(Scope& scope, const Expression& target, const Expression& value,
                                    std::size_t state) {
        PropertyModel* property = own_property(*scope.component, target.text);
        // A constant has no binding that could follow the state, and an alias has none of its own:
        // the element's property behind it has to be set instead, as id.name.
        if (property == nullptr || property->is_constant || !property->alias.empty()) {
            std::vector<std::string> names;
            for (const PropertyModel& candidate : scope.component->properties) {
                names.push_back(candidate.name);
            }
            diagnostics_.error(
                target.location,
                property == nullptr
                    ? "unknown property `" + target.text + "`" + suggestion(target.text, names)
                    : "a state sets a property with a value of its own, not `" + target.text + "`");
            return;
        }
        CompiledExpression in_state = compile(value, scope, &property->type);
        in_state = expect_type(std::move(in_state), property->type, value.location);
        if (!property->value) {
            // Outside the states the property keeps the default of its type.
            property->value = CompiledExpression{property->type,
                                                 property->type.is(TypeKind::Length)
                                                     ? std::string("0.0f")
                                                     : cpp_value_type(property->type) + "{}",
                                                 {},
                                                 true};
        }
        // The same nesting as for an element's binding, built on the property's default, so the
        // first state written is tested first.
        property->value->cpp = "(state.get().current_state == " + std::to_string(state) + " ? " +
                               in_state.cpp + " : " + property->value->cpp + ")";
        property->value->reads.insert(in_state.reads.begin(), in_state.reads.end());
        property->value->constant = false;
    }

    void check_change_handler(ComponentModel& component, const ChangeHandlerSyntax& syntax) {
        Scope scope{&component, component.root.get(), nullptr, false};
        const Expression& watched = *syntax.watched;
        // Accepts a bare name or one name after an element. Whether it really is a property shows
        // in the reads collected when it is compiled.
        const bool is_property_name = watched.kind == Expression::Kind::Name ||
                                      (watched.kind == Expression::Kind::Member &&
                                       watched.operands[0]->kind == Expression::Kind::Name);
        CompiledExpression value = compile(watched, scope, nullptr);
        if (value.type.is(TypeKind::Error)) {
            return;
        }
        // Exactly one read means one property of this component or its elements. Constants,
        // parameters, rows and the properties of globals record no read, so they are refused here
        // too.
        if (!is_property_name || value.reads.size() != 1) {
            diagnostics_.error(watched.location, "`changed` watches a property");
            return;
        }
        ChangeHandlerModel model;
        model.name = *value.reads.begin();
        // The read key label.text becomes "label_text", since the name is used as an identifier in
        // C++, which allows no dot.
        std::replace(model.name.begin(), model.name.end(), '.', '_');
        for (const ChangeHandlerModel& other : component.change_handlers) {
            if (other.name == model.name) {
                diagnostics_.error(syntax.location,
                                   "`" + *value.reads.begin() + "` has a change handler already");
                return;
            }
        }
        model.type = value.type;
        // The watched value is kept in the form in which properties store it, so that it can be
        // compared with an earlier one of the same type.
        model.watched = cpp_to_property(value.cpp, value.type);
        model.handler.callback = model.name;
        // A change handler passes no arguments, so the parameter list it points to is empty. The
        // scope is last used before the model is moved into the component, and so does not outlive
        // what it points to.
        Scope handler_scope{&component, component.root.get(), &model.handler.parameters, true};
        for (const Statement& statement : syntax.body) {
            compile_statement(statement, handler_scope, model.handler, 1);
        }
        component.change_handlers.push_back(std::move(model));
    }

    void check_handler(ComponentModel& component, ElementModel& element,
                       const HandlerSyntax& handler) {
        const std::optional<CallbackModel> callback = callback_of(element, handler.name);
        if (!callback) {
            diagnostics_.error(handler.location,
                               "unknown callback `" + handler.name + "` of `" +
                                   element.syntax->type + "`" +
                                   suggestion(handler.name, callback_names(element)));
            return;
        }
        // Names and arguments are paired by position below, so a difference in number is refused
        // before a name could be given the wrong type or none.
        if (handler.parameters.size() != callback->arguments.size()) {
            diagnostics_.error(handler.location, "`" + handler.name + "` passes " +
                                                     std::to_string(callback->arguments.size()) +
                                                     " argument(s); the handler names " +
                                                     std::to_string(handler.parameters.size()));
            return;
        }
        HandledCallback handled;
        handled.callback = handler.name;
        handled.result = callback->result;
        for (std::size_t i = 0; i < handler.parameters.size(); ++i) {
            handled.parameters.emplace_back(handler.parameters[i], callback->arguments[i]);
        }
        // The scope points into handled, which is still being filled; only its body changes from
        // here on, not the parameters. It is moved into the element once all statements are
        // compiled.
        Scope scope{&component, &element, &handled.parameters, true};
        for (const Statement& statement : handler.body) {
            compile_statement(statement, scope, handled, 1);
        }
        element.handlers.push_back(std::move(handled));
    }

    void compile_statement(const Statement& statement, Scope& scope, HandledCallback& handled,
                           int depth) {
        // Four spaces for each level of nesting. Handlers and functions start at level 1, the
        // inside of their braces.
        const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
        switch (statement.kind) {
        case Statement::Kind::Evaluate: {
            CompiledExpression value = compile(*statement.value, scope, nullptr);
            // The expression stands as a statement and its value is dropped. This is how callbacks
            // are invoked and popups shown, both of which compile refuses outside a handler.
            handled.body.push_back(indent + value.cpp + ";");
            return;
        }
        case Statement::Kind::Return: {
            // A callback without a result may still return early. A value given to such a return
            // is reported, and the plain return is written all the same.
            if (handled.result.is(TypeKind::Void)) {
                if (statement.value) {
                    diagnostics_.error(statement.value->location,
                                       "`" + handled.callback + "` returns nothing");
                }
                handled.body.push_back(indent + "return;");
                return;
            }
            if (!statement.value) {
                diagnostics_.error(statement.location, "`" + handled.callback + "` returns " +
                                                           type_name(handled.result));
                return;
            }
            CompiledExpression value = compile(*statement.value, scope, &handled.result);
            value = expect_type(std::move(value), handled.result, statement.value->location);
            // The result is converted twice: expect_type brings it to the declared type, and
            // cpp_to_property from the form used in calculations to the one stored and passed on,
            // which differ for a length.
            handled.body.push_back(indent + "return " + cpp_to_property(value.cpp, handled.result) +
                                   ";");
            return;
        }
        case Statement::Kind::If: {
            const Type boolean = of(TypeKind::Bool);
            CompiledExpression condition = compile(*statement.value, scope, &boolean);
            condition = expect_type(std::move(condition), boolean, statement.value->location);
            // Binary and conditional expressions come with parentheses around them, which would be
            // doubled by the pair written here.
            handled.body.push_back(indent + "if (" + without_outer_parentheses(condition.cpp) +
                                   ") {");
            for (const Statement& nested : statement.then_body) {
                compile_statement(nested, scope, handled, depth + 1);
            }
            if (!statement.else_body.empty()) {
                handled.body.push_back(indent + "} else {");
                for (const Statement& nested : statement.else_body) {
                    compile_statement(nested, scope, handled, depth + 1);
                }
            }
            handled.body.push_back(indent + "}");
            return;
        }
        case Statement::Kind::Assign:
            // The parser lets an assignment stand in a pure function, so it is refused here; the
            // statement then adds nothing to the body.
            if (scope.pure) {
                diagnostics_.error(statement.location, "a pure function assigns nothing");
                return;
            }
            compile_assignment(statement, scope, handled, indent);
            return;
        }
    }

    void compile_assignment(const Statement& statement, Scope& scope, HandledCallback& handled,
                            const std::string& indent) {
        std::optional<Target> target = assignment_target(*statement.target, scope);
        if (!target) {
            return;
        }
        // The target's type is the hint for the value, so an enum property can be assigned one of
        // its values by its bare name.
        CompiledExpression value = compile(*statement.value, scope, &target->type);
        if (statement.op != "=") {
            if (!target->type.is_numeric() &&
                !(statement.op == "+=" && target->type.is(TypeKind::String))) {
                diagnostics_.error(statement.location, "`" + statement.op + "` needs a number, `" +
                                                           target->key + "` is " +
                                                           type_name(target->type));
                return;
            }
            // Builds the read of the current value by hand, without recorded reads: a handler runs
            // once when called and takes no part in the search for binding loops.
            CompiledExpression current{
                target->type, cpp_read(target->cpp, target->type), {}, false};
            // The operator's first character is the arithmetic to do, so "+=" adds and "*="
            // multiplies, under the same rules for units as a binary expression. The result is
            // then assigned like any other value.
            value = arithmetic(std::string(1, statement.op[0]), std::move(current),
                               std::move(value), statement.location);
        }
        value = expect_type(std::move(value), target->type, statement.value->location);
        // Entered under the key used in the descriptions, not the C++ path, so an assignment from
        // inside a popup and one from the component count as the same property.
        scope.component->assigned.insert(target->key);
        handled.body.push_back(indent + target->cpp + ".set(" +
                               cpp_to_property(value.cpp, target->type) + ");");
    }

    // What can be assigned to: the C++ path of the property object on which set() is called, the
    // name the property has in the descriptions, and its type. From a handler inside a popup, the
    // component's count has the path "owner().count" and the key "count".
    struct Target {
        std::string cpp;
        std::string key;
        Type type;
    };

    std::optional<Target> assignment_target(const Expression& target, Scope& scope) {
        if (target.kind == Expression::Kind::Name) {
            // Arguments hide properties here as they do in name(). Assigning to one is refused and
            // does not fall through to a property of the same name, which would change something
            // other than the name refers to.
            if (scope.parameters != nullptr) {
                for (const auto& parameter : *scope.parameters) {
                    if (parameter.first == target.text) {
                        diagnostics_.error(target.location,
                                           "cannot assign to the argument `" + target.text + "`");
                        return std::nullopt;
                    }
                }
            }
            if (const PropertyModel* property = scope.component->property(target.text)) {
                if (property->is_constant) {
                    diagnostics_.error(target.location,
                                       "cannot assign to the constant `" + target.text + "`");
                    return std::nullopt;
                }
                // The path follows an alias to its storage while the key keeps the property's own
                // name. For a property text aliased to label.text the path ends in "label.text"
                // and the key is "text".
                return Target{scope.owner_prefix() + scope.component->member_path(property->name),
                              property->name, property->type};
            }
            diagnostics_.error(target.location, "unknown property `" + target.text + "`" +
                                                    suggestion(target.text, scope_names(scope)));
            return std::nullopt;
        }
        if (target.kind == Expression::Kind::Member) {
            if (const ComponentModel* global = global_named(*target.operands[0], scope)) {
                const PropertyModel* property = global->property(target.text);
                if (property == nullptr) {
                    diagnostics_.error(target.location, "unknown property `" + target.text +
                                                            "` of `" + global->name + "`");
                    return std::nullopt;
                }
                // The key carries the global's name in front, as in AppState.page, so it cannot be
                // mistaken for a property of the component.
                return Target{global_path(*global) + property->name,
                              global->name + "." + property->name, property->type};
            }
            ElementModel* element = element_named(*target.operands[0], scope);
            if (element == nullptr) {
                return std::nullopt;
            }
            const Member member = property_of(*element, target.text);
            if (!member.found) {
                // Geometry can be read but is worked out from bindings and layouts, so it gets a
                // message of its own in place of "unknown", and no suggestion.
                const char* what = GEOMETRY.count(target.text) != 0
                                       ? "cannot assign to the geometry `"
                                       : "unknown property `";
                diagnostics_.error(target.location,
                                   what + target.text + "` of `" + element->syntax->type + "`" +
                                       (GEOMETRY.count(target.text) != 0
                                            ? std::string()
                                            : suggestion(target.text, property_names(*element))));
                return std::nullopt;
            }
            if (member.read_only) {
                diagnostics_.error(target.location, "`" + target.text + "` of `" +
                                                        element->syntax->type + "` is read-only");
                return std::nullopt;
            }
            // An element inside a dynamic one can be assigned to from inside the same instance
            // only; the missing prefix was already reported by element_prefix.
            const std::optional<std::string> prefix =
                element_prefix(*element, scope, target.operands[0]->location);
            if (!prefix) {
                return std::nullopt;
            }
            return Target{*prefix + element->id + "." + element_member_path(*element, target.text),
                          element->id + "." + target.text, member.type};
        }
        diagnostics_.error(target.location, "only a property can be assigned to");
        return std::nullopt;
    }

    // Searches depth first and goes into conditional, repeated and popup elements too, so a result
    // need not be reachable from where it is named. Callers test dynamic_root or ask
    // element_prefix. Elements inside a used component are not searched, as their ids are that
    // component's own.
    ElementModel* find_element(ElementModel& element, const std::string& id) {
        if (element.id == id) {
            return &element;
        }
        for (auto& child : element.children) {
            if (ElementModel* found = find_element(*child, id)) {
                return found;
            }
        }
        return nullptr;
    }

    // `self`, `parent` or an element's id, or null after reporting.
    ElementModel* element_named(const Expression& expression, Scope& scope) {
        if (expression.kind != Expression::Kind::Name) {
            diagnostics_.error(expression.location, "expected an element before `.`");
            return nullptr;
        }
        if (expression.text == "self") {
            return scope.element;
        }
        if (expression.text == "parent") {
            // The root's parent is placed by whoever uses the component and is unknown here. The
            // message is given first and the null that follows tells the caller to stop.
            if (scope.element->parent == nullptr) {
                diagnostics_.error(expression.location,
                                   "the root element's parent is outside the component");
            }
            return scope.element->parent;
        }
        if (ElementModel* found = find_element(*scope.component->root, expression.text)) {
            return found;
        }
        // Timers come after the tree. The order decides nothing, since ids_ keeps a timer from
        // sharing an element's id.
        for (auto& timer : scope.component->timers) {
            if (timer->id == expression.text) {
                return timer.get();
            }
        }
        diagnostics_.error(expression.location,
                           "unknown element `" + expression.text + "`" +
                               suggestion(expression.text, element_ids(scope)));
        return nullptr;
    }

    // How code in the scope reaches an element: directly, or through the owner of the
    // conditional instance it runs in. Elements of a conditional instance are reached only
    // from inside it; null after reporting.
    std::optional<std::string> element_prefix(const ElementModel& target, const Scope& scope,
                                              Location location) {
        // Passes the walk of the scope on: empty text for an element held by the same class, one
        // "owner()." for each instance in between, and nothing when the element's instance does
        // not enclose the code.
        std::optional<std::string> prefix = scope.prefix_to(target.dynamic_root);
        if (!prefix) {
            diagnostics_.error(location, "`" + target.id +
                                             "` exists only while its condition holds; it is "
                                             "read from inside it only");
        }
        return prefix;
    }

    // The class that holds the constants: for an exported component its name with "Inner", as in
    // "PageInner", for others the plain name. Code in an instance class needs it to name a
    // constant of the component.
    std::string owner_class(const Scope& scope) const {
        return scope.component->exported ? scope.component->name + "Inner" : scope.component->name;
    }

    std::vector<std::string> element_ids(const Scope& scope) {
        std::vector<std::string> ids;
        // Held in a std::function because a lambda cannot call itself by name. The ids come out in
        // source order, dynamic elements and their children included.
        std::function<void(const ElementModel&)> gather = [&](const ElementModel& element) {
            ids.push_back(element.id);
            for (const auto& child : element.children) {
                gather(*child);
            }
        };
        gather(*scope.component->root);
        return ids;
    }

    // Everything a bare name could have meant in this scope, as candidates for a suggestion. The
    // root is tested because a global, which has none, is compiled through the same code.
    std::vector<std::string> scope_names(const Scope& scope) {
        std::vector<std::string> names;
        if (scope.parameters != nullptr) {
            for (const auto& parameter : *scope.parameters) {
                names.push_back(parameter.first);
            }
        }
        for (const PropertyModel& property : scope.component->properties) {
            names.push_back(property.name);
        }
        for (const CallbackModel& callback : scope.component->callbacks) {
            names.push_back(callback.name);
        }
        if (scope.component->root) {
            for (const std::string& id : element_ids(scope)) {
                names.push_back(id);
            }
        }
        return names;
    }

    // The geometry of an element as C++: its own geometry function, or for the component's
    // root (placed by the component's user) its own size or the place it was given.
    std::string geometry_read(const ElementModel& element, const std::string& dimension,
                              const std::string& prefix = {}) {
        // For the root, "own_width()" gives the component's size and
        // "item_rc(0).geometry().origin.x" the place it was given. Another element, label, reads
        // "label_geometry().size.width" or "label_geometry().origin.x".
        if (element.parent == nullptr) {
            if (dimension == "width" || dimension == "height") {
                return prefix + "own_" + dimension + "()";
            }
            return prefix + "item_rc(0).geometry().origin." + dimension;
        }
        if (dimension == "width" || dimension == "height") {
            return prefix + element.id + "_geometry().size." + dimension;
        }
        return prefix + element.id + "_geometry().origin." + dimension;
    }

    // Stands for an expression that was already reported. It reads nothing and counts as constant,
    // so merging it into a larger one adds no edge to the loop search and brings no message about
    // a constant that reads properties.
    CompiledExpression error_value() { return {of(TypeKind::Error), "{}", {}, true}; }

    // The last step for a value that goes into a place of known type. On return the value has
    // exactly that type, with the conversion written into its text, or the Error type, which later
    // checks pass over in silence.
    CompiledExpression expect_type(CompiledExpression value, const Type& expected,
                                   Location location) {
        if (value.type.is(TypeKind::Error) || expected.is(TypeKind::Error)) {
            return value;
        }
        if (!converts_implicitly(value.type, expected)) {
            diagnostics_.error(location, "expected " + type_name(expected) + ", found " +
                                             type_name(value.type));
            // The message has been given. Marking the value keeps whatever uses it from reporting
            // the same fault again.
            value.type = of(TypeKind::Error);
            return value;
        }
        value.cpp = cpp_convert(value.cpp, value.type, expected);
        value.type = expected;
        return value;
    }

    // The expected type is a hint and no demand: it lets bare enum values, model rows and struct
    // values find their type, and the result may still have another one. Callers that need the
    // type pass the result through expect_type. Null means that nothing is known.
    CompiledExpression compile(const Expression& expression, Scope& scope, const Type* expected) {
        switch (expression.kind) {
        case Expression::Kind::Number:
            return number(expression);
        case Expression::Kind::String:
            return {of(TypeKind::String),
                    "SharedString(" + cpp_string(expression.text) + ")",
                    {},
                    true};
        case Expression::Kind::Colour:
            return colour(expression);
        case Expression::Kind::Name:
            return name(expression, scope, expected);
        case Expression::Kind::Member:
            return member(expression, scope);
        case Expression::Kind::Call:
            return call(expression, scope);
        case Expression::Kind::Unary:
            return unary(expression, scope, expected);
        case Expression::Kind::Binary:
            return binary(expression, scope, expected);
        case Expression::Kind::Conditional:
            return conditional(expression, scope, expected);
        case Expression::Kind::Array:
            return array(expression, scope, expected);
        case Expression::Kind::Record:
            return record(expression, scope, expected);
        case Expression::Kind::Index:
            return index(expression, scope);
        }
        return error_value();
    }

    // Escapes what would end or break a C++ literal: quotes, backslashes and line breaks. Other
    // bytes pass unchanged, so text beyond ASCII reaches the generated source as it was written.
    static std::string cpp_string(const std::string& text) {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
                quoted += c;
            } else if (c == '\n') {
                quoted += "\\n";
            } else {
                quoted += c;
            }
        }
        return quoted + "\"";
    }

    CompiledExpression number(const Expression& expression) {
        const double value = std::strtod(expression.text.c_str(), nullptr);
        // A number without a point or a unit is an int and one with a point a float, so 2 and 2.0
        // have different types. With px or % the value is written as a float either way.
        const bool integral = expression.text.find('.') == std::string::npos;
        if (expression.unit == "px") {
            return {of(TypeKind::Length), float_literal(value), {}, true};
        }
        if (expression.unit == "%") {
            return {of(TypeKind::Percent), float_literal(value), {}, true};
        }
        if (expression.unit == "ms" || expression.unit == "s") {
            // Seconds become milliseconds here, so both units are one type from now on: 1.5s gives
            // "std::int64_t{1500}". Rounding takes up the small error that a decimal fraction can
            // leave in the product.
            const double millis = expression.unit == "s" ? value * 1000 : value;
            return {of(TypeKind::Duration),
                    "std::int64_t{" + std::to_string(static_cast<long long>(std::llround(millis))) +
                        "}",
                    {},
                    true};
        }
        if (integral) {
            return {of(TypeKind::Int), expression.text, {}, true};
        }
        return {of(TypeKind::Float), float_literal(value), {}, true};
    }

    CompiledExpression colour(const Expression& expression) {
        std::string digits = expression.text;
        if (digits.size() != 6 && digits.size() != 8) {
            return error_value();
        }
        // #rrggbbaa is written aarrggbb in the encoded form.
        const std::string alpha = digits.size() == 8 ? digits.substr(6, 2) : "ff";
        // The alpha digits move from the end to the front: ff8000 gives "ffff8000", with full
        // alpha added, and ff800080 gives "80ff8000".
        std::string argb = alpha + digits.substr(0, 6);
        std::transform(argb.begin(), argb.end(), argb.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        return {of(TypeKind::Colour), "Color::from_argb_encoded(0x" + argb + ")", {}, true};
    }

    // The order of the lookups decides which meaning wins: true and false, then parameters, the
    // row and its index, values of the expected enum, and properties last. What matches none of
    // them is reported with suggestions drawn from the same groups.
    CompiledExpression name(const Expression& expression, Scope& scope, const Type* expected) {
        const std::string& text = expression.text;
        if (text == "true" || text == "false") {
            return {of(TypeKind::Bool), text, {}, true};
        }
        if (scope.parameters != nullptr) {
            for (const auto& parameter : *scope.parameters) {
                if (parameter.first == text) {
                    // A parameter is no constant, as its value arrives with the call, and it
                    // records no read because it is no property that a binding could depend on.
                    return {parameter.second, text, {}, false};
                }
            }
        }
        // The row's names are known in the repeated element and all elements inside it, since they
        // share its dynamic_root. They are read from the row's instance and stand for no key in
        // the loop search.
        if (scope.element != nullptr && scope.element->dynamic_root != nullptr &&
            scope.element->dynamic_root->is_repeated()) {
            const ElementModel& repeated = *scope.element->dynamic_root;
            if (text == repeated.row_name) {
                return {repeated.row_type, "repeated.model_data.get()", {}, false};
            }
            if (!repeated.index_name.empty() && text == repeated.index_name) {
                return {of(TypeKind::Int), "repeated.index.get()", {}, false};
            }
        }
        // Where an enum is wanted, its values go before properties of the same name. Elsewhere the
        // word is looked up as a property, so a bare value needs an expected type or the enum's
        // name in front.
        if (expected != nullptr && expected->is(TypeKind::Enum)) {
            for (const auto& value : expected->enumeration->values) {
                if (value.first == text) {
                    return {*expected, expected->enumeration->name + "::" + value.second, {}, true};
                }
            }
        }
        if (const PropertyModel* property = scope.component->property(text)) {
            // Constants may be read in a pure function, since they are the same at each call; a
            // plain property would make the result change without its arguments changing.
            if (scope.pure && !property->is_constant) {
                diagnostics_.error(expression.location,
                                   "a pure function reads its arguments only, not `" + text + "`");
                return error_value();
            }
            if (property->is_constant && property->value && !is_literal_type(property->type)) {
                // A string or image constant is written where it is read: it has no constexpr
                // form.
                return {property->type, property->value->cpp, {}, true};
            }
            if (property->is_constant) {
                // In the component's own class the bare name is enough. Code in an instance class
                // sits in another class, so it names the owner's: "PageInner::gap" for the
                // constant gap of an exported Page.
                const std::string qualified = scope.owner_prefix().empty()
                                                  ? property->name
                                                  : owner_class(scope) + "::" + property->name;
                return {property->type, qualified, {}, true};
            }
            // The property's name is recorded as read. It is the same key under which check_loops
            // enters the property's own value, which is how the two are joined into a chain.
            return {property->type,
                    cpp_read(scope.owner_prefix() + property->name, property->type),
                    {text},
                    false};
        }
        if (scope.component->callback(text) != nullptr) {
            diagnostics_.error(expression.location,
                               "`" + text + "` is a callback: call it, `" + text + "()`");
            return error_value();
        }
        std::vector<std::string> candidates = scope_names(scope);
        if (expected != nullptr && expected->is(TypeKind::Enum)) {
            for (const auto& value : expected->enumeration->values) {
                candidates.push_back(value.first);
            }
        }
        diagnostics_.error(expression.location,
                           "unknown name `" + text + "`" + suggestion(text, candidates));
        return error_value();
    }

    // What stands before the dot is tried as the platform, a global, an enum, the outside parent
    // of an instance component, a value and at last an element. The earlier tests give way where
    // an element or property of the component takes the name, except for enums.
    CompiledExpression member(const Expression& expression, Scope& scope) {
        const Expression& object = *expression.operands[0];
        if (names_platform(object, scope)) {
            if (expression.text != "color_scheme") {
                diagnostics_.error(expression.location,
                                   "unknown property `" + expression.text + "` of `Platform`" +
                                       suggestion(expression.text, {"color_scheme"}));
                return error_value();
            }
            return {Type{TypeKind::Enum, enum_named("ColorScheme")},
                    "context_color_scheme()",
                    {},
                    false};
        }
        if (const ComponentModel* global = global_named(object, scope)) {
            // A global's own properties are plain names to it, and a default cannot lean on
            // another global, because the defaults are installed while the globals are being
            // built.
            if (scope.component->is_global) {
                diagnostics_.error(object.location, "a global's default reads its own "
                                                    "properties by name, not through `" +
                                                        global->name + "`");
                return error_value();
            }
            const PropertyModel* property = global->property(expression.text);
            if (property == nullptr) {
                std::vector<std::string> names;
                for (const PropertyModel& candidate : global->properties) {
                    names.push_back(candidate.name);
                }
                diagnostics_.error(expression.location, "unknown property `" + expression.text +
                                                            "` of `" + global->name + "`" +
                                                            suggestion(expression.text, names));
                return error_value();
            }
            // No read is recorded, so globals take no part in a component's loop search; the loops
            // among a global's own defaults are searched by check_global_loops.
            return {property->type,
                    cpp_read(global_path(*global) + property->name, property->type),
                    {},
                    false};
        }
        if (object.kind == Expression::Kind::Name) {
            // An enum named in full needs no expected type: SubPage.copy_position gives
            // "SubPage::CopyPosition". A value it does not have is an error at once, without
            // trying the word as an element.
            if (const EnumType* enumeration = enum_named(object.text)) {
                for (const auto& value : enumeration->values) {
                    if (value.first == expression.text) {
                        return {Type{TypeKind::Enum, enumeration},
                                enumeration->name + "::" + value.second,
                                {},
                                true};
                    }
                }
                std::vector<std::string> values;
                for (const auto& value : enumeration->values) {
                    values.push_back(value.first);
                }
                diagnostics_.error(expression.location, "`" + enumeration->name + "` has no `" +
                                                            expression.text + "`" +
                                                            suggestion(expression.text, values));
                return error_value();
            }
        }
        // The root of an instance component fills the item it is made under, its parent.
        if (object.kind == Expression::Kind::Name && object.text == "parent" &&
            scope.element != nullptr && scope.element->parent == nullptr &&
            scope.component->is_instance && GEOMETRY.count(expression.text) != 0) {
            // Recorded as a read of "parent.width" or the like. No element can have the id parent,
            // so a chain in the loop search ends there.
            const bool size = expression.text == "width" || expression.text == "height";
            return {of(TypeKind::Length),
                    std::string("parent_geometry().") + (size ? "size." : "origin.") +
                        expression.text,
                    {"parent." + expression.text},
                    false};
        }
        // Goes to the members of a value when the object is more than a bare name, or a name that
        // stands for a property, a row or a parameter and for no element or timer. A name that is
        // nothing at all goes on to element_named, which reports it.
        if (object.kind != Expression::Kind::Name ||
            (object.text != "self" && object.text != "parent" &&
             find_element(*scope.component->root, object.text) == nullptr &&
             std::none_of(scope.component->timers.begin(), scope.component->timers.end(),
                          [&](const auto& timer) { return timer->id == object.text; }) &&
             (scope.component->property(object.text) != nullptr ||
              is_row_name(scope, object.text) ||
              (scope.parameters != nullptr &&
               std::any_of(scope.parameters->begin(), scope.parameters->end(),
                           [&](const auto& p) { return p.first == object.text; }))))) {
            return value_member(expression, scope);
        }
        ElementModel* element = element_named(object, scope);
        if (element == nullptr) {
            return error_value();
        }
        const std::optional<std::string> prefix = element_prefix(*element, scope, object.location);
        if (!prefix) {
            return error_value();
        }
        const std::string& text = expression.text;
        // The key uses the element's id even when the source says self or parent, so the different
        // ways to name one property meet in one entry of the loop search.
        const std::string key = element->id + "." + text;
        if (GEOMETRY.count(text) != 0 &&
            (element->builtin == nullptr || element->builtin->is_item)) {
            // Reading the parent's size from inside a component element means the place where the
            // children lie, which can be smaller than the element. Named by its id, the same
            // element gives its own geometry.
            return {of(TypeKind::Length),
                    object.text == "parent" ? children_holder_read(*element, text, *prefix)
                                            : geometry_read(*element, text, *prefix),
                    {key},
                    false};
        }
        if (text == "preferred_width" || text == "preferred_height") {
            const char* orientation =
                text == "preferred_width" ? "Orientation::Horizontal" : "Orientation::Vertical";
            // An element with a layout prefers what its layout asks for.
            if (element->syntax != nullptr && element->syntax->layout) {
                // The component is told to generate the function that measures this layout, as the
                // text returned here calls it by the element's id.
                scope.component->measured_layouts.insert(element->id);
                return {of(TypeKind::Length),
                        *prefix + element->id + "_layout_info(" + orientation + ").preferred",
                        {},
                        false};
            }
            // Marks that the generated class needs natural_size. No read is recorded, as the size
            // comes from the item's content and not from a binding of this component.
            scope.component->uses_natural_size = true;
            return {of(TypeKind::Length), natural_size_read(*element, text, *prefix), {}, false};
        }
        const Member property = property_of(*element, text);
        if (!property.found) {
            // The two preferred sizes are handled above and are no declared properties, so they
            // are added to the suggestions by hand.
            std::vector<std::string> names = property_names(*element);
            names.emplace_back("preferred_width");
            names.emplace_back("preferred_height");
            diagnostics_.error(expression.location, "unknown property `" + text + "` of `" +
                                                        element->syntax->type + "`" +
                                                        suggestion(text, names));
            return error_value();
        }
        return {property.type,
                cpp_read(*prefix + element->id + "." + text, property.type),
                {key},
                false};
    }

    // True for the row's or the index's name when the scope lies in a repeated element. member
    // uses it to tell a row's field from an element's property.
    static bool is_row_name(const Scope& scope, const std::string& name) {
        const ElementModel* repeated =
            scope.element != nullptr ? scope.element->dynamic_root : nullptr;
        return repeated != nullptr && repeated->is_repeated() &&
               (name == repeated->row_name || name == repeated->index_name);
    }

    // The rows of a model, as a model of its own (built once when constant).
    CompiledExpression array(const Expression& expression, Scope& scope, const Type* expected) {
        // The type of the rows is taken from the place the array is written to and not worked out
        // from its entries, so an array without a known destination is refused.
        if (expected == nullptr || !expected->is(TypeKind::Model)) {
            diagnostics_.error(expression.location,
                               expected == nullptr || expected->is(TypeKind::Error)
                                   ? "the rows of a model need a property of the model's type"
                                   : "expected " + type_name(*expected) + ", found a model");
            return error_value();
        }
        const Type& row = *expected->row;
        const std::string row_cpp = cpp_property_type(row);
        CompiledExpression result{*expected, "", {}, true};
        if (expression.operands.empty()) {
            // An array of no rows would be a std::array of size zero with nothing to convert, so
            // an empty model is written instead.
            result.cpp = "ModelRc<" + row_cpp + ">()";
            return result;
        }
        std::string rows;
        for (const auto& operand : expression.operands) {
            CompiledExpression value = compile(*operand, scope, &row);
            value = expect_type(std::move(value), row, operand->location);
            rows += (rows.empty() ? "" : ", ") + cpp_to_property(value.cpp, row);
            // One entry that reads a property makes the whole model depend on it: the rows are
            // then built again when that property changes, not once.
            merge(result, value);
        }
        // The number of rows is part of the array's type, so it is written from the count of
        // entries. For rows of a type T, the array of 1 and 2 gives
        // "ModelRc<T>::from_array(std::array<T, 2>{1, 2})".
        result.cpp = "ModelRc<" + row_cpp + ">::from_array(std::array<" + row_cpp + ", " +
                     std::to_string(expression.operands.size()) + ">{" + rows + "})";
        return result;
    }

    CompiledExpression record(const Expression& expression, Scope& scope, const Type* expected) {
        if (expected == nullptr || !expected->is(TypeKind::Struct)) {
            diagnostics_.error(expression.location,
                               expected == nullptr || expected->is(TypeKind::Error)
                                   ? "a struct value needs a property of the struct's type"
                                   : "expected " + type_name(*expected) + ", found a struct");
            return error_value();
        }
        const StructType& structure = *expected->structure;
        // One place for each field in the struct's own order, since designated initialisers must
        // follow it. A source that gives size before name still writes name first, if the struct
        // declares it first.
        std::vector<std::string> values(structure.fields.size());
        std::vector<std::string> names;
        for (const auto& field : structure.fields) {
            names.push_back(field.first);
        }
        CompiledExpression result{*expected, "", {}, true};
        for (std::size_t i = 0; i < expression.field_names.size(); ++i) {
            const std::string& field = expression.field_names[i];
            const auto found = std::find(names.begin(), names.end(), field);
            if (found == names.end()) {
                diagnostics_.error(expression.operands[i]->location,
                                   "`" + structure.name + "` has no field `" + field + "`" +
                                       suggestion(field, names));
                // Only this field is left out. The others are still compiled, so their faults show
                // in the same run.
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(found - names.begin());
            const Type& type = structure.fields[at].second;
            CompiledExpression value = compile(*expression.operands[i], scope, &type);
            value = expect_type(std::move(value), type, expression.operands[i]->location);
            values[at] = "." + field + " = " + cpp_to_property(value.cpp, type);
            merge(result, value);
        }
        std::string fields;
        for (const std::string& value : values) {
            // Fields the source does not give are left out of the initialiser and keep the default
            // that the struct's definition gives them.
            if (!value.empty()) {
                fields += (fields.empty() ? "" : ", ") + value;
            }
        }
        result.cpp = structure.name + "{" + fields + "}";
        return result;
    }

    // A member of a value: an image's size in pixels, a struct's field.
    CompiledExpression value_member(const Expression& expression, Scope& scope) {
        // The object is compiled without a hint, and the result reuses it: text and type change
        // while its reads and its constancy stay, since a part of a value depends on whatever the
        // whole depends on.
        CompiledExpression object = compile(*expression.operands[0], scope, nullptr);
        if (object.type.is(TypeKind::Error)) {
            return object;
        }
        if (object.type.is(TypeKind::Struct)) {
            std::vector<std::string> names;
            for (const auto& [field, type] : object.type.structure->fields) {
                names.push_back(field);
                if (field == expression.text) {
                    // A field holds a value; a length field is a LogicalLength.
                    object.cpp = "(" + object.cpp + ")." + field +
                                 (type.is(TypeKind::Length) ? ".get()" : "");
                    object.type = type;
                    return object;
                }
            }
            diagnostics_.error(expression.location, "`" + object.type.structure->name +
                                                        "` has no field `" + expression.text + "`" +
                                                        suggestion(expression.text, names));
            return error_value();
        }
        if (object.type.is(TypeKind::Model) && expression.text == "length") {
            // The number of rows, read so that a change of it is seen.
            object.cpp = "model_row_count(" + object.cpp + ")";
            object.type = of(TypeKind::Int);
            return object;
        }
        // The size of an image is a count of pixels and so an int, not a length; multiplying it by
        // 1px in the description makes it one.
        if (object.type.is(TypeKind::Image) &&
            (expression.text == "width" || expression.text == "height")) {
            object.cpp =
                "static_cast<std::int32_t>(" + object.cpp + ".size()." + expression.text + ")";
            object.type = of(TypeKind::Int);
            return object;
        }
        diagnostics_.error(
            expression.location,
            type_name(object.type) + " has no `" + expression.text + "`" +
                (object.type.is(TypeKind::Image) ? suggestion(expression.text, {"width", "height"})
                 : object.type.is(TypeKind::Model) ? suggestion(expression.text, {"length"})
                                                   : std::string()));
        return error_value();
    }

    // The prefix is written twice, because both the item and its node number belong to the class
    // that holds the element: "natural_size(owner().item_rc(owner().LABEL)).width" from inside an
    // instance.
    std::string natural_size_read(const ElementModel& element, const std::string& text,
                                  const std::string& prefix) {
        return "natural_size(" + prefix + "item_rc(" + prefix + node_constant(element) + "))." +
               (text == "preferred_width" ? "width" : "height");
    }
    // Node numbers are constants named after the id in upper case: text_1 has "TEXT_1". The class
    // that declares them must use the same spelling.
    static std::string node_constant(const ElementModel& element) {
        std::string upper;
        for (char c : element.id) {
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return upper;
    }

    CompiledExpression call(const Expression& expression, Scope& scope) {
        const Expression& callee = *expression.operands[0];
        const std::size_t count = expression.operands.size() - 1;
        if (callee.kind == Expression::Kind::Name) {
            // The functions of the language are tried before the component's callbacks, so a
            // callback named image or max cannot be called by its bare name.
            if (callee.text == "tr") {
                return translated(expression, scope);
            }
            if (callee.text == "image") {
                return image_by_path(expression, scope);
            }
            if (callee.text == "rgb" || callee.text == "rgba") {
                return rgb(expression, scope);
            }
            if (callee.text == "max" || callee.text == "min") {
                return extreme(expression, scope);
            }
            if (callee.text == "tr") {
                return translated(expression, scope);
            }
            if (const CallbackModel* callback = scope.component->callback(callee.text)) {
                return invoke(expression, scope, *callback, scope.owner_prefix() + callee.text);
            }
        }
        if (callee.kind == Expression::Kind::Member) {
            // Recognised by name before the object is looked at, because the object may be any
            // expression, such as a call of image, and not just a global or an element.
            if (callee.text == "with_alpha") {
                return with_alpha(expression, scope);
            }
            if (callee.text == "nine_slice") {
                return nine_slice(expression, scope);
            }
            if (const ComponentModel* global = global_named(*callee.operands[0], scope)) {
                // A global's pure functions go first and may be called in a binding. A callback of
                // the global may not, and invoke refuses it there.
                for (const PureFunctionModel& function : global->functions) {
                    if (function.name == callee.text) {
                        return call_pure(expression, scope, *global, function);
                    }
                }
                const CallbackModel* callback = global->callback(callee.text);
                if (callback == nullptr) {
                    std::vector<std::string> names;
                    for (const CallbackModel& candidate : global->callbacks) {
                        names.push_back(candidate.name);
                    }
                    diagnostics_.error(callee.location, "unknown callback `" + callee.text +
                                                            "` of `" + global->name + "`" +
                                                            suggestion(callee.text, names));
                    return error_value();
                }
                return invoke(expression, scope, *callback, global_path(*global) + callee.text,
                              global_path(*global) + "invoke_" + callee.text);
            }
            if (callee.operands[0]->kind == Expression::Kind::Name) {
                ElementModel* element = element_named(*callee.operands[0], scope);
                if (element == nullptr) {
                    return error_value();
                }
                // Showing and closing are no callbacks of the element but functions generated for
                // each popup in the component's class: show on menu gives "show_menu()", with
                // owner() steps in front when called from inside an instance.
                if (element->is_popup && (callee.text == "show" || callee.text == "close")) {
                    if (!scope.in_handler) {
                        diagnostics_.error(expression.location,
                                           "a popup is shown and closed from a handler");
                        return error_value();
                    }
                    if (!check_count(expression, 0, callee.text)) {
                        return error_value();
                    }
                    return {of(TypeKind::Void),
                            scope.owner_prefix() + callee.text + "_" + element->id + "()",
                            {},
                            false};
                }
                const std::optional<CallbackModel> callback = callback_of(*element, callee.text);
                if (!callback) {
                    diagnostics_.error(callee.location,
                                       "unknown callback `" + callee.text + "` of `" +
                                           element->syntax->type + "`" +
                                           suggestion(callee.text, callback_names(*element)));
                    return error_value();
                }
                const std::optional<std::string> prefix =
                    element_prefix(*element, scope, callee.operands[0]->location);
                if (!prefix) {
                    return error_value();
                }
                // The path uses the element's prefix, so a handler inside a popup can invoke
                // callbacks of elements in the component around it.
                return invoke(expression, scope, *callback,
                              *prefix + element->id + "." + callee.text);
            }
        }
        if (callee.kind == Expression::Kind::Name) {
            std::vector<std::string> names = {"image", "rgb", "rgba", "max", "min", "tr"};
            for (const CallbackModel& callback : scope.component->callbacks) {
                names.push_back(callback.name);
            }
            diagnostics_.error(callee.location, "unknown function `" + callee.text + "`" +
                                                    suggestion(callee.text, names));
            return error_value();
        }
        static_cast<void>(count);
        diagnostics_.error(callee.location, "this cannot be called");
        return error_value();
    }

    bool check_count(const Expression& expression, std::size_t wanted, const std::string& what) {
        // The first operand is the callee, so the arguments are the rest. Callers may index
        // operands from 1 up to the wanted count once this has returned true.
        const std::size_t given = expression.operands.size() - 1;
        if (given != wanted) {
            diagnostics_.error(expression.location,
                               "`" + what + "` takes " + std::to_string(wanted) +
                                   " argument(s), given " + std::to_string(given));
            return false;
        }
        return true;
    }

    // `Global.function(arguments)`: a static call, as constant as its arguments.
    CompiledExpression call_pure(const Expression& expression, Scope& scope,
                                 const ComponentModel& global, const PureFunctionModel& function) {
        const auto& parameters = function.function.parameters;
        if (!check_count(expression, parameters.size(), function.name)) {
            return error_value();
        }
        // Starts as a constant that reads nothing and takes over the reads of each argument. With
        // literal arguments the call stays a constant, so it may give the value of one.
        CompiledExpression result{function.function.result, "", {}, true};
        std::string arguments;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            CompiledExpression argument =
                compile(*expression.operands[i + 1], scope, &parameters[i].second);
            argument = expect_type(std::move(argument), parameters[i].second,
                                   expression.operands[i + 1]->location);
            arguments += (i == 0 ? "" : ", ") + cpp_to_property(argument.cpp, parameters[i].second);
            merge(result, argument);
        }
        result.cpp = global.name + "::" + function.name + "(" + arguments + ")";
        // Functions take and return lengths in the stored form, so the number has to be taken out
        // before the result can be used in arithmetic.
        if (function.function.result.is(TypeKind::Length)) {
            result.cpp += ".get()";
        }
        return result;
    }

    // A callback call; a global's callback goes through its invoke_ function, which reads the
    // callback's change marker first.
    CompiledExpression invoke(const Expression& expression, Scope& scope,
                              const CallbackModel& callback, const std::string& cpp_name,
                              const std::string& marked_call = {}) {
        // A binding is evaluated again whenever something it read has changed, so a callback in it
        // would run at moments the description does not control.
        if (!scope.in_handler) {
            diagnostics_.error(expression.location,
                               "a callback is invoked from a handler, not from a binding");
            return error_value();
        }
        if (!check_count(expression, callback.arguments.size(), callback.name)) {
            return error_value();
        }
        // The tuple's types are spelled out from the callback's declaration, so arguments arrive
        // as exactly those types whatever their text would give. Without arguments a callback
        // clicked gives "clicked.call(std::tuple<>())".
        std::string tuple = "std::tuple<";
        std::string arguments;
        for (std::size_t i = 0; i < callback.arguments.size(); ++i) {
            CompiledExpression argument =
                compile(*expression.operands[i + 1], scope, &callback.arguments[i]);
            argument = expect_type(std::move(argument), callback.arguments[i],
                                   expression.operands[i + 1]->location);
            tuple += (i == 0 ? "" : ", ") + cpp_property_type(callback.arguments[i]);
            arguments +=
                (i == 0 ? "" : ", ") + cpp_to_property(argument.cpp, callback.arguments[i]);
        }
        tuple += ">";
        // The invoke_ function of a global takes the arguments themselves and needs no tuple.
        const std::string call_text = marked_call.empty()
                                          ? cpp_name + ".call(" + tuple + "(" + arguments + "))"
                                          : marked_call + "(" + arguments + ")";
        if (callback.result.is(TypeKind::Length)) {
            return {callback.result, call_text + ".get()", {}, false};
        }
        return {callback.result, call_text, {}, false};
    }

    // `max(a, b)`, `min(a, b)`: two numbers of one type (an int with a float is a float), the
    // larger or the smaller, as constant as both.
    CompiledExpression extreme(const Expression& expression, Scope& scope) {
        const std::string& which = expression.operands[0]->text;
        if (!check_count(expression, 2, which)) {
            return error_value();
        }
        CompiledExpression left = compile(*expression.operands[1], scope, nullptr);
        // The left type is the hint for the right one, as in a comparison, and does not force it:
        // the types are compared below.
        CompiledExpression right = compile(*expression.operands[2], scope, &left.type);
        if (left.type.is(TypeKind::Error) || right.type.is(TypeKind::Error)) {
            return error_value();
        }
        const auto plain = [](const Type& type) {
            return type.is(TypeKind::Int) || type.is(TypeKind::Float);
        };
        std::optional<Type> common;
        // Two values of the same unit keep it, so the larger of two lengths is a length.
        // Percentages are left out, and a length with a plain number has no common type and is
        // refused.
        if (left.type.is_numeric() && !left.type.is(TypeKind::Percent) && left.type == right.type) {
            common = left.type;
        } else if (plain(left.type) && plain(right.type)) {
            common = of(TypeKind::Float);
        }
        if (!common) {
            diagnostics_.error(expression.location, "`" + which +
                                                        "` takes two numbers of one type, "
                                                        "given " +
                                                        type_name(left.type) + " and " +
                                                        type_name(right.type));
            return error_value();
        }
        // Both sides are converted to the common type, because std::max and std::min take two
        // arguments of one type and would not compile with an int and a float.
        left = expect_type(std::move(left), *common, expression.operands[1]->location);
        right = expect_type(std::move(right), *common, expression.operands[2]->location);
        CompiledExpression result{*common,
                                  "std::" + which + "(" + left.cpp + ", " + right.cpp + ")",
                                  left.reads, left.constant};
        merge(result, right);
        return result;
    }

    // `tr("Copies")`: the text as the installed translator gives it, in the component's name as
    // the context and the program's translation domain. Translators are installed before the
    // screens are built, so the text is a constant of the instance.
    CompiledExpression translated(const Expression& expression, Scope& scope) {
        if (!check_count(expression, 1, "tr")) {
            return error_value();
        }
        const Expression& text = *expression.operands[1];
        // The text must be written out as a literal, since it is the key the translator looks up;
        // a text put together at run time is refused.
        if (text.kind != Expression::Kind::String) {
            diagnostics_.error(text.location, "`tr` takes the text as a string");
            return error_value();
        }
        if (scope.pure) {
            diagnostics_.error(expression.location, "a pure function does not translate");
            return error_value();
        }
        // In a component Page, the text Copies gives translate with "Copies", "Page" and the
        // domain. For a variant the context is the variant's own name, not that of the component
        // it varies.
        return {of(TypeKind::String),
                "translate(" + cpp_string(text.text) + ", " + cpp_string(scope.component->name) +
                    ", TRANSLATION_DOMAIN)",
                {},
                true};
    }

    CompiledExpression image_by_path(const Expression& expression, Scope& scope) {
        if (!check_count(expression, 1, "image")) {
            return error_value();
        }
        const Expression& path = *expression.operands[1];
        if (path.kind != Expression::Kind::String) {
            diagnostics_.error(path.location, "`image` takes the artwork's path as a string");
            return error_value();
        }
        // Paths are relative to the file in which the expression is written, not to the folder the
        // compiler runs in. For a component used elsewhere this is still the component's own file.
        const std::filesystem::path base =
            std::filesystem::path(path.location.file->path()).parent_path();
        // Removes ".." and follows links, so different spellings of one file give the same text.
        // The image list's keys must be in this same form for the lookup to find them.
        const std::string resolved =
            std::filesystem::weakly_canonical(std::filesystem::absolute(base / path.text)).string();
        const auto found = images_.numbers.find(resolved);
        if (found == images_.numbers.end()) {
            diagnostics_.error(path.location,
                               images_.numbers.empty()
                                   ? "no image list was given (--images) for `" + path.text + "`"
                                   : "`" + path.text + "` is not in the image list");
            return error_value();
        }
        // Tells the component that its generated code refers to the embedded images. Set only once
        // the image is found, so a wrong path brings no needless dependency.
        scope.component->uses_images = true;
        return {of(TypeKind::Image),
                "Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_" +
                    std::to_string(found->second) + ")",
                {},
                true};
    }

    CompiledExpression rgb(const Expression& expression, Scope& scope) {
        const std::string& function = expression.operands[0]->text;
        const std::size_t wanted = function == "rgb" ? 3 : 4;
        if (!check_count(expression, wanted, function)) {
            return error_value();
        }
        // The order is red, green, blue, alpha. The alpha starts at 255, which is what rgb leaves
        // in place.
        std::uint32_t channels[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < wanted; ++i) {
            const Expression& argument = *expression.operands[i + 1];
            // The channels are read from literals, so properties, sums and negative numbers, which
            // are operations on a number, are refused. The conversion of the text is reached only
            // for a whole number without a unit.
            if (argument.kind != Expression::Kind::Number ||
                argument.text.find('.') != std::string::npos || !argument.unit.empty() ||
                std::stoul(argument.text) > 255) {
                diagnostics_.error(argument.location,
                                   "`" + function + "` takes whole numbers from 0 to 255");
                return error_value();
            }
            channels[i] = static_cast<std::uint32_t>(std::stoul(argument.text));
        }
        static_cast<void>(scope);
        char text[16];
        // Alpha goes first in the encoded form: rgb(255, 128, 0) gives 0xffff8000 and rgba(255,
        // 128, 0, 64) gives 0x40ff8000. The text is ten characters long and fits the buffer with
        // its end mark.
        std::snprintf(text, sizeof text, "0x%02x%02x%02x%02x", channels[3], channels[0],
                      channels[1], channels[2]);
        return {
            of(TypeKind::Colour), std::string("Color::from_argb_encoded(") + text + ")", {}, true};
    }

    // `model[i]`: the row at the index, read so that a change of it is seen; a row that is not
    // there (a negative index, or one past the end) is the row type's default value.
    CompiledExpression index(const Expression& expression, Scope& scope) {
        // Compiled without a hint, since the type of the rows wanted here does not tell the type
        // of the model that holds them.
        CompiledExpression rows = compile(*expression.operands[0], scope, nullptr);
        if (rows.type.is(TypeKind::Error)) {
            return rows;
        }
        if (!rows.type.is(TypeKind::Model)) {
            diagnostics_.error(expression.location,
                               "`[...]` indexes a model, not " + type_name(rows.type));
            return error_value();
        }
        const Type integer = of(TypeKind::Int);
        CompiledExpression at = compile(*expression.operands[1], scope, &integer);
        at = expect_type(std::move(at), integer, expression.operands[1]->location);
        // The bounds are not checked here; model_row is left to answer for an index that is not
        // there. The result depends on both the model and the index, so a change of either is
        // seen.
        CompiledExpression result{*rows.type.row, "model_row(" + rows.cpp + ", " + at.cpp + ")",
                                  rows.reads, rows.constant};
        merge(result, at);
        return result;
    }

    // `image("shadow.svg").nine_slice(top, right, bottom, left)`: the image drawn in nine
    // slices, its corners kept at their size.
    CompiledExpression nine_slice(const Expression& expression, Scope& scope) {
        if (!check_count(expression, 4, "nine_slice")) {
            return error_value();
        }
        // The callee is a member expression, and its own operand is the image to be sliced; the
        // four edges are the operands after the callee.
        const Expression& object = *expression.operands[0]->operands[0];
        CompiledExpression image = compile(object, scope, nullptr);
        // An image that was already reported does not stop the method, so faults in the edges are
        // shown in the same run.
        if (!image.type.is(TypeKind::Image) && !image.type.is(TypeKind::Error)) {
            diagnostics_.error(object.location,
                               "`nine_slice` applies to an image, not to " + type_name(image.type));
            return error_value();
        }
        CompiledExpression result{of(TypeKind::Image), "", image.reads, image.constant};
        std::string edges;
        const Type integer = of(TypeKind::Int);
        for (std::size_t i = 1; i <= 4; ++i) {
            CompiledExpression edge = compile(*expression.operands[i], scope, &integer);
            edge = expect_type(std::move(edge), integer, expression.operands[i]->location);
            edges += ", " + edge.cpp;
            merge(result, edge);
        }
        // The image's text comes first and the edges follow in the order written, as in
        // "nine_sliced(image, 4, 4, 4, 4)".
        result.cpp = "nine_sliced(" + image.cpp + edges + ")";
        return result;
    }

    CompiledExpression with_alpha(const Expression& expression, Scope& scope) {
        if (!check_count(expression, 1, "with_alpha")) {
            return error_value();
        }
        const Expression& object = *expression.operands[0]->operands[0];
        CompiledExpression colour_value = compile(object, scope, nullptr);
        // Both kinds are accepted because a Brush is made from either in the text below. The Error
        // type passes so that the alpha is still checked.
        if (!colour_value.type.is(TypeKind::Colour) && !colour_value.type.is(TypeKind::Brush) &&
            !colour_value.type.is(TypeKind::Error)) {
            diagnostics_.error(object.location, "`with_alpha` applies to a colour or a brush, "
                                                "not to " +
                                                    type_name(colour_value.type));
            return error_value();
        }
        const Type number = of(TypeKind::Float);
        CompiledExpression alpha = compile(*expression.operands[1], scope, &number);
        alpha = expect_type(std::move(alpha), number, expression.operands[1]->location);
        CompiledExpression result;
        // A brush, as the runtime's Brush::with_alpha gives it.
        result.type = of(TypeKind::Brush);
        result.cpp = "Brush(" + colour_value.cpp + ").with_alpha(" + alpha.cpp + ")";
        result.reads = colour_value.reads;
        result.reads.insert(alpha.reads.begin(), alpha.reads.end());
        // Constant only when the colour and the alpha both are, the same rule that merge applies
        // elsewhere.
        result.constant = colour_value.constant && alpha.constant;
        return result;
    }

    CompiledExpression unary(const Expression& expression, Scope& scope, const Type* expected) {
        // The hint is handed down, so an operand whose type depends on its destination can still
        // find it. Text, reads and constancy of the operand are then reused with the sign put in
        // front.
        CompiledExpression operand = compile(*expression.operands[0], scope, expected);
        if (operand.type.is(TypeKind::Error)) {
            return operand;
        }
        if (expression.text == "!") {
            if (!operand.type.is(TypeKind::Bool)) {
                diagnostics_.error(expression.location,
                                   "`!` needs a bool, found " + type_name(operand.type));
                return error_value();
            }
            operand.cpp = "!" + operand.cpp;
            return operand;
        }
        if (!operand.type.is_numeric()) {
            diagnostics_.error(expression.location,
                               "`-` needs a number, found " + type_name(operand.type));
            return error_value();
        }
        operand.cpp = "-" + operand.cpp;
        return operand;
    }

    // A combined expression reads whatever its parts read and is constant only if they all are.
    // Each compile step with more than one part goes through this rule, on which the loop search
    // and the checks of constants rest.
    static void merge(CompiledExpression& into, const CompiledExpression& other) {
        into.reads.insert(other.reads.begin(), other.reads.end());
        into.constant = into.constant && other.constant;
    }

    CompiledExpression binary(const Expression& expression, Scope& scope, const Type* expected) {
        const std::string& op = expression.text;
        const bool logical = op == "&&" || op == "||";
        const Type boolean = of(TypeKind::Bool);
        // With && and || both sides are bools. A sum has the type of its result, so the hint is
        // passed on. A product or a quotient may mix units and a comparison says nothing of its
        // sides' type, so they get none.
        const Type* operand_expected =
            logical ? &boolean : (op == "+" || op == "-" ? expected : nullptr);
        CompiledExpression left = compile(*expression.operands[0], scope, operand_expected);
        CompiledExpression right =
            compile(*expression.operands[1], scope,
                    operand_expected != nullptr ? operand_expected : &left.type);
        if (left.type.is(TypeKind::Error) || right.type.is(TypeKind::Error)) {
            return error_value();
        }
        if (logical) {
            left = expect_type(std::move(left), boolean, expression.operands[0]->location);
            right = expect_type(std::move(right), boolean, expression.operands[1]->location);
            // The text is put in parentheses, as in the other binary forms, so the grouping of the
            // description holds whatever the precedence in C++ around it.
            CompiledExpression result{boolean, "(" + left.cpp + " " + op + " " + right.cpp + ")",
                                      left.reads, left.constant};
            merge(result, right);
            return result;
        }
        if (op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=") {
            return comparison(op, std::move(left), std::move(right), expression.location);
        }
        // One string is enough to make a sum a concatenation. It is tested before arithmetic,
        // which would refuse a string.
        if (op == "+" && (left.type.is(TypeKind::String) || right.type.is(TypeKind::String))) {
            return concatenation(std::move(left), std::move(right), scope, expression.location);
        }
        return arithmetic(op, std::move(left), std::move(right), expression.location);
    }

    CompiledExpression comparison(const std::string& op, CompiledExpression left,
                                  CompiledExpression right, Location location) {
        const bool ordered = op != "==" && op != "!=";
        const bool both_numeric = left.type.is_numeric() && right.type.is_numeric();
        bool fits = false;
        // Numbers compare within one unit, or as an int with a float. A length against a plain
        // number is refused, as there is no saying what the number would measure.
        if (both_numeric) {
            const bool plain_left = left.type.is(TypeKind::Int) || left.type.is(TypeKind::Float);
            const bool plain_right = right.type.is(TypeKind::Int) || right.type.is(TypeKind::Float);
            fits = left.type == right.type || (plain_left && plain_right);
        } else if (!ordered) {
            fits = left.type == right.type || (converts_implicitly(left.type, right.type) ||
                                               converts_implicitly(right.type, left.type));
        }
        if (!fits) {
            diagnostics_.error(location, "cannot compare " + type_name(left.type) + " with " +
                                             type_name(right.type) + " by `" + op + "`");
            return error_value();
        }
        CompiledExpression result{of(TypeKind::Bool),
                                  "(" + left.cpp + " " + op + " " + right.cpp + ")", left.reads,
                                  left.constant};
        merge(result, right);
        return result;
    }

    CompiledExpression concatenation(CompiledExpression left, CompiledExpression right,
                                     Scope& scope, Location location) {
        // Gives the C++ text of a part as a string, or nothing when the type has no written form
        // here, as for a bool, a colour or a percentage.
        const auto as_text = [&](const CompiledExpression& part) -> std::optional<std::string> {
            if (part.type.is(TypeKind::String)) {
                return part.cpp;
            }
            // An integer is written as the integer it is, without the float formatting that
            // gives the same digits.
            if (part.type.is(TypeKind::Int)) {
                return "format(" + part.cpp + ")";
            }
            if (part.type.is_numeric() && !part.type.is(TypeKind::Percent)) {
                // Marks that the generated file needs the function that writes numbers. A length
                // is written as its bare number, without its unit.
                scope.component->uses_numbers_as_text = true;
                return "shared_string_from_number(static_cast<double>(" + part.cpp + "))";
            }
            return std::nullopt;
        };
        const std::optional<std::string> left_text = as_text(left);
        const std::optional<std::string> right_text = as_text(right);
        if (!left_text || !right_text) {
            diagnostics_.error(location, "cannot join " + type_name(left.type) + " and " +
                                             type_name(right.type) + " into a string");
            return error_value();
        }
        // The left part stays a string object and the right one is viewed as characters, which is
        // what is appended. The sum is a string object again, so longer joins nest on the left.
        CompiledExpression result{of(TypeKind::String),
                                  "(" + *left_text + " + (" + *right_text + ").as_str())",
                                  left.reads, left.constant};
        merge(result, right);
        return result;
    }

    // Units follow the arithmetic: length ± length, length × number, length ÷ number, and
    // length ÷ length is a number.
    CompiledExpression arithmetic(const std::string& op, CompiledExpression left,
                                  CompiledExpression right, Location location) {
        const auto plain = [](const Type& type) {
            return type.is(TypeKind::Int) || type.is(TypeKind::Float);
        };
        // Stays empty until a rule gives the result its type. An operator that fits no rule leaves
        // it empty, and that one test then reports each wrong mixture of types.
        std::optional<Type> result_type;
        if (left.type.is_numeric() && right.type.is_numeric()) {
            // Sums need the same unit on both sides, so a length plus a plain number is refused.
            // An int with a float gives a float.
            if (op == "+" || op == "-") {
                if (left.type == right.type) {
                    result_type = left.type;
                } else if (plain(left.type) && plain(right.type)) {
                    result_type = of(TypeKind::Float);
                }
            } else if (op == "*") {
                // One factor may have a unit and the product takes it; two lengths multiplied
                // match none of the cases and are refused.
                if (plain(left.type) && plain(right.type)) {
                    result_type = left.type == right.type ? left.type : of(TypeKind::Float);
                } else if (plain(right.type)) {
                    result_type = left.type;
                } else if (plain(left.type)) {
                    result_type = right.type;
                }
            } else if (op == "/") {
                // Two ints divide to an int, and the generated C++ divides as ints do: 7 / 2 gives
                // 3. One float operand makes the quotient a float.
                if (plain(left.type) && plain(right.type)) {
                    result_type = left.type == right.type ? left.type : of(TypeKind::Float);
                } else if (plain(right.type)) {
                    result_type = left.type;
                } else if (left.type == right.type) {
                    // Two values of the same unit divide to a plain ratio, such as the share of
                    // one width in another.
                    result_type = of(TypeKind::Float);
                }
            }
        }
        if (!result_type) {
            diagnostics_.error(location, "cannot apply `" + op + "` to " + type_name(left.type) +
                                             " and " + type_name(right.type));
            return error_value();
        }
        // Mixed int and float arithmetic is done in float, as C++ would, but said explicitly.
        const auto widen = [&](const CompiledExpression& part) {
            // Only int operands need widening, and only when the result is something else. In 2 *
            // 8px the left side becomes "2.0f", which gives "(2.0f * 8.0f)"; an int that is no
            // plain literal gets a cast.
            if (!part.type.is(TypeKind::Int) || result_type->is(TypeKind::Int)) {
                return part.cpp;
            }
            return is_whole_literal(part.cpp) ? part.cpp + ".0f"
                                              : "static_cast<float>(" + part.cpp + ")";
        };
        CompiledExpression result{*result_type,
                                  "(" + widen(left) + " " + op + " " + widen(right) + ")",
                                  left.reads, left.constant};
        merge(result, right);
        return result;
    }

    CompiledExpression conditional(const Expression& expression, Scope& scope,
                                   const Type* expected) {
        const Type boolean = of(TypeKind::Bool);
        CompiledExpression condition = compile(*expression.operands[0], scope, &boolean);
        condition = expect_type(std::move(condition), boolean, expression.operands[0]->location);
        CompiledExpression when_true = compile(*expression.operands[1], scope, expected);
        // The second branch takes the first one's type as its hint when none came from outside, so
        // a bare enum value may stand there after a first branch that named its enum.
        CompiledExpression when_false = compile(*expression.operands[2], scope,
                                                expected != nullptr ? expected : &when_true.type);
        if (when_true.type.is(TypeKind::Error) || when_false.type.is(TypeKind::Error)) {
            return error_value();
        }
        // The two branches meet in one type: the expected one, else the wider of the two.
        Type common = when_true.type;
        // The expected type is chosen only if both branches convert to it. Otherwise the branches
        // are compared with each other, and the caller's expect_type has the last word on the
        // result.
        if (expected != nullptr && converts_implicitly(when_true.type, *expected) &&
            converts_implicitly(when_false.type, *expected)) {
            common = *expected;
        } else if (converts_implicitly(when_false.type, when_true.type)) {
            common = when_true.type;
        } else if (converts_implicitly(when_true.type, when_false.type)) {
            common = when_false.type;
        } else {
            diagnostics_.error(expression.location,
                               "the branches of `?` differ: " + type_name(when_true.type) +
                                   " and " + type_name(when_false.type));
            return error_value();
        }
        // Both branches are brought to the common type in the text, since the two sides of the C++
        // operator must agree on one.
        when_true.cpp = cpp_convert(when_true.cpp, when_true.type, common);
        when_false.cpp = cpp_convert(when_false.cpp, when_false.type, common);
        CompiledExpression result{
            common, "(" + condition.cpp + " ? " + when_true.cpp + " : " + when_false.cpp + ")",
            condition.reads, condition.constant};
        // Both branches count as read, though one of them is evaluated at a time. A loop through
        // the branch not taken at the moment is reported as well.
        merge(result, when_true);
        merge(result, when_false);
        return result;
    }

    // Every binding's target and what it reads; a cycle is a loop the runtime would only find
    // when evaluating it.
    void check_loops(const ComponentModel& component) {
        // What one binding target reads, and where the binding is written, for the message.
        struct Edge {
            std::set<std::string> reads;
            Location location;
        };
        std::map<std::string, Edge> graph;
        // A property of the component is entered under its bare name and an element's under id and
        // name, the same keys that name() and member() record as reads.
        for (const PropertyModel& property : component.properties) {
            if (property.value) {
                graph[property.name] = {property.value->reads, property.location};
            }
        }
        std::function<void(const ElementModel&)> gather = [&](const ElementModel& element) {
            for (const BoundProperty& binding : element.bindings) {
                graph[element.id + "." + binding.property] = {binding.value.reads,
                                                              binding.location};
            }
            for (const auto& [dimension, value] : element.geometry) {
                // Geometry values carry no location of their own, so it is looked up in the
                // element's syntax, with the element's own location to fall back on.
                Location location = element.syntax->location;
                for (const BindingSyntax& binding : element.syntax->bindings) {
                    if (binding.name == dimension) {
                        location = binding.location;
                    }
                }
                graph[element.id + "." + dimension] = {value.reads, location};
            }
            for (const auto& child : element.children) {
                gather(*child);
            }
        };
        gather(*component.root);
        // A sub-component's size may come from a property of its own (`width: width`), and
        // the component's root geometry is its own size.
        std::set<std::string> reported;
        // Each target is tried as a start, since find_loop returns only loops that come back to
        // where they began. The map is sorted by key, so the messages come in the same order on
        // each run.
        for (const auto& [start, edge] : graph) {
            std::vector<std::string> path{start};
            std::set<std::string> seen;
            if (const std::optional<std::vector<std::string>> loop =
                    find_loop(graph, start, start, path, seen)) {
                // This loop was reported from an earlier member. Other loops that share no member
                // with it are still reported.
                if (reported.count(start) != 0) {
                    continue;
                }
                for (const std::string& member : *loop) {
                    reported.insert(member);
                }
                // The loop holds its first member again at the end, so two entries mean a binding
                // that reads its own target.
                if (loop->size() == 2) {
                    diagnostics_.error(edge.location, "`" + start + "` is bound to itself");
                } else {
                    std::string chain;
                    for (const std::string& member : *loop) {
                        chain += (chain.empty() ? "`" : " -> `") + member + "`";
                    }
                    diagnostics_.error(edge.location, "binding loop: " + chain);
                }
            }
        }
    }

    // Follows reads depth first from one target to the next and returns the way back to the start,
    // closed by the start itself. A read with no entry in the graph has no binding in the
    // component and ends that branch.
    template <typename Graph>
    std::optional<std::vector<std::string>>
    find_loop(const Graph& graph, const std::string& start, const std::string& at,
              std::vector<std::string>& path, std::set<std::string>& seen) {
        const auto found = graph.find(at);
        if (found == graph.end()) {
            return std::nullopt;
        }
        for (const std::string& next : found->second.reads) {
            if (next == start) {
                std::vector<std::string> loop = path;
                loop.push_back(start);
                return loop;
            }
            // A target is followed once for each start. If it led nowhere the first time it would
            // not do so on a second way either, and a loop that does not pass through the start is
            // cut off here instead of being run round without end.
            if (seen.insert(next).second) {
                path.push_back(next);
                if (auto loop = find_loop(graph, start, next, path, seen)) {
                    return loop;
                }
                path.pop_back();
            }
        }
        return std::nullopt;
    }

    bool check_containment(const ComponentModel& component) {
        // A list of components already visited, from which nothing is removed. It keeps the search
        // finite when a used component contains itself while this one does not: that one is
        // reported on its own turn.
        std::vector<const ComponentModel*> stack{&component};
        std::function<bool(const ComponentModel&)> contains = [&](const ComponentModel& at) {
            for (const ComponentModel* used : at.uses) {
                // Tested before the list of visited ones, which holds this component from the
                // start and would otherwise hide the very hit that is looked for.
                if (used == &component) {
                    return true;
                }
                if (std::find(stack.begin(), stack.end(), used) == stack.end()) {
                    stack.push_back(used);
                    if (contains(*used)) {
                        return true;
                    }
                }
            }
            return false;
        };
        if (contains(component)) {
            diagnostics_.error(component.location,
                               "component `" + component.name + "` contains itself");
            return true;
        }
        return false;
    }

    // This and the diagnostics are borrowed from the caller and must outlive the checker. The
    // images map canonical paths to the numbers in KORVA_EMBEDDED_RESOURCE_ names.
    const ImageList& images_;
    Diagnostics& diagnostics_;
    // Filled pass by pass and moved out at the end of run. Types, elements and scopes hold
    // pointers to what it owns, which keep their targets through the move because components,
    // structs and enums are held by pointer.
    ProgramModel program_;
    // The ids of the component whose elements are being built. build_elements empties it for each
    // component, so it says nothing of a component once the next one is started.
    std::set<std::string> ids_;
};

} // namespace

// The one way in from outside. A model is returned even when faults were reported, and it may then
// be incomplete, so the caller has to look at the diagnostics before generating code from it.
ProgramModel check(const std::vector<FileSyntax>& files, const ImageList& images,
                   Diagnostics& diagnostics) {
    return Checker(images, diagnostics).run(files);
}

} // namespace korva::ui
