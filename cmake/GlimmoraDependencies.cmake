# Every outside library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
# Linear algebra for the pose solvers.
find_package(Eigen3 3.3 CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
# The config file is FlatBuffersConfig.cmake: the capitalised name is the one that is found.
find_package(FlatBuffers CONFIG REQUIRED)
# glTF 2.0 reading for the mesh importer.
find_package(TinyGLTF CONFIG REQUIRED)
if(GLIMMORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(GLIMMORA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Images (stb, compiled as libstb.so by Debian) and OpenGL ES 3 over EGL for the GPU device.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
find_package(OpenGL REQUIRED COMPONENTS EGL)
# Suspendable contexts (fibers on the script thread).
find_package(Boost 1.74 REQUIRED COMPONENTS context)
# Lua 5.4 built as C++ (script errors unwind C++ frames, destructors included) for package scripts.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4-c++)
# Fonts: FreeType rasterises glyphs (coverage and signed distance fields), HarfBuzz shapes lines.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
# PNG writing at a fast setting (frames written as they are drawn): libpng.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# Rigid bodies, joints and contacts of the engine's physics world (Debian's libbullet-dev).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# The HTTP client stand-in and the tests' loopback servers: Debian's cpp-httplib (libcpp-httplib-dev).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The model converter stand-in (src/platform/fbxtool): Open Asset Import Library.
pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
# The default font of text sets: DejaVu Sans of Debian's fonts-dejavu-core, read where it is installed.
find_file(GLIMMORA_DEFAULT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
