// The syntax tree of a description file, as the parser reads it: components, their declared
// properties, callbacks and constants, and one tree of elements per component with bindings,
// handlers and nested elements. Names are not resolved here; the checker does that.
#pragma once

#include "diagnostics.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korva::ui {

struct Expression {
    enum class Kind {
        Number,      // text: digits, unit: "", "px", "%", "ms", "s"
        String,      // text: the value
        Colour,      // text: the hex digits
        Name,        // text: the name
        Member,      // operands[0].text
        Call,        // operands[0](operands[1...])
        Unary,       // text: "!" or "-"; operands[0]
        Binary,      // text: the operator; operands[0], operands[1]
        Conditional, // operands[0] ? operands[1] : operands[2]
        Array,       // [operands...]: a model's rows
        Record,      // { field_names[i]: operands[i], ... }: a struct value
        Index,       // operands[0][operands[1]]: a model's row
    };
    Kind kind = Kind::Name;
    Location location;
    std::string text;
    std::string unit;
    std::vector<std::unique_ptr<Expression>> operands;
    std::vector<std::string> field_names;
};
using ExpressionPtr = std::unique_ptr<Expression>;

struct Statement {
    enum class Kind {
        Assign,   // target op value, op one of = += -= *= /=
        Evaluate, // value; (a call)
        If,       // if value { then_body } else { else_body }
        Return,   // return [value];
    };
    Kind kind = Kind::Evaluate;
    Location location;
    std::string op;
    ExpressionPtr target;
    ExpressionPtr value;
    std::vector<Statement> then_body;
    std::vector<Statement> else_body;
};

struct TypeName {
    std::string name;
    Location location;
    bool model = false; // `[name]`: a model of rows of the type
};

struct PropertyDeclaration {
    std::string name;
    Location location;
    TypeName type;
    ExpressionPtr value; // the default binding, if any
    // `property text: string <=> label.text;`: the property is the item's own, not a copy.
    ExpressionPtr alias;
    bool is_private = false;
    bool is_constant = false; // `const NAME: type = value;`
};

struct CallbackDeclaration {
    std::string name;
    Location location;
    std::vector<TypeName> arguments;
    std::optional<TypeName> result;
    // `pure function name(a: type) -> type { ... }` of a global: computed from its arguments.
    bool pure = false;
    std::vector<std::string> parameter_names;
    std::vector<Statement> body;
};

struct BindingSyntax {
    std::string name;
    Location location;
    ExpressionPtr value;
};

struct HandlerSyntax {
    std::string name;
    Location location;
    std::vector<std::string> parameters;
    std::vector<Location> parameter_locations;
    std::vector<Statement> body;
};

// `layout horizontal(a, b) { spacing: 10px; }`: a box layout over the element, placing the
// children named along its direction.
struct LayoutSyntax {
    bool horizontal = true;
    Location location;
    std::vector<std::string> cells;
    std::vector<Location> cell_locations;
    std::vector<BindingSyntax> settings; // spacing, padding, alignment
};

// `animate name { duration: 200ms; easing: ease_in_out; }`: the binding of the property
// moves to each new value over time.
struct AnimationSyntax {
    std::string property;
    Location location;
    std::vector<BindingSyntax> settings;
};

struct ElementSyntax {
    std::string type;
    Location location;
    std::string id; // empty: the compiler names it
    Location id_location;
    std::vector<BindingSyntax> bindings;
    std::vector<HandlerSyntax> handlers;
    std::vector<std::unique_ptr<ElementSyntax>> children;
    // `if condition: Type id { ... }`: a conditional component around the element.
    ExpressionPtr condition;
    // `for row[index] in model: Type id { ... }`: a repeated component, one per row.
    ExpressionPtr model;
    std::string row_name;
    std::string index_name;
    std::optional<LayoutSyntax> layout;
    std::vector<AnimationSyntax> animations;
    // `popup Type id { ... }`: a popup of the window, shown by `id.show()` over its parent.
    bool popup = false;
    // `children;`: the children that the component's users add go here, not under its root.
    bool holds_children = false;
    Location children_location;
};

// `changed name => { ... }`: a change handler of a property (`name` or `id.name`).
struct ChangeHandlerSyntax {
    Location location;
    ExpressionPtr watched;
    std::vector<Statement> body;
};

// `animate in target { ... }` or `animate out target { ... }` in a state: how the target's
// binding moves when the component enters the state, or leaves it.
struct TransitionSyntax {
    bool entering = true;
    Location location;
    ExpressionPtr target; // `id.property`, or a property of the component
    std::vector<BindingSyntax> settings;
};

// One state of `states { name when condition { id.property: value; ... } ... }`.
struct StateSyntax {
    std::string name;
    Location location;
    ExpressionPtr condition;
    std::vector<std::pair<ExpressionPtr, ExpressionPtr>> settings; // target, value
    std::vector<TransitionSyntax> transitions;
};

struct ComponentSyntax {
    std::string name;
    Location location;
    bool exported = false;
    // `instance component Name { ... }`: the class of a conditional or repeated element's
    // instances itself, for a holder written in C++; its root fills the item it is made under.
    bool is_instance = false;
    // `global Name { properties and callbacks }`: a singleton the components share, whose
    // callbacks the application implements.
    bool is_global = false;
    std::vector<PropertyDeclaration> properties;
    std::vector<CallbackDeclaration> callbacks;
    // `timer name { interval: ...; running: ...; triggered => { ... } }`, read as an element
    // of type `Timer`.
    std::vector<std::unique_ptr<ElementSyntax>> timers;
    std::vector<ChangeHandlerSyntax> change_handlers;
    std::vector<StateSyntax> states;
    // `constraints from id;`: the component's layout constraints are those of the layout of one
    // of its elements.
    std::string constraints_from;
    Location constraints_location;
    std::unique_ptr<ElementSyntax> root;
    // `component ScanPage is CopiesPage { title: "Scan"; }`: a variant, the base's description
    // with the properties named fixed to constants.
    std::string base;
    Location base_location;
    std::vector<BindingSyntax> fixed;
};

struct StructSyntax {
    std::string name;
    Location location;
    std::vector<std::pair<std::string, TypeName>> fields;
    std::vector<Location> field_locations;
};

// `enum Name { first, second }`: an enumeration of the application, its values numbered from 0.
struct EnumSyntax {
    std::string name;
    Location location;
    std::vector<std::string> values;
    std::vector<Location> value_locations;
};

struct FileSyntax {
    const SourceFile* file = nullptr;
    std::vector<ComponentSyntax> components;
    std::vector<StructSyntax> structs;
    std::vector<EnumSyntax> enums;
};

} // namespace korva::ui
