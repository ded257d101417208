# zm_embed(OUT_VAR SYMBOL FILE): generates a .cpp holding FILE as
#   extern const unsigned char SYMBOL[]; extern const unsigned long SYMBOL_size;
# and appends its path to OUT_VAR.
function(zm_embed out_var symbol file)
  set(src "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  set(gen "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp")
  add_custom_command(
    OUTPUT "${gen}"
    COMMAND ${CMAKE_COMMAND} -DIN=${src} -DOUT=${gen} -DSYMBOL=${symbol}
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_file.cmake"
    DEPENDS "${src}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_file.cmake"
    COMMENT "Embedding ${file}")
  set(${out_var} ${${out_var}} "${gen}" PARENT_SCOPE)
endfunction()
