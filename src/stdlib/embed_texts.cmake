# orlith_embed_texts(<output.cpp> NAMESPACE <ns> FUNCTION <fn> [BINARY] FILES <file>...)
#
# Generates <output.cpp> defining `std::span<const orlith::stdlib::EmbeddedText> <ns>::<fn>()`,
# one entry per file in the given order, named by the file's name without its
# last extension. Each text becomes a byte array rather than a string literal:
# some compilers reject literals longer than 64 KiB. CR LF pairs become LF, so
# a checkout with Windows line ends embeds the same texts; with BINARY the
# bytes are embedded exactly as they are.
function(orlith_embed_texts output)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_texts_gen.cmake)
  cmake_parse_arguments(ARG "BINARY" "NAMESPACE;FUNCTION" "FILES" ${ARGN})
  # A ';' inside a custom command's argument would split it, so the file list
  # travels joined with '|'.
  string(JOIN "|" joined ${ARG_FILES})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND}
      -DOUTPUT=${output} -DNAMESPACE=${ARG_NAMESPACE} -DFUNCTION=${ARG_FUNCTION}
      -DFILES=${joined} -DBINARY=${ARG_BINARY}
      -P ${script}
    DEPENDS ${ARG_FILES} ${script}
    COMMENT "Embedding texts into ${output}"
    VERBATIM)
endfunction()
