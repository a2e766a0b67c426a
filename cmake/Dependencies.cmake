# Imported targets for the Debian packages the project builds against.
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(httplib CONFIG QUIET)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
find_package(benchmark QUIET)
# cpp-httplib: Debian ships it compiled, built with OpenSSL, zlib and Brotli support; its pkg-config file carries the
# matching CPPHTTPLIB_* definitions, which must be the same in every file that includes httplib.h. Linked to the
# engine (WebRequest) once the engine target exists.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
cmake_language(DEFER CALL target_link_libraries engine PUBLIC PkgConfig::HTTPLIB)
