// The compiler's one way to give up: a message on the standard error stream, then exit status
// 1, so that the build step fails and names what is wrong.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace korva::assets {

[[noreturn]] inline void fail(const std::string& message) {
    std::fprintf(stderr, "korva_asset_compiler: %s\n", message.c_str());
    std::exit(1);
}

} // namespace korva::assets
