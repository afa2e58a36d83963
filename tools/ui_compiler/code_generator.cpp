#include "code_generator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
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

// What a generated class is: a sub-component (embedded by value), a root component (its own
// item tree, exported), the instances of a conditional or repeated element (their own item
// tree, owned by a Conditional or Repeater of the class that holds the element), or the
// instances of such an element that is a component: the component itself, its members and the
// element's bindings in one class, its root the instance's root.
enum class ClassKind { Sub, Root, Conditional, Instance };

// A node of a class's item tree: its own elements, with the sub-components it embeds expanded
// into their items; a conditional element is one dynamic node.
struct FlatNode {
    std::string path; // the item's (or the Conditional's) member path in the class
    std::string cpp_type;
    const ElementModel* element = nullptr; // the element of owner this node stands for
    const ComponentModel* owner = nullptr; // the component whose geometry places it
    bool dynamic = false;
    std::vector<FlatNode> children;
    std::uint32_t index = 0;
    std::uint32_t parent = 0;
    std::uint32_t first_child = 0;
};

// The node of an element that `owner` declares, in a tree of nodes; null when there is none.
FlatNode* find_node(FlatNode& node, const ElementModel* element, const ComponentModel* owner) {
    if (node.element == element && node.owner == owner) {
        return &node;
    }
    for (FlatNode& child : node.children) {
        if (FlatNode* found = find_node(child, element, owner)) {
            return found;
        }
    }
    return nullptr;
}

FlatNode tree_of(const ElementModel& element, const ComponentModel& owner,
                 const std::string& prefix, const ElementModel* class_root) {
    FlatNode node;
    if (element.is_dynamic() && &element != class_root) {
        node.path = prefix + element.id;
        node.dynamic = true;
        node.element = &element;
        node.owner = &owner;
        return node;
    }
    if (element.builtin != nullptr) {
        node.path = prefix + element.id;
        node.cpp_type = element.builtin->cpp_type;
    } else {
        node = tree_of(*element.component->root, *element.component, prefix + element.id + ".",
                       element.component->root.get());
    }
    node.element = &element;
    node.owner = &owner;
    // What a component's user adds lies in the component's `children;` element.
    FlatNode* holder = &node;
    if (element.component != nullptr && element.component->children_slot != nullptr) {
        if (FlatNode* slot = find_node(node, element.component->children_slot, element.component)) {
            holder = slot;
        }
    }
    for (const auto& child : element.children) {
        // A popup is a tree of its own, shown over its parent: no node of this one.
        if (!child->is_popup) {
            holder->children.push_back(tree_of(*child, owner, prefix, class_root));
        }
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

// The class's own elements, its root first, each before its children; a conditional element
// other than the class's root is listed without what lies in it.
void own_elements(const ElementModel& element, const ElementModel* class_root,
                  std::vector<const ElementModel*>& out) {
    out.push_back(&element);
    if (element.is_dynamic() && &element != class_root) {
        return;
    }
    for (const auto& child : element.children) {
        own_elements(*child, class_root, out);
    }
}

// Whether a class's root has a size of its own along a dimension.
bool definite(const ElementModel& root, const std::string& dimension) {
    if (root.geometry.count(dimension) != 0) {
        return true;
    }
    return root.component != nullptr && definite(*root.component->root, dimension);
}

bool is_public_property(const ComponentModel& component, const std::string& name) {
    const PropertyModel* property = component.property(name);
    return property != nullptr && !property->is_private && !property->is_constant;
}

// The public properties of the component its size follows: a size set by its user is no
// constraint of its own.
std::set<std::string> public_size_dependencies(const ComponentModel& component,
                                               const ElementModel& root,
                                               const std::string& dimension) {
    std::set<std::string> result;
    // The size of the item that holds an instance is no constraint of the instance either.
    const std::string holder = root.parent != nullptr ? root.parent->id + "." : std::string();
    const auto add_public = [&](const std::set<std::string>& reads) {
        for (const std::string& read : reads) {
            // An instance component's root reads the size of the item it fills from `parent`.
            if (is_public_property(component, read) ||
                (!holder.empty() && read.rfind(holder, 0) == 0) ||
                (component.is_instance && read.rfind("parent.", 0) == 0)) {
                result.insert(read);
            }
        }
    };
    if (const auto found = root.geometry.find(dimension); found != root.geometry.end()) {
        add_public(found->second.reads);
        return result;
    }
    if (root.component != nullptr) {
        for (const std::string& inner :
             public_size_dependencies(*root.component, *root.component->root, dimension)) {
            // An instance component that fills the item holding it is as large as that item,
            // wherever it is shown: no constraint of its own either.
            if (root.component->is_instance && inner.rfind("parent.", 0) == 0) {
                result.insert(inner);
                continue;
            }
            for (const BoundProperty& binding : root.bindings) {
                if (binding.property == inner) {
                    add_public(binding.value.reads);
                }
            }
            // A public property that is the embedded one (`width <=> frame.width`) is set by
            // the component's user too.
            for (const PropertyModel& property : component.properties) {
                if (property.alias == root.id + "." + inner &&
                    is_public_property(component, property.name)) {
                    result.insert(property.name);
                }
            }
        }
    }
    return result;
}

bool fixed_along(const ComponentModel& component, const ElementModel& root,
                 const std::string& dimension) {
    return definite(root, dimension) &&
           public_size_dependencies(component, root, dimension).empty();
}

const char* dimension_along(bool horizontal) {
    return horizontal ? "width" : "height";
}

// Whether the class whose root this is answers layout_info.
bool has_layout_info(const ComponentModel& component, const ElementModel& root) {
    return fixed_along(component, root, "width") || fixed_along(component, root, "height") ||
           root.layout.has_value() || component.constraints_from != nullptr ||
           (root.builtin != nullptr && root.builtin->natural_size) ||
           (root.component != nullptr && has_layout_info(*root.component, *root.component->root));
}

// Whether what lies under root (a component's or a conditional instance's) declares timers or
// change handlers, which the item-tree class starts once it is built.
bool has_trackers(const ComponentModel& component, const ElementModel& root, bool own) {
    if (own && (!component.timers.empty() || !component.change_handlers.empty())) {
        return true;
    }
    std::vector<const ElementModel*> elements;
    own_elements(root, &root, elements);
    return std::any_of(elements.begin(), elements.end(), [&](const ElementModel* element) {
        return element->component != nullptr && (!element->is_dynamic() || element == &root) &&
               has_trackers(*element->component, *element->component->root, true);
    });
}

// Whether a component reads globals, or embeds one that does: it then holds the globals and
// takes them in its init.
bool needs_globals(const ComponentModel& component) {
    if (component.uses_globals || component.has_popups) {
        return true;
    }
    std::vector<const ElementModel*> elements;
    own_elements(*component.root, nullptr, elements);
    std::function<bool(const ElementModel&)> any = [&](const ElementModel& element) {
        if (element.component != nullptr && needs_globals(*element.component)) {
            return true;
        }
        return std::any_of(element.children.begin(), element.children.end(),
                           [&](const auto& child) { return any(*child); });
    };
    return any(*component.root);
}

void all_elements(const ElementModel& element, std::vector<const ElementModel*>& out) {
    out.push_back(&element);
    for (const auto& child : element.children) {
        all_elements(*child, out);
    }
}

// Whether a conditional or repeated element's instances are its component itself: a component
// without popups, given no children. The instances of the component's own conditional and
// repeated elements are then classes of their own for each such element, owned by its class.
bool is_flattened_instance(const ElementModel& element) {
    if (element.component == nullptr || element.is_popup || !element.children.empty()) {
        return false;
    }
    std::vector<const ElementModel*> inner;
    all_elements(*element.component->root, inner);
    // The element's own bindings and handlers are named after it, beside the component's.
    return std::none_of(inner.begin(), inner.end(),
                        [&](const ElementModel* e) { return e->is_popup || e->id == element.id; });
}

bool has_dynamic_elements(const ComponentModel& component) {
    std::vector<const ElementModel*> inner;
    all_elements(*component.root, inner);
    return std::any_of(inner.begin(), inner.end(),
                       [](const ElementModel* e) { return e->is_dynamic(); });
}

// The class of a conditional or repeated element's instances; inside the flattened instance
// `holder`, a class of that instance's own.
std::string instance_class_in(const ElementModel& element, const ComponentModel& component,
                              const std::string& holder) {
    if (holder.empty()) {
        return element.instance_class;
    }
    return holder + element.instance_class.substr(component.name.size());
}

// Whether text reads `name` at its start: not as a member of something else (`a.name`,
// `a->name`, `A::name`) nor as part of a longer name.
bool reads_at(const std::string& text, std::size_t at, const std::string& name) {
    if (text.compare(at, name.size(), name) != 0) {
        return false;
    }
    if (at > 0) {
        const char before = text[at - 1];
        if (std::isalnum(static_cast<unsigned char>(before)) != 0 || before == '_' ||
            before == '.' || before == '>' || before == ':') {
            return false;
        }
    }
    return true;
}

// text with every read of `read` (a member path from the class) replaced.
std::string replace_reads(const std::string& text, const std::string& read,
                          const std::string& replacement) {
    std::string result;
    std::size_t at = 0;
    for (std::size_t found = text.find(read); found != std::string::npos;
         found = text.find(read, found + 1)) {
        if (found < at || !reads_at(text, found, read)) {
            continue;
        }
        result.append(text, at, found - at);
        result += replacement;
        at = found + read.size();
    }
    result.append(text, at, std::string::npos);
    return result;
}

class ComponentWriter {
public:
    // Inside the flattened instance `holder`, the instances of a conditional or repeated
    // element of the component it is are owned by that class.
    ComponentWriter(const ComponentModel& component, const ElementModel& class_root, ClassKind kind,
                    const GeneratorOptions& options, const std::string& holder = {})
        : ComponentWriter(component, class_root, kind, options, nullptr, nullptr) {
        use_holder(holder);
    }

    // The class of a flattened instance: the component of `element`, held by `owner`; inside
    // the flattened instance `holder` (of owner), a class of that instance's own.
    ComponentWriter(const ComponentModel& owner, const ElementModel& element,
                    const GeneratorOptions& options, const std::string& holder = {})
        : ComponentWriter(*element.component, *element.component->root, ClassKind::Instance,
                          options, &element, &owner) {
        use_holder(holder);
    }

private:
    ComponentWriter(const ComponentModel& component, const ElementModel& class_root, ClassKind kind,
                    const GeneratorOptions& options, const ElementModel* outer,
                    const ComponentModel* outer_owner)
        : component_(component)
        , root_(class_root)
        , kind_(kind)
        , options_(options)
        , outer_(outer)
        , holder_(outer_owner != nullptr ? *outer_owner : component) {
        owner_class_ = holder_.exported ? holder_.name + "Inner" : holder_.name;
        class_name_ = kind == ClassKind::Conditional ? class_root.instance_class
                      : outer != nullptr             ? outer->instance_class
                                                     : owner_class_;
        // The instances of an element inside a popup are held by the popup's instance.
        const ElementModel& dynamic = outer != nullptr ? *outer : class_root;
        if ((kind == ClassKind::Conditional || kind == ClassKind::Instance) &&
            dynamic.parent != nullptr && dynamic.parent->dynamic_root != nullptr) {
            owner_root_ = dynamic.parent->dynamic_root;
            owner_class_ = owner_root_->instance_class;
        }
        tree_ = tree_of(class_root, component, "", &class_root);
        std::uint32_t next = 1;
        number_children(tree_, next);
        in_index_order(tree_, nodes_);
        own_elements(class_root, &class_root, elements_);
        bound_ = elements_;
        if (kind != ClassKind::Conditional) {
            for (const auto& timer : component.timers) {
                bound_.push_back(timer.get());
            }
        }
        trackers_ = has_trackers(component, class_root, kind != ClassKind::Conditional);
        std::uint32_t items = 0;
        for (const FlatNode* node : nodes_) {
            if (node->owner == &component_) {
                node_of_[node->element] = node;
            }
            if (node->dynamic) {
                dynamic_.push_back(node);
            } else {
                item_index_[node] = items++;
            }
        }
        // Instances of the component's own elements read its properties through their owner:
        // they stay fields.
        if (flattened() && !has_dynamic_elements(component_)) {
            find_inlined_properties();
        }
        find_same_bindings();
    }

    // Bindings of the same type and expression share the first one's function, as a
    // hand-written class binds its four corner radii to one: one binding routine each.
    void find_same_bindings() {
        std::map<std::string, std::string> first;
        for (const ElementModel* element : bound_) {
            if (is_dynamic(*element)) {
                continue;
            }
            for (const BoundProperty& binding : element->bindings) {
                if (binding.value.constant || animated(binding)) {
                    continue;
                }
                const std::string key = cpp_property_type(binding.type) + "\n" + binding.value.cpp;
                const auto [found, added] =
                    first.emplace(key, binding_name(*element, binding.property));
                if (!added) {
                    same_binding_[&binding] = found->second;
                }
            }
        }
    }

    std::string binding_function(const ElementModel& element, const BoundProperty& binding) const {
        const auto found = same_binding_.find(&binding);
        return found != same_binding_.end() ? found->second
                                            : binding_name(element, binding.property);
    }

    // Instances owned by the flattened instance `holder`, and of a class named after it.
    void use_holder(const std::string& holder) {
        if (holder.empty()) {
            return;
        }
        class_name_ = instance_class_in(dynamic_element(), holder_, holder);
        owner_class_ = holder;
    }

public:
    bool item_tree_class() const { return kind_ != ClassKind::Sub; }

private:
    static bool animated(const BoundProperty& binding) {
        return !binding.animation.empty() || !binding.transitions.empty();
    }

    // The animation of a change: the first transition that the change of state matches, from
    // the change; else the binding's own animation, or none.
    static std::string animation_body(const std::string& animation,
                                      const std::vector<TransitionModel>& transitions) {
        if (transitions.empty()) {
            return "    return {" + animation + ", std::nullopt};\n";
        }
        std::string body = "    const StateInfo& info = state.get();\n";
        for (const TransitionModel& transition : transitions) {
            body += "    if (" + transition.condition + ") {\n        return {" +
                    transition.animation + ", info.change_time};\n    }\n";
        }
        if (!animation.empty()) {
            return body + "    return {" + animation + ", std::nullopt};\n";
        }
        return body + "    return {PropertyAnimation{.duration = 0}, info.change_time};\n";
    }

public:
    void write_declaration(std::ostream& out) {
        out << "struct " << class_name_ << " {\n";
        write_node_enumeration(out);
        if (kind_ != ClassKind::Conditional) {
            for (const PropertyModel& property : component_.properties) {
                if (property.is_constant && is_literal_type(property.type)) {
                    out << "    static constexpr " << cpp_value_type(property.type) << " "
                        << property.name << " = " << property.value->cpp << ";\n";
                }
            }
        }
        if (item_tree_class()) {
            out << "\n    ItemTreeWeak self_weak;\n";
            if (is_instance()) {
                out << "    ItemWeak parent;\n";
                if (dynamic_element().is_repeated()) {
                    out << "    RepeatedRow<" << cpp_property_type(dynamic_element().row_type)
                        << "> repeated;\n";
                }
            }
            out << "    std::optional<Rc<" << options_.globals_type << ">> globals;\n";
        }
        out << "\n";
        for (const ElementModel* element : elements_) {
            if (is_dynamic(*element) && element->is_popup) {
                out << "    // The id of the open " << element->id << ", while it is open.\n"
                    << "    std::optional<std::uint32_t> " << element->id << "_popup;\n";
            } else if (is_dynamic(*element)) {
                out << "    " << (element->is_repeated() ? "Repeater<" : "Conditional<")
                    << instance_class_in(*element, component_,
                                         kind_ == ClassKind::Instance ? class_name_ : "")
                    << "> " << element->id << ";\n";
            } else {
                out << "    " << element->cpp_type() << " " << element->id << ";\n";
            }
        }
        out << "\n";
        if (kind_ != ClassKind::Conditional) {
            for (const PropertyModel& property : component_.properties) {
                if (!property.is_constant && property.alias.empty() &&
                    inlined_.count(property.name) == 0) {
                    out << "    Property<" << cpp_property_type(property.type) << "> "
                        << property.name << ";\n";
                }
            }
            for (const CallbackModel& callback : component_.callbacks) {
                out << "    " << callback_type(callback) << " " << callback.name << ";\n";
            }
        }
        for (const ElementModel* element : elements_) {
            if (element->layout) {
                out << "    Property<SharedVector<float>> " << element->id << "_layout_cache;\n";
            }
            if (caches_constraints(*element)) {
                out << "    Property<LayoutInfo> " << element->id << "_layout_info_h;\n"
                    << "    Property<LayoutInfo> " << element->id << "_layout_info_v;\n";
            }
        }
        if (kind_ != ClassKind::Conditional) {
            if (!component_.current_state.empty()) {
                out << "    Property<StateInfo> state;\n";
            }
            for (const auto& timer : component_.timers) {
                out << "    DeclaredTimer " << timer->id << ";\n";
            }
            for (const ChangeHandlerModel& handler : component_.change_handlers) {
                out << "    ChangeTracker " << handler.name << "_changed;\n";
            }
        }
        switch (kind_) {
        case ClassKind::Sub:
            out << "\n    SubComponentLink<" << class_name_ << "> link;\n";
            if (needs_globals(component_)) {
                out << "    std::optional<Rc<" << options_.globals_type << ">> globals;\n";
            }
            out << "\n    void init(const VRcMapped<ItemTreeVTable, " << class_name_
                << ">& self_rc, " << globals_parameter() << "std::uint32_t tree_index,\n"
                << "              std::uint32_t tree_index_of_first_child);\n";
            out << "    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;\n";
            break;
        case ClassKind::Root:
            write_tables(out);
            out << "    static Rc<" << options_.globals_type
                << "> make_globals(ItemTreeWeak root) {\n"
                << "        return "
                << (options_.globals_type == "SharedGlobals"
                        ? std::string("SharedGlobals::make")
                        : "Rc<" + options_.globals_type + ">::make")
                << "(std::move(root));\n"
                << "    }\n";
            out << "    // What the application does with a new window adapter (registers its "
                   "fonts).\n"
                << "    static inline void (*on_window_adapter_created)(WindowAdapter&) = "
                   "nullptr;\n"
                << "    void window_adapter_created(WindowAdapter& adapter) {\n"
                << "        if (on_window_adapter_created != nullptr) {\n"
                << "            on_window_adapter_created(adapter);\n"
                << "        }\n    }\n";
            out << "    void init(const VRc<ItemTreeVTable, " << class_name_ << ">& self);\n";
            out << "    LogicalRect item_geometry(std::uint32_t node) const;\n";
            break;
        case ClassKind::Conditional:
        case ClassKind::Instance:
            write_tables(out);
            out << "    void setup(const VRc<ItemTreeVTable, " << class_name_ << ">& self);\n";
            out << "    LogicalRect item_geometry(std::uint32_t node) const;\n";
            if (has_owner()) {
                out << "    // The class that holds the Repeater or Conditional of this "
                       "instance.\n";
                out << "    " << owner_class_ << "& owner() const;\n";
            }
            break;
        }
        if (answers_layout_info()) {
            out << "    LayoutInfo layout_info(Orientation orientation) const;\n";
        }
        if (trackers_) {
            out << "    // Its timers and change trackers, and those of its sub-components: once "
                   "built.\n"
                << "    void init_trackers();\n";
            if (is_instance()) {
                out << "    void init() { init_trackers(); }\n";
            }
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
        if (kind_ == ClassKind::Root) {
            write_handle_declaration(out);
        }
    }

    void write_definitions(std::ostream& out) {
        std::ostringstream text;
        write_init(text);
        write_item_geometry(text);
        write_sizes(text);
        if (has_owner()) {
            write_owner(text);
        }
        if (answers_layout_info()) {
            write_layout_info(text);
        }
        write_members(text);
        if (kind_ == ClassKind::Root) {
            write_handle_definitions(text);
        }
        out << with_inlined_reads(text.str());
    }

private:
    // A text or image sized by itself, outside any layout: its natural size is kept in its own
    // width and height, bound, as hand-written classes keep it.
    bool caches_natural_size(const ElementModel& element) const {
        return element.builtin != nullptr && element.builtin->natural_size &&
               element.geometry.count("width") == 0 && element.geometry.count("height") == 0 &&
               element.laid_out_by == nullptr && has_geometry_function(element) &&
               &element != outer_;
    }

    // The sizes of other elements that a geometry reads through their geometry functions,
    // written out where their own expression measures nothing: the whole rectangle, a layout
    // cell or a natural size is not computed for one of its sizes.
    std::string with_cheap_sizes(std::string rect) const {
        for (int round = 0; round < 4; ++round) {
            bool replaced = false;
            for (const ElementModel* other : elements_) {
                if (!has_geometry_function(*other) || other == outer_) {
                    continue;
                }
                for (const char* dimension : {"width", "height"}) {
                    const std::string read = other->id + "_geometry().size." + dimension;
                    if (rect.find(read) == std::string::npos) {
                        continue;
                    }
                    const std::string size = size_of(*other, dimension);
                    if (size.find("cell.") != std::string::npos ||
                        size.find("natural") != std::string::npos ||
                        size.find("layout_info") != std::string::npos) {
                        continue;
                    }
                    rect = replace_reads(rect, read, "(" + size + ")");
                    replaced = true;
                }
            }
            if (!replaced) {
                break;
            }
        }
        return rect;
    }

    // The instances of a conditional or repeated element, flattened or not.
    bool is_instance() const {
        return kind_ == ClassKind::Conditional || kind_ == ClassKind::Instance;
    }
    // A component flattened into the instances of an element of its user's; else an instance
    // component for a holder written in C++, or no instance.
    bool flattened() const { return kind_ == ClassKind::Instance && outer_ != nullptr; }
    // Instances that find the class holding them.
    bool has_owner() const { return kind_ == ClassKind::Conditional || flattened(); }
    // The conditional or repeated element of an instance class.
    const ElementModel& dynamic_element() const { return flattened() ? *outer_ : root_; }
    bool answers_layout_info() const {
        if (flattened()) {
            return has_layout_info(holder_, *outer_) || has_layout_info(component_, root_);
        }
        return has_layout_info(component_, root_);
    }

    // An expression of the flattened element, compiled where the component was a member
    // named after it: the component's members are the class's own.
    std::string flat(const std::string& cpp) const {
        if (!flattened()) {
            return cpp;
        }
        return replace_reads(cpp, outer_->id + ".", "");
    }

    // The properties of a flattened component that its element binds without an animation and
    // that nothing assigns: no field, every read reads the element's binding instead, as a
    // hand-written instance reads its row.
    void find_inlined_properties() {
        for (const BoundProperty& binding : outer_->bindings) {
            const PropertyModel* property = component_.property(binding.property);
            if (property == nullptr || property->is_constant || !property->alias.empty() ||
                animated(binding) || component_.assigned.count(property->name) != 0 ||
                holder_.assigned.count(outer_->id + "." + property->name) != 0) {
                continue;
            }
            inlined_[property->name] = "(" + flat(binding.value.cpp) + ")";
        }
    }

    // The class's definitions with the inlined properties' reads replaced.
    std::string with_inlined_reads(std::string text) const {
        for (const auto& [name, value] : inlined_) {
            const PropertyModel& property = *component_.property(name);
            text = replace_reads(text, cpp_read(name, property.type), value);
        }
        return text;
    }

    std::string globals_parameter() const {
        return needs_globals(component_) ? "const Rc<" + options_.globals_type + ">& shared, "
                                         : std::string();
    }

    bool is_dynamic(const ElementModel& element) const {
        return element.is_dynamic() && &element != &root_;
    }
    // The elements of the class that have a geometry function: all but a component's root
    // (which its user places) and the conditional elements it holds (their instances do).
    bool has_geometry_function(const ElementModel& element) const {
        if (is_dynamic(element) || !element.builtin_is_item()) {
            return false;
        }
        return &element != &root_ || kind_ == ClassKind::Conditional;
    }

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
            if (node_of_.count(element) != 0) {
                out << "        " << upper(element->id) << " = " << node_of_.at(element)->index
                    << ",\n";
            }
        }
        out << "    };\n";
    }

    void write_tables(std::ostream& out) {
        const std::uint32_t count = static_cast<std::uint32_t>(nodes_.size());
        out << "\n    static constexpr ItemTreeNode item_tree[] = {\n";
        for (const FlatNode* node : nodes_) {
            if (node->dynamic) {
                const auto position = std::find(dynamic_.begin(), dynamic_.end(), node);
                out << "        ItemTreeNode::dynamic_node(" << (position - dynamic_.begin())
                    << ", " << node->parent << "), // " << node->index << " " << node->path << "\n";
                continue;
            }
            const std::uint32_t children = static_cast<std::uint32_t>(node->children.size());
            out << "        ItemTreeNode::item_node(" << children << ", "
                << (children == 0 ? count : node->first_child) << ", " << node->parent << ", "
                << item_index_.at(node) << "), // " << node->index << " " << node->path << "\n";
        }
        out << "    };\n";
        out << "    static constexpr auto item_array() {\n        return std::array{\n";
        for (const FlatNode* node : nodes_) {
            if (!node->dynamic) {
                out << "            KORVA_ITEM(" << class_name_ << ", " << node->path << "),\n";
            }
        }
        out << "        };\n    }\n";
        if (!dynamic_.empty()) {
            out << "    auto dynamic_nodes() { return std::tie(";
            for (std::size_t i = 0; i < dynamic_.size(); ++i) {
                out << (i == 0 ? "" : ", ") << dynamic_[i]->path;
            }
            out << "); }\n";
        }
        out << "\n";
    }

    // Generated members are prefixed, so that they cannot meet a declared property's name.
    std::string binding_name(const ElementModel& element, const std::string& property) const {
        return "bind_" + element.id + "_" + property;
    }

    std::vector<std::string> member_declarations() const {
        std::vector<std::string> declarations;
        if (kind_ != ClassKind::Conditional) {
            for (const PropertyModel& property : component_.properties) {
                if (property.value && !property.value->constant && !property.is_constant &&
                    !bound_by_element(property.name)) {
                    declarations.push_back(cpp_property_type(property.type) + " default_" +
                                           property.name + "() const");
                    if (!property.transitions.empty()) {
                        declarations.push_back("AnimationDetails animate_default_" + property.name +
                                               "() const");
                    }
                }
            }
        }
        if (kind_ != ClassKind::Conditional && !component_.current_state.empty()) {
            declarations.emplace_back("std::int32_t bind_state() const");
        }
        if (kind_ != ClassKind::Conditional) {
            for (const ChangeHandlerModel& handler : component_.change_handlers) {
                declarations.push_back(cpp_property_type(handler.type) + " track_" + handler.name +
                                       "() const");
                declarations.push_back("void on_" + handler.name + "_changed(" +
                                       cpp_property_type(handler.type) + ")");
            }
        }
        for (const ElementModel* element : bound_) {
            if (is_dynamic(*element) && element->is_popup) {
                declarations.push_back("void show_" + element->id + "()");
                declarations.push_back("void close_" + element->id + "()");
                continue;
            }
            if (is_dynamic(*element)) {
                declarations.push_back(element->is_repeated()
                                           ? cpp_property_type(element->model->type) + " " +
                                                 element->id + "_model() const"
                                           : "bool " + element->id + "_condition() const");
                continue;
            }
            for (const BoundProperty& binding : element->bindings) {
                if (!binding.value.constant && same_binding_.count(&binding) == 0) {
                    declarations.push_back(cpp_property_type(binding.type) + " " +
                                           binding_name(*element, binding.property) + "() const");
                }
                if (animated(binding)) {
                    declarations.push_back("AnimationDetails animate_" + element->id + "_" +
                                           binding.property + "() const");
                }
            }
            if (has_geometry_function(*element)) {
                declarations.push_back("LogicalRect " + element->id + "_geometry() const");
            }
            if (caches_natural_size(*element)) {
                declarations.push_back("LogicalLength bind_" + element->id +
                                       "_natural_width() const");
                declarations.push_back("LogicalLength bind_" + element->id +
                                       "_natural_height() const");
            }
            if (element->layout) {
                declarations.push_back("BoxLayoutCells " + element->id +
                                       "_cells(Orientation orientation) const");
                declarations.push_back("SharedVector<float> " + element->id +
                                       "_solve_layout() const");
                if (component_.measured_layouts.count(element->id) != 0 ||
                    caches_constraints(*element)) {
                    declarations.push_back("LayoutInfo " + element->id +
                                           "_layout_info(Orientation orientation) const");
                }
                if (caches_constraints(*element)) {
                    declarations.push_back("LayoutInfo " + element->id + "_info_h() const");
                    declarations.push_back("LayoutInfo " + element->id + "_info_v() const");
                }
            }
            for (const HandledCallback& handler : element->handlers) {
                declarations.push_back(handler_signature(*element, handler, ""));
            }
        }
        if (kind_ == ClassKind::Root) {
            declarations.emplace_back("LogicalRect root_geometry() const");
        }
        if (kind_ == ClassKind::Instance && component_.is_instance) {
            declarations.emplace_back("LogicalRect parent_geometry() const");
        }
        if (flattened()) {
            for (const BoundProperty& binding : outer_->bindings) {
                if (!binding.value.constant && inlined_.count(binding.property) == 0) {
                    declarations.push_back(cpp_property_type(binding.type) + " " +
                                           binding_name(*outer_, binding.property) + "() const");
                }
                if (animated(binding)) {
                    declarations.push_back("AnimationDetails animate_" + outer_->id + "_" +
                                           binding.property + "() const");
                }
            }
            declarations.push_back("LogicalRect " + outer_->id + "_geometry() const");
            for (const HandledCallback& handler : outer_->handlers) {
                declarations.push_back(handler_signature(*outer_, handler, ""));
            }
        }
        return declarations;
    }

    std::string handler_signature(const ElementModel& element, const HandledCallback& handler,
                                  const std::string& qualifier) const {
        std::string signature =
            (handler.result.is(TypeKind::Void) ? std::string("void")
                                               : cpp_property_type(handler.result)) +
            " " + qualifier + "on_" + element.id + "_" + handler.callback + "(";
        for (std::size_t i = 0; i < handler.parameters.size(); ++i) {
            signature += (i == 0 ? "" : ", ") + cpp_property_type(handler.parameters[i].second) +
                         " " + handler.parameters[i].first;
        }
        return signature + ")";
    }

    std::string node_index(std::uint32_t local) const {
        if (item_tree_class()) {
            return std::to_string(local);
        }
        return local == 0 ? std::string("tree_index")
                          : "link.node_index(" + std::to_string(local) + ")";
    }

    void write_init(std::ostream& out) {
        const bool embeds =
            std::any_of(elements_.begin(), elements_.end(), [this](const ElementModel* e) {
                return e->component != nullptr && !is_dynamic(*e);
            });
        switch (kind_) {
        case ClassKind::Root:
            out << "void " << class_name_ << "::init(const VRc<ItemTreeVTable, " << class_name_
                << ">&" << (embeds ? " self" : "") << ") {\n";
            break;
        case ClassKind::Conditional:
        case ClassKind::Instance:
            out << "void " << class_name_ << "::setup(const VRc<ItemTreeVTable, " << class_name_
                << ">&" << (embeds ? " self" : "") << ") {\n";
            break;
        case ClassKind::Sub:
            out << "void " << class_name_ << "::init(const VRcMapped<ItemTreeVTable, "
                << class_name_ << ">& self_rc,\n"
                << std::string(class_name_.size() + 12, ' ') << globals_parameter()
                << "std::uint32_t tree_index, std::uint32_t tree_index_of_first_child) {\n";
            out << "    link.init(self_rc, tree_index, tree_index_of_first_child);\n";
            if (needs_globals(component_)) {
                out << "    if (!globals) {\n        globals = shared;\n    }\n";
            }
            break;
        }
        const std::uint32_t count = static_cast<std::uint32_t>(nodes_.size());
        for (const ElementModel* element : elements_) {
            if (element->component == nullptr || is_dynamic(*element)) {
                continue;
            }
            const FlatNode& node = *node_of_.at(element);
            const std::uint32_t first = node.children.empty() ? count : node.first_child;
            const std::string first_child = node.index == 0 && !item_tree_class()
                                                ? std::string("tree_index_of_first_child")
                                                : node_index(first);
            std::string shared;
            if (needs_globals(*element->component)) {
                shared = item_tree_class() ? "*globals, " : "shared, ";
            }
            out << "    " << element->id << ".init(map_part("
                << (item_tree_class() ? "self" : "self_rc") << ", &" << class_name_
                << "::" << element->id << "), " << shared << node_index(node.index) << ", "
                << first_child << ");\n";
        }
        out << "    const ComponentInit<" << class_name_ << "> install("
            << (item_tree_class() ? "self_weak" : "link.component_weak()") << ", *this);\n";
        std::vector<std::string> constants;
        if (root_.is_popup && root_.builtin != nullptr && root_.builtin->cpp_type == "WindowItem") {
            // The window shows the popup at its window item's size, and writes the size it
            // gives it back: not constant.
            for (const char* dimension : {"width", "height"}) {
                if (const auto found = root_.geometry.find(dimension);
                    found != root_.geometry.end()) {
                    out << "    install.set(" << root_.id << "." << dimension << ", LogicalLength("
                        << found->second.cpp << "));\n";
                }
            }
        }
        if (kind_ != ClassKind::Conditional && !component_.current_state.empty()) {
            out << "    install.bind_state<&" << class_name_ << "::bind_state>(state);\n";
        }
        if (kind_ != ClassKind::Conditional) {
            for (const PropertyModel& property : component_.properties) {
                // A flattened element's binding of the property takes the default's place.
                if (!property.value || property.is_constant || bound_by_element(property.name)) {
                    continue;
                }
                if (property.value->constant) {
                    out << "    install.set(" << property.name << ", "
                        << cpp_to_property(property.value->cpp, property.type) << ");\n";
                } else if (!property.transitions.empty()) {
                    out << "    install.bind_animated<&" << class_name_ << "::default_"
                        << property.name << ", &" << class_name_ << "::animate_default_"
                        << property.name << ">(" << property.name << ");\n";
                } else {
                    out << "    install.bind<&" << class_name_ << "::default_" << property.name
                        << ">(" << property.name << ");\n";
                }
            }
        }
        for (const ElementModel* element : bound_) {
            if (is_dynamic(*element) && element->is_popup) {
                continue;
            }
            if (is_dynamic(*element)) {
                if (element->is_repeated()) {
                    out << "    install.bind<&" << class_name_ << "::" << element->id << "_model>("
                        << element->id << ".model());\n";
                } else {
                    out << "    install.bind<&" << class_name_ << "::" << element->id
                        << "_condition>(" << element->id << ".model);\n";
                }
                continue;
            }
            if (element->layout) {
                out << "    install.bind<&" << class_name_ << "::" << element->id
                    << "_solve_layout>(" << element->id << "_layout_cache);\n";
            }
            if (caches_natural_size(*element)) {
                for (const char* dimension : {"width", "height"}) {
                    out << "    install.bind<&" << class_name_ << "::bind_" << element->id
                        << "_natural_" << dimension << ">(" << element->id << "." << dimension
                        << ");\n";
                }
            }
            if (caches_constraints(*element)) {
                for (const char* axis : {"h", "v"}) {
                    out << "    install.bind<&" << class_name_ << "::" << element->id << "_info_"
                        << axis << ">(" << element->id << "_layout_info_" << axis << ");\n";
                }
            }
            for (const BoundProperty& binding : element->bindings) {
                const std::string target = element->id + "." +
                                           (element->component != nullptr
                                                ? element->component->member_path(binding.property)
                                                : binding.property);
                if (binding.value.constant) {
                    out << "    install.set(" << target << ", "
                        << cpp_to_property(binding.value.cpp, binding.type) << ");\n";
                    if (component_.assigned.count(element->id + "." + binding.property) == 0) {
                        constants.push_back(target);
                    }
                } else if (animated(binding)) {
                    out << "    install.bind_animated<&" << class_name_
                        << "::" << binding_name(*element, binding.property) << ", &" << class_name_
                        << "::animate_" << element->id << "_" << binding.property << ">(" << target
                        << ");\n";
                } else {
                    out << "    install.bind<&" << class_name_
                        << "::" << binding_function(*element, binding) << ">(" << target << ");\n";
                }
            }
            for (const HandledCallback& handler : element->handlers) {
                out << "    install.handle<&" << class_name_ << "::on_" << element->id << "_"
                    << handler.callback << ">(" << element->id << "." << handler.callback << ");\n";
            }
        }
        if (flattened()) {
            write_element_bindings(out, constants);
        }
        if (!constants.empty()) {
            out << "    install.mark_constant(";
            for (std::size_t i = 0; i < constants.size(); ++i) {
                out << (i == 0 ? "" : ", ") << constants[i];
            }
            out << ");\n";
        }
        if (kind_ == ClassKind::Root && trackers_) {
            out << "    init_trackers();\n";
        }
        out << "}\n\n";
        if (trackers_) {
            write_init_trackers(out);
        }
    }

    bool bound_by_element(const std::string& property) const {
        return flattened() &&
               std::any_of(outer_->bindings.begin(), outer_->bindings.end(),
                           [&](const BoundProperty& b) { return b.property == property; });
    }

    // What a flattened element binds and handles of its component, the inlined properties
    // aside.
    void write_element_bindings(std::ostream& out, std::vector<std::string>& constants) {
        const ElementModel& element = *outer_;
        for (const BoundProperty& binding : element.bindings) {
            if (inlined_.count(binding.property) != 0) {
                continue;
            }
            const std::string target = component_.member_path(binding.property);
            if (binding.value.constant) {
                out << "    install.set(" << target << ", "
                    << cpp_to_property(flat(binding.value.cpp), binding.type) << ");\n";
                if (holder_.assigned.count(element.id + "." + binding.property) == 0 &&
                    component_.assigned.count(binding.property) == 0) {
                    constants.push_back(target);
                }
            } else if (animated(binding)) {
                out << "    install.bind_animated<&" << class_name_
                    << "::" << binding_name(element, binding.property) << ", &" << class_name_
                    << "::animate_" << element.id << "_" << binding.property << ">(" << target
                    << ");\n";
            } else {
                out << "    install.bind<&" << class_name_
                    << "::" << binding_name(element, binding.property) << ">(" << target << ");\n";
            }
        }
        for (const HandledCallback& handler : element.handlers) {
            out << "    install.handle<&" << class_name_ << "::on_" << element.id << "_"
                << handler.callback << ">(" << handler.callback << ");\n";
        }
    }

    void write_init_trackers(std::ostream& out) {
        const std::string owner = item_tree_class() ? "self_weak" : "link.component_weak()";
        out << "void " << class_name_ << "::init_trackers() {\n";
        for (const ElementModel* element : elements_) {
            if (element->component != nullptr && !is_dynamic(*element) &&
                has_trackers(*element->component, *element->component->root, true)) {
                out << "    " << element->id << ".init_trackers();\n";
            }
        }
        if (kind_ != ClassKind::Conditional) {
            if (!component_.change_handlers.empty()) {
                out << "    const ComponentInit<" << class_name_ << "> install(" << owner
                    << ", *this);\n";
            }
            for (const ChangeHandlerModel& handler : component_.change_handlers) {
                out << "    install.track<&" << class_name_ << "::track_" << handler.name << ", &"
                    << class_name_ << "::on_" << handler.name << "_changed>(" << handler.name
                    << "_changed);\n";
            }
            for (const auto& timer : component_.timers) {
                out << "    " << timer->id << ".track(" << owner << ");\n";
                out << "    " << timer->id << ".update();\n";
            }
        }
        out << "}\n\n";
    }

    void write_item_geometry(std::ostream& out) {
        // A class whose root has no children asks nothing of the node.
        const bool reads_node =
            kind_ == ClassKind::Root || kind_ == ClassKind::Instance ||
            std::any_of(elements_.begin(), elements_.end(), [this](const ElementModel* e) {
                return has_geometry_function(*e) || (e->component != nullptr && !is_dynamic(*e));
            });
        const char* parameter = reads_node ? "std::uint32_t node" : "std::uint32_t";
        if (item_tree_class()) {
            out << "LogicalRect " << class_name_ << "::item_geometry(" << parameter
                << ") const {\n";
            if (kind_ == ClassKind::Root) {
                out << "    if (node == 0) {\n        return root_geometry();\n    }\n";
            }
            if (flattened()) {
                out << "    if (node == 0) {\n        return " << outer_->id
                    << "_geometry();\n    }\n";
            } else if (kind_ == ClassKind::Instance) {
                out << "    if (node == 0) {\n        return LogicalRect{{0, 0}, {own_width(), "
                       "own_height()}};\n    }\n";
            }
        } else {
            out << "std::optional<LogicalRect> " << class_name_ << "::item_geometry(" << parameter
                << ") const {\n";
        }
        for (const ElementModel* element : elements_) {
            if (!has_geometry_function(*element)) {
                continue;
            }
            out << "    if (node == " << node_index(node_of_.at(element)->index) << ") {\n"
                << "        return " << element->id << "_geometry();\n    }\n";
        }
        for (const ElementModel* element : elements_) {
            if (element->component != nullptr && !is_dynamic(*element)) {
                out << "    if (std::optional<LogicalRect> inner = " << element->id
                    << ".item_geometry(node)) {\n        return *inner;\n    }\n";
            }
        }
        out << (item_tree_class() ? "    return {};\n}\n\n" : "    return std::nullopt;\n}\n\n");
    }

    // The size of the element's parent along a dimension, for an element that fills it.
    std::string parent_size(const ElementModel& element, const std::string& dimension) const {
        const ElementModel* parent = element.parent;
        if (&element == outer_) {
            return parent->parent == nullptr && owner_root_ == nullptr
                       ? "owner().own_" + dimension + "()"
                       : "owner()." + parent->id + "_geometry().size." + dimension;
        }
        if (&element != &root_ && parent->component != nullptr &&
            parent->component->children_slot != nullptr &&
            parent->component->children_slot != parent->component->root.get()) {
            return parent->id + "." + parent->component->children_slot->id + "_geometry().size." +
                   dimension;
        }
        if (&element == &root_) {
            if (kind_ != ClassKind::Conditional) {
                return "own_" + dimension + "()";
            }
            return parent->parent == nullptr && owner_root_ == nullptr
                       ? "owner().own_" + dimension + "()"
                       : "owner()." + parent->id + "_geometry().size." + dimension;
        }
        if (parent == &root_ && flattened() && !definite(root_, dimension)) {
            // The size the element gives the root, read with its position.
            return outer_->id + "_geometry().size." + dimension;
        }
        if (parent == &root_ && kind_ != ClassKind::Conditional) {
            return "own_" + dimension + "()";
        }
        return parent->id + "_geometry().size." + dimension;
    }

    // The size of an element along a dimension, as its geometry function computes it.
    std::string size_of(const ElementModel& element, const std::string& dimension) const {
        if (const auto found = element.geometry.find(dimension); found != element.geometry.end()) {
            return found->second.cpp;
        }
        if (element.laid_out_by != nullptr &&
            dimension == dimension_along(element.laid_out_by->layout->horizontal)) {
            return "cell.size";
        }
        if (element.component != nullptr && definite(*element.component->root, dimension)) {
            return element.id + ".own_" + dimension + "()";
        }
        if (element.builtin != nullptr && element.builtin->natural_size) {
            return "natural." + dimension;
        }
        return parent_size(element, dimension);
    }

    std::string position_of(const ElementModel& element, const std::string& axis) const {
        if (element.is_popup) {
            // Its owner places it when it opens.
            return "0.0f";
        }
        if (const auto found = element.geometry.find(axis); found != element.geometry.end()) {
            return found->second.cpp;
        }
        if (element.laid_out_by != nullptr &&
            axis == (element.laid_out_by->layout->horizontal ? "x" : "y")) {
            return "cell.pos";
        }
        return "0.0f";
    }

    void write_sizes(std::ostream& out) {
        for (const char* dimension : {"width", "height"}) {
            out << "float " << class_name_ << "::own_" << dimension << "() const {\n";
            if (const auto found = root_.geometry.find(dimension); found != root_.geometry.end()) {
                out << "    return " << found->second.cpp << ";\n";
            } else if (root_.component != nullptr && definite(*root_.component->root, dimension)) {
                out << "    return " << root_.id << ".own_" << dimension << "();\n";
            } else if (kind_ == ClassKind::Root && root_.builtin != nullptr &&
                       root_.builtin->cpp_type == "WindowItem") {
                out << "    return " << root_.id << "." << dimension << ".get().get();\n";
            } else if (kind_ == ClassKind::Root) {
                out << "    return 0.0f;\n";
            } else if (kind_ == ClassKind::Instance && !flattened()) {
                out << "    return parent_geometry().size." << dimension << ";\n";
            } else if (is_instance()) {
                out << "    return " << dynamic_element().id << "_geometry().size." << dimension
                    << ";\n";
            } else {
                out << "    // The size its user gives the root.\n"
                    << "    return link.item_rc(0).geometry().size." << dimension << ";\n";
            }
            out << "}\n\n";
        }
        out << "ItemRc " << class_name_ << "::item_rc(std::uint32_t node) const {\n";
        if (item_tree_class()) {
            out << "    return ItemRc(detail::ItemTreeComponent<" << class_name_
                << ">::strong_self(*this), node);\n";
        } else {
            out << "    return link.item_rc(node);\n";
        }
        out << "}\n\n";
    }

    // The owner is found from the item the instance stands under: the parent item of its
    // dynamic node, a member of the owner at a known offset.
    void write_owner(std::ostream& out) {
        const ElementModel& owner_root = owner_root_ != nullptr ? *owner_root_ : *holder_.root;
        FlatNode owner_tree = tree_of(owner_root, holder_, "", &owner_root);
        std::uint32_t next = 1;
        number_children(owner_tree, next);
        std::string host_path;
        std::function<void(const FlatNode&)> find = [&](const FlatNode& node) {
            if (node.element == dynamic_element().parent && node.owner == &holder_ &&
                !node.dynamic) {
                host_path = node.path;
            }
            for (const FlatNode& child : node.children) {
                find(child);
            }
        };
        find(owner_tree);
        // An owner that is an item tree of its own is the tree the instance's node lies in.
        const bool owner_is_tree =
            holder_.exported || holder_.is_instance || owner_class_ != holder_.name;
        if (owner_is_tree && !dynamic_element().is_popup) {
            out << owner_class_ << "& " << class_name_ << "::owner() const {\n"
                << "    const std::optional<ItemTreeRc> tree = parent.item_tree().upgrade();\n"
                << "    std::optional<VRc<ItemTreeVTable, " << owner_class_
                << ">> owner = tree ? tree->downcast<" << owner_class_ << ">() : std::nullopt;\n"
                << "    if (!owner) {\n"
                << "        fatal(\"the owner of a conditional instance is gone\");\n    }\n"
                << "    return **owner;\n}\n\n";
            return;
        }
        out << owner_class_ << "& " << class_name_ << "::owner() const {\n"
            << "    const std::optional<ItemTreeRc> tree = parent.item_tree().upgrade();\n"
            << "    if (!tree) {\n"
            << "        fatal(\"the owner of a conditional instance is gone\");\n    }\n"
            << (dynamic_element().is_popup
                    ? "    // A popup stands under its parent item itself.\n"
                      "    const ItemRc host(*tree, parent.index());\n"
                    : "    const ItemTreeNodeArray nodes(ItemRc(*tree, parent.index()).nodes());\n"
                      "    const ItemRc host(*tree, nodes.parent(parent.index()).value_or(0));\n")
            << "    const auto* item = static_cast<const std::uint8_t*>(host.borrow().as_ptr());\n"
            << "    const void* owner = item - offsetof(" << owner_class_ << ", " << host_path
            << ");\n"
            << "    return *static_cast<" << owner_class_ << "*>(const_cast<void*>(owner));\n"
            << "}\n\n";
    }

    // Opening builds the popup's instance under its parent item, shown where its x and y say
    // when it opens; it closes on a click outside it, or by `close`.
    void write_popup(std::ostream& out, const ElementModel& element) {
        const std::string& id = element.id;
        const std::string parent = std::to_string(node_of_.at(element.parent)->index);
        const auto at = [&](const char* axis) {
            const auto found = element.geometry.find(axis);
            return found != element.geometry.end() ? found->second.cpp : std::string("0.0f");
        };
        const std::string owner = item_tree_class() ? "self_weak" : "link.component_weak()";
        out << "void " << class_name_ << "::show_" << id << "() {\n"
            << "    const ItemRc parent_item = item_rc(" << parent << ");\n"
            << "    WindowAdapter* adapter = window_adapter_of(parent_item.item_tree());\n"
            << "    if (adapter == nullptr || !globals) {\n        return;\n    }\n"
            << "    close_" << id << "();\n"
            << "    const VRc<ItemTreeVTable, " << element.instance_class
            << "> popup =\n        make_child_component<" << element.instance_class
            << ">(parent_item.downgrade(), *globals);\n"
            << "    const LogicalPosition position{" << at("x") << ", " << at("y") << "};\n"
            << "    // A closed popup tells its owner, unless the owner is gone.\n"
            << "    BoxedFn<void(bool)> on_visibility_changed([owner = " << owner
            << ", this](bool visible) {\n"
            << "        if (!visible && owner.upgrade()) {\n"
            << "            " << id << "_popup.reset();\n        }\n    });\n"
            << "    " << id << "_popup = adapter->window().inner().show_popup(\n"
            << "        popup, BoxedFn<LogicalPosition()>([position] { return position; }),\n"
            << "        " << element.close_policy << ", parent_item, " << element.popup_kind
            << ",\n"
            << "        std::move(on_visibility_changed));\n}\n\n";
        out << "void " << class_name_ << "::close_" << id << "() {\n"
            << "    const std::optional<std::uint32_t> open = std::exchange(" << id
            << "_popup, std::nullopt);\n"
            << "    if (!open) {\n        return;\n    }\n"
            << "    if (WindowAdapter* adapter = window_adapter_of(item_rc(0).item_tree())) {\n"
            << "        adapter->window().inner().close_popup(*open);\n    }\n}\n\n";
    }

    std::string cells_info(const ElementModel& element, bool along) const {
        const LayoutModel& layout = *element.layout;
        if (!along) {
            return element.id + "_cells(orientation).info_ortho(" + layout.padding_cpp(false) + ")";
        }
        return element.id + "_cells(orientation).info(" + layout.spacing.cpp + ", " +
               layout.padding_cpp(true) + ", " + layout.alignment + ")";
    }

    // The element a component takes its constraints from keeps its layout's constraints in
    // two properties, which its geometry and the component's layout_info read.
    bool caches_constraints(const ElementModel& element) const {
        return kind_ != ClassKind::Conditional && component_.constraints_from == &element;
    }

    void write_layout_info(std::ostream& out) {
        out << "LayoutInfo " << class_name_ << "::layout_info(Orientation orientation) const {\n";
        for (const char* dimension : {"width", "height"}) {
            const bool horizontal = std::string(dimension) == "width";
            out << "    if (orientation == Orientation::"
                << (horizontal ? "Horizontal" : "Vertical") << ") {\n";
            // A text or an image at the root whose size is not given whole asks for its
            // natural size too, its height at the width the root has.
            const bool natural_root = root_.builtin != nullptr && root_.builtin->natural_size &&
                                      !root_.layout &&
                                      !(definite(root_, "width") && definite(root_, "height"));
            const std::string own_info =
                !horizontal && definite(root_, "width")
                    ? "item_layout_info(item_rc(0), orientation, LogicalLength(own_width()))"
                    : "item_layout_info(item_rc(0), orientation)";
            if (component_.constraints_from != nullptr && kind_ != ClassKind::Conditional) {
                out << "        return " << component_.constraints_from->id
                    << "_layout_info(orientation);\n";
            } else if (fixed_along(component_, root_, dimension) ||
                       (flattened() && fixed_along(holder_, *outer_, dimension))) {
                out << "        return " << (natural_root ? own_info + " + " : std::string())
                    << "fixed_size_constraint(own_" << dimension << "());\n";
            } else if (natural_root) {
                out << "        return " << own_info << ";\n";
            } else if (root_.layout && !lays_out_added_children(root_)) {
                // The root's own constraints merged with its layout's.
                out << "        return "
                    << (root_.builtin != nullptr ? "item_layout_info(item_rc(0), orientation) + "
                                                 : "")
                    << cells_info(root_, root_.layout->horizontal == horizontal) << ";\n";
            } else if (root_.component != nullptr &&
                       has_layout_info(*root_.component, *root_.component->root)) {
                out << "        return " << root_.id << ".layout_info(orientation);\n";
            } else {
                out << "        return LayoutInfo{};\n";
            }
            out << "    }\n";
        }
        out << "    return LayoutInfo{};\n}\n\n";
    }

    // A layout on a component element lays out what its user adds in the component's place
    // for children, over that place's size; the component's own constraints stay its own.
    static bool lays_out_added_children(const ElementModel& element) {
        return element.component != nullptr && element.component->children_slot != nullptr &&
               element.component->children_slot != element.component->root.get();
    }

    void write_layout(std::ostream& out, const ElementModel& element) {
        const LayoutModel& layout = *element.layout;
        const std::string orientation =
            layout.horizontal ? "Orientation::Horizontal" : "Orientation::Vertical";
        const std::string dimension = dimension_along(layout.horizontal);
        // The cells' constraints along the layout, or across it; a size a cell binds fixes it
        // along the layout only.
        out << "BoxLayoutCells " << class_name_ << "::" << element.id
            << "_cells(Orientation orientation) const {\n"
            << "    BoxLayoutCells cells;\n";
        for (const ElementModel* cell : layout.cells) {
            std::string info;
            if (cell->is_dynamic()) {
                out << "    add_instance_cells(cells, " << cell->id << ", orientation);\n";
                continue;
            }
            if (cell->component != nullptr) {
                info = has_layout_info(*cell->component, *cell->component->root)
                           ? cell->id + ".layout_info(orientation)"
                           : std::string("LayoutInfo{}");
            } else if (cell->layout) {
                info = cell->id + "_layout_info(orientation)";
            } else {
                info = "item_layout_info(item_rc(" + upper(cell->id) + "), orientation)";
            }
            if (const auto found = cell->geometry.find(dimension); found != cell->geometry.end()) {
                info = "orientation == " + orientation + " ? " + info +
                       " + fixed_size_constraint(" + found->second.cpp + ") : " + info;
            }
            std::vector<std::string> constraints;
            for (const auto& [name, field] :
                 {std::pair<std::string, const char*>{"min_" + dimension, "min"},
                  std::pair<std::string, const char*>{"max_" + dimension, "max"},
                  std::pair<std::string, const char*>{"stretch", "stretch"}}) {
                if (const auto found = cell->geometry.find(name); found != cell->geometry.end()) {
                    constraints.push_back(std::string("info.") + field + " = " + found->second.cpp +
                                          ";");
                }
            }
            if (constraints.empty()) {
                out << "    cells.add(" << info << ");\n";
                continue;
            }
            out << "    {\n        LayoutInfo info = " << info << ";\n"
                << "        if (orientation == " << orientation << ") {\n";
            for (const std::string& constraint : constraints) {
                out << "            " << constraint << "\n";
            }
            out << "        }\n        cells.add(info);\n    }\n";
        }
        out << "    return cells;\n}\n\n";
        std::string size = &element == &root_ && kind_ != ClassKind::Conditional
                               ? "own_" + dimension + "()"
                               : element.id + "_geometry().size." + dimension;
        if (lays_out_added_children(element)) {
            size = element.id + "." + element.component->children_slot->id + "_geometry().size." +
                   dimension;
        }
        out << "SharedVector<float> " << class_name_ << "::" << element.id
            << "_solve_layout() const {\n"
            << "    return " << element.id << "_cells(" << orientation << ").solve(" << size << ", "
            << layout.spacing.cpp << ", " << layout.padding_cpp(true) << ", " << layout.alignment
            << ");\n}\n\n";
        if (caches_constraints(element)) {
            // The component's constraints: its layout's, kept in two properties.
            out << "LayoutInfo " << class_name_ << "::" << element.id
                << "_layout_info(Orientation orientation) const {\n"
                << "    return orientation == Orientation::Horizontal ? " << element.id
                << "_layout_info_h.get() : " << element.id << "_layout_info_v.get();\n}\n\n";
            for (const bool horizontal : {true, false}) {
                const std::string along_name = horizontal ? "Horizontal" : "Vertical";
                out << "LayoutInfo " << class_name_ << "::" << element.id << "_info_"
                    << (horizontal ? "h" : "v") << "() const {\n"
                    << "    const Orientation orientation = Orientation::" << along_name << ";\n"
                    << "    return " << cells_info(element, layout.horizontal == horizontal)
                    << ";\n}\n\n";
            }
        } else if (component_.measured_layouts.count(element.id) != 0) {
            // The element's own constraints merged with its layout's.
            out << "LayoutInfo " << class_name_ << "::" << element.id
                << "_layout_info(Orientation orientation) const {\n"
                << "    const LayoutInfo own = item_layout_info(item_rc(" << upper(element.id)
                << "), orientation);\n"
                << "    if (orientation == " << orientation << ") {\n"
                << "        return own + " << cells_info(element, true) << ";\n    }\n"
                << "    return own + " << cells_info(element, false) << ";\n}\n\n";
        }
    }

    void write_members(std::ostream& out) {
        if (kind_ != ClassKind::Conditional) {
            for (const PropertyModel& property : component_.properties) {
                if (property.value && !property.value->constant && !property.is_constant &&
                    !bound_by_element(property.name)) {
                    out << cpp_property_type(property.type) << " " << class_name_ << "::default_"
                        << property.name << "() const {\n    return "
                        << cpp_to_property(property.value->cpp, property.type) << ";\n}\n\n";
                    if (!property.transitions.empty()) {
                        out << "AnimationDetails " << class_name_ << "::animate_default_"
                            << property.name << "() const {\n"
                            << animation_body("", property.transitions) << "}\n\n";
                    }
                }
            }
        }
        if (kind_ != ClassKind::Conditional && !component_.current_state.empty()) {
            out << "std::int32_t " << class_name_ << "::bind_state() const {\n    return "
                << component_.current_state << ";\n}\n\n";
        }
        if (kind_ != ClassKind::Conditional) {
            for (const ChangeHandlerModel& handler : component_.change_handlers) {
                const std::string type = cpp_property_type(handler.type);
                out << type << " " << class_name_ << "::track_" << handler.name
                    << "() const {\n    return " << handler.watched << ";\n}\n\n";
                out << "void " << class_name_ << "::on_" << handler.name << "_changed(" << type
                    << ") {\n";
                for (const std::string& line : handler.handler.body) {
                    out << line << "\n";
                }
                out << "}\n\n";
            }
        }
        for (const ElementModel* element : bound_) {
            if (is_dynamic(*element) && element->is_popup) {
                write_popup(out, *element);
                continue;
            }
            if (is_dynamic(*element)) {
                if (element->is_repeated()) {
                    out << cpp_property_type(element->model->type) << " " << class_name_
                        << "::" << element->id << "_model() const {\n"
                        << "    return " << element->model->cpp << ";\n}\n\n";
                } else {
                    out << "bool " << class_name_ << "::" << element->id << "_condition() const {\n"
                        << "    return " << element->condition->cpp << ";\n}\n\n";
                }
                continue;
            }
            for (const BoundProperty& binding : element->bindings) {
                if (binding.value.constant || same_binding_.count(&binding) != 0) {
                    continue;
                }
                out << cpp_property_type(binding.type) << " " << class_name_
                    << "::" << binding_name(*element, binding.property) << "() const {\n"
                    << "    return " << cpp_to_property(binding.value.cpp, binding.type)
                    << ";\n}\n\n";
                if (animated(binding)) {
                    out << "AnimationDetails " << class_name_ << "::animate_" << element->id << "_"
                        << binding.property << "() const {\n"
                        << animation_body(binding.animation, binding.transitions) << "}\n\n";
                }
            }
            if (has_geometry_function(*element)) {
                write_geometry(out, *element);
            }
            if (caches_natural_size(*element)) {
                const std::string item = "item_rc(" + upper(element->id) + ")";
                out << "LogicalLength " << class_name_ << "::bind_" << element->id
                    << "_natural_width() const {\n    return LogicalLength(item_layout_info("
                    << item << ", Orientation::Horizontal).preferred);\n}\n\n";
                out << "LogicalLength " << class_name_ << "::bind_" << element->id
                    << "_natural_height() const {\n    return LogicalLength(item_layout_info("
                    << item << ", Orientation::Vertical, " << element->id
                    << ".width.get()).preferred);\n}\n\n";
            }
            if (element->layout) {
                write_layout(out, *element);
            }
            for (const HandledCallback& handler : element->handlers) {
                out << handler_signature(*element, handler, class_name_ + "::") << " {\n";
                for (const std::string& line : handler.body) {
                    out << line << "\n";
                }
                out << "}\n\n";
            }
        }
        if (kind_ == ClassKind::Root) {
            out << "LogicalRect " << class_name_ << "::root_geometry() const {\n"
                << "    return LogicalRect{{0, 0}, {own_width(), own_height()}};\n}\n\n";
        }
        if (flattened()) {
            write_element_members(out);
        }
        if (kind_ == ClassKind::Instance && component_.is_instance) {
            // The instance stands under its dynamic node; the item holding that node is the
            // one it fills.
            out << "LogicalRect " << class_name_ << "::parent_geometry() const {\n"
                << "    const std::optional<ItemRc> node = parent.upgrade();\n"
                << "    if (!node) {\n        return {};\n    }\n"
                << "    const std::optional<ItemRc> holder =\n"
                << "        node->parent_item(ParentItemTraversalMode::StopAtPopups);\n"
                << "    return holder ? holder->geometry() : LogicalRect{};\n}\n\n";
        }
    }

    // A flattened element's bindings, its handlers and its geometry, the instance root's.
    void write_element_members(std::ostream& out) {
        const ElementModel& element = *outer_;
        for (const BoundProperty& binding : element.bindings) {
            if (!binding.value.constant && inlined_.count(binding.property) == 0) {
                out << cpp_property_type(binding.type) << " " << class_name_
                    << "::" << binding_name(element, binding.property) << "() const {\n"
                    << "    return " << cpp_to_property(flat(binding.value.cpp), binding.type)
                    << ";\n}\n\n";
            }
            if (animated(binding)) {
                out << "AnimationDetails " << class_name_ << "::animate_" << element.id << "_"
                    << binding.property << "() const {\n"
                    << animation_body(binding.animation, binding.transitions) << "}\n\n";
            }
        }
        write_geometry(out, element);
        for (const HandledCallback& handler : element.handlers) {
            out << handler_signature(element, handler, class_name_ + "::") << " {\n";
            for (const std::string& line : handler.body) {
                out << flat(line) << "\n";
            }
            out << "}\n\n";
        }
    }

    // The element's rectangle; its natural size is measured once, for its size and for the
    // expressions that read it, and its layout cell read once.
    void write_geometry(std::ostream& out, const ElementModel& element) {
        out << "LogicalRect " << class_name_ << "::" << element.id << "_geometry() const {\n";
        std::ostringstream body;
        write_geometry_body(body, element);
        out << once_each(body.str()) << "}\n\n";
    }

    // The body with each geometry it reads more than once, and the owner, found once: a fill
    // reads its parent's width and height, which read the root's size.
    static std::string once_each(std::string body) {
        std::vector<std::string> locals;
        const auto count_of = [&body](const std::string& call) {
            std::size_t count = 0;
            for (std::size_t at = body.find(call); at != std::string::npos;
                 at = body.find(call, at + 1)) {
                count += reads_at(body, at, call) ? 1 : 0;
            }
            return count;
        };
        if (count_of("owner().") > 1) {
            body = replace_reads(body, "owner().", "owner_instance.");
            locals.emplace_back("const auto& owner_instance = owner();");
        }
        for (std::size_t at = body.find("_geometry()."); at != std::string::npos;
             at = body.find("_geometry().", at + 1)) {
            std::size_t start = at;
            while (start > 0 && (std::isalnum(static_cast<unsigned char>(body[start - 1])) != 0 ||
                                 body[start - 1] == '_' || body[start - 1] == '.')) {
                --start;
            }
            const std::string name = body.substr(start, at - start);
            const std::string call = name + "_geometry().";
            if (name.empty() || !reads_at(body, start, call) || count_of(call) < 2) {
                continue;
            }
            std::string local = name + "_rect";
            std::replace(local.begin(), local.end(), '.', '_');
            body = replace_reads(body, call, local + ".");
            locals.emplace_back("const LogicalRect " + local + " = " + name + "_geometry();");
            at = start;
        }
        std::string declared;
        for (const std::string& local : locals) {
            declared += "    " + local + "\n";
        }
        return declared + body;
    }

    std::string geometry_rect(const ElementModel& element) const {
        return "LogicalRect{{" + position_of(element, "x") + ", " + position_of(element, "y") +
               "}, {" + size_of(element, "width") + ", " + size_of(element, "height") + "}}";
    }

    void write_geometry_body(std::ostream& out, const ElementModel& element) {
        const std::string measured = "natural_size(item_rc(" + upper(element.id) + "))";
        std::string rect = geometry_rect(element);
        bool natural = rect.find("natural.") != std::string::npos;
        for (std::size_t at_measure = rect.find(measured); at_measure != std::string::npos;
             at_measure = rect.find(measured)) {
            rect.replace(at_measure, measured.size() + 1, "natural.");
            natural = true;
        }
        if (natural && caches_natural_size(element)) {
            // Measured when the item changes, into its own width and height, as a
            // hand-written class binds them: not at every geometry query.
            rect = replace_reads(rect, "natural.width", element.id + ".width.get().get()");
            rect = replace_reads(rect, "natural.height", element.id + ".height.get().get()");
        } else if (natural) {
            out << "    const LogicalSize natural = " << measured << ";\n";
        }
        rect = with_cheap_sizes(rect);
        // A layout's constraints read more than once are computed once.
        for (const char* orientation : {"Orientation::Horizontal", "Orientation::Vertical"}) {
            for (const ElementModel* measured_element : elements_) {
                const std::string call = measured_element->id + "_layout_info(" + orientation + ")";
                const std::size_t first = rect.find(call);
                if (first == std::string::npos || rect.find(call, first + 1) == std::string::npos) {
                    continue;
                }
                const std::string local =
                    measured_element->id +
                    (std::string(orientation).find("Vertical") != std::string::npos
                         ? "_vertical"
                         : "_horizontal");
                out << "    const LayoutInfo " << local << " = " << call << ";\n";
                rect = replace_reads(rect, call, local);
            }
        }
        if (rect.find("cell.") != std::string::npos) {
            const ElementModel& layout_element = *element.laid_out_by;
            if (element.is_dynamic()) {
                out << "    const LayoutCell cell = read_layout_instance(owner()."
                    << layout_element.id << "_layout_cache, " << element.layout_cell << ", "
                    << (element.is_repeated() ? "repeated.subtree_index()" : "0") << ");\n";
            } else {
                // A flickable reads its geometry when it initialises, before the cache is
                // bound.
                out << "    const LayoutCell cell = read_layout_cell_if_solved("
                    << layout_element.id << "_layout_cache, " << element.layout_cell << ");\n";
            }
        }
        out << "    return " << (&element == outer_ ? flat(rect) : rect) << ";\n";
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
        if (options_.globals_type == "SharedGlobals") {
            out << "\n    // A global singleton of the panel, whose callbacks the application "
                   "implements.\n"
                << "    template <typename Global>\n    const Rc<Global>& global() const {\n"
                << "        return (*component_->globals)->template get<Global>();\n    }\n";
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
    const ElementModel& root_;
    ClassKind kind_;
    const GeneratorOptions& options_;
    // A flattened instance's element, and the component that holds it (for every other
    // class, the component itself).
    const ElementModel* outer_ = nullptr;
    const ComponentModel& holder_;
    // The flattened component's properties that are no fields, and what reads them.
    std::map<std::string, std::string> inlined_;
    // Bindings whose function is an earlier binding's, by that function's name.
    std::map<const BoundProperty*, std::string> same_binding_;
    std::string owner_class_;
    // The dynamic element whose instances hold this class's, when it lies in one.
    const ElementModel* owner_root_ = nullptr;
    std::string class_name_;
    FlatNode tree_;
    std::vector<FlatNode*> nodes_;
    std::vector<const FlatNode*> dynamic_;
    std::map<const FlatNode*, std::uint32_t> item_index_;
    std::vector<const ElementModel*> elements_;
    // The elements and the timers, whose bindings and handlers init installs.
    std::vector<const ElementModel*> bound_;
    bool trackers_ = false;
    std::map<const ElementModel*, const FlatNode*> node_of_;
};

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
        if (program.files.at(component.get()) == &file && !component->varied) {
            visit(*component);
        }
    }
    return ordered;
}

// Whether text names the identifier (not as a part of a longer one).
bool mentions(const std::string& text, const std::string& identifier) {
    const auto is_identifier = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    for (std::size_t at = text.find(identifier); at != std::string::npos;
         at = text.find(identifier, at + 1)) {
        const std::size_t end = at + identifier.size();
        if ((at == 0 || !is_identifier(text[at - 1])) &&
            (end == text.size() || !is_identifier(text[end]))) {
            return true;
        }
    }
    return false;
}

const char* const HEADER_INCLUDES[] = {
    "core/animations/animated_binding.h",
    "core/animations/easing_curve.h",
    "core/animations/property_animation.h",
    "core/animations/state_binding.h",
    "core/base/boxed_fn.h",
    "core/base/fatal.h",
    "core/components/declared_timer.h",
    "core/base/rc.h",
    "core/base/result.h",
    "core/base/shared_string.h",
    "core/base/shared_vector.h",
    "core/base/vrc.h",
    "core/geometry/lengths.h",
    "core/graphics/brush.h",
    "core/graphics/color.h",
    "core/graphics/image.h",
    "core/graphics/image_fit.h",
    "core/item_tree/conditional.h",
    "core/item_tree/repeated_item_tree.h",
    "core/item_tree/repeater.h",
    "core/item_tree/item_rc.h",
    "core/item_tree/item_tree.h",
    "core/item_tree/item_tree_component.h",
    "core/item_tree/item_tree_node.h",
    "core/items/border_rectangle.h",
    "core/items/clip.h",
    "core/items/empty.h",
    "core/items/flickable.h",
    "core/items/image_item.h",
    "core/items/opacity.h",
    "core/items/rectangle.h",
    "core/items/text.h",
    "core/items/touch_area.h",
    "core/items/window_item.h",
    "core/layout/box_layout.h",
    "core/layout/box_layout_cells.h",
    "core/layout/layout_info.h",
    "core/layout/orientation.h",
    "core/models/int_model.h",
    "core/models/model_rc.h",
    "core/platform/korva_context.h",
    "core/platform/platform.h",
    "core/platform/window_adapter.h",
    "core/properties/callback.h",
    "core/properties/change_tracker.h",
    "core/properties/property.h",
    "core/properties/property_binding.h",
    "core/rendering/item_enums.h",
    "core/window/popup_window.h",
    "core/window/shared_window_adapter.h",
    "core/window/window.h",
    "core/window/window_inner.h",
};

} // namespace

namespace {

std::string callback_tuple(const CallbackModel& callback) {
    std::string tuple = "std::tuple<";
    for (std::size_t i = 0; i < callback.arguments.size(); ++i) {
        tuple += (i == 0 ? "" : ", ") + cpp_property_type(callback.arguments[i]);
    }
    return tuple + ">";
}

// The application's enumerations declared in the file.
void write_enums(std::ostream& out, const ProgramModel& program, const SourceFile& file) {
    for (const auto& enumeration : program.enums) {
        if (program.enum_files.at(enumeration.get()) != &file) {
            continue;
        }
        out << "enum class " << enumeration->name << " : std::uint8_t {\n";
        for (std::size_t i = 0; i < enumeration->values.size(); ++i) {
            out << "    " << enumeration->values[i].second << " = " << i << ",\n";
        }
        out << "};\n\n";
    }
}

// A global's callback, its change marker and the two functions the application and the
// components use: on_ installs a handler and marks the callback changed, invoke_ reads the
// marker before it calls, so that a binding that invokes the callback is evaluated again with
// a new handler.
void write_global_callback_functions(std::ostream& out, const CallbackModel& callback) {
    const std::string tuple = callback_tuple(callback);
    const std::string result =
        callback.result.is(TypeKind::Void) ? "void" : cpp_property_type(callback.result);
    out << "\n    template <typename F>\n    void on_" << callback.name << "(F handler) {\n"
        << "        " << callback.name << ".set_handler(\n"
        << "            [handler = std::move(handler)](const " << tuple
        << "& arguments) mutable {\n"
        << "                return std::apply(handler, arguments);\n            });\n"
        << "        " << callback.name << "_changed.mark_dirty();\n    }\n"
        << "    " << result << " invoke_" << callback.name << "(";
    std::string arguments;
    for (std::size_t i = 0; i < callback.arguments.size(); ++i) {
        const std::string name = "argument" + std::to_string(i);
        out << (i == 0 ? "" : ", ") << cpp_property_type(callback.arguments[i]) << " " << name;
        arguments += (i == 0 ? "" : ", ") + std::string("std::move(") + name + ")";
    }
    out << ") {\n        " << callback.name << "_changed.get();\n        return " << callback.name
        << ".call(" << tuple << "(" << arguments << "));\n    }\n";
}

// A model default is made on first read, by a binding the global's constructor gives it: each
// global has a model of its own, and a model replaced before anyone reads it is never made.
void write_global_constructor(std::ostream& out, const ComponentModel& global) {
    bool any = false;
    for (const PropertyModel& property : global.properties) {
        if (!property.value || !property.value->constant || !property.type.is(TypeKind::Model)) {
            continue;
        }
        if (!any) {
            out << "    " << global.name << "() {\n";
            any = true;
        }
        out << "        " << property.name << ".set_binding([] {\n            return "
            << property.value->cpp << ";\n        });\n";
    }
    if (any) {
        out << "    }\n\n";
    }
}

// The classes of the globals declared in the file: properties, callbacks with their change
// markers, the default bindings that read the global's own properties, the pure functions.
void write_global_classes(std::ostream& out, const ProgramModel& program, const SourceFile& file) {
    for (const auto& global : program.globals) {
        if (program.files.at(global.get()) != &file) {
            continue;
        }
        out << "struct " << global->name << " {\n";
        write_global_constructor(out, *global);
        for (const PropertyModel& property : global->properties) {
            out << "    Property<" << cpp_property_type(property.type) << "> " << property.name;
            if (property.value && property.value->constant && !property.type.is(TypeKind::Model)) {
                out << "{" << cpp_to_property(property.value->cpp, property.type) << "}";
            }
            out << ";\n";
        }
        for (const CallbackModel& callback : global->callbacks) {
            out << "    Callback<" << callback_tuple(callback)
                << (callback.result.is(TypeKind::Void) ? std::string()
                                                       : ", " + cpp_property_type(callback.result))
                << "> " << callback.name << ";\n";
        }
        for (const CallbackModel& callback : global->callbacks) {
            out << "    Property<void> " << callback.name << "_changed;\n";
        }
        for (const CallbackModel& callback : global->callbacks) {
            write_global_callback_functions(out, callback);
        }
        for (const PropertyModel& property : global->properties) {
            if (property.value && !property.value->constant) {
                out << "\n    " << cpp_property_type(property.type) << " default_" << property.name
                    << "() const {\n        return "
                    << cpp_to_property(property.value->cpp, property.type) << ";\n    }\n";
            }
        }
        for (const PureFunctionModel& function : global->functions) {
            const HandledCallback& body = function.function;
            out << "\n    static " << cpp_property_type(body.result) << " " << function.name << "(";
            for (std::size_t i = 0; i < body.parameters.size(); ++i) {
                out << (i == 0 ? "" : ", ") << cpp_property_type(body.parameters[i].second) << " "
                    << body.parameters[i].first;
            }
            out << ") {\n";
            for (const std::string& line : body.body) {
                out << "    " << line << "\n";
            }
            out << "    }\n";
        }
        out << "};\n\n";
    }
}

// A default that reads the global's properties is bound by SharedGlobals::make, holding the
// global weakly; the constants are the global's own (its initialisers and constructor).
void write_global_default(std::ostream& out, const ComponentModel& global,
                          const PropertyModel& property) {
    const std::string member = "globals->" + global_member_name(global.name);
    out << "        set_property_binding(" << member << "->" << property.name << ", " << member
        << ".downgrade(),\n"
        << "                             [](const Rc<" << global.name
        << ">& self) { return self->default_" << property.name << "(); });\n";
}

// What the root component and every component below it share: one counted singleton per
// global, created with the root, and the window adapter.
void write_shared_globals(std::ostream& out, const ProgramModel& program) {
    out << "// What the root component and every component below it share: the globals and the\n"
        << "// window adapter, created on first need.\n"
        << "class SharedGlobals {\npublic:\n"
        << "    static Rc<SharedGlobals> make(ItemTreeWeak root) {\n"
        << "        Rc<SharedGlobals> globals = Rc<SharedGlobals>::make(std::move(root));\n";
    for (const auto& global : program.globals) {
        for (const PropertyModel& property : global->properties) {
            if (property.value && !property.value->constant) {
                write_global_default(out, *global, property);
            }
        }
    }
    out << "        return globals;\n    }\n\n"
        << "    explicit SharedGlobals(ItemTreeWeak root)\n        : window_(std::move(root)) {}\n"
        << "    SharedGlobals(const SharedGlobals&) = delete;\n"
        << "    SharedGlobals& operator=(const SharedGlobals&) = delete;\n\n"
        << "    Result<Rc<WindowAdapter>, PlatformError> window_adapter_impl() {\n"
        << "        return window_.window_adapter_impl();\n    }\n"
        << "    void window_adapter(bool do_create, WindowAdapter*& out) {\n"
        << "        window_.window_adapter(do_create, out);\n    }\n\n"
        << "    template <typename Global>\n    const Rc<Global>& get() const {\n";
    for (std::size_t i = 0; i < program.globals.size(); ++i) {
        const std::string& name = program.globals[i]->name;
        out << "        " << (i == 0 ? "if" : "} else if") << " constexpr (std::is_same_v<Global, "
            << name << ">) {\n            return " << global_member_name(name) << ";\n";
    }
    out << "        } else {\n"
        << "            static_assert(!std::is_same_v<Global, Global>, \"not a global\");\n"
        << "        }\n    }\n\n";
    for (const auto& global : program.globals) {
        out << "    const Rc<" << global->name << "> " << global_member_name(global->name)
            << " = Rc<" << global->name << ">::make();\n";
    }
    out << "\nprivate:\n    SharedWindowAdapter window_;\n};\n\n";
}

// Whether a component, or one it uses, names images by path.
bool uses_images_within(const ComponentModel& component) {
    return component.uses_images ||
           std::any_of(component.uses.begin(), component.uses.end(),
                       [](const ComponentModel* used) { return uses_images_within(*used); });
}

} // namespace

GeneratedFile generate(const ProgramModel& program, const SourceFile& file, const std::string& stem,
                       const GeneratorOptions& given_options) {
    GeneratorOptions options = given_options;
    if (!program.globals.empty()) {
        options.globals_type = "SharedGlobals";
    }
    const std::vector<const ComponentModel*> components = in_dependency_order(program, file);
    std::set<std::string> included_stems;
    bool any_root = false;
    bool images = false;
    for (const ComponentModel* component : components) {
        any_root = any_root || component->exported;
        images = images || component->uses_images;
        for (const ComponentModel* used : component->uses) {
            // A component shown as an instance has its bindings written here.
            images = images || uses_images_within(*used);
            const SourceFile* used_file = program.files.at(used);
            if (used_file != &file) {
                included_stems.insert(std::filesystem::path(used_file->path()).stem().string());
            }
        }
    }
    const std::string source_name = std::filesystem::path(file.path()).filename().string();
    // The declarations first: which struct files the header includes depends on them.
    std::ostringstream body;
    std::ostringstream source;
    source << "// Generated by korva-ui-compiler from " << source_name << "; do not edit.\n"
           << "#include \"" << options.include_prefix << stem << ".h\"\n\n"
           << "#include \"core/components/component_init.h\"\n";
    source << "#include \"core/item_tree/item_tree_node.h\"\n";
    if (any_root) {
        source << "#include \"core/components/root_component.h\"\n"
               << "#include \"core/window/window.h\"\n";
    }
    source << "#include \"core/items/layout_cells_of_items.h\"\n";
    std::ostringstream opening;
    opening << "\n#include <algorithm>\n#include <cstddef>\n#include <cstdint>\n";
    std::ostringstream definitions;
    write_enums(body, program, file);
    for (const auto& structure : program.structs) {
        if (program.struct_files.at(structure.get()) != &file) {
            continue;
        }
        body << "struct " << structure->name << " {\n";
        for (const auto& [field, type] : structure->fields) {
            body << "    " << cpp_property_type(type) << " " << field << "{};\n";
        }
        body << "\n    friend bool operator==(const " << structure->name << "&, const "
             << structure->name << "&) = default;\n};\n\n";
    }
    write_global_classes(body, program, file);
    if (program.globals_file == &file && !program.globals.empty()) {
        write_shared_globals(body, program);
    }
    // The instances of a conditional or repeated element of component; a flattened instance
    // after the instances of its own such elements, which it holds.
    std::function<void(const ComponentModel&, const ElementModel&, const std::string&)>
        write_instances = [&](const ComponentModel& component, const ElementModel& element,
                              const std::string& holder) {
            if (!is_flattened_instance(element)) {
                ComponentWriter instance(component, element, ClassKind::Conditional, options,
                                         holder);
                instance.write_declaration(body);
                instance.write_definitions(definitions);
                return;
            }
            const ComponentModel& inner = *element.component;
            const std::string flattened = instance_class_in(element, component, holder);
            if (has_dynamic_elements(inner)) {
                body << "struct " << flattened << ";\n\n";
                std::vector<const ElementModel*> inner_elements;
                all_elements(*inner.root, inner_elements);
                for (const ElementModel* nested : inner_elements) {
                    if (nested->is_dynamic()) {
                        write_instances(inner, *nested, flattened);
                    }
                }
            }
            ComponentWriter instance(component, element, options, holder);
            instance.write_declaration(body);
            instance.write_definitions(definitions);
        };
    for (const ComponentModel* component : components) {
        // The classes of its conditional elements come first: it holds their Conditionals, and
        // a popup's instance those of the elements inside it, so inner ones come before outer.
        std::vector<const ElementModel*> elements;
        all_elements(*component->root, elements);
        std::vector<const ElementModel*> dynamic;
        std::copy_if(elements.rbegin(), elements.rend(), std::back_inserter(dynamic),
                     [](const ElementModel* element) { return element->is_dynamic(); });
        if (!dynamic.empty()) {
            body << "struct " << (component->exported ? component->name + "Inner" : component->name)
                 << ";\n";
            for (const ElementModel* element : dynamic) {
                if (element->parent->dynamic_root != nullptr) {
                    body << "struct " << element->parent->dynamic_root->instance_class << ";\n";
                }
            }
            body << "\n";
        }
        for (const ElementModel* element : dynamic) {
            write_instances(*component, *element, "");
        }
        ComponentWriter writer(*component, *component->root,
                               component->exported      ? ClassKind::Root
                               : component->is_instance ? ClassKind::Instance
                                                        : ClassKind::Sub,
                               options);
        writer.write_declaration(body);
        writer.write_definitions(definitions);
    }
    // The measuring helper only where a geometry measures, the translation domain where a
    // text is translated.
    const bool natural = definitions.str().find("natural_size(") != std::string::npos;
    const bool translates = mentions(definitions.str(), "TRANSLATION_DOMAIN");
    // An instance class of a component of another file may show that file's images.
    if (images || definitions.str().find("KORVA_EMBEDDED_RESOURCE_") != std::string::npos) {
        source << "#include \"" << options.images_header << "\"\n";
    }
    if (translates) {
        source << "#include \"core/text/translations.h\"\n";
        opening << "#include <string_view>\n";
    }
    source << opening.str() << "\nnamespace " << options.name_space << " {\n\n";
    const bool rows = definitions.str().find("model_row(") != std::string::npos;
    const bool counts = definitions.str().find("model_row_count(") != std::string::npos;
    const bool slices = definitions.str().find("nine_sliced(") != std::string::npos;
    if (natural || any_root || translates || rows || counts || slices) {
        source << "namespace {\n\n";
        if (translates) {
            source << "// The domain of the texts passed through the translation call.\n"
                   << "constexpr std::string_view TRANSLATION_DOMAIN = \""
                   << options.translation_domain << "\";\n\n";
        }
        if (rows) {
            source << "// The row at an index, or the row type's default where there is none.\n"
                   << "template <typename T>\n"
                   << "T model_row(const ModelRc<T>& rows, std::int32_t index) {\n"
                   << "    if (index < 0) {\n        return T();\n    }\n"
                   << "    const auto row = static_cast<std::uint32_t>(index);\n"
                   << "    rows.model_tracker().track_row_data_changes(row);\n"
                   << "    return rows.row_data(row).value_or(T());\n}\n\n";
        }
        if (counts) {
            source << "template <typename T>\n"
                   << "std::int32_t model_row_count(const ModelRc<T>& rows) {\n"
                   << "    rows.model_tracker().track_row_count_changes();\n"
                   << "    return static_cast<std::int32_t>(rows.row_count());\n}\n\n";
        }
        if (slices) {
            source << "Image nine_sliced(Image image, std::int32_t top, std::int32_t right, "
                      "std::int32_t bottom,\n"
                   << "                  std::int32_t left) {\n"
                   << "    image.set_nine_slice_edges(static_cast<std::uint16_t>(top), "
                      "static_cast<std::uint16_t>(right),\n"
                   << "                               static_cast<std::uint16_t>(bottom), "
                      "static_cast<std::uint16_t>(left));\n"
                   << "    return image;\n}\n\n";
        }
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
    source << definitions.str();
    const std::string declarations = body.str();
    if (program.globals_file != nullptr && program.globals_file != &file &&
        mentions(declarations, "SharedGlobals")) {
        included_stems.insert(std::filesystem::path(program.globals_file->path()).stem().string());
    }
    for (const auto& structure : program.structs) {
        const SourceFile* struct_file = program.struct_files.at(structure.get());
        if (struct_file != &file && mentions(declarations, structure->name)) {
            included_stems.insert(std::filesystem::path(struct_file->path()).stem().string());
        }
    }
    for (const auto& enumeration : program.enums) {
        const SourceFile* enum_file = program.enum_files.at(enumeration.get());
        if (enum_file != &file && mentions(declarations, enumeration->name)) {
            included_stems.insert(std::filesystem::path(enum_file->path()).stem().string());
        }
    }
    for (const auto& global : program.globals) {
        const SourceFile* global_file = program.files.at(global.get());
        if (global_file != &file && mentions(declarations, global->name)) {
            included_stems.insert(std::filesystem::path(global_file->path()).stem().string());
        }
    }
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
           << "#include <type_traits>\n#include <utility>\n\nnamespace " << options.name_space
           << " {\n\n"
           << declarations;
    header << "} // namespace " << options.name_space << "\n";
    source << "} // namespace " << options.name_space << "\n";
    return {header.str(), source.str()};
}

} // namespace korva::ui
