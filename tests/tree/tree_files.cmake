# The tree's own files that the format and shell checks read: found by walking the folders, so that a
# new file is checked without being listed. Build trees are not ours;
# the checks' own fixtures (tests/tree/fixtures) stray on purpose.

# Sets `out` to TRUE when FILE, which lies under ROOT, is under the checks' fixtures or in a
# node_modules folder. Only the part below ROOT is looked at, and as a plain string: a clone's path
# may hold a regular expression's characters ("a+b") or a folder named node_modules.
function(zorbl_tree_file_is_not_ours root file out)
  string(LENGTH "${root}" root_length)
  string(SUBSTRING "${file}" ${root_length} -1 below)
  string(FIND "${below}" "/tests/tree/fixtures/" at)
  string(FIND "${below}" "/node_modules/" modules_at)
  if(at EQUAL 0 OR NOT modules_at EQUAL -1)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` to PATH as a glob pattern that matches only PATH itself: each of the glob's own
# characters ([, * and ?) in a class of its own.
function(zorbl_glob_literal path out)
  string(REPLACE "[" "[[]" path "${path}")
  string(REPLACE "*" "[*]" path "${path}")
  string(REPLACE "?" "[?]" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Sets `out` to the C and C++ sources under ROOT's code folders.
function(zorbl_tree_sources root out)
  set(found "")
  zorbl_glob_literal("${root}" at)
  foreach(folder app bench console editor fuzz host tests tools)
    file(GLOB_RECURSE sources "${at}/${folder}/*.cpp" "${at}/${folder}/*.hpp" "${at}/${folder}/*.c"
         "${at}/${folder}/*.h")
    list(APPEND found ${sources})
  endforeach()
  set(kept "")
  foreach(file IN LISTS found)
    zorbl_tree_file_is_not_ours("${root}" "${file}" not_ours)
    if(NOT not_ours)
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
  zorbl_glob_literal("${root}" at)
  foreach(folder .ci fuzz scripts tests tools)
    file(GLOB_RECURSE files "${at}/${folder}/*")
    foreach(file IN LISTS files)
      zorbl_tree_file_is_not_ours("${root}" "${file}" not_ours)
      if(not_ours)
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
