// The translation call that texts shown to the user pass through: the text, the context it
// appears in (a component's name) and the application's translation domain go to the installed
// translator, which answers the text to show. With no translator installed, or when it has no
// translation, the text is shown as written.
#pragma once

#include "core/base/shared_string.h"

#include <optional>
#include <string_view>

namespace korva {

// Answers the translation of text in context and domain, or nothing when it has none.
using Translator = std::optional<SharedString> (*)(std::string_view text, std::string_view context,
                                                   std::string_view domain);

// Installs the translator (nullptr: none) and returns the previous one.
Translator set_translator(Translator translator);

SharedString translate(std::string_view text, std::string_view context, std::string_view domain);

} // namespace korva
