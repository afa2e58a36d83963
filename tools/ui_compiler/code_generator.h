// The code generator: checked components into C++ in the component pattern, one header and
// one source per description file. A sub-component becomes a struct of items, properties,
// callbacks and its SubComponentLink, with `init` (bindings, handlers, constants),
// `item_geometry` and `layout_info`; an exported component becomes a root component class
// (`<Name>Inner`) with its node and item arrays, its globals and a typed public handle
// (`<Name>`).
#pragma once

#include "component_model.h"

#include <string>

namespace korva::ui {

struct GeneratedFile {
    std::string header;
    std::string source;
};

struct GeneratorOptions {
    std::string name_space = "korva";
    // How the generated sources include each other's headers: "<include_prefix><stem>.h".
    std::string include_prefix;
    std::string images_header;
    // The domain of the texts that descriptions pass through `tr`.
    std::string translation_domain;
    // Set by the generator: the type of the root's shared globals.
    std::string globals_type = "SharedWindowAdapter";
};

// The files for the components declared in file, in an order where every component follows
// the ones it embeds.
GeneratedFile generate(const ProgramModel& program, const SourceFile& file, const std::string& stem,
                       const GeneratorOptions& options);

} // namespace korva::ui
