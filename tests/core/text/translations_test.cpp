/*
 * Checks that `translate` returns the text as written unless an installed translator knows it. The
 * translator is global state set by `set_translator`, so the test that installs one also removes
 * it again.
 */
#include "core/text/translations.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// Knows one text, in one context of one domain.
std::optional<SharedString> german(std::string_view text, std::string_view context,
                                   std::string_view domain) {
    // All three have to match, so that a lookup ignoring context or domain would show up as a
    // wrong hit.
    if (text == "Quality" && context == "SettingsPage" && domain == "panel") {
        return SharedString("Qualität");
    }
    // No value means unknown, which makes `translate` fall back to the source text.
    return std::nullopt;
}

TEST(TranslationsTest, TextsPassUnchangedWithoutATranslator) {
    EXPECT_EQ(translate("Quality", "SettingsPage", "panel"), "Quality");
    EXPECT_EQ(translate("", "SettingsPage", "panel"), "");
}

TEST(TranslationsTest, TheInstalledTranslatorAnswersWhatItKnows) {
    const Translator previous = set_translator(&german);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(translate("Quality", "SettingsPage", "panel"), "Qualität");
    // Another context, another domain, or an unknown text: as written.
    EXPECT_EQ(translate("Quality", "CopyPage", "panel"), "Quality");
    EXPECT_EQ(translate("Quality", "SettingsPage", "other"), "Quality");
    EXPECT_EQ(translate("Eco mode", "SettingsPage", "panel"), "Eco mode");
    // Each call returns the translator it replaces.
    EXPECT_EQ(set_translator(nullptr), &german);
    EXPECT_EQ(translate("Quality", "SettingsPage", "panel"), "Quality");
}

} // namespace
} // namespace korva
