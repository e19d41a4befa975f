# What is not given here is made from Debian's source packages, once for all presets.
set(VEXO_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/deps CACHE PATH "Where fetched dependencies are kept")
set(VEXO_GSOAP_SOURCE_DIR "" CACHE PATH "The folder of stdsoap2.cpp, of soapcpp2's version")
set(OPENSSL_ROOT_DIR "" CACHE PATH "An OpenSSL 3 for the target; for Windows a static one")

function(vexo_run_script name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/${name})
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/${name} ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

find_package(Threads REQUIRED)

if(WIN32)
  if(NOT OPENSSL_ROOT_DIR)
    set(OPENSSL_ROOT_DIR ${VEXO_DEPS_DIR}/openssl-windows)
    message(STATUS "OpenSSL for Windows: ${OPENSSL_ROOT_DIR} (building it takes about a minute)")
    vexo_run_script(build-openssl ${OPENSSL_ROOT_DIR})
  endif()
  if(EXISTS ${OPENSSL_ROOT_DIR}/.unpatched)
    file(READ ${OPENSSL_ROOT_DIR}/.unpatched warning)
    message(WARNING "${warning}Before shipping, set OPENSSL_ROOT_DIR to an OpenSSL of your own.")
  endif()
  set(OPENSSL_USE_STATIC_LIBS ON)
  list(APPEND CMAKE_FIND_ROOT_PATH ${OPENSSL_ROOT_DIR})
endif()
find_package(OpenSSL 3.0 REQUIRED)

if(NOT VEXO_GSOAP_SOURCE_DIR)
  vexo_run_script(fetch-source gsoap ${VEXO_DEPS_DIR}/gsoap)
  set(VEXO_GSOAP_SOURCE_DIR ${VEXO_DEPS_DIR}/gsoap/gsoap)
endif()
find_program(VEXO_SOAPCPP2 soapcpp2 REQUIRED)

execute_process(COMMAND ${VEXO_SOAPCPP2} -V OUTPUT_VARIABLE generator_version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${VEXO_GSOAP_SOURCE_DIR}/stdsoap2.h runtime_version REGEX "stdsoap2.h [0-9]" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" runtime_version "${runtime_version}")
if(NOT generator_version VERSION_EQUAL runtime_version)
  message(FATAL_ERROR "soapcpp2 is version ${generator_version}, but the gSOAP runtime in "
                      "${VEXO_GSOAP_SOURCE_DIR} is version ${runtime_version}")
endif()
