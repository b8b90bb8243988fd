cmake_policy(VERSION 3.25)
# Run as a script (cmake -P) after the page is built: puts the page together in SITE, every file but
# index.html and the worker under a name that carries the first 16 hex digits of its SHA-256
# (tenstack.<hash>.js), so that a new build can never be mixed with an old file, whatever a cache keeps:
# a file's name changes exactly when its bytes do. index.html names this build's files, and sw.js (from
# TEMPLATE) caches them, in a cache named by the hash of them all. Files of earlier builds are removed.
#   BUILT:     the folder holding the link's tenstack.js, .wasm and .data, the manifest, the icons and the
#              screenshots
#   HTML:      the page's index.html, with @TENSTACK_...@ where the hashed names go
#   TEMPLATE:  the worker's template
#   SITE:      the folder to write
#   BROTLI, GZIP: the compressors (cmake/web_compress.cmake)

# hashed(<file> <variable>): copies the file into SITE under its hashed name, kept in <variable>.
function(hashed file variable)
  file(SHA256 ${file} digest)
  string(SUBSTRING ${digest} 0 16 short)
  get_filename_component(plain ${file} NAME)
  string(REGEX REPLACE "^([^.]+)\\.(.+)$" "\\1.${short}.\\2" name ${plain})
  file(COPY_FILE ${file} ${SITE}/${name} ONLY_IF_DIFFERENT)
  set(${variable} ${name} PARENT_SCOPE)
  set_property(GLOBAL APPEND PROPERTY tenstack_site_files ${name})
endfunction()

file(MAKE_DIRECTORY ${SITE})
# The pictures the browser fetches itself when it needs them (the home screen's and install dialogue's
# icons and screenshots): on the site, not kept by the worker.
set(pictures icon-192 icon-512 icon-maskable-512 screenshot-portrait screenshot-landscape)
foreach(picture ${pictures})
  string(TOUPPER ${picture} upper)
  string(REPLACE "-" "_" upper ${upper})
  hashed(${BUILT}/${picture}.png TENSTACK_${upper})
endforeach()
get_property(pictures_named GLOBAL PROPERTY tenstack_site_files)
# The tab's icons, which the page loads (the small picture for browsers that take no SVG).
hashed(${BUILT}/icon-32.png TENSTACK_ICON_32)
# The manifest names the icons and screenshots: it is hashed with their names in it.
file(READ ${BUILT}/manifest.webmanifest manifest)
foreach(picture ${pictures})
  string(TOUPPER ${picture} upper)
  string(REPLACE "-" "_" upper ${upper})
  string(REPLACE "\"${picture}.png\"" "\"${TENSTACK_${upper}}\"" manifest "${manifest}")
endforeach()
file(WRITE ${BUILT}/named/manifest.webmanifest "${manifest}")
hashed(${BUILT}/named/manifest.webmanifest TENSTACK_MANIFEST)
hashed(${BUILT}/icon.svg TENSTACK_ICON_SVG)
hashed(${BUILT}/tenstack.wasm TENSTACK_WASM)
hashed(${BUILT}/tenstack.data TENSTACK_DATA)
hashed(${BUILT}/tenstack.js TENSTACK_JS)
configure_file(${HTML} ${SITE}/index.html @ONLY)

get_property(site_files GLOBAL PROPERTY tenstack_site_files)
# What the worker keeps: what the page loads to play.
set(files ${site_files})
list(REMOVE_ITEM files ${pictures_named})
file(SHA256 ${SITE}/index.html digest)
set(digests "${digest} index.html\n${files}")
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 TENSTACK_CACHE_HASH)
# "./" is the page itself as the browser asks for it.
set(TENSTACK_CACHED_FILES "\"./\", \"index.html\"")
foreach(file ${files})
  string(APPEND TENSTACK_CACHED_FILES ", \"${file}\"")
endforeach()
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

# Every file also compressed beside itself (FILE.br, FILE.gz).
set(FILES ${site_files} index.html sw.js)
include(${CMAKE_CURRENT_LIST_DIR}/web_compress.cmake)

# What an earlier build left: every file but this build's and their compressed copies.
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(file ${present})
  string(REGEX REPLACE "\\.(br|gz)$" "" plain ${file})
  if(NOT IS_DIRECTORY ${SITE}/${file} AND NOT plain IN_LIST site_files AND NOT plain STREQUAL "index.html"
     AND NOT plain STREQUAL "sw.js")
    file(REMOVE ${SITE}/${file})
  endif()
endforeach()
