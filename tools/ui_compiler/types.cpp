/*
 * Holds the tables of types a description can name and turns a `Type` into C++ source text. A name
 * is looked up by `type_from_name`, and the resulting `Type` then drives the `cpp_` functions,
 * which return strings to be pasted into generated code. Enumerations, structs and model rows are
 * referred to by pointer into function-local statics, so a `Type` can be copied freely without
 * owning what it points at.
 */
#include "types.h"

#include <memory>

namespace korva::ui {

// Built on the first call and constant afterwards, so the element addresses that `enum_type` hands
// out stay valid.
const std::vector<EnumType>& enum_types() {
    static const std::vector<EnumType> ENUMS = {
        {"ImageFit",
         "core/graphics/image_fit.h",
         {{"fill", "Fill"}, {"contain", "Contain"}, {"cover", "Cover"}, {"preserve", "Preserve"}}},
        {"ImageRendering",
         "core/rendering/item_enums.h",
         {{"smooth", "Smooth"}, {"pixelated", "Pixelated"}}},
        {"TextHorizontalAlignment",
         "core/rendering/item_enums.h",
         {{"start", "Start"},
          {"end", "End"},
          {"left", "Left"},
          {"center", "Center"},
          {"right", "Right"}}},
        {"TextVerticalAlignment",
         "core/rendering/item_enums.h",
         {{"top", "Top"}, {"center", "Center"}, {"bottom", "Bottom"}}},
        {"TextWrap",
         "core/rendering/item_enums.h",
         {{"no_wrap", "NoWrap"}, {"word_wrap", "WordWrap"}, {"char_wrap", "CharWrap"}}},
        {"TextOverflow", "core/rendering/item_enums.h", {{"clip", "Clip"}, {"elide", "Elide"}}},
        {"PointerEventKind",
         "core/input/pointer_event.h",
         {{"cancel", "Cancel"}, {"down", "Down"}, {"up", "Up"}, {"move", "Move"}}},
        {"PopupClosePolicy",
         "core/window/popup_window.h",
         {{"close_on_click", "CloseOnClick"},
          {"close_on_click_outside", "CloseOnClickOutside"},
          {"no_auto_close", "NoAutoClose"}}},
        {"PopupKind",
         "core/window/popup_window.h",
         {{"ordinary", "Ordinary"}, {"takes_focus", "TakesFocus"}, {"menu_level", "MenuLevel"}}},
        {"ColorScheme",
         "core/platform/korva_context.h",
         {{"unknown", "Unknown"}, {"dark", "Dark"}, {"light", "Light"}}},
    };
    return ENUMS;
}

const EnumType* enum_type(std::string_view name) {
    for (const EnumType& type : enum_types()) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

// The enumeration is found by its spelling in `enum_types()`. Renaming that entry alone would
// leave a null pointer here, which `type_name` and `cpp_value_type` dereference.
const StructType& pointer_event_type() {
    static const StructType POINTER_EVENT = {
        "PointerEvent",
        {{"kind", Type{TypeKind::Enum, enum_type("PointerEventKind")}},
         {"is_touch", Type{TypeKind::Bool}}},
    };
    return POINTER_EVENT;
}

namespace {

struct NamedType {
    const char* name;
    TypeKind kind;
};
// Read in both directions: `type_from_name` goes from name to kind, `type_name` from kind to name.
// Each kind has one row, so the way back is unambiguous.
constexpr NamedType NAMED_TYPES[] = {
    {"bool", TypeKind::Bool},     {"int", TypeKind::Int},         {"float", TypeKind::Float},
    {"length", TypeKind::Length}, {"percent", TypeKind::Percent}, {"duration", TypeKind::Duration},
    {"colour", TypeKind::Colour}, {"brush", TypeKind::Brush},     {"string", TypeKind::String},
    {"image", TypeKind::Image},
};

} // namespace

Type model_of(const Type& row) {
    // Interned, so that types stay small values; a program names few models.
    static std::vector<std::unique_ptr<Type>> rows;
    // Equal rows share one stored copy. Each copy is a separate allocation because `rows` may
    // reallocate as it grows, while the `row` pointers already given out must keep their target.
    for (const auto& known : rows) {
        if (*known == row) {
            return Type{TypeKind::Model, nullptr, nullptr, known.get()};
        }
    }
    rows.push_back(std::make_unique<Type>(row));
    return Type{TypeKind::Model, nullptr, nullptr, rows.back().get()};
}

std::string type_name(const Type& type) {
    if (type.kind == TypeKind::Enum) {
        return type.enumeration->name;
    }
    if (type.kind == TypeKind::Struct) {
        return type.structure->name;
    }
    if (type.kind == TypeKind::Model) {
        return "[" + type_name(*type.row) + "]";
    }
    if (type.kind == TypeKind::Void) {
        return "nothing";
    }
    for (const NamedType& named : NAMED_TYPES) {
        if (named.kind == type.kind) {
            return named.name;
        }
    }
    // Reached by a kind with no row in the table and no case above, such as `Error`.
    return "an erroneous value";
}

// Finds built-in types first, then enumerations. Structs and models are not looked up, so
// "PointerEvent" gives `nullopt`.
std::optional<Type> type_from_name(std::string_view name) {
    for (const NamedType& named : NAMED_TYPES) {
        if (name == named.name) {
            return Type{named.kind, nullptr};
        }
    }
    if (const EnumType* enumeration = enum_type(name)) {
        return Type{TypeKind::Enum, enumeration};
    }
    return std::nullopt;
}

std::vector<std::string> type_names() {
    std::vector<std::string> names;
    for (const NamedType& named : NAMED_TYPES) {
        names.emplace_back(named.name);
    }
    for (const EnumType& enumeration : enum_types()) {
        names.push_back(enumeration.name);
    }
    return names;
}

bool is_literal_type(const Type& type) {
    switch (type.kind) {
    case TypeKind::Bool:
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::Length:
    case TypeKind::Percent:
    case TypeKind::Duration:
    case TypeKind::Colour:
    case TypeKind::Enum:
        return true;
    // A kind added later counts as not literal until it is listed above.
    default:
        return false;
    }
}

std::string cpp_value_type(const Type& type) {
    switch (type.kind) {
    case TypeKind::Bool:
        return "bool";
    case TypeKind::Int:
        return "std::int32_t";
    case TypeKind::Float:
    case TypeKind::Length:
    case TypeKind::Percent:
        return "float";
    case TypeKind::Duration:
        return "std::int64_t";
    case TypeKind::Colour:
        return "Color";
    case TypeKind::Brush:
        return "Brush";
    case TypeKind::String:
        return "SharedString";
    case TypeKind::Image:
        return "Image";
    case TypeKind::Enum:
        return type.enumeration->name;
    case TypeKind::Struct:
        return type.structure->name;
    case TypeKind::Model:
        // Rows use the property form, not the value form: a model of `length` becomes
        // `ModelRc<LogicalLength>`, although a single length is computed as `float`. The two
        // functions call each other, so nested models unfold as well.
        return "ModelRc<" + cpp_property_type(*type.row) + ">";
    default:
        return "void";
    }
}

std::string cpp_property_type(const Type& type) {
    return type.kind == TypeKind::Length ? "LogicalLength" : cpp_value_type(type);
}

// A length property holds a `LogicalLength`, so the second `.get()` unwraps it to the plain
// `float` that expressions work with: `width` becomes `width.get().get()`. `cpp_to_property` wraps
// it again for storing.
std::string cpp_read(const std::string& property, const Type& type) {
    return property + (type.kind == TypeKind::Length ? ".get().get()" : ".get()");
}

std::string cpp_to_property(const std::string& value, const Type& type) {
    return type.kind == TypeKind::Length ? "LogicalLength(" + value + ")" : value;
}

bool converts_implicitly(const Type& from, const Type& to) {
    // An erroneous type matches everything, so a caller testing this gets no second mismatch from
    // a value that already failed.
    if (from == to || from.kind == TypeKind::Error || to.kind == TypeKind::Error) {
        return true;
    }
    return (from.kind == TypeKind::Int && to.kind == TypeKind::Float) ||
           (from.kind == TypeKind::Colour && to.kind == TypeKind::Brush);
}

// Has a branch for each widening that `converts_implicitly` allows. A pair added only there would
// come through here as unconverted text.
std::string cpp_convert(const std::string& value, const Type& from, const Type& to) {
    if (from.kind == TypeKind::Int && to.kind == TypeKind::Float) {
        return "static_cast<float>(" + value + ")";
    }
    if (from.kind == TypeKind::Colour && to.kind == TypeKind::Brush) {
        return "Brush(" + value + ")";
    }
    return value;
}

} // namespace korva::ui
