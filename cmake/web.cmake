# The web build's dependencies (DASH_WEB, configured by scripts/web.sh under emcmake): SDL2,
# SDL2_ttf, SDL2_mixer, freetype and Bullet built from Debian's source packages into
# DASH_WEB_PREFIX; the header-only libraries (nlohmann-json, glm, stb) from the host's Debian
# packages. Each becomes the imported target the desktop build gets from pkg-config or CMake, so
# that the rest of the build does not know which it is.
if(NOT DASH_WEB_PREFIX OR NOT EXISTS "${DASH_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "DASH_WEB needs DASH_WEB_PREFIX, the built dependencies (scripts/web.sh builds them)")
endif()
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "DASH_WEB is configured with emcmake (scripts/web.sh)")
endif()

function(dash_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${DASH_WEB_PREFIX}/lib/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                              INTERFACE_LINK_LIBRARIES "${libs};${ARG_LINK}")
endfunction()

set(web_include "${DASH_WEB_PREFIX}/include")
dash_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES "${web_include};${web_include}/SDL2")
dash_web_library(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a libfreetype.a INCLUDES "${web_include}/SDL2;${web_include}/freetype2"
                 LINK PkgConfig::SDL2)
# For the sound module: WAV and Ogg Vorbis (stb_vorbis) built in, no other library.
dash_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES "${web_include}/SDL2" LINK PkgConfig::SDL2)
dash_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                 INCLUDES "${web_include}/bullet")

# The host's header-only packages, seen through a folder of their own: adding /usr/include itself
# would put the host's C library headers before Emscripten's.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/setup.sh installs the Debian packages)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")
# No threads on the web page (they would need cross-origin isolation from the host).
add_library(Threads::Threads INTERFACE IMPORTED)

# libc++ 14 has only <experimental/coroutine>: the shim folder gives it the C++20 name. clang 14
# then finds the coroutine types in std::experimental and warns that LLVM 15 will stop looking
# there; this build is made with Debian's clang 14.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The engine catches parse errors as exceptions.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
