# Run as a script (cmake -P) after the page is built: writes SITE/sw.js from TEMPLATE, its cache named by
# the SHA-256 of FILES (the site's files, the worker aside), which the worker caches together with itself.
set(digests "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${digest} ${file}\n")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 TENSTACK_CACHE_HASH)
# "./" is the page itself as the browser asks for it.
set(TENSTACK_CACHED_FILES "\"./\", \"sw.js\"")
foreach(file ${FILES})
  string(APPEND TENSTACK_CACHED_FILES ", \"${file}\"")
endforeach()
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
