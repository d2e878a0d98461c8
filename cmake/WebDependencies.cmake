# The libraries of the WebAssembly build: SDL2, Bullet, SQLite and GoogleTest built for it by
# tools/web into NR_WEB_PREFIX, Debian's header-only libraries through its folder of links, and
# the browser's own parts (WebGL 2, fetch, IndexedDB) in place of the desktop's.
if(NOT NR_WEB_PREFIX OR NOT EXISTS "${NR_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "NR_WEB_PREFIX must name the libraries tools/web builds (run tools/web)")
endif()
set(links "${NR_WEB_PREFIX}/header-links")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${links})

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${links})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${links})

add_library(nr_stb INTERFACE)
target_include_directories(nr_stb SYSTEM INTERFACE ${links}/stb)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${NR_WEB_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${NR_WEB_PREFIX}/include")

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${NR_WEB_PREFIX}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${NR_WEB_PREFIX}/include/SDL2")
target_link_options(SDL2::SDL2 INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)

add_library(nr_bullet INTERFACE)
target_include_directories(nr_bullet SYSTEM INTERFACE "${NR_WEB_PREFIX}/include/bullet")
foreach(lib BulletDynamics BulletCollision LinearMath)
  target_link_libraries(nr_bullet INTERFACE "${NR_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()

# The HTTP client runs on the browser's fetch(); nothing to link.
add_library(CURL::libcurl INTERFACE IMPORTED)

set(GTest_DIR "${NR_WEB_PREFIX}/lib/cmake/GTest")
find_package(GTest CONFIG REQUIRED)
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED)
