#include "code_generator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

namespace korva::ui {
namespace {

std::string upper(const std::string& id) {
    std::string result;
    for (char c : id) {
        result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// A node of a component's item tree: its own elements, with the sub-components it embeds
// expanded into their items.
struct FlatNode {
    std::string path; // the item's member path in the class: `card.shadow`
    std::string cpp_type;
    const ElementModel* element = nullptr; // the element of owner this node stands for
    const ComponentModel* owner = nullptr; // the component whose geometry places it
    std::vector<FlatNode> children;
    std::uint32_t index = 0;
    std::uint32_t parent = 0;
    std::uint32_t first_child = 0;
};

FlatNode tree_of(const ElementModel& element, const ComponentModel& owner,
                 const std::string& prefix) {
    FlatNode node;
    if (element.builtin != nullptr) {
        node.path = prefix + element.id;
        node.cpp_type = element.builtin->cpp_type;
    } else {
        node = tree_of(*element.component->root, *element.component, prefix + element.id + ".");
    }
    node.element = &element;
    node.owner = &owner;
    for (const auto& child : element.children) {
        node.children.push_back(tree_of(*child, owner, prefix));
    }
    return node;
}

// Depth-first blocks: the root's children first, then the block below the first child and
// everything under it, before the block of the second child.
void number_children(FlatNode& node, std::uint32_t& next) {
    node.first_child = next;
    for (FlatNode& child : node.children) {
        child.index = next++;
        child.parent = node.index;
    }
    for (FlatNode& child : node.children) {
        number_children(child, next);
    }
}

void in_index_order(FlatNode& node, std::vector<FlatNode*>& out) {
    if (out.size() <= node.index) {
        out.resize(node.index + 1);
    }
    out[node.index] = &node;
    for (FlatNode& child : node.children) {
        in_index_order(child, out);
    }
}

// The component's own elements, root first, each before its children.
void own_elements(const ElementModel& element, std::vector<const ElementModel*>& out) {
    out.push_back(&element);
    for (const auto& child : element.children) {
        own_elements(*child, out);
    }
}

// Whether the component's root has a size of its own along a dimension.
bool definite(const ComponentModel& component, const std::string& dimension) {
    const ElementModel& root = *component.root;
    if (root.geometry.count(dimension) != 0) {
        return true;
    }
    return root.component != nullptr && definite(*root.component, dimension);
}

bool is_public_property(const ComponentModel& component, const std::string& name) {
    const PropertyModel* property = component.property(name);
    return property != nullptr && !property->is_private && !property->is_constant;
}

// The public properties of the component its size follows: a size set by its user is no
// constraint of its own.
std::set<std::string> public_size_dependencies(const ComponentModel& component,
                                               const std::string& dimension) {
    const ElementModel& root = *component.root;
    std::set<std::string> result;
    const auto add_public = [&](const std::set<std::string>& reads) {
        for (const std::string& read : reads) {
            if (is_public_property(component, read)) {
                result.insert(read);
            }
        }
    };
    if (const auto found = root.geometry.find(dimension); found != root.geometry.end()) {
        add_public(found->second.reads);
        return result;
    }
    if (root.component != nullptr) {
        for (const std::string& inner : public_size_dependencies(*root.component, dimension)) {
            for (const BoundProperty& binding : root.bindings) {
                if (binding.property == inner) {
                    add_public(binding.value.reads);
                }
            }
        }
    }
    return result;
}

class ComponentWriter {
public:
    ComponentWriter(const ComponentModel& component, const GeneratorOptions& options)
        : component_(component)
        , options_(options)
        , root_component_(component.exported)
        , class_name_(component.exported ? component.name + "Inner" : component.name) {
        tree_ = tree_of(*component.root, component, "");
        std::uint32_t next = 1;
        number_children(tree_, next);
        in_index_order(tree_, nodes_);
        own_elements(*component.root, elements_);
        for (const FlatNode* node : nodes_) {
            if (node->owner == &component_) {
                node_of_[node->element] = node;
            }
        }
    }

    void write_declaration(std::ostream& out) {
        out << "struct " << class_name_ << " {\n";
        write_node_enumeration(out);
        for (const PropertyModel& property : component_.properties) {
            if (property.is_constant) {
                out << "    static constexpr " << cpp_value_type(property.type) << " "
                    << property.name << " = " << property.value->cpp << ";\n";
            }
        }
        if (root_component_) {
            out << "\n    ItemTreeWeak self_weak;\n";
            out << "    std::optional<Rc<" << component_.name << "Globals>> globals;\n";
        }
        out << "\n";
        for (const ElementModel* element : elements_) {
            out << "    " << element->cpp_type() << " " << element->id << ";\n";
        }
        out << "\n";
        for (const PropertyModel& property : component_.properties) {
            if (!property.is_constant) {
                out << "    Property<" << cpp_property_type(property.type) << "> " << property.name
                    << ";\n";
            }
        }
        for (const CallbackModel& callback : component_.callbacks) {
            out << "    " << callback_type(callback) << " " << callback.name << ";\n";
        }
        if (!root_component_) {
            out << "\n    SubComponentLink<" << class_name_ << "> link;\n\n";
            out << "    void init(const VRcMapped<ItemTreeVTable, " << class_name_
                << ">& self_rc, std::uint32_t tree_index,\n"
                << "              std::uint32_t tree_index_of_first_child);\n";
            out << "    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;\n";
        } else {
            write_root_tables(out);
        }
        if (has_layout_info()) {
            out << "    LayoutInfo layout_info(Orientation orientation) const;\n";
        }
        out << "    // The root's size: its own, or the one its user gives it.\n";
        out << "    float own_width() const;\n";
        out << "    float own_height() const;\n";
        out << "    ItemRc item_rc(std::uint32_t node) const;\n";
        out << "\n    // Bindings, geometry and handlers.\n";
        for (const std::string& declaration : member_declarations()) {
            out << "    " << declaration << ";\n";
        }
        out << "};\n\n";
        if (root_component_) {
            write_handle_declaration(out);
        }
    }

    void write_definitions(std::ostream& out) {
        write_init(out);
        write_item_geometry(out);
        write_sizes(out);
        if (has_layout_info()) {
            write_layout_info(out);
        }
        write_members(out);
        if (root_component_) {
            write_handle_definitions(out);
        }
    }

private:
    static std::string callback_type(const CallbackModel& callback) {
        if (callback.arguments.empty() && callback.result.is(TypeKind::Void)) {
            return "Callback<>";
        }
        std::string tuple = "std::tuple<";
        for (std::size_t i = 0; i < callback.arguments.size(); ++i) {
            tuple += (i == 0 ? "" : ", ") + cpp_property_type(callback.arguments[i]);
        }
        tuple += ">";
        if (callback.result.is(TypeKind::Void)) {
            return "Callback<" + tuple + ">";
        }
        return "Callback<" + tuple + ", " + cpp_property_type(callback.result) + ">";
    }

    void write_node_enumeration(std::ostream& out) {
        out << "    enum Node : std::uint32_t {\n";
        for (const ElementModel* element : elements_) {
            out << "        " << upper(element->id) << " = " << node_of_.at(element)->index
                << ",\n";
        }
        out << "    };\n";
    }

    void write_root_tables(std::ostream& out) {
        const std::uint32_t count = static_cast<std::uint32_t>(nodes_.size());
        out << "\n    static constexpr ItemTreeNode item_tree[] = {\n";
        for (const FlatNode* node : nodes_) {
            const std::uint32_t children = static_cast<std::uint32_t>(node->children.size());
            out << "        ItemTreeNode::item_node(" << children << ", "
                << (children == 0 ? count : node->first_child) << ", " << node->parent << ", "
                << node->index << "), // " << node->index << " " << node->path << "\n";
        }
        out << "    };\n";
        out << "    static constexpr auto item_array() {\n        return std::array{\n";
        for (const FlatNode* node : nodes_) {
            out << "            KORVA_ITEM(" << class_name_ << ", " << node->path << "),\n";
        }
        out << "        };\n    }\n\n";
        out << "    static Rc<" << component_.name << "Globals> make_globals(ItemTreeWeak root) {\n"
            << "        return Rc<" << component_.name << "Globals>::make(std::move(root));\n"
            << "    }\n";
        out << "    // What the application does with a new window adapter (registers its fonts).\n"
            << "    static inline void (*on_window_adapter_created)(WindowAdapter&) = nullptr;\n"
            << "    void window_adapter_created(WindowAdapter& adapter) {\n"
            << "        if (on_window_adapter_created != nullptr) {\n"
            << "            on_window_adapter_created(adapter);\n"
            << "        }\n    }\n";
        out << "    void init(const VRc<ItemTreeVTable, " << class_name_ << ">& self);\n";
        out << "    LogicalRect item_geometry(std::uint32_t node) const;\n";
    }

    bool has_layout_info() const {
        for (const char* dimension : {"width", "height"}) {
            if (definite(component_, dimension) &&
                public_size_dependencies(component_, dimension).empty()) {
                return true;
            }
        }
        return false;
    }

    std::string binding_name(const ElementModel& element, const std::string& property) const {
        return element.id + "_" + property;
    }

    std::vector<std::string> member_declarations() const {
        std::vector<std::string> declarations;
        for (const PropertyModel& property : component_.properties) {
            if (property.value && !property.value->constant && !property.is_constant) {
                declarations.push_back(cpp_property_type(property.type) + " default_" +
                                       property.name + "() const");
            }
        }
        for (const ElementModel* element : elements_) {
            for (const BoundProperty& binding : element->bindings) {
                if (!binding.value.constant) {
                    declarations.push_back(cpp_property_type(binding.type) + " " +
                                           binding_name(*element, binding.property) + "() const");
                }
            }
            if (element != component_.root.get()) {
                declarations.push_back("LogicalRect " + element->id + "_geometry() const");
            }
            for (const HandledCallback& handler : element->handlers) {
                declarations.push_back(handler_signature(*element, handler, ""));
            }
        }
        if (root_component_) {
            declarations.emplace_back("LogicalRect root_geometry() const");
        }
        return declarations;
    }

    std::string handler_signature(const ElementModel& element, const HandledCallback& handler,
                                  const std::string& qualifier) const {
        std::string signature =
            (handler.result.is(TypeKind::Void) ? std::string("void")
                                               : cpp_property_type(handler.result)) +
            " " + qualifier + element.id + "_" + handler.callback + "(";
        for (std::size_t i = 0; i < handler.parameters.size(); ++i) {
            signature += (i == 0 ? "" : ", ") + cpp_property_type(handler.parameters[i].second) +
                         " " + handler.parameters[i].first;
        }
        return signature + ")";
    }

    std::string node_index(std::uint32_t local) const {
        if (root_component_) {
            return std::to_string(local);
        }
        return local == 0 ? std::string("tree_index")
                          : "link.node_index(" + std::to_string(local) + ")";
    }

    void write_init(std::ostream& out) {
        if (root_component_) {
            const bool uses_self =
                std::any_of(elements_.begin(), elements_.end(),
                            [](const ElementModel* e) { return e->component != nullptr; });
            out << "void " << class_name_ << "::init(const VRc<ItemTreeVTable, " << class_name_
                << ">&" << (uses_self ? " self" : "") << ") {\n";
        } else {
            out << "void " << class_name_ << "::init(const VRcMapped<ItemTreeVTable, "
                << class_name_ << ">& self_rc,\n"
                << std::string(class_name_.size() + 12, ' ')
                << "std::uint32_t tree_index, std::uint32_t tree_index_of_first_child) {\n";
            out << "    link.init(self_rc, tree_index, tree_index_of_first_child);\n";
        }
        const std::uint32_t count = static_cast<std::uint32_t>(nodes_.size());
        for (const ElementModel* element : elements_) {
            if (element->component == nullptr) {
                continue;
            }
            const FlatNode& node = *node_of_.at(element);
            const std::uint32_t first = node.children.empty() ? count : node.first_child;
            std::string tree_index = node_index(node.index);
            std::string first_child = node.index == 0 && !root_component_
                                          ? std::string("tree_index_of_first_child")
                                          : node_index(first);
            out << "    " << element->id << ".init(map_part("
                << (root_component_ ? "self" : "self_rc") << ", &" << class_name_
                << "::" << element->id << "), " << tree_index << ", " << first_child << ");\n";
        }
        out << "    const ComponentInit<" << class_name_ << "> install("
            << (root_component_ ? "self_weak" : "link.component_weak()") << ", *this);\n";
        std::vector<std::string> constants;
        for (const PropertyModel& property : component_.properties) {
            if (!property.value || property.is_constant) {
                continue;
            }
            if (property.value->constant) {
                out << "    install.set(" << property.name << ", "
                    << cpp_to_property(property.value->cpp, property.type) << ");\n";
            } else {
                out << "    install.bind<&" << class_name_ << "::default_" << property.name << ">("
                    << property.name << ");\n";
            }
        }
        for (const ElementModel* element : elements_) {
            for (const BoundProperty& binding : element->bindings) {
                const std::string target = element->id + "." + binding.property;
                if (binding.value.constant) {
                    out << "    install.set(" << target << ", "
                        << cpp_to_property(binding.value.cpp, binding.type) << ");\n";
                    if (component_.assigned.count(target) == 0) {
                        constants.push_back(target);
                    }
                } else {
                    out << "    install.bind<&" << class_name_
                        << "::" << binding_name(*element, binding.property) << ">(" << target
                        << ");\n";
                }
            }
            for (const HandledCallback& handler : element->handlers) {
                out << "    install.handle<&" << class_name_ << "::" << element->id << "_"
                    << handler.callback << ">(" << element->id << "." << handler.callback << ");\n";
            }
        }
        if (!constants.empty()) {
            out << "    install.mark_constant(";
            for (std::size_t i = 0; i < constants.size(); ++i) {
                out << (i == 0 ? "" : ", ") << constants[i];
            }
            out << ");\n";
        }
        out << "}\n\n";
    }

    void write_item_geometry(std::ostream& out) {
        if (root_component_) {
            out << "LogicalRect " << class_name_ << "::item_geometry(std::uint32_t node) const {\n";
            out << "    if (node == 0) {\n        return root_geometry();\n    }\n";
        } else {
            out << "std::optional<LogicalRect> " << class_name_
                << "::item_geometry(std::uint32_t node) const {\n";
        }
        for (const ElementModel* element : elements_) {
            if (element == component_.root.get()) {
                continue;
            }
            out << "    if (node == " << node_index(node_of_.at(element)->index) << ") {\n"
                << "        return " << element->id << "_geometry();\n    }\n";
        }
        for (const ElementModel* element : elements_) {
            if (element->component != nullptr) {
                out << "    if (std::optional<LogicalRect> inner = " << element->id
                    << ".item_geometry(node)) {\n        return *inner;\n    }\n";
            }
        }
        out << (root_component_ ? "    return {};\n}\n\n" : "    return std::nullopt;\n}\n\n");
    }

    // The size of an element along a dimension, as its geometry function computes it.
    std::string size_of(const ElementModel& element, const std::string& dimension) const {
        if (const auto found = element.geometry.find(dimension); found != element.geometry.end()) {
            return found->second.cpp;
        }
        if (element.component != nullptr && definite(*element.component, dimension)) {
            return element.id + ".own_" + dimension + "()";
        }
        if (element.builtin != nullptr && element.builtin->natural_size) {
            return "natural." + dimension;
        }
        if (element.parent == nullptr) {
            return "own_" + dimension + "()";
        }
        if (element.parent->parent == nullptr) {
            return "own_" + dimension + "()";
        }
        return element.parent->id + "_geometry().size." + dimension;
    }

    void write_sizes(std::ostream& out) {
        const ElementModel& root = *component_.root;
        for (const char* dimension : {"width", "height"}) {
            out << "float " << class_name_ << "::own_" << dimension << "() const {\n";
            if (const auto found = root.geometry.find(dimension); found != root.geometry.end()) {
                out << "    return " << found->second.cpp << ";\n";
            } else if (root.component != nullptr && definite(*root.component, dimension)) {
                out << "    return " << root.id << ".own_" << dimension << "();\n";
            } else if (root_component_ && root.builtin != nullptr &&
                       root.builtin->cpp_type == "WindowItem") {
                out << "    return " << root.id << "." << dimension << ".get().get();\n";
            } else if (root_component_) {
                out << "    return 0.0f;\n";
            } else {
                out << "    // The size its user gives the root.\n"
                    << "    return link.item_rc(0).geometry().size." << dimension << ";\n";
            }
            out << "}\n\n";
        }
        out << "ItemRc " << class_name_ << "::item_rc(std::uint32_t node) const {\n";
        if (root_component_) {
            out << "    return ItemRc(detail::ItemTreeComponent<" << class_name_
                << ">::strong_self(*this), node);\n";
        } else {
            out << "    return link.item_rc(node);\n";
        }
        out << "}\n\n";
    }

    void write_layout_info(std::ostream& out) {
        out << "LayoutInfo " << class_name_ << "::layout_info(Orientation orientation) const {\n";
        for (const char* dimension : {"width", "height"}) {
            const bool fixed = definite(component_, dimension) &&
                               public_size_dependencies(component_, dimension).empty();
            const std::string orientation =
                std::string(dimension) == "width" ? "Horizontal" : "Vertical";
            out << "    if (orientation == Orientation::" << orientation << ") {\n";
            if (fixed) {
                out << "        return fixed_size_constraint(own_" << dimension << "());\n";
            } else {
                out << "        return LayoutInfo{};\n";
            }
            out << "    }\n";
        }
        out << "    return LayoutInfo{};\n}\n\n";
    }

    void write_members(std::ostream& out) {
        for (const PropertyModel& property : component_.properties) {
            if (property.value && !property.value->constant && !property.is_constant) {
                out << cpp_property_type(property.type) << " " << class_name_ << "::default_"
                    << property.name << "() const {\n    return "
                    << cpp_to_property(property.value->cpp, property.type) << ";\n}\n\n";
            }
        }
        for (const ElementModel* element : elements_) {
            for (const BoundProperty& binding : element->bindings) {
                if (binding.value.constant) {
                    continue;
                }
                out << cpp_property_type(binding.type) << " " << class_name_
                    << "::" << binding_name(*element, binding.property) << "() const {\n"
                    << "    return " << cpp_to_property(binding.value.cpp, binding.type)
                    << ";\n}\n\n";
            }
            if (element != component_.root.get()) {
                write_geometry(out, *element);
            }
            for (const HandledCallback& handler : element->handlers) {
                out << handler_signature(*element, handler, class_name_ + "::") << " {\n";
                for (const std::string& line : handler.body) {
                    out << line << "\n";
                }
                out << "}\n\n";
            }
        }
        if (root_component_) {
            out << "LogicalRect " << class_name_ << "::root_geometry() const {\n"
                << "    return LogicalRect{{0, 0}, {own_width(), own_height()}};\n}\n\n";
        }
    }

    // The element's rectangle; its natural size is measured once, for its size and for the
    // expressions that read it.
    void write_geometry(std::ostream& out, const ElementModel& element) {
        out << "LogicalRect " << class_name_ << "::" << element.id << "_geometry() const {\n";
        const std::string measured = "natural_size(item_rc(" + upper(element.id) + "))";
        const auto at = [&](const char* dimension) {
            const auto found = element.geometry.find(dimension);
            return found != element.geometry.end() ? found->second.cpp : std::string("0.0f");
        };
        std::string rect = "LogicalRect{{" + at("x") + ", " + at("y") + "}, {" +
                           size_of(element, "width") + ", " + size_of(element, "height") + "}}";
        bool natural = rect.find("natural.") != std::string::npos;
        for (std::size_t at_measure = rect.find(measured); at_measure != std::string::npos;
             at_measure = rect.find(measured)) {
            rect.replace(at_measure, measured.size() + 1, "natural.");
            natural = true;
        }
        if (natural) {
            out << "    const LogicalSize natural = " << measured << ";\n";
        }
        out << "    return " << rect << ";\n}\n\n";
    }

    void write_handle_declaration(std::ostream& out) {
        const std::string& name = component_.name;
        out << "// The public handle of " << name << ", which the application creates and runs.\n";
        out << "class " << name << " {\npublic:\n";
        out << "    using Component = VRc<ItemTreeVTable, " << class_name_ << ">;\n\n";
        out << "    // Builds the component and its globals, shown in a window adapter that the\n"
            << "    // platform creates; fails when there is no platform or no adapter.\n";
        out << "    static Result<" << name << ", PlatformError> create();\n";
        out << "    Result<Ok, PlatformError> run() const;\n";
        out << "    Result<Ok, PlatformError> show() const;\n";
        out << "    Result<Ok, PlatformError> hide() const;\n\n";
        for (const PropertyModel& property : component_.properties) {
            if (property.is_private || property.is_constant) {
                continue;
            }
            const std::string type = cpp_property_type(property.type);
            out << "    " << type << " get_" << property.name << "() const { return component_->"
                << property.name << ".get(); }\n";
            out << "    void set_" << property.name << "(" << type << " value) const { component_->"
                << property.name << ".set(std::move(value)); }\n";
        }
        for (const CallbackModel& callback : component_.callbacks) {
            out << "    template <typename F>\n    void on_" << callback.name
                << "(F handler) const {\n        component_->" << callback.name
                << ".set_handler(\n            [handler = std::move(handler)](const auto& "
                   "arguments) mutable {\n"
                << "                return std::apply(handler, arguments);\n            });\n"
                << "    }\n";
        }
        out << "\n    const Component& component() const { return component_; }\n\n";
        out << "private:\n    explicit " << name << "(Component component)\n"
            << "        : component_(std::move(component)) {}\n\n"
            << "    Component component_;\n};\n\n";
    }

    void write_handle_definitions(std::ostream& out) {
        const std::string& name = component_.name;
        out << "Result<" << name << ", PlatformError> " << name << "::create() {\n"
            << "    Result<Component, PlatformError> component = new_root_component<" << class_name_
            << ">();\n"
            << "    if (component.is_err()) {\n        return Err(component.error());\n    }\n"
            << "    return " << name << "(std::move(component).unwrap());\n}\n\n";
        out << "Result<Ok, PlatformError> " << name << "::run() const {\n"
            << "    return with_window(*component_->globals, &run_window);\n}\n\n";
        out << "Result<Ok, PlatformError> " << name << "::show() const {\n"
            << "    return with_window(*component_->globals, [](Window& window) { return "
               "window.show(); });\n}\n\n";
        out << "Result<Ok, PlatformError> " << name << "::hide() const {\n"
            << "    return with_window(*component_->globals, [](Window& window) { return "
               "window.hide(); });\n}\n\n";
    }

    const ComponentModel& component_;
    const GeneratorOptions& options_;
    bool root_component_;
    std::string class_name_;
    FlatNode tree_;
    std::vector<FlatNode*> nodes_;
    std::vector<const ElementModel*> elements_;
    std::map<const ElementModel*, const FlatNode*> node_of_;
};

void write_globals(std::ostream& out, const ComponentModel& component) {
    const std::string name = component.name + "Globals";
    out << "// What " << component.name << " and every component below it share: the window\n"
        << "// adapter, created on first need.\n";
    out << "class " << name << " {\npublic:\n"
        << "    explicit " << name << "(ItemTreeWeak root)\n"
        << "        : window_(std::move(root)) {}\n"
        << "    " << name << "(const " << name << "&) = delete;\n"
        << "    " << name << "& operator=(const " << name << "&) = delete;\n\n"
        << "    Result<Rc<WindowAdapter>, PlatformError> window_adapter_impl() {\n"
        << "        return window_.window_adapter_impl();\n    }\n"
        << "    void window_adapter(bool do_create, WindowAdapter*& out) {\n"
        << "        window_.window_adapter(do_create, out);\n    }\n\n"
        << "private:\n    SharedWindowAdapter window_;\n};\n\n";
}

// The file's components, each after the ones of the same file it embeds.
std::vector<const ComponentModel*> in_dependency_order(const ProgramModel& program,
                                                       const SourceFile& file) {
    std::vector<const ComponentModel*> ordered;
    std::function<void(const ComponentModel&)> visit = [&](const ComponentModel& component) {
        if (std::find(ordered.begin(), ordered.end(), &component) != ordered.end()) {
            return;
        }
        for (const auto& candidate : program.components) {
            if (component.uses.count(candidate.get()) != 0 &&
                program.files.at(candidate.get()) == &file) {
                visit(*candidate);
            }
        }
        ordered.push_back(&component);
    };
    for (const auto& component : program.components) {
        if (program.files.at(component.get()) == &file) {
            visit(*component);
        }
    }
    return ordered;
}

// Whether an element of the component takes its natural size for want of a given one.
bool measures_natural_size(const ComponentModel& component) {
    std::vector<const ElementModel*> elements;
    own_elements(*component.root, elements);
    return std::any_of(elements.begin(), elements.end(), [&](const ElementModel* element) {
        return element != component.root.get() && element->builtin != nullptr &&
               element->builtin->natural_size &&
               (element->geometry.count("width") == 0 || element->geometry.count("height") == 0);
    });
}

const char* const HEADER_INCLUDES[] = {
    "core/base/rc.h",
    "core/base/result.h",
    "core/base/shared_string.h",
    "core/base/vrc.h",
    "core/geometry/lengths.h",
    "core/graphics/brush.h",
    "core/graphics/color.h",
    "core/graphics/image.h",
    "core/graphics/image_fit.h",
    "core/item_tree/item_rc.h",
    "core/item_tree/item_tree_component.h",
    "core/item_tree/item_tree_node.h",
    "core/items/border_rectangle.h",
    "core/items/clip.h",
    "core/items/empty.h",
    "core/items/image_item.h",
    "core/items/opacity.h",
    "core/items/rectangle.h",
    "core/items/text.h",
    "core/items/touch_area.h",
    "core/items/window_item.h",
    "core/layout/layout_info.h",
    "core/layout/orientation.h",
    "core/platform/platform.h",
    "core/platform/window_adapter.h",
    "core/properties/callback.h",
    "core/properties/property.h",
    "core/rendering/item_enums.h",
    "core/window/shared_window_adapter.h",
};

} // namespace

GeneratedFile generate(const ProgramModel& program, const SourceFile& file, const std::string& stem,
                       const GeneratorOptions& options) {
    const std::vector<const ComponentModel*> components = in_dependency_order(program, file);
    std::set<std::string> included_stems;
    bool any_root = false;
    bool natural = false;
    bool images = false;
    for (const ComponentModel* component : components) {
        any_root = any_root || component->exported;
        natural = natural || component->uses_natural_size || measures_natural_size(*component);
        images = images || component->uses_images;
        for (const ComponentModel* used : component->uses) {
            const SourceFile* used_file = program.files.at(used);
            if (used_file != &file) {
                included_stems.insert(std::filesystem::path(used_file->path()).stem().string());
            }
        }
    }
    const std::string source_name = std::filesystem::path(file.path()).filename().string();
    std::ostringstream header;
    header << "// Generated by korva-ui-compiler from " << source_name << "; do not edit.\n"
           << "#pragma once\n\n";
    for (const char* include : HEADER_INCLUDES) {
        header << "#include \"" << include << "\"\n";
    }
    for (const std::string& used : included_stems) {
        header << "#include \"" << options.include_prefix << used << ".h\"\n";
    }
    header << "\n#include <array>\n#include <cstdint>\n#include <optional>\n#include <tuple>\n"
           << "#include <utility>\n\nnamespace " << options.name_space << " {\n\n";
    std::ostringstream source;
    source << "// Generated by korva-ui-compiler from " << source_name << "; do not edit.\n"
           << "#include \"" << options.include_prefix << stem << ".h\"\n\n"
           << "#include \"core/components/component_init.h\"\n";
    if (any_root) {
        source << "#include \"core/components/root_component.h\"\n"
               << "#include \"core/window/window.h\"\n";
    }
    source << "#include \"core/items/layout_cells_of_items.h\"\n";
    if (images) {
        source << "#include \"" << options.images_header << "\"\n";
    }
    source << "\nnamespace " << options.name_space << " {\n\n";
    if (natural || any_root) {
        source << "namespace {\n\n";
        if (natural) {
            source << "// The width an item prefers, and the height it prefers at that width.\n"
                   << "LogicalSize natural_size(const ItemRc& item) {\n"
                   << "    const float width = item_layout_info(item, "
                      "Orientation::Horizontal).preferred;\n"
                   << "    const float height =\n"
                   << "        item_layout_info(item, Orientation::Vertical, "
                      "LogicalLength(width)).preferred;\n"
                   << "    return {width, height};\n}\n\n";
        }
        if (any_root) {
            source << "// f(the window), once the window adapter exists; an error creating it is "
                      "returned.\n"
                   << "template <typename Globals, typename F>\n"
                   << "Result<Ok, PlatformError> with_window(const Rc<Globals>& globals, F&& f) {\n"
                   << "    Result<Rc<WindowAdapter>, PlatformError> adapter = "
                      "globals->window_adapter_impl();\n"
                   << "    if (adapter.is_err()) {\n        return Err(adapter.error());\n    }\n"
                   << "    return f(adapter.value()->window());\n}\n\n";
        }
        source << "} // namespace\n\n";
    }
    for (const ComponentModel* component : components) {
        if (component->exported) {
            write_globals(header, *component);
        }
        ComponentWriter writer(*component, options);
        writer.write_declaration(header);
        writer.write_definitions(source);
    }
    header << "} // namespace " << options.name_space << "\n";
    source << "} // namespace " << options.name_space << "\n";
    return {header.str(), source.str()};
}

} // namespace korva::ui
