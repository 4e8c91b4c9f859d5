# Packs one folder into a .tar.gz that holds it, the same bytes from every build of the same files
# whatever the build's umask, user, time zone and locale: the members in the order of their names,
# each with the time of the last commit (SOURCE_DATE_EPOCH; now where that is not set), the owner
# root, and the modes rw-r--r-- (rwxr-xr-x for programs and folders). (The zips:
# scripts/reproducible-zip.) Of the folders only the top one is a member: tar makes the others as it
# unpacks the files in them where they are missing, and leaves those that exist as they are, so
# that unpacking into a prefix (--strip-components=1 -C /usr/local) changes no mode or owner of
# its bin/, share/ or share/man/.
#   cmake -DROOT=<directory> -DFOLDER=<name in it> -DARCHIVE=<file.tar.gz> -P pack_tarball.cmake
foreach(variable ROOT FOLDER ARCHIVE)
  if(NOT ${variable})
    message(FATAL_ERROR "pack_tarball.cmake needs -D${variable}=...")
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
# tar sorts by the names' bytes, not by the user's collation.
set(ENV{LC_ALL} C)

# The files and symbolic links, in the order of their names' bytes, after the top folder.
file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/${FOLDER}/*)
list(SORT members)
list(PREPEND members ${FOLDER})
string(REPLACE ";" "\n" member_lines "${members}")
file(WRITE ${ARCHIVE}.members "${member_lines}\n")
execute_process(
  COMMAND tar --create --file=- --format=gnu --no-recursion --verbatim-files-from --files-from=${ARCHIVE}.members
          --owner=0 --group=0 --numeric-owner --mtime=@${epoch} --mode=u=rwX,go=rX
  COMMAND gzip -9 --no-name
  WORKING_DIRECTORY ${ROOT} OUTPUT_FILE ${ARCHIVE} RESULTS_VARIABLE statuses)
file(REMOVE ${ARCHIVE}.members)
if(NOT statuses STREQUAL "0;0")
  file(REMOVE ${ARCHIVE})
  message(FATAL_ERROR "tar | gzip of ${FOLDER}: ${statuses}")
endif()
