// The UI compiler's refusals, as an author meets them: a table of small descriptions with the
// message, line and column of every error they must give; the form of a message (source line
// and caret); and the compiler's determinism over the panel's descriptions.
#include "compilation.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace korva::ui {
namespace {

// Line and column both count from 1: in `misspelt_property` the name follows eight spaces on the
// third line, which gives 3 and 9. The message is the bare text, without the file name and the
// word `error` that the written form puts before it.
struct ExpectedError {
    std::size_t line;
    std::size_t column;
    std::string message;
};

// One row of the table. The name becomes the last part of the test's name, so it must be unique
// among the rows and consist of letters, digits and underscores only, as GoogleTest requires.
struct Refusal {
    const char* name;
    const char* description;
    std::vector<ExpectedError> errors;
};

// A tiny component around the lines given, which start on line 3.
std::string component(const std::string& body) {
    // The body has to end with a line break, because the closing brace is appended straight after
    // it. The property `on` is there for the body to read as a condition, and the name Probe is
    // what the test below looks for in the generated header.
    return "component Probe {\n    property on: bool;\n" + body + "}\n";
}

const Refusal REFUSALS[] = {
    {"misspelt_property",
     "component A {\n    Text t {\n        font_sise: 16px;\n    }\n}\n",
     {{3, 9, "unknown property `font_sise` of `Text`; did you mean `font_size`?"}}},
    {"misspelt_element",
     "component A {\n    Rectangel r {\n    }\n}\n",
     {{2, 5, "unknown element `Rectangel`; did you mean `Rectangle`?"}}},
    {"type_mismatch",
     "component A {\n    Text t {\n        font_size: true;\n    }\n}\n",
     {{3, 20, "expected length, found bool"}}},
    {"length_without_unit",
     "component A {\n    Text t {\n        font_size: 16;\n    }\n}\n",
     {{3, 20, "expected length, found int"}}},
    {"unknown_name",
     "component A {\n    property active: bool;\n    Rectangle r {\n"
     "        background: actve ? #ffffff : #000000;\n    }\n}\n",
     {{4, 21, "unknown name `actve`; did you mean `active`?"}}},
    {"wrong_argument_count",
     "component A {\n    callback picked(int);\n    TouchArea t {\n"
     "        clicked => {\n            picked(1, 2);\n        }\n    }\n}\n",
     {{5, 13, "`picked` takes 1 argument(s), given 2"}}},
    {"handler_parameters",
     "component A {\n    TouchArea t {\n        clicked(x) => {\n        }\n    }\n}\n",
     {{3, 9, "`clicked` passes 0 argument(s); the handler names 1"}}},
    {"assignment_to_constant",
     "component A {\n    const LIMIT: int = 3;\n    property count: int;\n    TouchArea t {\n"
     "        clicked => {\n            LIMIT = 4;\n        }\n    }\n}\n",
     {{6, 13, "cannot assign to the constant `LIMIT`"}}},
    {"read_only_property",
     "component A {\n    TouchArea t {\n        clicked => {\n            t.pressed = true;\n"
     "        }\n    }\n}\n",
     {{4, 15, "`pressed` of `TouchArea` is read-only"}}},
    {"flickable_position_bound",
     "component A {\n    Flickable f {\n        content_y: 10px;\n    }\n}\n",
     {{3, 9, "`content_y` of `Flickable` is read-only"}}},
    {"bound_to_itself",
     "component A {\n    property size: length = size + 1px;\n    Empty e {\n    }\n}\n",
     {{2, 14, "`size` is bound to itself"}}},
    {"binding_loop",
     "component A {\n    property a: int = b;\n    property b: int = c + 1;\n"
     "    property c: int = a;\n    Empty e {\n    }\n}\n",
     {{2, 14, "binding loop: `a` -> `b` -> `c` -> `a`"}}},
    {"geometry_loop",
     "component A {\n    Empty e {\n        Empty f {\n            width: g.width;\n        }\n"
     "        Empty g {\n            width: f.width;\n        }\n    }\n}\n",
     {{4, 13, "binding loop: `f.width` -> `g.width` -> `f.width`"}}},
    {"mixed_units",
     "component A {\n    Empty e {\n        width: 10px + 5ms;\n    }\n}\n",
     {{3, 21, "cannot apply `+` to length and duration"}}},
    {"unknown_enum_value",
     "component A {\n    Image i {\n        image_fit: contian;\n    }\n}\n",
     {{3, 20, "unknown name `contian`; did you mean `contain`?"}}},
    {"unknown_type",
     "component A {\n    property b: boool;\n    Empty e {\n    }\n}\n",
     {{2, 17, "unknown type `boool`; did you mean `bool`?"}}},
    {"callback_in_binding",
     "component A {\n    callback go();\n    Rectangle r {\n        background: go() ? #000000 : "
     "#ffffff;\n    }\n}\n",
     {{4, 21, "a callback is invoked from a handler, not from a binding"}}},
    {"syntax_error_then_type_error",
     "component A {\n    Text t {\n        text \"x\";\n        font_size: \"big\";\n    }\n}\n",
     {{3, 14,
       "expected `:` after the property name or `=>` after the callback name, found a "
       "string"},
      {4, 20, "expected length, found string"}}},
    {"independent_errors",
     "component A {\n    Text t {\n        colour: #ffffff;\n        font_size: 1px + true;\n"
     "    }\n    Empty second {\n    }\n}\n",
     {{6, 5, "a component has one root element; `A` has one already"},
      {3, 9, "unknown property `colour` of `Text`; did you mean `color`?"},
      {4, 24, "cannot apply `+` to length and bool"}}},
    {"component_contains_itself",
     "component A {\n    B b {\n    }\n}\ncomponent B {\n    A a {\n    }\n}\n",
     {{1, 11, "component `A` contains itself"}, {5, 11, "component `B` contains itself"}}},
    {"alias_of_unknown_property",
     "component A {\n    property t: string <=> label.txt;\n    Text label {\n    }\n}\n",
     {{2, 34, "unknown property `txt` of `Text`; did you mean `text`?"}}},
    {"alias_type_mismatch",
     "component A {\n    property t: int <=> label.text;\n    Text label {\n    }\n}\n",
     {{2, 31, "`t` is int, `label.text` is string"}}},
    {"aliased_property_bound_inside",
     "component A {\n    property t: string <=> label.text;\n    Text label {\n"
     "        text: \"x\";\n    }\n}\n",
     {{4, 9, "`label.text` is the property `t`; its users bind it"}}},
    {"layout_of_a_stranger",
     "component A {\n    Empty e {\n        layout horizontal(a, c) {\n            spacing: 4px;\n"
     "        }\n        Empty a {\n        }\n        Empty b {\n        }\n    }\n}\n",
     {{3, 30, "`c` is not a child of `e`; did you mean `a`?"}}},
    {"layout_position_bound",
     "component A {\n    Empty e {\n        layout vertical(a) {\n        }\n"
     "        Empty a {\n            y: 3px;\n        }\n    }\n}\n",
     {{6, 13, "`a` binds `y`, which its layout gives it"}}},
    {"layout_setting",
     "component A {\n    Empty e {\n        layout horizontal() {\n            spaceing: 4px;\n"
     "            alignment: middle;\n        }\n    }\n}\n",
     {{4, 13, "unknown layout setting `spaceing`; did you mean `spacing`?"},
      {5, 24, "unknown alignment `middle`"}}},
    {"conditional_read_from_outside",
     "component A {\n    Empty e {\n        width: shown.width;\n"
     "        if true: Empty shown {\n        }\n    }\n}\n",
     {{3, 16, "`shown` exists only while its condition holds; it is read from inside it only"}}},
    {"condition_not_bool",
     "component A {\n    property n: int;\n    Empty e {\n        if n: Empty shown {\n"
     "        }\n    }\n}\n",
     {{4, 12, "expected bool, found int"}}},
    {"image_has_no_depth",
     "component A {\n    property i: image;\n    Empty e {\n        width: i.depth * 1px;\n"
     "    }\n}\n",
     {{4, 18, "image has no `depth`"}}},
    {"repeat_over_a_text",
     "component A {\n    property n: string;\n    Empty e {\n        for row in n: Empty r {\n"
     "        }\n    }\n}\n",
     {{4, 20, "`for` repeats over a model or a count, not over string"}}},
    {"unknown_field_of_a_row",
     "struct Row {\n    page: int;\n}\ncomponent A {\n    property rows: [Row];\n"
     "    Empty e {\n        for row in rows: Empty r {\n            width: row.pge * 1px;\n"
     "        }\n    }\n}\n",
     {{8, 24, "`Row` has no field `pge`; did you mean `page`?"}}},
    {"unknown_field_in_a_row_value",
     "struct Row {\n    page: int;\n}\ncomponent A {\n    property rows: [Row] = [{ pag: 1 }];\n"
     "    Empty e {\n    }\n}\n",
     {{5, 36, "`Row` has no field `pag`; did you mean `page`?"}}},
    {"misspelt_global_property",
     "global Nav {\n    property current_page: int;\n}\ncomponent A {\n    Empty e {\n"
     "        visible_width: 1px;\n        width: Nav.curent_page * 1px;\n    }\n}\n",
     {{6, 9, "unknown property `visible_width` of `Empty`"},
      {7, 20, "unknown property `curent_page` of `Nav`; did you mean `current_page`?"}}},
    {"global_default_reads_another_global",
     "global Nav {\n    property a: int;\n}\nglobal Other {\n    property b: int = Nav.a;\n"
     "    property c: int = Platform.colour_scheme == ColorScheme.dark ? 1 : 0;\n}\n",
     {{5, 23, "a global's default reads its own properties by name, not through `Nav`"},
      {6, 32, "unknown property `colour_scheme` of `Platform`; did you mean `color_scheme`?"}}},
    {"global_binding_loop",
     "global Nav {\n    property a: int = b + 1;\n    property b: int = a;\n"
     "    property c: int = c;\n}\n",
     {{2, 14, "binding loop: `a` -> `b` -> `a`"}, {4, 14, "`c` is bound to itself"}}},
    {"enumerations",
     "enum Pages {\n    home,\n    ink,\n    home,\n}\nenum Pages { other }\n"
     "global State {\n    property page: Pages = Pages.inc;\n    property next: Page;\n}\n",
     {{4, 5, "`home` is declared twice"},
      {6, 6, "`Pages` is declared already"},
      {9, 20, "unknown type `Page`; did you mean `Pages`?"},
      {8, 34, "`Pages` has no `inc`; did you mean `ink`?"}}},

    {"constraints_from",
     "component A {\n    constraints from colum;\n    Empty root {\n        Empty column {\n"
     "        }\n    }\n}\ncomponent B {\n    constraints from column;\n    Empty root {\n"
     "        Empty column {\n        }\n    }\n}\ncomponent C {\n    constraints from cell;\n"
     "    Empty root {\n        layout vertical(cell) {}\n        Empty cell {\n"
     "            layout vertical() {}\n        }\n    }\n}\n",
     {{2, 22, "unknown element `colum`; did you mean `column`?"},
      {9, 22, "`column` has no layout of the component's own to give constraints"},
      {16, 22, "the root `root` has a layout; its constraints are the component's"}}},
    {"padding_side",
     "component A {\n    Empty root {\n        layout vertical() {\n"
     "            padding_up: 2px;\n            padding_top: 2;\n        }\n    }\n}\n",
     {{4, 13, "unknown layout setting `padding_up`; did you mean `padding_top`?"},
      {5, 26, "expected length, found int"}}},
    {"animated_colour",
     "component A {\n    property on: bool;\n    Rectangle r {\n"
     "        background: on ? #ffffff : #000000;\n        animate background {\n"
     "            duration: 1s;\n        }\n    }\n}\n",
     {{5, 17, "only lengths animate; `background` is brush"}}},
    {"animation_settings",
     "component A {\n    property on: bool;\n    BasicBorderRectangle r {\n"
     "        border_radius: on ? 4px : 0px;\n        animate border_radius {\n"
     "            duration: 100px;\n            easing: ease_inout;\n        }\n"
     "        animate border_width {\n        }\n    }\n}\n",
     {{6, 23, "expected duration, found length"},
      {7, 21, "unknown easing `ease_inout`; did you mean `ease_in_out`?"},
      {9, 17, "`r.border_width` has no binding to animate"}}},
    {"state_settings",
     "component A {\n    Rectangle r {\n        TouchArea t {\n        }\n    }\n"
     "    states {\n        down when t.pressed {\n            r.backgrund: #000000;\n"
     "            t.pressed: false;\n        }\n        up when 1 {\n        }\n    }\n}\n",
     {{11, 17, "expected bool, found int"},
      {8, 15, "unknown property `backgrund` of `Rectangle`; did you mean `background`?"},
      {9, 15, "`pressed` of `TouchArea` is read-only"}}},
    {"state_transitions",
     "component A {\n    property on: bool;\n    property tint: brush = #000000;\n"
     "    property size: length = 2px;\n    states {\n        lit when on {\n"
     "            siz: 4px;\n            animate in tint {\n            }\n"
     "            animate out r.border_width {\n            }\n"
     "            animate in size {\n                duration: 1px;\n            }\n"
     "        }\n    }\n    BasicBorderRectangle r {\n    }\n}\n",
     {{7, 13, "unknown property `siz`; did you mean `size`?"},
      {8, 24, "only lengths animate; `tint` is brush"},
      {10, 25, "`r.border_width` has no binding to animate"},
      {13, 27, "expected duration, found length"}}},
    {"instance_component_by_value",
     "instance component Page {\n    Empty root {\n        width: parent.width;\n    }\n}\n"
     "component User {\n    property on: bool;\n    Empty root {\n        Page page {\n"
     "        }\n        if on: Page shown {\n            Empty added {\n            }\n"
     "        }\n    }\n}\n",
     {{9, 9, "`Page` is an instance component: it is shown by `if` or `for`, without children"},
      {11, 16, "`Page` is an instance component: it is shown by `if` or `for`, without children"}}},
    {"two_places_for_children",
     "component Frame {\n    Empty root {\n        Empty a {\n            children;\n        }\n"
     "        Empty b {\n            children;\n        }\n    }\n}\n",
     {{7, 13, "`Frame` already has a place for children"}}},
    {"children_in_a_conditional",
     "component Frame {\n    property on: bool;\n    Empty root {\n"
     "        if on: Empty a {\n            children;\n        }\n    }\n}\n",
     {{5, 13, "children cannot be added inside a conditional, repeated or popup element"}}},
    {"children_before_other_blocks",
     "component Frame {\n    Empty root {\n        Empty a {\n            children;\n        }\n"
     "        Empty b {\n            Empty c {\n            }\n        }\n    }\n}\n"
     "component User {\n    Frame frame {\n        Rectangle added {\n        }\n    }\n}\n",
     {{14, 9,
       "children can be added to `Frame` only when its `children;` element has none of its own "
       "and comes last in its node numbering"}}},
    {"cell_constraints",
     "component A {\n    Empty root {\n        layout vertical(cell) {}\n"
     "        Rectangle cell {\n            min_width: 4px;\n            max_height: 2;\n"
     "        }\n        Rectangle loose {\n            stretch: 1;\n        }\n    }\n}\n",
     {{5, 13, "`min_width` is across `root`'s layout, which is vertical"},
      {6, 25, "expected length, found int"},
      {9, 13, "`stretch` constrains a cell of a layout; `loose` is in no layout"}}},
    {"impure_function",
     "global G {\n    property count: int;\n    pure function f(a: int) -> int {\n"
     "        count = a;\n        return count + a;\n    }\n"
     "    pure function g() -> int {\n    }\n}\n",
     {{4, 15, "a pure function assigns nothing"},
      {5, 16, "a pure function reads its arguments only, not `count`"},
      {7, 19, "`g` ends with its `return`"}}},
    {"extreme_of_two_units",
     "component A {\n    Rectangle r {\n        x: max(0, 4px);\n        width: min(1px);\n"
     "    }\n}\n",
     {{3, 12, "`max` takes two numbers of one type, given int and length"},
      {4, 16, "`min` takes 2 argument(s), given 1"}}},
    {"translated_text_not_a_string",
     "component A {\n    property n: int;\n    Text t {\n        text: tr(n);\n    }\n}\n",
     {{4, 18, "`tr` takes the text as a string"}}},
    {"variants",
     "component Card {\n    property title: string;\n    property shown: string <=> u.text;\n"
     "    property on: bool;\n    Text t {\n        text: title;\n        font_sise: 16px;\n"
     "        Text u {}\n    }\n}\n"
     "component A is Card {\n    titl: \"A\";\n    shown: \"x\";\n    title: on ? \"a\" : "
     "\"b\";\n}\n"
     "component B is Crd {\n}\n"
     "component C {\n    Card card {\n    }\n}\n"
     "component D is Card {\n}\n",
     {{12, 5, "unknown property `titl` of `Card`; did you mean `title`?"},
      {13, 5, "a variant fixes a plain property; `shown` is an alias"},
      {16, 16, "unknown component `Crd`; did you mean `Card`?"},
      {19, 5, "`Card` is varied; use one of its variants"},
      {14, 15, "a variant fixes `title` to a constant; this reads properties"},
      // Once, though both variants meet it.
      {7, 9, "unknown property `font_sise` of `Text`; did you mean `font_size`?"}}},
    {"image_not_listed",
     "component A {\n    Image i {\n        source: image(\"missing.svg\");\n    }\n}\n",
     {{3, 23, "no image list was given (--images) for `missing.svg`"}}},
    {"index_of_a_number",
     "component A {\n    property n: int;\n    Text t {\n        text: n[0];\n    }\n}\n",
     {{4, 16, "`[...]` indexes a model, not int"}}},
    {"index_that_is_not_a_number",
     "component A {\n    property rows: [string];\n    Text t {\n        text: rows[\"a\"];\n"
     "    }\n}\n",
     {{4, 20, "expected int, found string"}}},
    {"misspelt_length_of_a_model",
     "component A {\n    property rows: [string];\n    Empty e {\n"
     "        width: rows.lenght * 1px;\n    }\n}\n",
     {{4, 21, "[string] has no `lenght`; did you mean `length`?"}}},
    {"nine_slices_of_a_colour",
     "component A {\n    Image i {\n        source: #ffffff.nine_slice(1, 2, 3, 4);\n    }\n}\n",
     {{3, 17, "`nine_slice` applies to an image, not to colour"}}},
    {"computed_close_policy",
     "component A {\n    property on: bool;\n    Empty e {\n        popup Rectangle p {\n"
     "            close_policy: on ? close_on_click : no_auto_close;\n        }\n    }\n}\n",
     {{5, 30, "`close_policy` of a popup is a constant"}}},
    {"unknown_popup_kind",
     "component A {\n    Empty e {\n        popup Rectangle p {\n"
     "            popup_kind: takes_focuss;\n        }\n    }\n}\n",
     {{4, 25, "unknown name `takes_focuss`; did you mean `takes_focus`?"}}},
    {"misspelt_field_of_a_pointer_event",
     "component A {\n    TouchArea t {\n        pointer_event(event) => {\n"
     "            if event.knd == PointerEventKind.up {\n            }\n        }\n    }\n}\n",
     {{4, 22, "`PointerEvent` has no field `knd`; did you mean `kind`?"}}},
    {"popup_in_a_popup",
     "component A {\n    Empty e {\n        popup Rectangle p {\n"
     "            popup Rectangle q {\n            }\n        }\n    }\n}\n",
     {{4, 19, "a popup inside a conditional, repeated or popup element is not compiled yet"}}},
    {"misspelt_flickable_property",
     "component A {\n    Flickable f {\n        content_heigth: 10px;\n    }\n}\n",
     {{3, 9, "unknown property `content_heigth` of `Flickable`; did you mean `content_height`?"}}},
    {"repeated_in_a_repeated",
     "component A {\n    property rows: [string];\n    Empty e {\n"
     "        for a in rows: Empty r {\n            for b in rows: Empty s {\n            }\n"
     "        }\n    }\n}\n",
     {{5, 22, "a repeated element inside a conditional or repeated one is not compiled yet"}}},
};

// Holds no state of its own: each row is compiled afresh, so no row can depend on what another one
// left behind.
class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, GivesItsErrorsAndNoOutput) {
    const Refusal& refusal = GetParam();
    // Every row goes in as the single file `probe.kui`. The image list is empty on purpose:
    // `image_not_listed` expects the message for a missing list, and giving images here would
    // change that row's outcome.
    const Compilation compilation =
        compile_descriptions({{"probe.kui", refusal.description}}, ImageList{}, {});
    // One error is enough to withhold all output, also for rows that hold a second, faultless
    // component, such as `constraints_from`, whose errors name only some of the elements.
    EXPECT_TRUE(compilation.outputs.empty());
    // A reference into `compilation`, which therefore has to outlive the loop.
    const std::vector<Diagnostic>& errors = compilation.diagnostics.errors();
    // The exact number matters in both directions. A missing error fails, and so does an extra one
    // that merely follows from another: `variants` expects the misspelt `font_sise` once, although
    // two variants use the component it stands in. ASSERT also keeps the loop from indexing past
    // the shorter list.
    ASSERT_EQ(errors.size(), refusal.errors.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // A diagnostic stores its file and an offset into it; line and column are worked out from
        // the offset only here, by the file itself.
        const SourcePosition at = errors[i].location.file->position(errors[i].location.offset);
        EXPECT_EQ(errors[i].message, refusal.errors[i].message);
        // The message is added to the failure text, since two differing numbers alone would not
        // tell which error of the row is misplaced.
        EXPECT_EQ(at.line, refusal.errors[i].line) << errors[i].message;
        EXPECT_EQ(at.column, refusal.errors[i].column) << errors[i].message;
    }
}

// Without the name function GoogleTest would number the rows, and the numbers would shift whenever
// a row is inserted. With it a single row can be picked by name, for example
// `Descriptions/RefusalTest.GivesItsErrorsAndNoOutput/binding_loop`.
INSTANTIATE_TEST_SUITE_P(Descriptions, RefusalTest, ::testing::ValuesIn(REFUSALS),
                         [](const auto& refusal) { return std::string(refusal.param.name); });

// The table above checks messages and positions as data; this test checks the text that write()
// makes of them, for one error.
TEST(DiagnosticsTest, AnErrorShowsItsLineWithACaretUnderThePlace) {
    const Compilation compilation = compile_descriptions(
        {{"switch.kui", "component A {\n    Text t {\n        font_sise: 16px;\n    }\n}\n"}},
        ImageList{}, {});
    std::ostringstream written;
    compilation.diagnostics.write(written);
    // The source line is printed with its own eight spaces behind four more, so the name begins
    // after twelve. The caret has to land there as well: 4 + (9 - 1) = 12 spaces for column 9.
    // Comparing the whole text also makes sure that nothing follows the caret line, such as a
    // count of errors.
    EXPECT_EQ(written.str(),
              "switch.kui:3:9: error: unknown property `font_sise` of `Text`; did you mean "
              "`font_size`?\n"
              "            font_sise: 16px;\n"
              "            ^\n");
}

// The counterpart of the refusals: a compiler that refused everything would have no output in any
// row, and only a description that must pass can show the difference.
TEST(DiagnosticsTest, AWellFormedDescriptionCompiles) {
    // The rectangle reads `on`, which component() declares, so the description is complete without
    // a property of its own.
    const Compilation compilation =
        compile_descriptions({{"probe.kui", component("    Rectangle r {\n        background: "
                                                      "on ? #ffffff : #000000;\n    }\n")}},
                             ImageList{}, {});
    std::ostringstream written;
    compilation.diagnostics.write(written);
    // Comparing the written text with an empty string, instead of asking for a flag, makes a
    // failure print the unexpected diagnostics.
    EXPECT_EQ(written.str(), "");
    // One file in, one output out. ASSERT, because the next line reads element 0.
    ASSERT_EQ(compilation.outputs.size(), 1u);
    // A component becomes a struct of the same name in the header. Only this much is looked for,
    // so that the test does not hang on the rest of the generated text.
    EXPECT_NE(compilation.outputs[0].files.header.find("struct Probe"), std::string::npos);
}

// SharedGlobals lies beside the globals of the file whose components hold it, and includes
// the other files of globals: two such files would include each other.
TEST(DiagnosticsTest, OnlyOneFileOfGlobalsHoldsThemInItsComponents) {
    // `A` reads Nav, and by that its file becomes the one whose components hold the globals. In
    // both compilations below this text stays the same and only `b.kui` changes.
    const std::string holder = "global Nav {\n    property page: int;\n}\ncomponent A {\n"
                               "    Empty e {\n        width: Nav.page * 1px;\n    }\n}\n";
    // The same shape again: a global, and in the same file a component that reads it. On its own
    // this would be no conflict; it becomes one beside `a.kui`.
    const std::string other = "global Style {\n    property size: length;\n}\n"
                              "component B {\n    Empty e {\n        width: Style.size;\n"
                              "    }\n}\n";
    // The order of the files decides who is blamed. `a.kui` comes first and is named as the file
    // that holds the globals already, while the error is placed in `b.kui`.
    const Compilation refused =
        compile_descriptions({{"a.kui", holder}, {"b.kui", other}}, ImageList{}, {});
    std::ostringstream written;
    refused.diagnostics.write(written);
    EXPECT_EQ(written.str().substr(0, written.str().find('\n')),
              "b.kui:4:11: error: `B` holds the globals beside globals of its own file, as "
              "components of a.kui do; declare the globals of one of the two files apart from "
              "its components");

    // Now `b.kui` declares its global without any component. Nothing in it has to hold the
    // globals, so the two headers no longer need each other.
    const Compilation accepted = compile_descriptions(
        {{"a.kui", holder}, {"b.kui", "global Style {\n    property size: length;\n}\n"}},
        ImageList{}, {});
    // Both checks are ASSERTs because the lines below index the outputs, which would be missing
    // after an error.
    ASSERT_FALSE(accepted.diagnostics.has_errors());
    ASSERT_EQ(accepted.outputs.size(), 2u);
    // Outputs are read in the order of the inputs: element 0 belongs to `a.kui`, element 1 to
    // `b.kui`.
    EXPECT_NE(accepted.outputs[0].files.header.find("class SharedGlobals"), std::string::npos);
    // The include is expected although `A` never reads Style: SharedGlobals holds the globals of
    // all files, not just those its neighbours use. The header takes its name from the
    // description, `b.kui` giving `b.h`.
    EXPECT_NE(accepted.outputs[0].files.header.find("#include \"b.h\""), std::string::npos);
    // The other direction must stay absent. If `b.h` mentioned SharedGlobals, it would need the
    // header that already includes it.
    EXPECT_EQ(accepted.outputs[1].files.header.find("SharedGlobals"), std::string::npos);
    EXPECT_NE(accepted.outputs[1].files.header.find("struct Style"), std::string::npos);
}

// Returns pairs of path and text in the form compile_descriptions() takes, sorted by path.
std::vector<std::pair<std::string, std::string>> panel_descriptions() {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::filesystem::path> paths;
    // The folder comes from a macro that the build has to define. The iterator does not enter
    // subfolders, so only descriptions lying directly in the folder are taken, and it throws if
    // the folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(KORVA_UI_DESCRIPTIONS)) {
        if (entry.path().extension() == ".kui") {
            paths.push_back(entry.path());
        }
    }
    // A directory is listed in no specified order. Sorting gives the compiler the same sequence on
    // every machine, and the order of files matters to it, as the test of the globals above shows.
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths) {
        std::ifstream in(path);
        std::ostringstream text;
        // Copies the stream's content in one go, without splitting it into lines, so the positions
        // in a diagnostic match the file on disk.
        text << in.rdbuf();
        // The full path serves as the file's name, so a diagnostic from this test leads straight
        // to the file.
        files.emplace_back(path.string(), text.str());
    }
    return files;
}

// Reads the list of images into a map from the artwork's path to its number. Each entry is one
// line, the number first and the path after it, separated by white space.
ImageList panel_images() {
    ImageList images;
    std::ifstream in(KORVA_IMAGE_LIST);
    // Paths in the list are relative to the folder of the list itself and not to the directory the
    // test is started in.
    const std::filesystem::path folder = std::filesystem::path(KORVA_IMAGE_LIST).parent_path();
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int number = 0;
        std::string artwork;
        // Empty lines and lines with `#` in the first column are passed over, and so is a line
        // that does not begin with a number followed by a path. Reading stops at white space, so
        // whatever stands after the path is ignored; a path containing a space would be cut there.
        if (!line.empty() && line[0] != '#' && (fields >> number >> artwork)) {
            // The key is made canonical so that different spellings of one path meet in one entry:
            // with the list in `/x`, the line `7 art/../logo.svg` is stored as `/x/logo.svg` with
            // number 7. The weak form also accepts a path whose file does not exist. If a path is
            // listed twice, the later number replaces the earlier one.
            images.numbers[std::filesystem::weakly_canonical(folder / artwork).string()] = number;
        }
    }
    images.header = "demo/assets/embedded_images.h";
    return images;
}

// Compiles the same descriptions twice within one process and compares the results byte for byte.
// Output that followed the addresses of objects, for instance through a container ordered by
// pointer, could differ between the two.
TEST(DeterminismTest, TwoCompilationsGiveTheSameBytes) {
    const auto files = panel_descriptions();
    // Guards against a wrong folder: with no files at all the loop below would compare nothing and
    // the test would pass.
    ASSERT_GE(files.size(), 3u);
    GeneratorOptions options;
    // The same header path as panel_images() puts into the image list; a change to one of them
    // belongs in the other as well.
    options.images_header = "demo/assets/embedded_images.h";
    // The descriptions are read once and shared, so a difference cannot come from the disk. The
    // image list is built anew for each compilation from the same file.
    const Compilation first = compile_descriptions(files, panel_images(), options);
    const Compilation second = compile_descriptions(files, panel_images(), options);
    std::ostringstream errors;
    first.diagnostics.write(errors);
    // Two refusals would agree as well, both without output, so the first compilation has to be
    // free of diagnostics. On failure the comparison prints them.
    ASSERT_EQ(errors.str(), "");
    // Each description gives one output. Both counts are checked before the loop, which uses one
    // index for the two compilations.
    ASSERT_EQ(first.outputs.size(), files.size());
    ASSERT_EQ(second.outputs.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Header and source are compared separately, so a failure tells which of the two files
        // changed.
        EXPECT_EQ(first.outputs[i].files.header, second.outputs[i].files.header);
        EXPECT_EQ(first.outputs[i].files.source, second.outputs[i].files.source);
    }
}

} // namespace
} // namespace korva::ui
