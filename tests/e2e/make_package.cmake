# Makes the Debian package of a build into a folder of its own, emptied first so that it holds this
# package and no earlier one: cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DOUT=... -P make_package.cmake
foreach(variable CPACK CONFIG OUT)
  if(NOT ${variable})
    message(FATAL_ERROR "make_package.cmake needs -D${variable}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
# CPack gives the package's folders the modes that the umask gives them: the usual ones, then.
execute_process(
  COMMAND sh -c "umask 022 && exec \"$@\"" sh "${CPACK}" -G DEB --config "${CONFIG}" -B "${OUT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status})")
endif()
