// The types of the language, their names in descriptions and their C++ forms.
//
//   bool, int (std::int32_t), float, length (LogicalLength; a float in expressions), percent
//   (a fraction of the parent's size), duration (milliseconds), colour (Color), brush (Brush),
//   string (SharedString), image (Image), and the runtime's enumerations.
//
// Implicit conversions: int to float, colour to brush. Everything else is explicit or an error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korva::ui {

struct EnumType {
    std::string name; // in descriptions, and in C++ (the runtime's enumeration)
    std::string header;
    // Description name (lower snake case) to C++ enumerator.
    std::vector<std::pair<std::string, std::string>> values;
};

struct Type;

// A struct of the descriptions: named fields, compared field by field.
struct StructType {
    std::string name;
    std::vector<std::pair<std::string, Type>> fields;
};

enum class TypeKind {
    Error, // already reported: no further message about it
    Void,
    Bool,
    Int,
    Float,
    Length,
    Percent,
    Duration,
    Colour,
    Brush,
    String,
    Image,
    Enum,
    Struct,
    Model, // a model of rows: ModelRc<row>
};

struct Type {
    TypeKind kind = TypeKind::Error;
    const EnumType* enumeration = nullptr;
    const StructType* structure = nullptr;
    const Type* row = nullptr; // a model's row type, interned

    bool is(TypeKind other) const { return kind == other; }
    bool is_numeric() const {
        return kind == TypeKind::Int || kind == TypeKind::Float || kind == TypeKind::Length ||
               kind == TypeKind::Percent || kind == TypeKind::Duration;
    }
    friend bool operator==(const Type& a, const Type& b) {
        if (a.kind != b.kind || a.enumeration != b.enumeration || a.structure != b.structure) {
            return false;
        }
        return a.kind != TypeKind::Model || *a.row == *b.row;
    }
};

// The runtime's pointer event, which a touch area's `pointer_event` handler takes: its `kind`
// (a PointerEventKind) and `is_touch`.
const StructType& pointer_event_type();

// The type of a model of rows of the given type.
Type model_of(const Type& row);

std::string type_name(const Type& type);
// The type named in a declaration, or none.
std::optional<Type> type_from_name(std::string_view name);
// Every type name, for suggestions.
std::vector<std::string> type_names();
const std::vector<EnumType>& enum_types();
const EnumType* enum_type(std::string_view name);

// The C++ type of a value in an expression, and of a property holding one.
// Whether its C++ value can be a `static constexpr` member: numbers, colours, enumerations.
bool is_literal_type(const Type& type);
std::string cpp_value_type(const Type& type);
std::string cpp_property_type(const Type& type);
// A property read in an expression: `p.get()`, or `p.get().get()` for a length.
std::string cpp_read(const std::string& property, const Type& type);
// An expression value given to a property of the type (a length wraps in LogicalLength).
std::string cpp_to_property(const std::string& value, const Type& type);

// Whether from converts to to without a word from the author, and the converted C++ value.
bool converts_implicitly(const Type& from, const Type& to);
std::string cpp_convert(const std::string& value, const Type& from, const Type& to);

} // namespace korva::ui
