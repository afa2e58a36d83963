// Reading a child's cell from a layout cache that may not be solved yet. Items initialise when
// their component registers, before the component's bindings exist, and the flickable's
// bounds tracker reads its geometry then, from a cache that is still empty: that read gets the
// empty cell, and the tracker reads again once the cache's binding is installed. A solved cache
// too short for the pair is a broken component, which stays fatal.
#pragma once

#include "core/base/shared_vector.h"
#include "core/layout/layout_cache.h"
#include "core/properties/property.h"

#include <cstddef>

namespace korva {

// A tracked read of the cell of the static child gathered as pair number pair.
inline LayoutCell read_solved_cell(const Property<SharedVector<float>>& cache, std::size_t pair) {
    const SharedVector<float> entries = cache.get();
    if (entries.is_empty()) {
        return {};
    }
    return layout_cache_cell(entries.as_slice(), pair);
}

} // namespace korva
