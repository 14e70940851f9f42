# mq_embed_asset(target asset symbol): compiles assets/<asset> into target as
# the byte array mqImplementation::<symbol> with its size <symbol>Size. The
# array is regenerated whenever the asset changes.
function(mq_embed_asset target asset symbol)
  set(input ${PROJECT_SOURCE_DIR}/assets/${asset})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/assets/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedAsset.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedAsset.cmake
    COMMENT "Embedding asset ${asset}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
