// TrackedRows: the rows of a model that bindings have read since its last structural change,
// so that a change to a row nobody reads re-evaluates nothing. Either a list kept sorted
// ascending without duplicates (looked up by binary search), or the state "all rows", which a
// binding that depends on the whole model puts it in.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korva {

class TrackedRows {
public:
    // The empty list.
    TrackedRows() = default;
    static TrackedRows all_rows() {
        TrackedRows rows;
        rows.all_ = true;
        return rows;
    }

    bool is_all_rows() const { return all_; }
    // The listed rows, ascending; empty in the all-rows state.
    std::span<const std::uint32_t> rows() const { return rows_; }

    bool contains(std::uint32_t row) const;

    // Adds the row at its sorted position unless it is listed already; the all-rows state
    // stays as it is.
    void insert(std::uint32_t row);

    // Both release the list's storage.
    void set_all_rows();
    void clear();

    friend bool operator==(const TrackedRows&, const TrackedRows&) = default;

private:
    std::vector<std::uint32_t> rows_;
    bool all_ = false;
};

} // namespace korva
