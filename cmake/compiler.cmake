set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wmissing-declarations -Wnon-virtual-dtor)

# Every float operation is rounded once, to single precision, in the order written.
add_compile_options(-msse2 -mfpmath=sse -ffp-contract=off -fno-math-errno -fno-trapping-math)

# A fault unwinds from the instruction that met it; see platform/fault.h.
add_compile_options(-fasynchronous-unwind-tables -fnon-call-exceptions)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-mstackrealign)  # a 32-bit JVM aligns the stack to 4 bytes only
elseif(WIN32)
  add_compile_options(-Wa,-muse-unaligned-vector-move)  # GCC cannot align its AVX spills there
endif()

if(WIN32)
  set(other_system linux)
  add_link_options(-static LINKER:--kill-at)  # system DLLs only; exports without their @ suffix
else()
  set(other_system windows)
endif()

if(TEMPERA_SANITIZE)
  add_compile_options(-fsanitize=${TEMPERA_SANITIZE} -fno-sanitize-recover=all)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${TEMPERA_SANITIZE})
endif()
