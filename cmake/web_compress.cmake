# Included by cmake/web_site.cmake once the site is written: writes FILE.br (brotli, quality 11) and FILE.gz
# (gzip -9, no name or time inside, so that a build makes the same bytes) beside each file of FILES in SITE,
# for servers that send a file compressed as the browser accepts it (scripts/serve-web, README).
foreach(file ${FILES})
  execute_process(COMMAND ${BROTLI} --force --keep --quality=11 ${SITE}/${file} RESULT_VARIABLE brotli_status)
  execute_process(COMMAND ${GZIP} -9 --no-name --keep --force ${SITE}/${file} RESULT_VARIABLE gzip_status)
  if(NOT brotli_status EQUAL 0 OR NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "tenstack web: ${SITE}/${file} could not be compressed")
  endif()
endforeach()
