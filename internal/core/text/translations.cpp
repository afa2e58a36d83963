#include "core/text/translations.h"

#include <utility>

namespace korva {
namespace {

// A plain function pointer, constant-initialised: nothing runs before the heap exists.
Translator TRANSLATOR = nullptr;

} // namespace

Translator set_translator(Translator translator) {
    return std::exchange(TRANSLATOR, translator);
}

SharedString translate(std::string_view text, std::string_view context, std::string_view domain) {
    if (TRANSLATOR != nullptr) {
        if (std::optional<SharedString> translated = TRANSLATOR(text, context, domain)) {
            return std::move(*translated);
        }
    }
    return SharedString(text);
}

} // namespace korva
