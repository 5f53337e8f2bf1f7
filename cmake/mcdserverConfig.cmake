# The installed system library for CMake clients: find_package(mcdserver) gives the target
# mcdserver::mcdserver (the interface headers and libmcdserver.so; the engine and logging
# libraries lie beside it and are found from there). Relocatable: everything is found relative
# to this file.
include(CMakeFindDependencyMacro)
find_dependency(Boost 1.74)

get_filename_component(_mcdserver_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET mcdserver::mcdserver)
  add_library(mcdserver::mcdserver SHARED IMPORTED)
  set_target_properties(mcdserver::mcdserver PROPERTIES
    IMPORTED_LOCATION "${_mcdserver_prefix}/lib/libmcdserver.so"
    IMPORTED_SONAME "libmcdserver.so"
    INTERFACE_INCLUDE_DIRECTORIES "${_mcdserver_prefix}/include/mcdserver"
    INTERFACE_LINK_LIBRARIES "Boost::boost")
endif()
set(mcdserver_FOUND TRUE)
unset(_mcdserver_prefix)
