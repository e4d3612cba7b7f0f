# The public half of the release key that program updates are signed with, turned into the C++
# include `update_key.inc` (from src/net/update_key.inc.in). The build runs it at configure time on
# GH2_UPDATE_KEY_FILE; the release test runs it as a script on a key that `gh2-netforum keygen` made
# during the build:
#   cmake -DKEY_FILE=<release.pub or empty> -DTEMPLATE=<update_key.inc.in> -DOUT=<update_key.inc> -P Gh2UpdateKey.cmake
function(gh2_write_update_key key_file template out)
  set(GH2_HAS_UPDATE_KEY false)
  set(GH2_UPDATE_KEY_BYTES "")
  if(key_file)
    file(READ "${key_file}" update_key_hex HEX)
    string(LENGTH "${update_key_hex}" update_key_digits)
    if(NOT update_key_digits EQUAL 64)
      message(FATAL_ERROR "${key_file} is no 32-byte public key")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," GH2_UPDATE_KEY_BYTES "${update_key_hex}")
    set(GH2_HAS_UPDATE_KEY true)
  endif()
  configure_file("${template}" "${out}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED OUT)
  gh2_write_update_key("${KEY_FILE}" "${TEMPLATE}" "${OUT}")
endif()
