# A compiler cache where one is installed (Debian's ccache). Paths below the source tree are
# hashed relative to it, so a fresh clone in another folder hits what an earlier one compiled.
find_program(KORVA_CCACHE ccache)
if(KORVA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(korva_cache_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${KORVA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${korva_cache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${korva_cache_launcher})
endif()
