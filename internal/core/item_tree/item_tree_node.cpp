/*
 * Formats the fatal report behind ItemTreeNodeArray::at.
 */
#include "core/item_tree/item_tree_node.h"

namespace korva {

void fatal_index_out_of_bounds(std::size_t length, std::size_t index) {
    // Must not return: the header declares [[noreturn]].
    fatal_fmt("index out of bounds: the len is ", length, " but the index is ", index);
}

} // namespace korva
