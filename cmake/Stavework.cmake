# Helpers shared by the folders' CMakeLists.

# Sources of one folder (not recursive): every .cpp file in it.
function(stavework_sources out dir)
  file(GLOB files CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Compiles every file under DIR into a C++ source OUT that defines
#   extern const stavework::EmbeddedFile NAME[]; extern const std::size_t NAME_count;
# so that resource texts and the embedded library part travel inside the module.
function(stavework_embed out dir name)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${dir}/*")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DOUT=${out} -DNAME=${name} -P "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    DEPENDS ${inputs} "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    COMMENT "Embedding ${dir}"
    VERBATIM)
endfunction()

# One test executable per label: every .cpp in tests/LABEL, linked with LIBS.
function(stavework_test_suite label)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${label}/*.cpp")
  if(NOT files)
    return()
  endif()
  set(target test_${label})
  add_executable(${target} ${files})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${target} PRIVATE
    STAVEWORK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STAVEWORK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Test names stay as the suites give them: no dump of a parameter's bytes in them.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES LABELS ${label})
endfunction()
