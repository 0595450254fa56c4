# Writes what a program that carries the upload module exports for it, run as
#   cmake -DNM=nm -DMODULE=zararo_upload.so -DARCHIVES="a;b" -DLIST=out.list -DKEEP=out.ld -P this
#
# The module finds the program's functions in the executable. The executable exports
# exactly the symbols the module leaves undefined and the program's libraries define, and
# the program-wide objects both define once per program (inline variables such as the
# shared state): the executable's copy must be the module's too. LIST is the linker's
# dynamic list of them; KEEP names them as undefined for the linker, so that the archive
# members defining them are linked in even where the program itself does not use them.

function(symbols_of out)
  execute_process(COMMAND ${NM} ${ARGN} OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "${NM} ${ARGN}: ${error}")
  endif()
  set(${out} "${dump}" PARENT_SCOPE)
endfunction()

# "name type" lines, no addresses: nm's portable format (-P) gives "name type [value size]".
symbols_of(module_dump -D -P ${MODULE})
symbols_of(archive_dump -g -P --defined-only ${ARCHIVES})

set(wanted "")
string(REPLACE "\n" ";" module_lines "${module_dump}")
foreach(line IN LISTS module_lines)
  if(line MATCHES "^([^ ]+) ([Uu]) ")
    list(APPEND wanted "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A symbol the archives define shows in their listing as a line of its own.
set(archive_dump "\n${archive_dump}")
set(exported "")
foreach(symbol IN LISTS wanted)
  string(FIND "${archive_dump}" "\n${symbol} " at)
  if(at GREATER_EQUAL 0)
    list(APPEND exported "${symbol}")
  endif()
endforeach()
list(REMOVE_DUPLICATES exported)
list(SORT exported)
if(NOT exported)
  message(FATAL_ERROR "the upload module ${MODULE} takes nothing from the program")
endif()

set(list_text "{\n")
set(keep_text "")
foreach(symbol IN LISTS exported)
  string(APPEND list_text "  \"${symbol}\";\n")
  string(APPEND keep_text "EXTERN(${symbol})\n")
endforeach()
string(APPEND list_text "};\n")

# Written only when changed, so that an unchanged list relinks nothing.
foreach(pair "LIST;list_text" "KEEP;keep_text")
  list(GET pair 0 file_var)
  list(GET pair 1 text_var)
  set(file ${${file_var}})
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL "${${text_var}}")
    file(WRITE ${file} "${${text_var}}")
  endif()
endforeach()
