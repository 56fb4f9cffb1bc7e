# Proof, in every configure of the desktop and the browser build alike, that a wrong-way include
# does not compile: for one library of ours, a one-file probe is compiled with exactly the include
# folders that library compiles with (its own and those its dependencies pass on), asking
# __has_include of its own header, which must be found (so the probe sees what the library sees),
# and of a header of each layer above it, which must not be. A breach stops the configure with one
# line naming the library and the header it could reach.
#   ruvanta_check_layering(TARGET OWN_HEADER FOREIGN_HEADER...)
# A probe that passed is not compiled again while the folders, headers and compiler stay the same.
include_guard(GLOBAL)

# Include folders the libraries named pass on to whoever links them, with those of their public
# dependencies. Private dependencies of a static library appear as $<LINK_ONLY:...>, which is no
# target name: they pass on nothing to include.
function(_ruvanta_passed_on_includes out)
  set(dirs)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    get_target_property(own ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    if(own)
      list(APPEND dirs ${own})
    endif()
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    if(deps)
      _ruvanta_passed_on_includes(more ${deps})
      list(APPEND dirs ${more})
    endif()
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

function(ruvanta_check_layering target own)
  get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
  if(NOT dirs)
    set(dirs)
  endif()
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(libs)
    _ruvanta_passed_on_includes(more ${libs})
    list(APPEND dirs ${more})
  endif()
  list(FILTER dirs EXCLUDE REGEX "\\$<")
  list(REMOVE_DUPLICATES dirs)

  set(probe "#if !__has_include(\"${own}\")\n#error \"cannot see its own header ${own}\"\n#endif\n")
  foreach(foreign ${ARGN})
    string(APPEND probe "#if __has_include(\"${foreign}\")\n#error \"reaches ${foreign}\"\n#endif\n")
  endforeach()
  string(SHA1 key "${CMAKE_CXX_COMPILER};${CMAKE_CXX_FLAGS};${dirs};${probe}")
  if("${RUVANTA_LAYERING_${target}}" STREQUAL "${key}")
    return()
  endif()
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(passed SOURCE_FROM_CONTENT layering_probe.cpp "${probe}"
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${dirs}"
    CXX_STANDARD 20
    OUTPUT_VARIABLE output)
  if(NOT passed)
    # gcc quotes the directive, clang only its text.
    string(REGEX MATCH "error: (#error )?\"([^\"]*)\"" found "${output}")
    if(CMAKE_MATCH_2)
      message(FATAL_ERROR "layering: ${target} ${CMAKE_MATCH_2}: an include against the layers would compile")
    endif()
    message(FATAL_ERROR "layering: the probe for ${target} did not compile:\n${output}")
  endif()
  set(RUVANTA_LAYERING_${target} ${key} CACHE INTERNAL "Inputs of the layering probe that last passed")
endfunction()
