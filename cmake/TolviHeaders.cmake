# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Each library's files see their own folder's headers and the chief headers
# of what they link, nothing else: the build has a folder of links for each
# (own/ and chief/), so that a file reaching into another folder's insides
# fails to compile. Headers are named from the project's root all the same
# ("console/console.h"). The tests look inside on purpose, and say so.
function(tolvi_link_headers folder)
  foreach(header IN LISTS ARGN)
    get_filename_component(directory ${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${directory})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${folder}/${header} SYMBOLIC COPY_ON_ERROR)
    # Where links cannot be made, a copy, made again when the header changes.
    if(NOT IS_SYMLINK ${folder}/${header})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
    endif()
  endforeach()
endfunction()

# tolvi_headers(TARGET FOLDER CHIEF_HEADER...): the target's own headers are
# FOLDER's; what links it sees the chief headers.
function(tolvi_headers target folder)
  set(headers ${PROJECT_BINARY_DIR}/headers/${target})
  file(GLOB own RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  tolvi_link_headers(${headers}/own ${own})
  tolvi_link_headers(${headers}/chief ${ARGN})
  target_include_directories(${target} PRIVATE ${headers}/own INTERFACE ${headers}/chief)
endfunction()
