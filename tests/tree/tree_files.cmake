# The tree's own files that the format and shell checks read: found by walking the folders, so that a
# new file is checked without being listed. Build trees are not ours;
# the checks' own fixtures (tests/tree/fixtures) stray on purpose.

# Sets `out` to the C and C++ sources under ROOT's code folders.
function(zorbl_tree_sources root out)
  set(found "")
  foreach(folder app bench console editor fuzz host tests tools)
    file(GLOB_RECURSE sources "${root}/${folder}/*.cpp" "${root}/${folder}/*.hpp" "${root}/${folder}/*.c"
         "${root}/${folder}/*.h")
    list(APPEND found ${sources})
  endforeach()
  set(kept "")
  foreach(file IN LISTS found)
    if(NOT file MATCHES "/node_modules/" AND NOT file MATCHES "^${root}/tests/tree/fixtures/")
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(found "${kept}")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets `out` to the shell scripts under ROOT's script folders: every file whose first line names sh or
# bash as its interpreter.
function(zorbl_tree_shell_scripts root out)
  set(found "")
  foreach(folder .ci fuzz scripts tests tools)
    file(GLOB_RECURSE files "${root}/${folder}/*")
    foreach(file IN LISTS files)
      if(file MATCHES "/node_modules/" OR file MATCHES "^${root}/tests/tree/fixtures/")
        continue()
      endif()
      file(STRINGS "${file}" first LIMIT_COUNT 1 LIMIT_INPUT 128)
      if(first MATCHES "^#!.*[/ ](ba)?sh( |$)")
        list(APPEND found "${file}")
      endif()
    endforeach()
  endforeach()
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
