// BuildSettings: how korva-preview turns descriptions into a component library: the UI
// compiler, the host compiler with the runtime's flags and include folders, the precompiled
// header of what generated code includes, and the image list of the assets the preview
// carries. The build of the preview fixes them (preview_build_settings.cpp, generated).
#pragma once

#include <string>

namespace korva::preview {

struct BuildSettings {
    std::string ui_compiler;   // korva-ui-compiler
    std::string ninja;         // ninja, which compiles the generated sources in parallel
    std::string cxx;           // the host C++ compiler the runtime was built with
    std::string cxx_flags;     // language, definitions and include folders, as one shell word list
    std::string prelude;       // the header every generated source is compiled after
    std::string image_list;    // the asset compiler's image list of the carried images
    std::string images_header; // the header generated code includes for them
};

// The settings of this build of the preview.
const BuildSettings& build_settings();

} // namespace korva::preview
