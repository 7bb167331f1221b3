# The plug-in's sources, one list per layer, for every build that compiles
# them: the DLL and the tests' checked copy (CMakeLists.txt, tests/) and the
# native fuzz build (fuzz/). A new source file is added here, and only here.
#
# The layers, from the bottom; a folder includes only from itself and from
# the folders below it, and from another folder only its public header
# (<folder>/<folder>.h). scripts/check-layers.sh enforces both rules.
#
#   plugin/               the frame and its exports
#   command/  copy/       the clavonet command; the hotkey copy
#   settings/             the settings record and its registry copy
#   keys/     sounds/     the key vocabulary; the sound vocabulary
#   base/                 text, host interface, error output, owners
#
# Per layer, two lists: <LAYER>_SOURCES call nothing of Windows but the
# host's functions, the registry and the character types, which the fuzz
# build fakes; <LAYER>_WINDOWS_SOURCES need the real platform (modules,
# resources, sounds, the clipboard, message boxes) and build only for
# Windows.
set(CLAVONET_LAYERS BASE KEYS SOUNDS SETTINGS COMMAND COPY PLUGIN)

set(CLAVONET_BASE_SOURCES
  base/error_output.cpp
  base/platform_characters.cpp
  base/text.cpp)
set(CLAVONET_BASE_WINDOWS_SOURCES
  base/plugin_module.cpp)

set(CLAVONET_KEYS_SOURCES
  keys/hotkey_list.cpp
  keys/hotkey_names.cpp
  keys/key_generation.cpp
  keys/key_name_index.cpp)
set(CLAVONET_KEYS_WINDOWS_SOURCES)

set(CLAVONET_SOUNDS_SOURCES
  sounds/sound_argument.cpp
  sounds/sound_table.cpp
  sounds/wave_length.cpp)
set(CLAVONET_SOUNDS_WINDOWS_SOURCES
  sounds/sound_playback.cpp)

set(CLAVONET_SETTINGS_SOURCES
  settings/registry.cpp
  settings/settings_store.cpp)
set(CLAVONET_SETTINGS_WINDOWS_SOURCES)

set(CLAVONET_COMMAND_SOURCES
  command/help_text.cpp
  command/settings_command.cpp
  command/settings_report.cpp
  command/system_error_text.cpp
  command/tokenizer.cpp)
set(CLAVONET_COMMAND_WINDOWS_SOURCES
  command/help_box.cpp
  command/usage.cpp)

set(CLAVONET_COPY_SOURCES)
set(CLAVONET_COPY_WINDOWS_SOURCES
  copy/clipboard_copy.cpp
  copy/key_handler.cpp)

set(CLAVONET_PLUGIN_SOURCES)
set(CLAVONET_PLUGIN_WINDOWS_SOURCES
  plugin/dll_main.cpp
  plugin/exports.cpp
  plugin/initialize.cpp
  plugin/plugin_info.cpp)

# clavonet_plugin_sources(OUT ROOT [WINDOWS]): every layer's portable
# sources, and with WINDOWS also the Windows-only ones, as full paths under
# ROOT (the project's folder), layer by layer from the bottom.
function(clavonet_plugin_sources out root)
  set(sources)
  foreach(layer ${CLAVONET_LAYERS})
    list(APPEND sources ${CLAVONET_${layer}_SOURCES})
    if(ARGN STREQUAL "WINDOWS")
      list(APPEND sources ${CLAVONET_${layer}_WINDOWS_SOURCES})
    endif()
  endforeach()
  list(TRANSFORM sources PREPEND ${root}/)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
