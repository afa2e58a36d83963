// The panel's application globals as the UI compiler generates them from demo/ui/globals.kui,
// beside the hand-written ones: the same enumeration values, struct fields and class sizes, the
// same defaults, the same palette and the same callbacks with their change markers.
#include "core/platform/korva_context.h"
#include "demo/shared_globals.h"
#include "globals.h"
#include "icon_column.h" // SharedGlobals lies beside the globals its components hold
#include "support/model_test_support.h"
#include "support/test_platform.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

namespace korva {
namespace {

using testing::BindingProbe;

// The underlying types are compared at compile time, because the casts to int below would hide a
// difference in width or sign. Only the pairs passed in are checked, so a new enumerator has to be
// added to the caller's list.
template <typename Generated, typename HandWritten>
void expect_same_enumeration(std::initializer_list<std::pair<Generated, HandWritten>> values) {
    static_assert(
        std::is_same_v<std::underlying_type_t<Generated>, std::underlying_type_t<HandWritten>>);
    for (const auto& [generated, hand_written] : values) {
        EXPECT_EQ(static_cast<int>(generated), static_cast<int>(hand_written));
    }
}

TEST(GeneratedGlobalsTest, TheEnumerationsHaveTheHandWrittenValues) {
    expect_same_enumeration<generated::Pages, Pages>(
        {{generated::Pages::Home, Pages::Home},
         {generated::Pages::Ink, Pages::Ink},
         {generated::Pages::Settings, Pages::Settings}});
    expect_same_enumeration<generated::SubPage, SubPage>(
        {{generated::SubPage::None, SubPage::None},
         {generated::SubPage::Copy, SubPage::Copy},
         {generated::SubPage::CopyPosition, SubPage::CopyPosition},
         {generated::SubPage::Scan, SubPage::Scan},
         {generated::SubPage::ScanPosition, SubPage::ScanPosition}});
}

// The palette alone may be smaller than its hand-written counterpart; the other classes have to
// match to the byte.
TEST(GeneratedGlobalsTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    EXPECT_EQ(sizeof(generated::InkLevel), sizeof(InkLevel));
    EXPECT_EQ(sizeof(generated::PrinterQueueItem), sizeof(PrinterQueueItem));
    EXPECT_EQ(sizeof(generated::PrinterQueue), sizeof(PrinterQueue));
    EXPECT_EQ(sizeof(generated::PrinterState), sizeof(PrinterState));
    EXPECT_LE(sizeof(generated::FluentPalette), sizeof(FluentPalette));
    // The tests' globals also hold the icon column's Navigation.
    EXPECT_EQ(sizeof(generated::SharedGlobals),
              sizeof(SharedGlobals) + sizeof(Rc<generated::Navigation>));
}

// Holds one set of generated and one set of hand-written globals, made afresh for each test. Both
// follow the same colour scheme, which lives in the global context and not in the fixture.
class GeneratedGlobalsFixture : public ::testing::Test {
protected:
    // The scheme outlives the fixture, so a test that leaves it at Dark would change what the next
    // one starts with. The body runs before the members are destroyed, so both palettes still
    // exist when the scheme changes.
    ~GeneratedGlobalsFixture() override { scheme().set(ColorScheme::Unknown); }

    Property<ColorScheme>& scheme() const { return global_context()->inner().color_scheme; }

    // Members are initialised in the order they are declared, so the platform is fetched before
    // either set of globals is made.
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    // An empty weak reference stands for the component tree: these globals belong to no window.
    Rc<generated::SharedGlobals> generated_globals = generated::SharedGlobals::make(ItemTreeWeak());
    Rc<SharedGlobals> hand_written_globals = SharedGlobals::make(ItemTreeWeak());
    generated::PrinterQueue& queue() const { return *generated_globals->printer_queue; }
};

TEST_F(GeneratedGlobalsFixture, TheQueueStartsAsTheHandWrittenInitialJobs) {
    const std::vector<generated::PrinterQueueItem> jobs = queue().jobs.get().iter().collect();
    const std::vector<PrinterQueueItem> initial =
        hand_written_globals->printer_queue->jobs.get().iter().collect();
    // Stops the test on a difference in length, since the loop indexes both vectors by the same
    // row. The fields are compared one by one because the two item types are unrelated.
    ASSERT_EQ(jobs.size(), initial.size());
    for (std::size_t row = 0; row < jobs.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(jobs[row].title, initial[row].title);
        EXPECT_EQ(jobs[row].owner, initial[row].owner);
        EXPECT_EQ(jobs[row].size, initial[row].size);
        EXPECT_EQ(jobs[row].status, initial[row].status);
        EXPECT_EQ(jobs[row].submission_date, initial[row].submission_date);
        EXPECT_EQ(jobs[row].page_count, initial[row].page_count);
        EXPECT_EQ(jobs[row].progress, initial[row].progress);
    }
}

// The enumerations are compared by number, being separate types, and the ink levels row by row.
TEST_F(GeneratedGlobalsFixture, TheStateStartsAsTheHandWrittenOne) {
    const PrinterState& hand_written = *hand_written_globals->printer_state;
    const generated::PrinterState& state = *generated_globals->printer_state;
    EXPECT_EQ(static_cast<int>(state.current_page.get()),
              static_cast<int>(hand_written.current_page.get()));
    EXPECT_EQ(static_cast<int>(state.current_subpage.get()),
              static_cast<int>(hand_written.current_subpage.get()));
    const std::vector<generated::InkLevel> levels = state.ink_levels.get().iter().collect();
    const std::vector<InkLevel> expected = hand_written.ink_levels.get().iter().collect();
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t row = 0; row < levels.size(); ++row) {
        EXPECT_EQ(levels[row].color, expected[row].color) << row;
        EXPECT_EQ(levels[row].level, expected[row].level) << row;
    }
}

// Both sets start with the same rows, so the models can only differ by being separate objects. If
// they were shared, a job queued in one set of globals would appear in the other.
TEST_F(GeneratedGlobalsFixture, EachGlobalsHasModelsOfItsOwn) {
    const Rc<generated::SharedGlobals> second = generated::SharedGlobals::make(ItemTreeWeak());
    EXPECT_FALSE(queue().jobs.get() == second->printer_queue->jobs.get());
    EXPECT_FALSE(generated_globals->printer_state->ink_levels.get() ==
                 second->printer_state->ink_levels.get());
}

TEST_F(GeneratedGlobalsFixture, ThePaletteFollowsTheSchemeAsTheHandWrittenOne) {
    const generated::FluentPalette& palette = *generated_globals->fluent_palette;
    const FluentPalette& hand_written = *hand_written_globals->fluent_palette;
    // The palettes are read after every change, so a background that kept its earlier value would
    // be noticed. The order covers leaving Unknown and coming back to it, and it ends with Dark
    // reported, which the loop below builds on.
    for (ColorScheme reported : {ColorScheme::Unknown, ColorScheme::Dark, ColorScheme::Light,
                                 ColorScheme::Unknown, ColorScheme::Dark}) {
        SCOPED_TRACE(static_cast<int>(reported));
        scheme().set(reported);
        EXPECT_EQ(palette.color_scheme.get(), hand_written.color_scheme.get());
        EXPECT_EQ(palette.background.get(), hand_written.background.get());
    }
    // A scheme the application sets itself; an unknown one falls back to the platform's.
    for (ColorScheme chosen : {ColorScheme::Light, ColorScheme::Dark, ColorScheme::Unknown}) {
        SCOPED_TRACE(static_cast<int>(chosen));
        // With Dark still reported by the platform, choosing Light shows that the application's
        // choice wins, and the closing Unknown has to lead back to the dark background. Each
        // palette has its own property, so both are set.
        generated_globals->fluent_palette->color_scheme.set(chosen);
        hand_written_globals->fluent_palette->color_scheme.set(chosen);
        EXPECT_EQ(palette.background.get(), hand_written.background.get());
    }
}

TEST(GeneratedGlobalsTest, TheStatusStringIsTheHandWrittenOne) {
    // The variants in case, the trailing space and the empty text probe how exactly a status is
    // matched. The hand-written function supplies the expected result for each.
    for (const char* status : {"printing", "waiting", "Printing", "WAITING", "printing ", ""}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(generated::PrinterQueue::status_string(SharedString(status)),
                  PrinterQueue::statusString(status));
    }
}

// Row 0 exists, so the count would drop if cancelling removed a job by itself; all five initial
// jobs must remain.
TEST_F(GeneratedGlobalsFixture, CallbacksWithoutHandlersDoNothing) {
    queue().invoke_start_job(SharedString("x"));
    queue().invoke_cancel_job(0);
    EXPECT_EQ(queue().jobs.get().row_count(), 5u);
}

TEST_F(GeneratedGlobalsFixture, InstallingAHandlerReevaluatesBindingsThatInvokeTheCallback) {
    generated::PrinterQueue& printer_queue = queue();
    std::vector<std::string> titles;
    BindingProbe<int> starts;
    // The binding returns the same value each time and reads nothing else, so only the invoked
    // callback can make the probe dirty.
    starts.bind([&printer_queue] {
        printer_queue.invoke_start_job(SharedString("from a binding"));
        return 0;
    });
    BindingProbe<int> cancels;
    cancels.bind([&printer_queue] {
        printer_queue.invoke_cancel_job(1);
        return 0;
    });
    // Dependencies are recorded while a binding is evaluated, so both have to run once before a
    // handler is installed. No handler is there yet, and titles stays empty.
    starts.value();
    cancels.value();

    printer_queue.on_start_job(
        [&titles](const SharedString& title) { titles.push_back(title.to_std_string()); });
    // Each callback has a change marker of its own: installing the start handler must leave the
    // binding that cancels untouched.
    EXPECT_TRUE(starts.is_dirty());
    EXPECT_FALSE(cancels.is_dirty());
    // Evaluating the dirty binding again now reaches the handler. Exactly one title is expected,
    // as the first evaluation came before the handler.
    starts.value();
    EXPECT_EQ(titles, std::vector<std::string>{"from a binding"});

    std::vector<std::int32_t> rows;
    printer_queue.on_cancel_job([&rows](std::int32_t row) { rows.push_back(row); });
    EXPECT_TRUE(cancels.is_dirty());
    cancels.value();
    EXPECT_EQ(rows, std::vector<std::int32_t>{1});
}

} // namespace
} // namespace korva
