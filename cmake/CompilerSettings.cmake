set(CMAKE_C_STANDARD 99)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The library and every program stand in the top of the build folder, where Windows looks for DLLs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -fstack-protector-strong)

if(WIN32)
  add_compile_definitions(WIN32_LEAN_AND_MEAN)
  # The compiler's runtime goes into each binary, so that it imports only system DLLs.
  add_link_options(-static -fstack-protector-strong)
else()
  add_compile_options(-fno-semantic-interposition)
endif()

if(VEXO_SANITIZERS)
  add_compile_options(-O1 -fsanitize=${VEXO_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${VEXO_SANITIZERS})
endif()

if(VEXO_CLANG_TIDY)
  find_program(VEXO_CLANG_TIDY_PROGRAM clang-tidy REQUIRED)
endif()

set(VEXO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)

# Holds a target to the standard of our own code, which generated and third-party code is spared.
function(vexo_own_code target)
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:${VEXO_WARNINGS}>")
  if(VEXO_CLANG_TIDY)
    set_target_properties(${target} PROPERTIES CXX_CLANG_TIDY "${VEXO_CLANG_TIDY_PROGRAM};--quiet")
  endif()
endfunction()
