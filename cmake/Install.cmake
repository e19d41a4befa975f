include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vexoProxy)

install(TARGETS vexoProxy EXPORT vexoProxy INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/vexoProxy.h TYPE INCLUDE)
install(EXPORT vexoProxy NAMESPACE vexoProxy:: FILE vexoProxyConfig.cmake DESTINATION ${package_dir})

write_basic_package_version_file(vexoProxyConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vexoProxyConfigVersion.cmake DESTINATION ${package_dir})
