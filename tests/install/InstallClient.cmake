# cmake -DBUILD_DIR=.. -DSOURCE_DIR=.. -DCXX=.. -P InstallClient.cmake
# Installs BUILD_DIR into a fresh prefix, builds examples/ExampleClient.cpp against it with
# find_package and with pkg-config, and runs both on a copy of the example store.
string(RANDOM LENGTH 8 tag)
set(work "${BUILD_DIR}/install-test-${tag}")
set(prefix "${work}/prefix")
file(REMOVE_RECURSE "${work}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
foreach(installed include/mcdserver/interface/IMCDSystem.h include/mcdserver/interface/IMCDRequest.h
                  lib/libmcdserver.so lib/libVesmer.so lib/libTolvar.so
                  lib/cmake/mcdserver/mcdserverConfig.cmake lib/pkgconfig/mcdserver.pc)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

# With find_package.
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/install/client" -B "${work}/client"
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    -DMCD_EXAMPLE_SOURCE=${SOURCE_DIR}/examples/ExampleClient.cpp)
run(${CMAKE_COMMAND} --build "${work}/client")

# With pkg-config.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
run(${PKG_CONFIG} --cflags --libs mcdserver)
string(STRIP "${last_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} -std=c++17 "${SOURCE_DIR}/examples/ExampleClient.cpp" -o "${work}/example_pkgconfig" ${flags}
    -lboost_filesystem -lboost_system)

foreach(client "${work}/client/example_client" "${work}/example_pkgconfig")
  file(REMOVE_RECURSE "${work}/store")
  file(COPY "${SOURCE_DIR}/examples/store/" DESTINATION "${work}/store")
  run("${client}" "${work}/store")
  if(NOT last_output MATCHES "Selected" OR NOT last_output MATCHES "Deselected")
    message(FATAL_ERROR "unexpected output of ${client}:\n${last_output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${work}")
message(STATUS "installed copy used by the example client")
