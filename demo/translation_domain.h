// The translation domain of the panel's texts, which the pages pass to the translation call.
#pragma once

#include <string_view>

namespace korva {

inline constexpr std::string_view TRANSLATION_DOMAIN = "korva_printer_demo";

} // namespace korva
