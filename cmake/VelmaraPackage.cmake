# The engine as a library for other programs: `cmake --install BUILD --component library` puts the
# public headers (include/velmara/), the static libraries, a CMake package (find_package(Velmara)
# gives Velmara::engine) and a pkg-config file (velmara.pc) in place.
#
# The package's targets are written by hand (VelmaraConfig.cmake.in) rather than exported: the
# libraries' include directories name the source tree, which an export would carry along, and a
# program that links the engine needs only the public headers and the archives in link order.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# In link order: each library uses only those after it.
set(VELMARA_PACKAGE_LIBRARIES engine html walk layout tags references codes settings platform)
set(VELMARA_PACKAGE_ARCHIVES "")
foreach(name IN LISTS VELMARA_PACKAGE_LIBRARIES)
  if(NOT TARGET velmara_${name})
    message(FATAL_ERROR "The library package needs the target velmara_${name}")
  endif()
  install(TARGETS velmara_${name} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
  string(APPEND VELMARA_PACKAGE_ARCHIVES " -lvelmara_${name}")
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/velmara DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT library)

set(VELMARA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmara)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VelmaraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/VelmaraConfig.cmake
  INSTALL_DESTINATION ${VELMARA_PACKAGE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/VelmaraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/VelmaraConfig.cmake
              ${PROJECT_BINARY_DIR}/package/VelmaraConfigVersion.cmake
        DESTINATION ${VELMARA_PACKAGE_DIR} COMPONENT library)

# The prefix relative to the .pc file, so that the package can be installed under any prefix
# (cmake --install --prefix) and still be found where it lies.
file(RELATIVE_PATH VELMARA_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmara.pc.in ${PROJECT_BINARY_DIR}/package/velmara.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/velmara.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT library)
