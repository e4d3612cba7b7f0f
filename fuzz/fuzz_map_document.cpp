// The editor's .MAP reader: the input is a whole document file, read into the editor's document over
// a small set of game tables (a three-piece tile 40 and a plain tile 1, objects 500 and 520, the
// latter with hit points, unit type 0 of three figures at full strength, six effects), so that
// troops, pieces and objects are converted and not only refused. A document that was read is
// written back and compiled into a level file, as the editor's "compile" does.
#include <cstring>
#include <string>

#include "editor/editor_document.h"
#include "editor/game_tables.h"
#include "editor/hooks.h"
#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "editor/unit_library.h"
#include "fuzz_support.h"

namespace {

void set_up_tables() {
  tileElements.assign(4, TileElement{});
  tileElementCount = 4;
  tileElements[0].libNumber = 1;
  for (int piece = 0; piece < 3; ++piece) {
    TileElement& e = tileElements[static_cast<size_t>(1 + piece)];
    e.libNumber = static_cast<int16_t>(piece == 0 ? 40 : -40);
    e.pieceFlags = piece == 0 ? kFirstPiece : kFurtherPiece;
    e.pieceNumber = static_cast<uint8_t>(piece);
  }
  tileByLibNumber[1] = 0;
  tileByLibNumber[40] = 1;
  objectGraphics.assign(2, ObjectGraphic{});
  objectGraphicCount = 2;
  objectByLibNumber[500] = 0;
  objectByLibNumber[520] = 1;
  objectTypes.assign(600, ObjectType{});
  objectTypes[520].phaseMask = 1;
  objectTypes[520].defaultHitPoints = 30;
  unitTypes.assign(1, Troop{});
  unitTypeFigures.assign(4, Figure{});
  unitTypes[0].figureCount = 3;
  unitTypes[0].fullStrength = 3;
  for (int i = 0; i < 3; ++i) unitTypes[0].figureList[i] = static_cast<uint16_t>(i + 1);
  unitTypeCount = 1;
  sfxInfoCount = 6;
  editorHooks.messageBox = [](const std::string&, const std::string&, uint32_t) { return 1; };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static const bool ready = (set_up_tables(), true);
  static const std::string level = fuzz::scratch() + "/fuzz.gh2";
  (void)ready;
  EditorDocument& doc = editorDoc;
  doc.reset_startup();
  std::string error;
  if (read_map_document(std::vector<uint8_t>(data, data + size), doc, error)) {
    for (int32_t e = 0; e < doc.eventCount; ++e) fuzz::touch(doc.events[e].data(), doc.events[e].size());
    fuzz::touch(doc.missionMicrocodeText.data(), doc.missionMicrocodeText.size());
    map_file_bytes(doc);
    compile_level(level);
  }
  return 0;
}
