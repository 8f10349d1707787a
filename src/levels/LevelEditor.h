// The level editor's record, owned by the frame loop.
#pragma once

struct LevelEditor {
  void LoadCustomLevels();
  void EditorFrame();
  void SaveCustomLevels();
};
