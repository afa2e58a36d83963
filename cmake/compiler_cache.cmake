# A compiler cache where one is installed (Debian's ccache). Paths below the repository are
# hashed relative to it, so a fresh clone in another folder hits what an earlier one compiled.
# The asset compiler's own project (tools/asset_compiler) includes this file too, so its root is
# the repository's, whichever project includes it.
find_program(KORVA_CCACHE ccache)
if(KORVA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    get_filename_component(korva_repository ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
    set(korva_cache_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${korva_repository}
        CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${KORVA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${korva_cache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${korva_cache_launcher})
endif()
