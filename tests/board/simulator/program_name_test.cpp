// The name a simulator's messages go by: the file name of argv[0].
#include "board/simulator/program_name.h"

#include <gtest/gtest.h>
#include <string>

namespace korva::sim {
namespace {

// Checks which part of a path set_program_name() keeps and program_name() gives back. The name
// outlasts each test, so TearDown sets a fixed one for whatever runs next in the process.
class ProgramNameTest : public ::testing::Test {
protected:
    void TearDown() override { set_program_name("korva-printer-sim"); }
};

TEST_F(ProgramNameTest, IsTheFileNameOfTheProgramsPath) {
    set_program_name("/work/build/examples/thermostat/korva-thermostat-sim");
    EXPECT_EQ(program_name(), "korva-thermostat-sim");
    set_program_name("./korva-printer-sim");
    EXPECT_EQ(program_name(), "korva-printer-sim");
    set_program_name("korva-stand-in-sim");
    EXPECT_EQ(program_name(), "korva-stand-in-sim");
}

TEST_F(ProgramNameTest, AnEmptyNameKeepsTheOneBefore) {
    set_program_name("bin/korva-thermostat-sim");
    // Nothing follows the last slash, so the file name is empty and the earlier name stays.
    set_program_name("bin/");
    EXPECT_EQ(program_name(), "korva-thermostat-sim");
}

TEST_F(ProgramNameTest, ALongNameIsCutAndStaysACString) {
    const std::string long_name(100, 'k');
    set_program_name(long_name);
    EXPECT_EQ(program_name(), long_name.substr(0, 64));
    // Reads the character just past the 64 kept, which must be the terminator.
    EXPECT_EQ(program_name().data()[program_name().size()], '\0');
}

} // namespace
} // namespace korva::sim
