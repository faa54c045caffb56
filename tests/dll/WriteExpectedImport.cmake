# Writes an expectation of the harness tests: the native `vellicor import` of a workbook (the
# whole active sheet, or the selection SELECT when given) with the settings' defaults (a settings
# store that does not exist yet).
#   cmake -DTOOL=build/native/tools/vellicor -DWORKBOOK=book.xlsx [-DSELECT=A1:C4] -DOUT=expected.jsonl
#         -P WriteExpectedImport.cmake
# The picture files it writes are left in OUT.documents/Vellicor Pictures.
# Without the tool the expectation is removed, so that the tests that need it say so.
if(NOT EXISTS "${TOOL}")
  message(WARNING "No native vellicor at ${TOOL}: the harness tests will fail for want of their expected import. "
                  "Build the native tool first (cmake --preset native && cmake --build build/native --target vellicor) "
                  "or set VELLICOR_NATIVE_VELLICOR.")
  file(REMOVE "${OUT}")
  return()
endif()
get_filename_component(folder "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(settings "${folder}/settings.reg")
file(REMOVE "${settings}" "${settings}.lock")
set(select)
if(SELECT)
  set(select --select "${SELECT}")
endif()
# The picture files of drawing objects go below a documents folder of this expectation's own
# (OUT.documents/Vellicor Pictures), where the tests compare them with the library's.
set(documents "${OUT}.documents")
file(REMOVE_RECURSE "${documents}")
file(MAKE_DIRECTORY "${documents}")
# The Windows build's stand-in host measures no text (no FreeType there): so that the records
# compare equal, the native tool runs without font files as well.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "VELLICOR_FONT_DIR=${folder}/no-fonts"
                        "XDG_DOCUMENTS_DIR=${documents}"
                        "${TOOL}" import "${WORKBOOK}" ${select} --settings "${settings}" --out "${OUT}.new"
                RESULT_VARIABLE status)
file(REMOVE "${settings}" "${settings}.lock")
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}.new")
  message(FATAL_ERROR "${TOOL} import ${WORKBOOK} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
