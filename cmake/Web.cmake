# The WebAssembly build's compiler and linker settings, for every target.
# The toolchain's C++ library lacks a few C++20 parts: cmake/web/include brings them.
set(NR_WEB_INCLUDE "${CMAKE_SOURCE_DIR}/cmake/web/include")
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine "SHELL:-isystem ${NR_WEB_INCLUDE}"
  "SHELL:-include ${NR_WEB_INCLUDE}/nr_web_compat.h")
# Sequences resume each other by symmetric transfer: tail calls keep the stack flat.
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS']"
  # SDL's audio resumes the page's audio context through these; they come from a file, as the
  # shell would read the names' dollar signs.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json")
