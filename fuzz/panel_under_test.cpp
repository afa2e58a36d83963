// The stand-in panel, until the printer panel's entry exists; to fuzz the printer panel, point
// the line below at the function that creates and shows it (and list what it may log).
#include "fuzz/panel_under_test.h"

#include "board/simulator/stand_in_panel.h"

namespace korva {
namespace {

constexpr std::string_view STAND_IN_LOG[] = {"stand-in panel: clicked "};

} // namespace

const PanelUnderTest PANEL_UNDER_TEST{&sim::show_stand_in_panel, STAND_IN_LOG};

} // namespace korva
