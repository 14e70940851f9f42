# Third-party libraries, all from the system's packages. Their headers come in
# as system headers so that our warning flags do not apply to them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# Ogg Vorbis: the reference decoder (libvorbis-dev), safe on malformed files.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)

# Dear ImGui for the developer panels. The package's archive leaves stb's font
# reader and rectangle packer to the framework's stb unit (libstb.so only
# fills what is left).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Bullet for the game's rigid bodies and the car, in single precision (the
# package's `bullet`, never `bullet-float64`: the two do not mix in one
# program).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# stb is header-only here: one source file of the framework compiles the
# implementations, every other one sees declarations only.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

# Stack traces in crash reports: GCC's libbacktrace (libgcc-12-dev; header and
# archive live in the compiler's own folders) and libiberty's demangler, which
# works without the heap (libiberty-dev).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
  OUTPUT_VARIABLE MQ_BACKTRACE_LIBRARY OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${MQ_BACKTRACE_LIBRARY}")
  message(FATAL_ERROR "libbacktrace.a not found next to ${CMAKE_CXX_COMPILER}: install libgcc-12-dev")
endif()
find_library(MQ_IBERTY_LIBRARY iberty REQUIRED)
find_path(MQ_IBERTY_INCLUDE_DIR libiberty/demangle.h REQUIRED)
add_library(mq_stack_trace INTERFACE)
target_include_directories(mq_stack_trace SYSTEM INTERFACE ${MQ_IBERTY_INCLUDE_DIR})
target_link_libraries(mq_stack_trace INTERFACE ${MQ_BACKTRACE_LIBRARY} ${MQ_IBERTY_LIBRARY})
