// The thermostat's application entry, the same on the board, in its simulator and on the
// emulated board: the board's start, the window with its font, the climate simulation, and the
// event loop, which never ends.
#include "board/application.h"
#include "board/init.h"
#include "climate_simulation.h"
#include "core/base/fatal.h"
#include "examples/thermostat/assets/embedded_fonts.h"
#include "thermostat.h"

namespace korva {

namespace {

void register_font(WindowAdapter& adapter) {
    register_thermostat_font(adapter.renderer());
}

} // namespace

void run_application() {
    // Nothing may allocate before the board has handed its heap to the allocator.
    init();
    thermostat::ThermostatInner::on_window_adapter_created = &register_font;
    const thermostat::Thermostat window = thermostat::Thermostat::create().unwrap();
    const thermostat::ClimateSimulation simulation(window.global<thermostat::Climate>());
    static_cast<void>(window.run().unwrap());
    fatal("The thermostat should not quit");
}

} // namespace korva
