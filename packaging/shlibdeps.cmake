# Read by cpack before it packs: the shared libraries the program and its two modules link, as
# dpkg-shlibdeps names their packages, join the package's dependencies.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(VELMORA_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
# dpkg-shlibdeps runs in a source package's folder: an empty control file is all it reads there.
file(REMOVE_RECURSE ${VELMORA_SHLIBDEPS_DIR})
file(MAKE_DIRECTORY ${VELMORA_SHLIBDEPS_DIR}/debian)
file(TOUCH ${VELMORA_SHLIBDEPS_DIR}/debian/control)
set(velmora_arguments)
foreach(binary IN LISTS VELMORA_BINARIES)
    list(APPEND velmora_arguments "-e${binary}")
endforeach()
execute_process(COMMAND ${VELMORA_DPKG_SHLIBDEPS} -O ${velmora_arguments}
    WORKING_DIRECTORY ${VELMORA_SHLIBDEPS_DIR}
    OUTPUT_VARIABLE velmora_substvars ERROR_VARIABLE velmora_errors RESULT_VARIABLE velmora_result)
if(NOT velmora_result EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${velmora_errors}")
endif()
string(REGEX MATCH "shlibs:Depends=([^\n]*)" velmora_line "${velmora_substvars}")
if(CMAKE_MATCH_1 STREQUAL "")
    message(FATAL_ERROR "dpkg-shlibdeps named no libraries: ${velmora_substvars}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
