/*
 * Shows the heap's use by owner at two moments, its peak and the time of the call, as an aligned
 * text table or as JSON. `take_heap_owner_table` copies the figures out of the live report first,
 * and the formatters work from that copy, so the strings they allocate do not alter the numbers. A
 * class has the same slot in `classes` and in both sets of figures. The text sorts the classes and
 * drops rows without blocks, while the JSON lists each owner and class in slot order.
 */
#include "board/simulator/heap_owner_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace korva::sim {
namespace {

std::pmr::string number(std::uint64_t value) {
    // A 64-bit value has at most 20 decimal digits, so the conversion cannot run out of room and
    // its error code is not looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::pmr::string(digits, end);
}

std::pmr::string hex(std::uintptr_t value) {
    // 16 digits are enough for a 64-bit address in hexadecimal; the caller adds the 0x.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::pmr::string(digits, end);
}

void pad_to(std::pmr::string& line, std::size_t width) {
    // A line that is already wider is left uncut.
    if (line.size() < width) {
        line.append(width - line.size(), ' ');
    }
}

// "name" then right-aligned columns.
void append_row(std::pmr::string& text, std::string_view name,
                std::initializer_list<std::pmr::string> columns) {
    std::pmr::string line(name);
    constexpr std::size_t name_width = 44;
    constexpr std::size_t column_width = 10;
    pad_to(line, name_width);
    for (const std::pmr::string& column : columns) {
        // "512" gets 7 spaces before it to fill ten characters. A figure of ten digits or more
        // still gets one space, which keeps it apart from its neighbour but pushes the rest of the
        // row to the right.
        line.append(column.size() < column_width ? column_width - column.size() : 1, ' ');
        line += column;
    }
    text += line;
    text += '\n';
}

// Classes by their bytes at the peak, largest first, then by their bytes at the end.
std::array<std::size_t, HeapOwnerFigures::MAX_CLASSES> class_order(const HeapOwnerTable& table) {
    // Only the first `class_count` entries are meaningful; the zeros after them do not stand for
    // slot 0.
    std::array<std::size_t, HeapOwnerFigures::MAX_CLASSES> order{};
    for (std::size_t slot = 0; slot < table.class_count; ++slot) {
        order[slot] = slot;
    }
    // With slots 0, 1 and 2 holding 400, 400 and 900 bytes at the peak and 0, 300 and 100 at the
    // end, the order is 2, 1, 0. Classes equal in both figures keep their slot order, so the same
    // table gives the same text.
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(table.class_count),
                     [&](std::size_t a, std::size_t b) {
                         if (table.at_peak.classes[a].bytes != table.at_peak.classes[b].bytes) {
                             return table.at_peak.classes[a].bytes > table.at_peak.classes[b].bytes;
                         }
                         return table.at_end.classes[a].bytes > table.at_end.classes[b].bytes;
                     });
    return order;
}

void append_json_bytes(std::pmr::string& json, const std::pmr::string& name,
                       const HeapOwnerBytes& bytes, bool first) {
    // The separator goes before each member but the first, since JSON allows no trailing comma.
    // The name is written as it stands, so it must not hold a quote or a backslash.
    if (!first) {
        json += ", ";
    }
    json.append("\"").append(name).append("\": {\"bytes\": ").append(number(bytes.bytes));
    json.append(", \"blocks\": ").append(number(bytes.blocks)).append("}");
}

std::pmr::string figures_json(const HeapOwnerTable& table, const HeapOwnerFigures& figures,
                              const DependencyCellPoolStats* cells) {
    std::pmr::string json = "{\"used\": " + number(figures.used_bytes);
    json += ", \"block_headers\": " + number(figures.header_bytes);
    json += ", \"free\": " + number(figures.free_bytes);
    json += ", \"fragmented_free\": " + number(figures.fragmented_free_bytes);
    // The table has the cell pool's counts for the end only, so the peak's object goes without
    // these two keys.
    if (cells != nullptr) {
        json += ", \"dependency_cells_in_use\": " + number(cells->cells_in_use());
        json += ", \"dependency_cells\": " + number(cells->cells);
    }
    json += ", \"owners\": {";
    // The index doubles as the enum value, which needs the owners to be numbered from 0 without
    // gaps.
    for (std::size_t owner = 0; owner < HEAP_OWNER_COUNT; ++owner) {
        append_json_bytes(json, heap_owner_name(static_cast<HeapOwner>(owner)),
                          figures.owners[owner], owner == 0);
    }
    json += "}, \"classes\": {";
    for (std::size_t slot = 0; slot < table.class_count; ++slot) {
        append_json_bytes(json, heap_owner_class_name(table.classes[slot]), figures.classes[slot],
                          slot == 0);
    }
    return json + "}}";
}

} // namespace

HeapOwnerTable take_heap_owner_table(const HeapOwnerReport& report) {
    HeapOwnerTable table;
    table.at_peak = report.at_peak();
    table.at_end = report.now();
    table.cells_at_end = dependency_cell_pool_stats();
    table.class_count = report.class_count();
    // Copies the used slots only; `class_count` must not exceed the size of `table.classes`.
    std::copy_n(report.classes(), table.class_count, table.classes.begin());
    return table;
}

std::pmr::string heap_owner_class_name(const HeapOwnerClass& owner_class) {
    if (owner_class.name == nullptr) {
        // The address keeps unnamed classes apart within a run, but it may differ from one run to
        // the next.
        return "class@0x" + hex(reinterpret_cast<std::uintptr_t>(owner_class.identity));
    }
    // The returned string owns its characters, so nothing refers to this buffer after the return.
    char buffer[128];
    return std::pmr::string(trimmed_class_name(owner_class.name, buffer, sizeof buffer));
}

std::pmr::string format_heap_owners_text(const HeapOwnerTable& table) {
    const HeapOwnerFigures& peak = table.at_peak;
    const HeapOwnerFigures& end = table.at_end;
    std::pmr::string text;
    append_row(text, "heap by owner (bytes without headers)",
               {"at peak", "blocks", "at end", "blocks"});
    for (std::size_t owner = 0; owner < HEAP_OWNER_COUNT; ++owner) {
        // Both moments must be without blocks for a row to be dropped: an owner that released
        // everything after the peak still shows, with zeros at the end.
        if (peak.owners[owner].blocks == 0 && end.owners[owner].blocks == 0) {
            continue;
        }
        append_row(text, heap_owner_name(static_cast<HeapOwner>(owner)),
                   {number(peak.owners[owner].bytes), number(peak.owners[owner].blocks),
                    number(end.owners[owner].bytes), number(end.owners[owner].blocks)});
        if (static_cast<HeapOwner>(owner) == HeapOwner::DependencyCells) {
            // These are counts of cells, not bytes: the cells in use stand under "at end" and the
            // pool's total under the second "blocks". The peak's columns stay blank but still take
            // their width.
            append_row(text, "  cells in use, of the pool's",
                       {"", "", number(table.cells_at_end.cells_in_use()),
                        number(table.cells_at_end.cells)});
        }
        // The classes follow directly as an indented breakdown of the component instances' row,
        // and other owners have none.
        if (static_cast<HeapOwner>(owner) != HeapOwner::ComponentInstance) {
            continue;
        }
        const auto order = class_order(table);
        for (std::size_t i = 0; i < table.class_count; ++i) {
            const std::size_t slot = order[i];
            if (peak.classes[slot].blocks == 0 && end.classes[slot].blocks == 0) {
                continue;
            }
            append_row(text, "  " + heap_owner_class_name(table.classes[slot]),
                       {number(peak.classes[slot].bytes), number(peak.classes[slot].blocks),
                        number(end.classes[slot].bytes), number(end.classes[slot].blocks)});
        }
    }
    // The empty strings hold the place of the block counts, so that the end's bytes stay under
    // their heading.
    append_row(text, "block_headers",
               {number(peak.header_bytes), "", number(end.header_bytes), ""});
    append_row(text, "used (the heap's bytes in use)",
               {number(peak.used_bytes), "", number(end.used_bytes), ""});
    append_row(text, "free", {number(peak.free_bytes), "", number(end.free_bytes), ""});
    // A part of the free bytes in the row above, not an addition to them.
    append_row(text, "  outside the largest free block",
               {number(peak.fragmented_free_bytes), "", number(end.fragmented_free_bytes), ""});
    return text;
}

std::pmr::string format_heap_owners_json(const HeapOwnerTable& table) {
    // Unlike the text, the JSON ends without a line break, so the caller adds one where it is
    // wanted.
    return "{\"at_peak\": " + figures_json(table, table.at_peak, nullptr) +
           ", \"at_end\": " + figures_json(table, table.at_end, &table.cells_at_end) + "}";
}

} // namespace korva::sim
