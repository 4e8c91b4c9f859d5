# Packs one folder into a .tar.gz or a .zip that holds it, the same bytes from every build of the
# same files whatever the build's umask, user, time zone and locale: the members in the order of
# their names, each with the time of the last commit (SOURCE_DATE_EPOCH; now where that is not
# set), the owner root, and the modes rw-r--r-- (rwxr-xr-x for programs and folders).
#   cmake -DROOT=<directory> -DFOLDER=<name in it> -DARCHIVE=<file.tar.gz or file.zip> -P pack_folder.cmake
foreach(variable ROOT FOLDER ARCHIVE)
  if(NOT ${variable})
    message(FATAL_ERROR "pack_folder.cmake needs -D${variable}=...")
  endif()
endforeach()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  string(TIMESTAMP epoch "%s" UTC)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
endif()
# The zip holds local times and tar sorts by name: both from fixed settings, not the user's.
set(ENV{TZ} UTC0)
set(ENV{LC_ALL} C)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}")
  endif()
endfunction()

run(chmod -R u=rwX,go=rX ${FOLDER})
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/${FOLDER}/*)
run(touch -h -d @${epoch} ${FOLDER} ${entries})
file(REMOVE ${ARCHIVE})
if(ARCHIVE MATCHES "\\.tar\\.gz$")
  execute_process(
    COMMAND tar --create --file=- --format=gnu --sort=name --owner=0 --group=0 --numeric-owner ${FOLDER}
    COMMAND gzip -9 --no-name
    WORKING_DIRECTORY ${ROOT} OUTPUT_FILE ${ARCHIVE} RESULTS_VARIABLE statuses)
  if(NOT statuses STREQUAL "0;0")
    file(REMOVE ${ARCHIVE})
    message(FATAL_ERROR "tar | gzip of ${FOLDER}: ${statuses}")
  endif()
elseif(ARCHIVE MATCHES "\\.zip$")
  # The files only, no entries for folders (-D), no Unix extras (-X: owner and further times).
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${FOLDER}/*)
  list(SORT files)
  run(zip -q -X -D ${ARCHIVE} ${files})
else()
  message(FATAL_ERROR "pack_folder.cmake makes a .tar.gz or a .zip, not ${ARCHIVE}")
endif()
