cmake_policy(VERSION 3.25)
# Run as a script (cmake -P) after the page is built: puts the page together in SITE, every file but
# index.html and the worker under a name that carries the first 16 hex digits of its SHA-256
# (tenstack.<hash>.js), so that a new build can never be mixed with an old file, whatever a cache keeps:
# a file's name changes exactly when its bytes do. index.html names this build's files, and sw.js (from
# TEMPLATE) caches them, in a cache named by the hash of them all. Files of earlier builds are removed.
#   BUILT:     the folder holding the link's tenstack.js, .wasm and .data, the manifest and the icons
#   HTML:      the page's index.html, with @TENSTACK_...@ where the hashed names go
#   TEMPLATE:  the worker's template
#   SITE:      the folder to write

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
hashed(${BUILT}/icon-192.png TENSTACK_ICON_192)
hashed(${BUILT}/icon-512.png TENSTACK_ICON_512)
hashed(${BUILT}/icon-maskable-512.png TENSTACK_ICON_MASKABLE_512)
# The manifest names the icons: it is hashed with their names in it.
file(READ ${BUILT}/manifest.webmanifest manifest)
foreach(icon icon-192 icon-512 icon-maskable-512)
  string(TOUPPER ${icon} upper)
  string(REPLACE "-" "_" upper ${upper})
  string(REPLACE "\"${icon}.png\"" "\"${TENSTACK_${upper}}\"" manifest "${manifest}")
endforeach()
file(WRITE ${BUILT}/named/manifest.webmanifest "${manifest}")
hashed(${BUILT}/named/manifest.webmanifest TENSTACK_MANIFEST)
hashed(${BUILT}/tenstack.wasm TENSTACK_WASM)
hashed(${BUILT}/tenstack.data TENSTACK_DATA)
hashed(${BUILT}/tenstack.js TENSTACK_JS)
configure_file(${HTML} ${SITE}/index.html @ONLY)

get_property(files GLOBAL PROPERTY tenstack_site_files)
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

# What an earlier build left: every file but this build's.
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(file ${present})
  if(NOT IS_DIRECTORY ${SITE}/${file} AND NOT file IN_LIST files AND NOT file STREQUAL "index.html" AND NOT file STREQUAL "sw.js")
    file(REMOVE ${SITE}/${file})
  endif()
endforeach()
