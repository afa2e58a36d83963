// The checked form of a description: every name resolved, every expression typed and turned
// into its C++ form, ready for the code generator.
#pragma once

#include "diagnostics.h"
#include "element_catalog.h"
#include "syntax_tree.h"
#include "types.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korva::ui {

struct ComponentModel;

// An expression in C++, as a member function of the component class evaluates it.
struct CompiledExpression {
    Type type;
    std::string cpp;
    // What it reads, by key: "name" for the component's properties, "id.name" for an
    // element's properties and geometry. The binding-loop check follows these.
    std::set<std::string> reads;
    // Reads no property, geometry or callback: a constant (`install.set`).
    bool constant = true;
};

// A binding's animation for a change of state: the C++ condition on `StateInfo info`
// (`info.current_state == 2`) and the PropertyAnimation it runs with, from the change.
struct TransitionModel {
    std::string condition;
    std::string animation;
};

struct BoundProperty {
    std::string property;
    Type type;
    CompiledExpression value;
    Location location;
    // An animated binding: the C++ PropertyAnimation its changes run with.
    std::string animation;
    // How it moves when a state is entered or left, in the order written.
    std::vector<TransitionModel> transitions;
};

struct HandledCallback {
    std::string callback;
    std::vector<std::pair<std::string, Type>> parameters;
    Type result{TypeKind::Void, nullptr};
    std::vector<std::string> body; // C++ statements, one per line, indented by nesting
};

// A box layout over an element: its children named as cells, in cell order.
struct LayoutModel {
    bool horizontal = true;
    std::vector<const struct ElementModel*> cells;
    CompiledExpression spacing{{TypeKind::Length, nullptr}, "0.0f", {}, true};
    CompiledExpression padding{{TypeKind::Length, nullptr}, "0.0f", {}, true};
    // `padding_top`, `padding_bottom`, `padding_left`, `padding_right`: one side's own, else
    // `padding`.
    std::map<std::string, CompiledExpression> side_padding;
    std::string alignment = "BoxAlignment::Stretch";

    // The C++ Padding along the layout's direction (begin, end), and across it.
    std::string padding_cpp(bool along) const {
        const bool vertical = horizontal != along;
        return "Padding{" + side(vertical ? "padding_top" : "padding_left") + ", " +
               side(vertical ? "padding_bottom" : "padding_right") + "}";
    }
    std::string side(const std::string& name) const {
        const auto found = side_padding.find(name);
        return found == side_padding.end() ? padding.cpp : found->second.cpp;
    }
};

struct ElementModel {
    const ElementSyntax* syntax = nullptr;
    const BuiltinElement* builtin = nullptr;   // one of builtin
    const ComponentModel* component = nullptr; // and component
    std::string id;
    ElementModel* parent = nullptr;
    std::vector<std::unique_ptr<ElementModel>> children;

    // Geometry: x, y, width, height bound by the description (floats, in pixels).
    std::map<std::string, CompiledExpression> geometry;
    std::vector<BoundProperty> bindings;
    std::vector<HandledCallback> handlers;

    // A conditional element (`if condition: ...`): the condition, in the owner's terms, and the
    // class of its instances.
    std::optional<CompiledExpression> condition;
    // A repeated element (`for row[index] in model: ...`): the model, the row's type and the
    // names the instance's expressions give the row and its index.
    std::optional<CompiledExpression> model;
    Type row_type;
    std::string row_name;
    std::string index_name;
    std::string instance_class;
    // The conditional element this one lies in (itself for the conditional one), or none.
    const ElementModel* dynamic_root = nullptr;

    std::optional<LayoutModel> layout;
    const ElementModel* laid_out_by = nullptr;
    std::size_t layout_cell = 0;

    bool is_popup = false;
    // A popup's `close_policy` and `popup_kind`, as the window's show_popup takes them.
    std::string close_policy = "PopupClosePolicy::CloseOnClickOutside";
    std::string popup_kind = "PopupKind::Ordinary";
    bool is_conditional() const { return condition.has_value(); }
    bool is_repeated() const { return model.has_value(); }
    // Conditional, repeated or a popup: its instances are item trees of their own.
    bool is_dynamic() const { return is_conditional() || is_repeated() || is_popup; }
    bool builtin_is_item() const { return builtin == nullptr || builtin->is_item; }
    std::string cpp_type() const;
};

struct PropertyModel {
    std::string name;
    Type type;
    Location location;
    bool is_private = false;
    bool is_constant = false;
    std::optional<CompiledExpression> value;
    // An alias: the member path of the property it is, from the component (`label.text`).
    std::string alias;
    // How its default binding moves when a state is entered or left.
    std::vector<TransitionModel> transitions;
};

struct CallbackModel {
    std::string name;
    std::vector<Type> arguments;
    Type result{TypeKind::Void, nullptr};
};

// A pure function of a global: a static function of the global's class.
struct PureFunctionModel {
    std::string name;
    Location location;
    const CallbackDeclaration* syntax = nullptr;
    HandledCallback function; // its parameters, result and body
};

// `changed name => { ... }`: a change tracker of the property and its handler.
struct ChangeHandlerModel {
    std::string name; // the tracker's: `checked`, `label_text`
    Type type;
    std::string watched; // the C++ read of the property
    HandledCallback handler;
};

struct ComponentModel {
    std::string name;
    Location location;
    bool exported = false;
    // The class of a conditional or repeated element's instances itself (`instance component`).
    bool is_instance = false;
    const ComponentSyntax* syntax = nullptr;
    std::vector<PropertyModel> properties;
    std::vector<CallbackModel> callbacks;
    std::vector<PureFunctionModel> functions;
    std::unique_ptr<ElementModel> root;
    // `constraints from id;`: the element whose layout gives the component's constraints.
    const ElementModel* constraints_from = nullptr;
    // The element marked `children;`: what the component's users add lies in it.
    const ElementModel* children_slot = nullptr;
    // Declared timers, as elements of the pseudo-type Timer outside the item tree.
    std::vector<std::unique_ptr<ElementModel>> timers;
    std::vector<ChangeHandlerModel> change_handlers;
    // `states`: the C++ expression of the current state's number (0 when none holds), bound
    // to the component's `Property<StateInfo> state`.
    std::string current_state;
    // Properties some handler assigns: they stay writable (not marked constant).
    std::set<std::string> assigned;
    // Components used as elements, for the generated header's includes.
    std::set<const ComponentModel*> uses;
    // The elements with a layout whose preferred size an expression reads.
    std::set<std::string> measured_layouts;
    // Whether an expression needs the natural size of an item, and images by path.
    bool uses_natural_size = false;
    // A global singleton (no elements), or a component that reads one.
    bool is_global = false;
    bool uses_globals = false;
    bool uses_images = false;
    bool uses_numbers_as_text = false;
    bool has_popups = false;

    // A component that variants fix (`component ScanPage is CopiesPage`): no class of its own.
    bool varied = false;
    // A variant's fixed properties: the value each is fixed to, a constant.
    std::map<std::string, const Expression*> fixed;

    const PropertyModel* property(const std::string& property_name) const;
    // Where a property lives in the class: its own field, or the item property it aliases.
    std::string member_path(const std::string& property_name) const;
    const CallbackModel* callback(const std::string& callback_name) const;
};

struct ProgramModel {
    std::vector<std::unique_ptr<ComponentModel>> components;
    std::vector<std::unique_ptr<StructType>> structs;
    // The application's enumerations, each generated in the file that declares it.
    std::vector<std::unique_ptr<EnumType>> enums;
    // The globals, declared in any files; with them the root's shared globals are a
    // generated SharedGlobals, else the shared window adapter alone. Each global's class is
    // written in its own file, SharedGlobals in globals_file: the one file of globals whose
    // components hold the globals, or else the last file that declares a global.
    std::vector<std::unique_ptr<ComponentModel>> globals;
    const SourceFile* globals_file = nullptr;
    std::map<const StructType*, const SourceFile*> struct_files;
    std::map<const EnumType*, const SourceFile*> enum_files;
    // Where each component was declared, for the generated files.
    std::map<const ComponentModel*, const SourceFile*> files;
    const ComponentModel* component(const std::string& name) const;
    const ComponentModel* global(const std::string& name) const;
};

// The member name of a global in SharedGlobals: `PrinterState` is `printer_state`.
std::string global_member_name(const std::string& global_name);

// The resource number of each image the descriptions name by path.
struct ImageList {
    std::map<std::string, int> numbers; // by absolute, normalised artwork path
    std::string header;                 // where KORVA_EMBEDDED_RESOURCE_<n> are declared
};

ProgramModel check(const std::vector<FileSyntax>& files, const ImageList& images,
                   Diagnostics& diagnostics);

} // namespace korva::ui
