/*
 * Keeps rows_ sorted and unique so that contains can use binary search, with all_ overriding the
 * list.
 */
#include "core/models/tracked_rows.h"

#include <algorithm>
#include <utility>

namespace korva {

bool TrackedRows::contains(std::uint32_t row) const {
    return all_ || std::binary_search(rows_.begin(), rows_.end(), row);
}

void TrackedRows::insert(std::uint32_t row) {
    if (all_) {
        return;
    }
    // In {2, 5}, 4 lands before the 5, while inserting 5 finds itself and changes nothing.
    const auto position = std::lower_bound(rows_.begin(), rows_.end(), row);
    if (position == rows_.end() || *position != row) {
        rows_.insert(position, row);
    }
}

void TrackedRows::set_all_rows() {
    std::vector<std::uint32_t>().swap(rows_);
    all_ = true;
}

void TrackedRows::clear() {
    std::vector<std::uint32_t>().swap(rows_);
    all_ = false;
}

} // namespace korva
