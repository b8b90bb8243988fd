# The browser build (emscripten): what the native build finds on the machine, made from what a
# browser build can use.

# The header-only libraries are the build machine's own (Debian packages). Their folders are linked
# one by one into the build tree, because putting /usr/include on the include path would put the
# machine's C library in front of the toolchain's.
set(TENSTACK_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "tenstack web: /usr/include/${folder} is missing (scripts/install-deps)")
  endif()
  file(MAKE_DIRECTORY ${TENSTACK_HOST_HEADERS})
  file(CREATE_LINK /usr/include/${folder} ${TENSTACK_HOST_HEADERS}/${folder} SYMBOLIC)
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${TENSTACK_HOST_HEADERS})
endforeach()
set(STB_INCLUDE_DIR ${TENSTACK_HOST_HEADERS}/stb)

# The JavaScript optimiser of Debian's emscripten finds its node modules only there.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# Level and save errors are reported through exceptions, as in the native build: WebAssembly's own
# (browsers since 2022: Chrome 95, Firefox 100, Safari 15.2), not the toolchain's emulation, whose every call
# that may throw goes out to a JavaScript wrapper and back (about 20 KB more to download, and slower frames).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's C++ library has only <experimental/coroutine> (engine/coroutine.hpp), which its clang
# calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
