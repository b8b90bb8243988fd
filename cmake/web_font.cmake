# The page's font: the system's DejaVu Sans Bold cut down at build time to the characters the game can
# show, so that the page downloads some 60 KB of font instead of 700 KB. The window keeps the whole font.
#
# The characters: Latin-1 and Latin Extended-A (the Latin alphabets of the languages to come), Cyrillic,
# and the game's own signs (quotes, dashes and the ellipsis, the per mille, currency signs, the numero, the
# trade mark, arrows, the minus, stars, and U+FFFD, which the text layout shows for a broken byte).
# Kerning is kept as the full font has it; hinting is left out (the glyphs are baked into distance fields).
set(TENSTACK_SYSTEM_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(TENSTACK_FONT_CHARACTERS
    U+0020-007E U+00A0-00FF U+0100-017F U+0400-04FF
    U+2010-2027 U+2030 U+2039-203A U+20AC U+20BD U+2116 U+2122 U+2190-2193 U+2212 U+2605-2606 U+FFFD)

find_program(TENSTACK_PYFTSUBSET pyftsubset)

# Adds a rule that writes the font subset to OUTPUT (a path in the build tree).
function(tenstack_font_subset output)
  if(NOT EXISTS ${TENSTACK_SYSTEM_FONT})
    message(FATAL_ERROR "tenstack: ${TENSTACK_SYSTEM_FONT} is missing (fonts-dejavu-core, scripts/install-deps)")
  endif()
  if(NOT TENSTACK_PYFTSUBSET)
    message(FATAL_ERROR "tenstack: pyftsubset is missing (fonttools, scripts/install-deps)")
  endif()
  list(JOIN TENSTACK_FONT_CHARACTERS "," unicodes)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${TENSTACK_PYFTSUBSET} ${TENSTACK_SYSTEM_FONT} --unicodes=${unicodes}
                             --layout-features=kern --no-hinting "--name-IDs=*" --drop-tables+=FFTM
                             --output-file=${output}
                     DEPENDS ${TENSTACK_SYSTEM_FONT} ${CMAKE_SOURCE_DIR}/cmake/web_font.cmake
                     COMMENT "Font subset ${output}"
                     VERBATIM)
endfunction()
